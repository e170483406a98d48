// The 3D renderer natively, single-threaded, each figure beside a reference in the same
// run: the span fillers per shading mode beside Mesa's llvmpipe (through OSMesa, one
// thread) drawing the same two screen-filling triangles with a depth test, and beside
// memset of the same colour and z bytes; the vertex normals beside the loop that visits
// every face for every vertex; the depth sort beside std::sort; placing a model beside a
// plain 3 x 3 transform of its vertices.
#include <GL/gl.h>
#include <GL/osmesa.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "graphics/blend/tables.h"
#include "graphics/planes/plane.h"
#include "graphics/planes/plane_table.h"
#include "host/settings.h"
#include "p3d/p3d.h"

// Times single stages of the renderer by filling its global lists in an untimed step and running
// just the stage under Best. QueueScreen writes vertices and polygons for RenderScene, BenchSort
// writes polygon keys for BuildDrawList, and BenchPlacing lets AddModelToScene produce the output
// from a model made by ModelFile. Those lists are shared by the benches, so each one refills what
// its stage reads before a timed run. InitTables has to succeed before the first bench, and the
// benches that draw into a plane bracket their work with Init3D and Shutdown3D.
int32_t g_screenWidth, g_screenHeight, g_screenDepth;
int ShowErrorMessage(uint32_t, const char*, ...) { return 0; }

namespace {

constexpr int kWidth = 1024, kHeight = 768;

// Seconds of the fastest of `repeats` runs of f, with prepare() before each, untimed.
template <class P, class F>
double Best(P prepare, F f, int repeats = 7) {
  // Larger than any real time, so the first run always replaces it. The minimum is kept because
  // interruptions can only lengthen a run.
  double best = 1e300;
  for (int i = 0; i < repeats; ++i) {
    prepare();
    const auto start = std::chrono::steady_clock::now();
    f();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    best = std::min(best, s);
  }
  return best;
}

void Report(const char* subject, double rate, const char* reference, double ref_rate,
            const char* unit) {
  // A reference rate of 0 means no reference was measured and prints a ratio of 0.000 instead of
  // dividing by zero.
  std::printf("%-34s %10.2f %-8s | %-28s %10.2f %-8s | ratio %.3f\n", subject, rate, unit,
              reference, ref_rate, unit, ref_rate > 0 ? rate / ref_rate : 0.0);
  std::fflush(stdout);
}

// Indexed by polygon mode, so the order must match the modes 0 to 10 that BenchFillers loops over
// and Draw tests.
const char* const kModeNames[11] = {"flat",          "Gouraud (vertex)", "Gouraud (corner)",
                                    "flat added",    "Gouraud added",    "Gouraud added (corner)",
                                    "textured",      "lit textured",     "lit textured (corner)",
                                    "env lit textured", "env lit textured (corner)"};

// The two triangles of the whole target, at one depth, as the frame would hold them.
void QueueScreen(uint8_t mode, Plane* texture) {
  const int32_t xs[4] = {0, kWidth, kWidth, 0}, ys[4] = {0, 0, kHeight, kHeight};
  // These correspond to the 4 and 3 texture repeats in Mesa::Draw, with 65536 for one repeat.
  // Across 1024 pixels, 4 repeats of a 256-texel texture average one texel per pixel, and 3
  // repeats do the same down 768 rows.
  const int32_t uvs[4][2] = {{0, 0}, {65536 * 4, 0}, {65536 * 4, 65536 * 3}, {0, 65536 * 3}};
  for (int i = 0; i < 4; ++i) {
    P3dScreenVertex& s = g_p3dVertexList[i];
    s = P3dScreenVertex{};
    s.x = xs[i];
    s.y = ys[i];
    // The corners get 6553.6, 6653.6, 6753.6 and 6853.6, so depth changes across the spans, as the
    // differing w values make it do in Mesa::Draw.
    s.inverseDepth = 6553.6f + static_cast<float>(i) * 100.0f;
    // Gives 40, 100, 160 and 220 over the four corners, while the next line gives 200 down to 80;
    // all fit a byte without wrapping.
    s.light[0] = static_cast<uint8_t>(60 * i + 40);
    s.light[1] = static_cast<uint8_t>(200 - 40 * i);
    s.light[2] = 180;
  }
  g_p3dVertexCount = 4;
  // Both triangles share the diagonal from corner 1 to corner 3, so together they cover the
  // rectangle. Draw uses the same split.
  const int corners[2][3] = {{0, 1, 3}, {1, 2, 3}};
  for (int t = 0; t < 2; ++t) {
    P3dPolygon& p = g_p3dPolygonList[t];
    p = P3dPolygon{};
    p.mode = mode;
    p.color = 0x8060A0;
    p.texture = texture;
    for (int k = 0; k < 3; ++k) {
      p.corners[k] = static_cast<uint16_t>(corners[t][k]);
      p.faceLight[k] = 200;
      // The largest value is 90 + 100 + 20 = 210, which still fits a byte.
      for (int j = 0; j < 3; ++j) p.cornerLights[k][j] = static_cast<uint8_t>(90 + 50 * k + 10 * j);
      p.uv[k][0] = uvs[corners[t][k]][0];
      p.uv[k][1] = uvs[corners[t][k]][1];
    }
  }
  g_p3dPolygonCount = 2;
}

// The same triangles through llvmpipe: flat, smooth or textured (nearest, modulated,
// perspective), blended for the added and alpha modes, depth-tested.
struct Mesa {
  OSMesaContext context = nullptr;
  // OSMesa renders straight into this buffer, so it must outlive the context and must not be
  // resized. The destructor body runs before members are destroyed, which gives that order.
  std::vector<uint8_t> colour = std::vector<uint8_t>(kWidth * kHeight * 4);
  GLuint texture = 0;

  bool Start(const std::vector<uint8_t>& texels, int tw, int th) {
    // Asks for 24 depth bits and no stencil or accumulation buffer.
    context = OSMesaCreateContextExt(OSMESA_BGRA, 24, 0, 0, nullptr);
    if (!context || !OSMesaMakeCurrent(context, colour.data(), GL_UNSIGNED_BYTE, kWidth, kHeight)) {
      return false;
    }
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Bottom is kHeight and top is 0, so y grows downwards and Draw can use the same pixel
    // coordinates as QueueScreen.
    glOrtho(0, kWidth, kHeight, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, tw, th, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());
    // The default minifying filter needs mipmaps; with the single level uploaded here the texture
    // would be incomplete and texturing would have no effect.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    return true;
  }
  void Clear() {
    glClear(GL_DEPTH_BUFFER_BIT);
    // Waits for the clear to end, so that its cost stays in the untimed step and does not leak
    // into Draw.
    glFinish();
  }
  void Draw(int mode) {
    // Modes 0, 3 and 6 are the unshaded ones. Mode 4, for example, comes out as untextured, smooth
    // and additive; mode 8 as textured, smooth and alpha blended; mode 6 as textured with blending
    // off.
    const bool textured = mode >= 6, smooth = mode != 0 && mode != 3 && mode != 6;
    const bool blend = (mode >= 3 && mode <= 5) || mode >= 7;
    glShadeModel(smooth ? GL_SMOOTH : GL_FLAT);
    textured ? glEnable(GL_TEXTURE_2D) : glDisable(GL_TEXTURE_2D);
    if (blend) {
      glEnable(GL_BLEND);
      mode <= 5 ? glBlendFunc(GL_ONE, GL_ONE) : glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
      glDisable(GL_BLEND);
    }
    const float xs[4] = {0, kWidth, kWidth, 0}, ys[4] = {0, 0, kHeight, kHeight};
    const float us[4] = {0, 4, 4, 0}, vs[4] = {0, 0, 3, 3};
    const float ws[4] = {1.0f, 1.1f, 1.2f, 1.3f};  // perspective as the depths differ
    const int corners[6] = {0, 1, 3, 1, 2, 3};
    glBegin(GL_TRIANGLES);
    for (int c : corners) {
      glColor3f(0.3f + 0.2f * c, 0.8f - 0.15f * c, 0.7f);
      glTexCoord2f(us[c], vs[c]);
      // Position is multiplied by w in advance, so the perspective divide restores it: corner 2
      // has x = 1024 * 1.2, and dividing by 1.2 gives 1024 again. Only the interpolation of the
      // texture coordinates changes. Depth ends up at -0.5 + 0.01c, inside the -1 to 1 range and
      // nearer than the cleared buffer.
      glVertex4f(xs[c] * ws[c], ys[c] * ws[c], (-0.5f + 0.01f * c) * ws[c], ws[c]);
    }
    glEnd();
    // GL may return before the pixels are written, so the timed run has to wait for them.
    glFinish();
  }
  ~Mesa() {
    if (context) OSMesaDestroyContext(context);
  }
};

void BenchFillers() {
  std::printf("Span fillers: two triangles filling a %d x %d 32-bit target, z test passing\n",
              kWidth, kHeight);
  Plane* target = CreateDibPlane(kWidth, kHeight, 32);
  ReplaceSlotPlane(1, target);
  Plane* texture32 = CreateDibPlane(256, 256, 32);
  Plane* texture24 = CreateDibPlane(256, 256, 24);
  ReplaceSlotPlane(2, texture32);
  ReplaceSlotPlane(3, texture24);
  // A fixed seed gives the same texels in every run of the program, which keeps figures
  // comparable.
  std::mt19937 random(1);
  std::vector<uint8_t> texels(256 * 256 * 4);
  for (uint8_t& b : texels) b = static_cast<uint8_t>(random());
  std::memcpy(texture32->bits, texels.data(), texels.size());
  // Takes the first 196608 of the 262144 random bytes. A row is 256 * 3 = 768 bytes, already a
  // multiple of 4, so the rows need no padding and one flat loop fills them.
  for (int i = 0; i < 256 * 256 * 3; ++i) texture24->bits[i] = texels[i];
  Init3D(target, 512.0f, 1.0f, 100.0f);
  const double pixels = static_cast<double>(kWidth) * kHeight;

  // The target's and the z-buffer's own bytes, so that the stores stay.
  const double memset_seconds = Best([] {}, [&] {
    std::memset(target->bits, 0x5A, static_cast<size_t>(target->stride) * kHeight);
    std::memset(g_p3dZBuffer, 0x11, static_cast<size_t>(kWidth) * kHeight * 4);
  });
  std::printf("memset of the colour and z bytes: %.1f Mpixels/s\n", pixels / memset_seconds / 1e6);

  Mesa mesa;
  const bool have_mesa = mesa.Start(texels, 256, 256);
  if (!have_mesa) std::printf("OSMesa did not start: no llvmpipe figures\n");
  for (uint8_t mode = 0; mode <= 10; ++mode) {
    Plane* texture = mode == 6 ? texture24 : texture32;  // 6: opaque; 7 to 10: alpha
    // The z-buffer is zeroed before each run because the previous run left its own depths there,
    // and the pixels have to pass the test again.
    const double ours = Best([&] { std::memset(g_p3dZBuffer, 0, kWidth * kHeight * 4); QueueScreen(mode, texture); },
                             [] { RenderScene(); });
    const double theirs = have_mesa ? Best([&] { mesa.Clear(); }, [&] { mesa.Draw(mode); }) : 0;
    char name[64];
    std::snprintf(name, sizeof name, "mode %d %s", mode, kModeNames[mode]);
    Report(name, pixels / ours / 1e6, "llvmpipe", have_mesa ? pixels / theirs / 1e6 : 0, "Mpix/s");
    // A share of the plain store rate: 0.25 means the filler took four times as long as memset.
    std::printf("%-34s %10.3f of memset's rate\n", "", memset_seconds / ours);
  }
  Shutdown3D();
  for (uint32_t n = 1; n <= 3; ++n) ReplaceSlotPlane(n, nullptr);
}

// The model file of a random model.
std::vector<uint8_t> ModelFile(int vertices, int faces, std::mt19937& random, bool distinct) {
  std::vector<uint8_t> out;
  auto u16 = [&](uint32_t v) { out.push_back(static_cast<uint8_t>(v)); out.push_back(static_cast<uint8_t>(v >> 8)); };
  auto f32 = [&](float f) { uint8_t b[4]; std::memcpy(b, &f, 4); out.insert(out.end(), b, b + 4); };
  std::uniform_real_distribution<float> coordinate(-1.0f, 1.0f);
  u16(static_cast<uint32_t>(vertices));
  u16(static_cast<uint32_t>(faces));
  f32(2.0f);
  for (int i = 0; i < 3 * vertices; ++i) f32(coordinate(random));
  for (int i = 0; i < faces; ++i) {
    for (int k = 0; k < 3; ++k) {
      // Distinct corners run 0, 1, 2 for face 0 and 3, 4, 5 for face 1, so with a third as many
      // faces as vertices no vertex is shared. Otherwise corners are random and vertices are
      // shared between faces.
      u16(distinct ? static_cast<uint32_t>((3 * i + k) % vertices) : random() % vertices);
    }
    for (int k = 0; k < 6; ++k) f32(0.5f);
    out.push_back(0);
  }
  return out;
}

// The normals as written: for each vertex, every corner of every face.
void NormalsAsWritten(P3dModel* m) {
  for (int32_t i = 0; i < m->faceCount; ++i) {
    P3dFace& f = m->faces[i];
    const P3dVertex &p0 = m->vertices[f.corners[0]], &p1 = m->vertices[f.corners[1]],
                    &p2 = m->vertices[f.corners[2]];
    const float ax = p1.x - p0.x, ay = p1.y - p0.y, az = p1.z - p0.z;
    const float bx = p2.x - p1.x, by = p2.y - p1.y, bz = p2.z - p1.z;
    // Cross product of two successive edges. Corners (0,0,0), (1,0,0), (0,1,0) give edges (1,0,0)
    // and (-1,1,0) and the normal (0,0,1), so the winding order decides the sign.
    const float nx = ay * bz - az * by, ny = az * bx - ax * bz, nz = ax * by - ay * bx;
    const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
    f.nx = nx / length;
    f.ny = ny / length;
    f.nz = nz / length;
  }
  // Needs all face normals from the loop above. For 5000 vertices and 10000 faces this makes 150
  // million corner comparisons.
  for (int32_t j = 0; j < m->vertexCount; ++j) {
    float sx = 0, sy = 0, sz = 0;
    int count = 0;
    for (int32_t i = 0; i < m->faceCount; ++i) {
      for (int k = 0; k < 3; ++k) {
        if (m->faces[i].corners[k] != j) continue;
        sx += m->faces[i].nx;
        sy += m->faces[i].ny;
        sz += m->faces[i].nz;
        ++count;
      }
    }
    P3dVertex& v = m->vertices[j];
    // A plain average that is not normalised again, so the result can be shorter than 1 where the
    // faces point different ways.
    v.nx = sx / static_cast<float>(count);
    v.ny = sy / static_cast<float>(count);
    v.nz = sz / static_cast<float>(count);
  }
}

void BenchNormals() {
  std::mt19937 random(2);
  const std::vector<uint8_t> file = ModelFile(5000, 10000, random, false);
  P3dModel* model = LoadModelFromBytes(file.data(), file.size());
  const double ours = Best([] {}, [&] { ComputeModelNormals(model); });
  // Timed once only, because the nested loops take far longer than ComputeModelNormals.
  const double written = Best([] {}, [&] { NormalsAsWritten(model); }, 1);
  Report("normals, 5000 vertices 10000 faces", 1 / ours, "every face per vertex", 1 / written, "runs/s");
  FreeModel(model);
}

void BenchSort() {
  std::mt19937 random(3);
  const int n = P3D_MAX_POLYGONS;
  // Spread 0 stands for full 32-bit random keys; 16 limits them to 0 to 15, which makes nearly
  // every key a duplicate.
  for (int spread : {0, 16}) {
    std::vector<int64_t> keys(n);
    for (int64_t& k : keys) k = spread ? static_cast<int64_t>(random() % spread) : static_cast<int64_t>(random());
    std::vector<int64_t> copy;
    const double ours = Best([&] {
      g_p3dPolygonCount = n;
      for (int i = 0; i < n; ++i) g_p3dPolygonList[i].key = keys[i];
    }, [] { BuildDrawList(); });
    // std::sort works in place, so the unsorted keys are copied back before each run; otherwise
    // later runs would time sorted input. It moves bare 8-byte keys, not polygons.
    const double std_sort = Best([&] { copy = keys; }, [&] { std::sort(copy.begin(), copy.end()); });
    Report(spread ? "depth sort, 65536 keys of 16 values" : "depth sort, 65536 random keys",
           n / ours / 1e6, "std::sort of the keys", n / std_sort / 1e6, "Mkeys/s");
  }
}

void BenchPlacing() {
  Plane* target = CreateDibPlane(640, 480, 32);
  ReplaceSlotPlane(1, target);
  Init3D(target, 320.0f, 0.5f, 100.0f);
  std::mt19937 random(4);
  // One model of this size is as large as the screen vertex list allows, so the scene has to be
  // cleared before it is placed again.
  const int vertices = P3D_MAX_SCREEN_VERTICES;
  const std::vector<uint8_t> file = ModelFile(vertices, vertices / 3, random, true);
  P3dModel* model = LoadModelFromBytes(file.data(), file.size());
  const P3dMaterial gouraud = {0x808080, nullptr, 1};
  SetMaterial(model, 0, &gouraud);
  const Vec3 eye = {0, 0, 0}, none = {0, 0, 0}, position = {0, 0, 6}, turn = {0.3f, 0.2f, 0.1f};
  // With the eye at the origin and no view rotation, turning and moving the model is the whole
  // transform, so the plain loop below needs no camera step.
  SetSceneView(&eye, &none);
  SetAmbientLight(0.2f, 0.2f, 0.2f);
  // The plain transform: p M + C for every vertex.
  Mat3 m;
  // The angles go in as y, x, z, here 0.2, 0.3, 0.1, not in the order they have in turn.
  BuildObjectRotation(&m, turn.y, turn.x, turn.z);
  std::vector<Vec3> out(vertices);
  const double plain = Best([] {}, [&] {
    for (int i = 0; i < vertices; ++i) {
      const Vec3 p = {model->vertices[i].x, model->vertices[i].y, model->vertices[i].z};
      MulMat3Vec3(&out[i], &p, &m);
      AddVec3(&out[i], &out[i], &position);
    }
  });
  for (int lights : {0, 1, 16}) {
    const double ours = Best([&] {
      // The lights are added again after each clear, so that every timed run sees exactly the
      // intended number.
      ClearScene();
      for (int i = 0; i < lights; ++i) {
        const P3dLightParams light = {{0.5f, 0.5f, 0.5f}, 10.0f, P3D_DIRECTIONAL_LIGHT};
        AddLight(&light, 0.1f * static_cast<float>(i), 0.3f, 0);
      }
    }, [&] { AddModelToScene(model, &position, &turn); });
    char name[64];
    std::snprintf(name, sizeof name, "place 32768 vertices, %d lights", lights);
    // The ratio is plain time over placing time, so 0.5 means that placing costs twice the plain
    // transform for each vertex.
    std::printf("%-34s %10.2f ns/vertex | plain 3 x 3 transform %10.2f ns/vertex | ratio %.3f\n",
                name, ours / vertices * 1e9, plain / vertices * 1e9, plain / ours);
  }
  FreeModel(model);
  Shutdown3D();
  ReplaceSlotPlane(1, nullptr);
  std::printf("(placing includes one Gouraud face per three vertices, %zu bytes of output)\n",
              out.size() * sizeof(Vec3));
}

}  // namespace

int main() {
  // Must be set before BenchFillers creates the OSMesa context, since the driver reads it when it
  // starts.
  setenv("LP_NUM_THREADS", "0", 1);  // llvmpipe on the calling thread, as the renderer runs
  if (InitTables() != 1) return 1;
  BenchFillers();
  BenchNormals();
  BenchSort();
  BenchPlacing();
  FreeTables();
  return 0;
}
