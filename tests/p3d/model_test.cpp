// Model files and model slots: crafted files, the slot rule, handles, and the normals
// against the loop that visits every face for every vertex.
#include <cmath>
#include <fstream>
#include <random>

#include "graphics/blend/host_seam.h"
#include "tests/p3d/p3d_fixture.h"

namespace {

// Binary mode keeps a 0x0A byte from being widened on Windows, and trunc keeps the tail of a
// longer earlier file out of a shorter one. The stream's destructor closes the file on return, so
// a load that follows reads every byte.
void WriteFile(const char* path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// With three vertices the valid corners are 0 to 2, so passing 3 gives the smallest index out of
// range.
ModelBytes Triangle(uint32_t a = 0, uint32_t b = 1, uint32_t c = 2) {
  ModelBytes m;
  m.Head(3, 1, 2.0f);
  m.Vertex(0, 0, 0);
  m.Vertex(1, 0, 0);
  m.Vertex(0, 1, 0);
  m.Face(a, b, c, 7);
  return m;
}

using ModelTest = P3dTest;

// Each case expects slot 0, which holds because a loaded model is freed at the end of its turn and
// a refused one must leave the slot unused.
TEST_F(ModelTest, CraftedFilesLoadOrAreRefusedWithTheSlotLeftFree) {
  const ModelBytes empty = [] { ModelBytes m; m.Head(0, 0, 1.0f); return m; }();
  const ModelBytes triangle = Triangle();
  // Takes the bytes by value, so the shared triangle stays whole for the other cases. A face
  // record is 31 bytes, three 2-byte corners, one material byte and six 4-byte floats; dropping 31
  // + 1 therefore removes the face and the last byte of the vertex table.
  auto cut = [](ModelBytes m, size_t drop) { m.bytes.resize(m.bytes.size() - drop); return m; };
  auto extra = [](ModelBytes m) { m.bytes.push_back(0xEE); return m; };
  const struct {
    const char* name;
    ModelBytes file;
    bool loads;
    int32_t vertices, faces;
  } cases[] = {
      {"empty model", empty, true, 0, 0},
      {"bytes after the tables", extra(triangle), true, 3, 1},
      {"whole triangle", triangle, true, 3, 1},
      {"no bytes", cut(empty, 8), false, 0, 0},
      {"counts only", cut(empty, 4), false, 0, 0},
      {"radius cut", cut(empty, 1), false, 0, 0},
      {"face record cut by a byte", cut(triangle, 1), false, 0, 0},
      {"vertex table cut", cut(triangle, 31 + 1), false, 0, 0},
      {"corner at the vertex count", Triangle(0, 3, 2), false, 0, 0},
      {"corner far past it", Triangle(0, 1, 65535), false, 0, 0},
      {"corners repeated", Triangle(2, 2, 2), true, 3, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const char* path = P3D_SCRATCH_DIR "crafted_model.bin";
    WriteFile(path, c.file.bytes);
    P3dModel* model = LoadModel(path);
    if (!c.loads) {
      EXPECT_EQ(model, nullptr);
      // A refusal can come after some of the file has been read, so both the flag and the array
      // pointer are checked for leftovers.
      EXPECT_EQ(g_p3dModelTable[0].used, 0);
      EXPECT_EQ(g_p3dModelTable[0].vertices, nullptr);
      continue;
    }
    ASSERT_EQ(model, &g_p3dModelTable[0]);
    EXPECT_EQ(model->used, 1);
    EXPECT_EQ(model->vertexCount, c.vertices);
    EXPECT_EQ(model->faceCount, c.faces);
    FreeModel(model);
    EXPECT_EQ(model->used, 0);
  }
  EXPECT_EQ(LoadModel(P3D_SCRATCH_DIR "no_such_model.bin"), nullptr);
}

TEST_F(ModelTest, FileFieldsLandInTheModel) {
  ModelBytes m;
  m.Head(3, 1, 2.5f);
  m.Vertex(1, 2, 3);
  m.Vertex(-4, 5, 6);
  m.Vertex(7, -8, 9.5f);
  // Scaled by 65536: -0.25 gives -16384, 1.5 gives 98304, and 0.99999994 gives about 65535.996,
  // which truncates to 65535 where rounding would give 65536.
  const float uv[6] = {-0.25f, 1.5f, 0.99999994f, 40000.0f, NAN, 1e30f};
  // The corners are out of order so that a loader that sorts or swaps them is noticed, and
  // material 200 would turn negative in a signed byte.
  m.Face(2, 0, 1, 200, uv);
  P3dModel* model = LoadBytes(m);
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->radius, 2.5f);
  EXPECT_EQ(model->vertices[2].x, 7.0f);
  EXPECT_EQ(model->vertices[2].y, -8.0f);
  EXPECT_EQ(model->vertices[2].z, 9.5f);
  const P3dFace& f = model->faces[0];
  EXPECT_EQ(f.corners[0], 2);
  EXPECT_EQ(f.corners[1], 0);
  EXPECT_EQ(f.corners[2], 1);
  EXPECT_EQ(f.material, 200);
  // 16.16 truncated toward zero, the low 32 bits of the 64-bit value kept; NaN and values
  // past 64 bits give 0.
  EXPECT_EQ(f.uv[0][0], -16384);
  EXPECT_EQ(f.uv[0][1], 98304);
  EXPECT_EQ(f.uv[1][0], 65535);
  // 40000 x 65536 = 2621440000 exceeds the largest int32_t, 2147483647, so the kept bits read as
  // -1673527296. Clamping would fail here.
  EXPECT_EQ(f.uv[1][1], static_cast<int32_t>(2621440000u));
  EXPECT_EQ(f.uv[2][0], 0);
  EXPECT_EQ(f.uv[2][1], 0);
  // Before any material: flat, face-lit, black and untextured.
  EXPECT_EQ(f.mode, 0);
  EXPECT_EQ(f.flags, 0x08);
  EXPECT_EQ(f.color, 0u);
  EXPECT_EQ(f.texture, nullptr);
}

TEST_F(ModelTest, SlotsAreTakenLowestFirstAndFreedByInit) {
  ModelBytes empty;
  empty.Head(0, 0, 1.0f);
  for (int i = 0; i < P3D_MODEL_SLOTS; ++i) ASSERT_EQ(LoadBytes(empty), &g_p3dModelTable[i]);
  EXPECT_EQ(LoadBytes(empty), nullptr);
  // With every slot taken, the one freed is the only one the next load can return.
  FreeModel(&g_p3dModelTable[5]);
  EXPECT_EQ(LoadBytes(empty), &g_p3dModelTable[5]);
  // Only exact slot addresses of used slots are models.
  FreeModel(&g_p3dModelTable[7]);
  FreeModel(&g_p3dModelTable[7]);
  FreeModel(nullptr);
  // An address 4 bytes into slot 8 lies inside the table but is not the start of a slot, so slot 8
  // must stay used.
  FreeModel(reinterpret_cast<P3dModel*>(reinterpret_cast<uint8_t*>(&g_p3dModelTable[8]) + 4));
  // The copy has slot 9's used flag and pointers, so only its address tells it from the real
  // model. Accepting it would act on arrays that slot 9 still refers to.
  P3dModel foreign = g_p3dModelTable[9];
  FreeModel(&foreign);
  ComputeModelNormals(&foreign);
  EXPECT_EQ(g_p3dModelTable[7].used, 0);
  EXPECT_EQ(g_p3dModelTable[8].used, 1);
  EXPECT_EQ(g_p3dModelTable[9].used, 1);
  EXPECT_EQ(LoadBytes(empty), &g_p3dModelTable[7]);

  const ModelBytes triangle = Triangle();
  FreeModel(&g_p3dModelTable[3]);
  // A triangle goes into slot 3 so that Init3D meets a model with real arrays as well as empty
  // ones.
  ASSERT_EQ(LoadBytes(triangle), &g_p3dModelTable[3]);
  Plane* target = PlacePlane(1, 8, 8, 32);
  Init3D(target, 1, 1, 10);
  for (const P3dModel& slot : g_p3dModelTable) ASSERT_EQ(slot.used, 0);
  EXPECT_EQ(g_p3dModelTable[3].vertices, nullptr);
  EXPECT_EQ(LoadBytes(triangle), &g_p3dModelTable[0]);
}

TEST_F(ModelTest, FailedArraysLeaveTheSlotFree) {
  const ModelBytes triangle = Triangle();
  // The second allocation fails after the first has succeeded, so the loader has to undo a
  // half-built model. The load at the end succeeds without a reset here, so the setting spends
  // itself on one failure.
  g_failGlobalAllocation = 2;  // the face array
  EXPECT_EQ(LoadBytes(triangle), nullptr);
  EXPECT_EQ(g_p3dModelTable[0].used, 0);
  EXPECT_EQ(g_p3dModelTable[0].vertices, nullptr);
  EXPECT_EQ(LoadBytes(triangle), &g_p3dModelTable[0]);
}

// The normals as the loader's rule says them: for each vertex, every face and corner.
void ReferenceNormals(const P3dModel& m, std::vector<float>* faces, std::vector<float>* vertices) {
  faces->clear();
  vertices->clear();
  for (int32_t i = 0; i < m.faceCount; ++i) {
    const P3dVertex& p0 = m.vertices[m.faces[i].corners[0]];
    const P3dVertex& p1 = m.vertices[m.faces[i].corners[1]];
    const P3dVertex& p2 = m.vertices[m.faces[i].corners[2]];
    const float a[3] = {p1.x - p0.x, p1.y - p0.y, p1.z - p0.z};
    const float b[3] = {p2.x - p1.x, p2.y - p1.y, p2.z - p1.z};
    // For (0,0,0), (1,0,0), (0,1,0): a = (1,0,0), b = (-1,1,0) and n = (0,0,1). The second edge
    // starts at p1, not p0; the other choice is equal in exact arithmetic but can round
    // differently, which a comparison of bits would show.
    const float n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // A degenerate face gets a zero normal instead of the NaN of 0 / 0.
    for (int k = 0; k < 3; ++k) faces->push_back(length == 0.0f ? 0.0f : n[k] / length);
  }
  for (int32_t j = 0; j < m.vertexCount; ++j) {
    float sum[3] = {0, 0, 0};
    int count = 0;
    // Float sums depend on their order, so faces are added in ascending order. A face naming the
    // vertex twice counts twice: with one unit normal besides, the sum has length 1 and the count
    // is 3, giving a mean of length 1/3.
    for (int32_t i = 0; i < m.faceCount; ++i) {
      for (int c = 0; c < 3; ++c) {
        if (m.faces[i].corners[c] != j) continue;
        for (int k = 0; k < 3; ++k) sum[k] += (*faces)[i * 3 + k];
        ++count;
      }
    }
    for (int k = 0; k < 3; ++k) vertices->push_back(count ? sum[k] / static_cast<float>(count) : 0.0f);
  }
}

// Comparing bits tells 0.0 from -0.0, which == treats as equal.
uint32_t Bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, 4);
  return b;
}

TEST_F(ModelTest, NormalsAreBitIdenticalToTheEveryFaceLoop) {
  std::mt19937 random(27);
  std::uniform_real_distribution<float> coordinate(-10.0f, 10.0f);
  for (int round = 0; round < 20; ++round) {
    const uint32_t vertex_count = 1 + random() % 40;
    const uint32_t face_count = random() % 60;
    ModelBytes m;
    m.Head(vertex_count, face_count, 1.0f);
    for (uint32_t i = 0; i < vertex_count; ++i) {
      // Some vertices repeat a position, so that some faces are degenerate.
      if (i && random() % 5 == 0) {
        m.Vertex(0, 0, 0);
      } else {
        m.Vertex(coordinate(random), coordinate(random), coordinate(random));
      }
    }
    // Corners from the lower half only (the upper vertices stay unused), often repeated.
    const uint32_t used = (vertex_count + 1) / 2;
    // Rounding the half up keeps the divisor at 1 or more: one vertex gives 1, forty give 20. The
    // order in which the three arguments are drawn is up to the compiler, which is harmless
    // because the expected normals come from the loaded model.
    for (uint32_t i = 0; i < face_count; ++i) m.Face(random() % used, random() % used, random() % used);
    P3dModel* model = LoadBytes(m);
    ASSERT_NE(model, nullptr);
    // Move the vertices as an animating script does, then recompute.
    for (int32_t j = 0; j < model->vertexCount; j += 3) model->vertices[j].y += 0.5f;
    // The moves leave the normals from loading out of date, so a call that did nothing would fail
    // the comparison.
    ComputeModelNormals(model);
    std::vector<float> faces, vertices;
    ReferenceNormals(*model, &faces, &vertices);
    for (int32_t i = 0; i < model->faceCount; ++i) {
      const P3dFace& f = model->faces[i];
      ASSERT_EQ(Bits(f.nx), Bits(faces[i * 3])) << "round " << round << " face " << i;
      ASSERT_EQ(Bits(f.ny), Bits(faces[i * 3 + 1]));
      ASSERT_EQ(Bits(f.nz), Bits(faces[i * 3 + 2]));
    }
    for (int32_t j = 0; j < model->vertexCount; ++j) {
      const P3dVertex& v = model->vertices[j];
      ASSERT_EQ(Bits(v.nx), Bits(vertices[j * 3])) << "round " << round << " vertex " << j;
      ASSERT_EQ(Bits(v.ny), Bits(vertices[j * 3 + 1]));
      ASSERT_EQ(Bits(v.nz), Bits(vertices[j * 3 + 2]));
    }
    FreeModel(model);
  }
}

TEST_F(ModelTest, MeanOfUnitNormalsIsNotRenormalised) {
  // Three faces about vertex 0 facing +z, +x and +y: its normal is (1/3, 1/3, 1/3).
  ModelBytes m;
  m.Head(5, 3, 1.0f);
  m.Vertex(0, 0, 0);
  m.Vertex(1, 0, 0);
  m.Vertex(0, 1, 0);
  m.Vertex(0, 0, 1);
  m.Vertex(9, 9, 9);  // used by no face
  // Each face lists vertex 0 first and winds so that its cross product points along a positive
  // axis.
  m.Face(0, 1, 2);
  m.Face(0, 2, 3);
  m.Face(0, 3, 1);
  P3dModel* model = LoadBytes(m);
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->faces[0].nz, 1.0f);
  EXPECT_EQ(model->faces[1].nx, 1.0f);
  EXPECT_EQ(model->faces[2].ny, 1.0f);
  // Renormalising would give about 0.577 here instead of 0.333.
  EXPECT_FLOAT_EQ(model->vertices[0].nx, 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(model->vertices[0].ny, 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(model->vertices[0].nz, 1.0f / 3.0f);
  EXPECT_EQ(model->vertices[4].nx, 0.0f);
  EXPECT_EQ(model->vertices[4].ny, 0.0f);
  EXPECT_EQ(model->vertices[4].nz, 0.0f);
}

}  // namespace
