/*
 * Turns the bytes of a model file into a slot of the model table and derives normals and
 * per-vertex shade flags from them. Both loaders pick a free slot and pass it to ReadModel with
 * the tables in one buffer; it fills the arrays, derives the rest and only then marks the slot
 * used. FreeModel and ComputeModelNormals take handles from outside, so they go through FindModel
 * first. RebuildVertexFlags takes its model unchecked, because ReadModel runs it while the slot
 * still counts as free.
 */
#include "p3d/model.h"

#include <cmath>
#include <cstring>

#include "graphics/blend/host_seam.h"
#include "p3d/geometry.h"
#include "p3d/model_file_seam.h"
#include "p3d/shade_flags.h"

P3dModel g_p3dModelTable[P3D_MODEL_SLOTS];

namespace {

constexpr size_t kHeadBytes = 8;
constexpr size_t kVertexRecordBytes = 12;
constexpr size_t kFaceRecordBytes = 31;

// The corners that name each vertex, counted while the vertex normals are summed.
uint32_t s_cornerCounts[65536];

uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
// Face records are 31 bytes long, so floats fall on unaligned addresses; memcpy reads them there,
// where a pointer cast could not be relied on.
float ReadF32(const uint8_t* p) {
  float f;
  std::memcpy(&f, p, sizeof f);
  return f;
}

// Three vertices and one face need 8 + 36 + 31 = 75 bytes. Both counts come from 16-bit fields, so
// the sum stays below 3 million and cannot wrap.
size_t FileBytes(uint32_t vertex_count, uint32_t face_count) {
  return kHeadBytes + kVertexRecordBytes * vertex_count + kFaceRecordBytes * face_count;
}

// Does not reserve the slot: it stays free until ReadModel sets used, so a failed load has no
// claim to undo.
P3dModel* FindFreeSlot() {
  for (P3dModel& slot : g_p3dModelTable) {
    if (!slot.used) return &slot;
  }
  return nullptr;
}

// The null pointers matter to the next load: ReadModel allocates only for non-zero counts, so an
// empty table keeps the null left here.
void FreeArrays(P3dModel* model) {
  FreeGlobalMemory(model->vertices);
  FreeGlobalMemory(model->faces);
  model->vertices = nullptr;
  model->faces = nullptr;
  model->vertexCount = 0;
  model->faceCount = 0;
}

void ComputeNormals(P3dModel* model);

// Fills a free slot from the whole file; false (slot still free) when the file is short,
// names a vertex past its count or the arrays cannot be had.
bool ReadModel(P3dModel* slot, const uint8_t* bytes, size_t size) {
  if (size < kHeadBytes) return false;
  const uint32_t vertex_count = ReadU16(bytes);
  const uint32_t face_count = ReadU16(bytes + 2);
  // Checked before anything is allocated; the record loops below rely on it and test no bounds
  // themselves.
  if (size < FileBytes(vertex_count, face_count)) return false;
  slot->vertexCount = static_cast<int32_t>(vertex_count);
  slot->faceCount = static_cast<int32_t>(face_count);
  slot->radius = ReadF32(bytes + 4);
  if (vertex_count) {
    slot->vertices = static_cast<P3dVertex*>(AllocGlobalMemory(vertex_count * sizeof(P3dVertex)));
  }
  if (face_count) {
    // The loop below assigns no color or texture, so black and untextured rest on this memory
    // arriving zero-filled.
    slot->faces = static_cast<P3dFace*>(AllocGlobalMemory(face_count * sizeof(P3dFace)));
  }
  if ((vertex_count && !slot->vertices) || (face_count && !slot->faces)) {
    FreeArrays(slot);
    return false;
  }
  const uint8_t* p = bytes + kHeadBytes;
  for (uint32_t i = 0; i < vertex_count; ++i, p += kVertexRecordBytes) {
    P3dVertex& v = slot->vertices[i];
    v.x = ReadF32(p);
    v.y = ReadF32(p + 4);
    v.z = ReadF32(p + 8);
  }
  for (uint32_t i = 0; i < face_count; ++i, p += kFaceRecordBytes) {
    P3dFace& f = slot->faces[i];
    for (int k = 0; k < 3; ++k) {
      f.corners[k] = ReadU16(p + 2 * k);
      // ComputeNormals and RebuildVertexFlags index the vertices by corner without a test, so a
      // bad number must stop the load here. With 3 vertices, corner 2 passes and corner 3 fails.
      if (f.corners[k] >= vertex_count) {
        FreeArrays(slot);
        return false;
      }
      // For corner 2, u starts at byte 22 and v at byte 26, which ends just before the material id
      // at byte 30.
      f.uv[k][0] = FloatToFixed(ReadF32(p + 6 + 8 * k));
      f.uv[k][1] = FloatToFixed(ReadF32(p + 10 + 8 * k));
    }
    f.material = p[30];
    // Until a material names it: flat, face-lit, black, untextured.
    f.mode = 0;
    f.flags = ShadeFlagsOfMode(0);
  }
  ComputeNormals(slot);
  RebuildVertexFlags(slot);
  slot->used = 1;
  return true;
}

void ComputeNormals(P3dModel* model) {
  P3dVertex* vertices = model->vertices;
  for (int32_t i = 0; i < model->faceCount; ++i) {
    P3dFace& f = model->faces[i];
    const P3dVertex& p0 = vertices[f.corners[0]];
    const P3dVertex& p1 = vertices[f.corners[1]];
    const P3dVertex& p2 = vertices[f.corners[2]];
    // The normal is the cross product of edges p0 to p1 and p1 to p2, so corner order decides its
    // side: (0,0,0), (1,0,0), (0,1,0) gives (0,0,1), and swapping two corners flips it.
    const float ax = p1.x - p0.x, ay = p1.y - p0.y, az = p1.z - p0.z;
    const float bx = p2.x - p1.x, by = p2.y - p1.y, bz = p2.z - p1.z;
    const float nx = ay * bz - az * by, ny = az * bx - ax * bz, nz = ax * by - ay * bx;
    const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (length == 0.0f) {
      f.nx = f.ny = f.nz = 0.0f;  // a degenerate face has no direction
    } else {
      f.nx = nx / length;
      f.ny = ny / length;
      f.nz = nz / length;
    }
  }
  // Each vertex's normal is the mean of the normals of the corners that name it, summed
  // in face and corner order: one pass over the faces instead of one per vertex, with the
  // same additions in the same order for every vertex.
  for (int32_t j = 0; j < model->vertexCount; ++j) {
    vertices[j].nx = vertices[j].ny = vertices[j].nz = 0.0f;
    // The counts are shared by all models, so those of the previous one must go before this sum.
    s_cornerCounts[j] = 0;
  }
  for (int32_t i = 0; i < model->faceCount; ++i) {
    const P3dFace& f = model->faces[i];
    for (int k = 0; k < 3; ++k) {
      P3dVertex& v = vertices[f.corners[k]];
      v.nx += f.nx;
      v.ny += f.ny;
      v.nz += f.nz;
      // A degenerate face counts too: a vertex shared by it and a face with normal (0,0,1) gets
      // (0,0,0.5).
      ++s_cornerCounts[f.corners[k]];
    }
  }
  for (int32_t j = 0; j < model->vertexCount; ++j) {
    if (!s_cornerCounts[j]) continue;  // a vertex that no face uses keeps the zero normal
    const float count = static_cast<float>(s_cornerCounts[j]);
    // The mean is not scaled back to unit length: normals (1,0,0) and (0,1,0) average to
    // (0.5,0.5,0), about 0.71 long.
    vertices[j].nx /= count;
    vertices[j].ny /= count;
    vertices[j].nz /= count;
  }
}

}  // namespace

P3dModel* FindModel(const void* handle) {
  const uintptr_t address = reinterpret_cast<uintptr_t>(handle);
  const uintptr_t base = reinterpret_cast<uintptr_t>(g_p3dModelTable);
  if (address < base) return nullptr;
  const uintptr_t offset = address - base;
  // Slots are 24 bytes, so offset 48 is slot 2 and offset 50 is refused. The handle is
  // dereferenced only after this test.
  if (offset >= sizeof g_p3dModelTable || offset % sizeof(P3dModel)) return nullptr;
  P3dModel* model = &g_p3dModelTable[offset / sizeof(P3dModel)];
  return model->used == 1 ? model : nullptr;
}

P3dModel* LoadModel(const char* path) {
  P3dModel* slot = FindFreeSlot();
  if (!slot) return nullptr;
  ModelFile* file = OpenModelFile(path);
  if (!file) return nullptr;
  uint8_t head[kHeadBytes];
  uint8_t* bytes = nullptr;
  size_t size = 0;
  const int32_t file_size = GetModelFileSize(file);
  // The signed comparison also turns away a negative size, which the cast to size_t below would
  // make huge.
  if (file_size >= static_cast<int32_t>(kHeadBytes) && ReadModelFile(file, head, kHeadBytes)) {
    size = FileBytes(ReadU16(head), ReadU16(head + 2));
    if (static_cast<size_t>(file_size) >= size) bytes = static_cast<uint8_t*>(AllocGlobalMemory(size));
  }
  bool loaded = false;
  if (bytes) {
    // The file position is already past the head, so the head is copied in and the read goes on
    // behind it.
    std::memcpy(bytes, head, kHeadBytes);
    loaded = ReadModelFile(file, bytes + kHeadBytes, static_cast<int32_t>(size - kHeadBytes)) &&
             ReadModel(slot, bytes, size);
  }
  FreeGlobalMemory(bytes);
  CloseModelFile(file);
  return loaded ? slot : nullptr;
}

P3dModel* LoadModelFromBytes(const uint8_t* bytes, size_t size) {
  P3dModel* slot = FindFreeSlot();
  return slot && ReadModel(slot, bytes, size) ? slot : nullptr;
}

void FreeModel(P3dModel* model) {
  // A second call for the same slot finds used at 0 and returns, so the arrays are not freed
  // twice.
  model = FindModel(model);
  if (!model) return;
  FreeArrays(model);
  model->used = 0;
}

void ComputeModelNormals(P3dModel* model) {
  model = FindModel(model);
  if (model) ComputeNormals(model);
}

void RebuildVertexFlags(P3dModel* model) {
  // The loop below only adds bits, so without this reset a vertex would keep the flags of a face's
  // former mode.
  for (int32_t j = 0; j < model->vertexCount; ++j) model->vertices[j].flags = 0;
  for (int32_t i = 0; i < model->faceCount; ++i) {
    const P3dFace& f = model->faces[i];
    for (int k = 0; k < 3; ++k) model->vertices[f.corners[k]].flags |= f.flags;
  }
}

void FreeAllModels() {
  for (P3dModel& slot : g_p3dModelTable) {
    if (slot.used) FreeModel(&slot);
  }
}
