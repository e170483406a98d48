#include "p3d/frame.h"

#include <cstring>

#include "graphics/planes/plane.h"
#include "p3d/live_planes.h"
#include "p3d/model.h"
#include "p3d/raster.h"
#include "p3d/scene.h"
#include "p3d/shade_flags.h"

P3dScreenVertex g_p3dVertexList[P3D_MAX_SCREEN_VERTICES];
int32_t g_p3dVertexCount;
P3dPolygon g_p3dPolygonList[P3D_MAX_POLYGONS];
int32_t g_p3dPolygonCount;
P3dPolygon* g_p3dDrawOrder[P3D_MAX_POLYGONS];

namespace {

LivePlanes s_livePlanes;

void LightBytes(uint8_t out[3], const Vec3* normal, const Vec3* position) {
  Vec3 light;
  ComputeLighting(&light, normal, position);
  out[0] = LightByte(light.x);
  out[1] = LightByte(light.y);
  out[2] = LightByte(light.z);
}

int32_t AddSaturating(int32_t a, int64_t b) {
  const int64_t sum = a + b;
  return sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : static_cast<int32_t>(sum);
}

// Whole-model culling against the four side planes of the view.
bool IsBesideView(const Vec3& c, float r, float f, int32_t hw, int32_t hh) {
  const float w = static_cast<float>(hw), h = static_cast<float>(hh);
  return f * (c.x + r) < -w * c.z || w * c.z < f * (c.x - r) || f * (c.y + r) < -h * c.z ||
         f * (c.y - r) > h * c.z;
}

void ProjectVertex(P3dScreenVertex& s, const P3dVertex& v, const Mat3& m, const Vec3& centre,
                   int32_t hw, int32_t hh) {
  const Vec3 position = {v.x, v.y, v.z};
  Vec3 p;
  MulMat3Vec3(&p, &position, &m);
  AddVec3(&p, &p, &centre);
  if (p.z < g_p3dNear || p.z > g_p3dFar) {
    s.depth = P3D_OUTSIDE_DEPTH;
    return;
  }
  const float q = 1.0f / p.z;
  s.inverseDepth = 65536.0f * q;
  const float k = g_p3dFocal * q;
  s.x = AddSaturating(SaturateToInt32(p.x * k), hw);
  s.y = AddSaturating(hh, -static_cast<int64_t>(SaturateToInt32(p.y * k)));
  s.depth = SaturateToInt32(65536.0f * p.z);
  if (g_p3dLightTable.pointLights) s.view = p;
  if (v.flags & (P3D_CORNER_LIGHT | P3D_ENVIRONMENT_MAP)) {
    const Vec3 normal = {v.nx, v.ny, v.nz};
    Vec3 n;
    MulMat3Vec3(&n, &normal, &m);
    if (v.flags & P3D_CORNER_LIGHT) LightBytes(s.light, &n, &p);
    if (v.flags & P3D_ENVIRONMENT_MAP) {
      // A normal facing the viewer maps to the middle of the texture.
      s.envU = SaturateToInt32(32768.0f - n.x * 32767.0f);
      s.envV = SaturateToInt32(32768.0f - n.y * 32767.0f);
    }
  }
}

// A product of two differences of 32-bit coordinates, as a sign and a 64-bit magnitude:
// each difference is below 2^32 in magnitude, so the product's magnitude fits, where the
// signed 64-bit product of two such differences can overflow.
struct SignedProduct {
  bool negative;
  uint64_t magnitude;
};

SignedProduct MultiplyDifferences(int64_t a, int64_t b) {
  const uint64_t ma = a < 0 ? 0 - static_cast<uint64_t>(a) : static_cast<uint64_t>(a);
  const uint64_t mb = b < 0 ? 0 - static_cast<uint64_t>(b) : static_cast<uint64_t>(b);
  const uint64_t m = ma * mb;
  return {m != 0 && (a < 0) != (b < 0), m};
}

bool IsProductLess(SignedProduct p, SignedProduct q) {
  if (p.negative != q.negative) return p.negative;
  return p.negative ? p.magnitude > q.magnitude : p.magnitude < q.magnitude;
}

bool IsFaceKept(const P3dScreenVertex& s0, const P3dScreenVertex& s1, const P3dScreenVertex& s2,
                uint8_t flags) {
  // Faces crossing near or far are not clipped: they vanish.
  if (s0.depth == P3D_OUTSIDE_DEPTH || s1.depth == P3D_OUTSIDE_DEPTH ||
      s2.depth == P3D_OUTSIDE_DEPTH) {
    return false;
  }
  if (!(flags & P3D_DOUBLE_SIDED)) {
    // Seen from behind when the cross product is negative; zero-area faces stay.
    const SignedProduct left = MultiplyDifferences(int64_t{s1.x} - s0.x, int64_t{s2.y} - s1.y);
    const SignedProduct right = MultiplyDifferences(int64_t{s1.y} - s0.y, int64_t{s2.x} - s1.x);
    if (IsProductLess(left, right)) return false;
  }
  const int32_t w = g_p3dWidth, h = g_p3dHeight;
  if (s0.x <= 0 && s1.x <= 0 && s2.x <= 0) return false;
  if (s0.y <= 0 && s1.y <= 0 && s2.y <= 0) return false;
  if (s0.x >= w && s1.x >= w && s2.x >= w) return false;
  if (s0.y >= h && s1.y >= h && s2.y >= h) return false;
  return true;
}

void AddFace(const P3dFace& face, int32_t base, const Mat3& m) {
  const uint16_t i0 = static_cast<uint16_t>(base + face.corners[0]);
  const uint16_t i1 = static_cast<uint16_t>(base + face.corners[1]);
  const uint16_t i2 = static_cast<uint16_t>(base + face.corners[2]);
  const P3dScreenVertex* s[3] = {&g_p3dVertexList[i0], &g_p3dVertexList[i1], &g_p3dVertexList[i2]};
  if (!IsFaceKept(*s[0], *s[1], *s[2], face.flags)) return;
  P3dPolygon& p = g_p3dPolygonList[g_p3dPolygonCount];
  p.corners[0] = i0;
  p.corners[1] = i1;
  p.corners[2] = i2;
  // In 64 bits, so that the order holds for depths whose 32-bit sum would overflow.
  const int64_t sum = int64_t{s[0]->depth} + s[1]->depth + s[2]->depth;
  p.key = face.flags & P3D_INVERTED_KEY ? int64_t{0x7FFFFFFF} - sum : sum;
  p.mode = face.mode;
  p.color = face.color;
  if (face.flags & (P3D_FACE_LIGHT | P3D_CORNER_LIGHT)) {
    const Vec3 normal = {face.nx, face.ny, face.nz};
    Vec3 n;
    MulMat3Vec3(&n, &normal, &m);
    if (face.flags & P3D_FACE_LIGHT) {
      Vec3 centre = {0, 0, 0};
      if (g_p3dLightTable.pointLights) {
        const float third = 1.0f / 3.0f;
        centre = Vec3{(s[0]->view.x + s[1]->view.x + s[2]->view.x) * third,
                      (s[0]->view.y + s[1]->view.y + s[2]->view.y) * third,
                      (s[0]->view.z + s[1]->view.z + s[2]->view.z) * third};
      }
      LightBytes(p.faceLight, &n, &centre);
    }
    if (face.flags & P3D_CORNER_LIGHT) {
      // The face normal, not the vertex normals of the screen vertices' own lights.
      for (int k = 0; k < 3; ++k) LightBytes(p.cornerLights[k], &n, &s[k]->view);
    }
  }
  if (face.flags & P3D_TEXTURED) {
    p.texture = face.texture;
    for (int k = 0; k < 3; ++k) {
      if (face.flags & P3D_ENVIRONMENT_MAP) {
        p.uv[k][0] = s[k]->envU;
        p.uv[k][1] = s[k]->envV;
      } else {
        p.uv[k][0] = face.uv[k][0];
        p.uv[k][1] = face.uv[k][1];
      }
    }
  }
  ++g_p3dPolygonCount;
}

// One partition step: the entries below the returned index have keys up to the pivot,
// those from it on keys from the pivot.
int32_t Partition(int32_t first, int32_t last) {
  P3dPolygon** order = g_p3dDrawOrder;
  const int64_t pivot = order[(first + last) / 2]->key;
  int32_t i = first, j = last;
  for (;;) {
    while (order[i]->key < pivot) ++i;
    while (order[j]->key > pivot) --j;
    if (i >= j) break;
    P3dPolygon* t = order[i];
    order[i] = order[j];
    order[j] = t;
    ++i;
    --j;
  }
  if (i == j) ++i;
  return i;
}

}  // namespace

void AddModelToScene(P3dModel* model, const Vec3* position, const Vec3* angles) {
  model = FindModel(model);
  if (!model) return;
  const int32_t hw = g_p3dWidth / 2, hh = g_p3dHeight / 2;
  Mat3 o, m;
  BuildObjectRotation(&o, angles->y, angles->x, angles->z);
  MulMat3(&m, &o, &g_p3dView);
  const Vec3 offset = {position->x - g_p3dEye.x, position->y - g_p3dEye.y,
                       position->z - g_p3dEye.z};
  Vec3 centre;
  MulMat3Vec3(&centre, &offset, &g_p3dView);
  if (IsBesideView(centre, model->radius, g_p3dFocal, hw, hh)) return;
  if (g_p3dVertexCount + model->vertexCount > P3D_MAX_SCREEN_VERTICES ||
      g_p3dPolygonCount + model->faceCount > P3D_MAX_POLYGONS) {
    return;
  }
  const int32_t base = g_p3dVertexCount;
  for (int32_t i = 0; i < model->vertexCount; ++i) {
    ProjectVertex(g_p3dVertexList[base + i], model->vertices[i], m, centre, hw, hh);
  }
  for (int32_t i = 0; i < model->faceCount; ++i) AddFace(model->faces[i], base, m);
  g_p3dVertexCount += model->vertexCount;  // every vertex keeps its entry
}

void BuildDrawList() {
  for (int32_t i = 0; i < g_p3dPolygonCount; ++i) g_p3dDrawOrder[i] = &g_p3dPolygonList[i];
  SortPolygons(0, g_p3dPolygonCount - 1);
}

void SortPolygons(int32_t first, int32_t last) {
  // The smaller part recurses and the larger one loops, so the depth stays logarithmic;
  // the parts are disjoint, so the order they are sorted in changes nothing.
  while (first < last) {
    const int32_t i = Partition(first, last);
    if (i - first < last - i + 1) {
      if (first < i - 1) SortPolygons(first, i - 1);
      first = i;
    } else {
      if (i < last) SortPolygons(i, last);
      last = i - 1;
    }
  }
}

void RenderScene() {
  if (!g_p3dZBuffer) return;
  GatherLivePlanes(&s_livePlanes);
  const Plane* target = g_p3dTarget;
  if (!IsLivePlane(&s_livePlanes, target) || target->header->biWidth != g_p3dWidth ||
      target->header->biHeight != g_p3dHeight || target->header->biBitCount != g_p3dBitCount) {
    return;
  }
  BuildDrawList();
  for (int32_t i = 0; i < g_p3dPolygonCount; ++i) {
    const P3dPolygon* p = g_p3dDrawOrder[i];
    if (p->mode >= 6 && p->mode < P3D_MODE_COUNT && !IsLivePlane(&s_livePlanes, p->texture)) {
      continue;
    }
    switch (p->mode) {
      case 0: DrawFlatTriangle(p, 0); break;
      case 1: DrawGouraudTriangle(p, 0, 0); break;
      case 2: DrawGouraudTriangle(p, 0, 1); break;
      case 3: DrawFlatTriangle(p, 1); break;
      case 4: DrawGouraudTriangle(p, 1, 0); break;
      case 5: DrawGouraudTriangle(p, 1, 1); break;
      case 6: DrawTexturedTriangle(p); break;
      case 7: case 9: DrawLitTexturedTriangle(p, 0); break;
      case 8: case 10: DrawLitTexturedTriangle(p, 1); break;
      default: break;  // no such mode: never drawn
    }
  }
}
