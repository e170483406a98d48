/*
 * Keeps the state a render starts from: target, z-buffer, view, ambient light and light table.
 * AddLight stores lights already turned into view space, so SetSceneView has to come before it;
 * ComputeLighting then expects normals and positions in that same space. ClearScene empties the
 * light table along with the vertex and polygon counts, so lights are added again after each
 * clear. SetMaterial stands apart: it writes shading into the faces of a loaded model.
 */
#include "p3d/scene.h"

#include <cmath>
#include <cstring>

#include "graphics/blend/host_seam.h"
#include "graphics/planes/plane.h"
#include "p3d/frame.h"
#include "p3d/live_planes.h"
#include "p3d/model.h"
#include "p3d/shade_flags.h"

Plane* g_p3dTarget;
int32_t g_p3dWidth;
int32_t g_p3dHeight;
int32_t g_p3dBitCount;
float g_p3dFocal;
float g_p3dNear;
float g_p3dFar;
Vec3 g_p3dEye;
Vec3 g_p3dAngles;
Mat3 g_p3dView = {{1, 0, 0, 0, 1, 0, 0, 0, 1}};  // the view of angles (0, 0, 0)
float g_p3dAmbient[3];
int32_t* g_p3dZBuffer;
P3dLightTable g_p3dLightTable;

namespace {

// ClearScene clears by this size, so width and height may change only together with the buffer. A
// 640 x 480 target takes 1,228,800 bytes.
size_t ZBufferBytes() {
  return static_cast<size_t>(g_p3dWidth) * static_cast<size_t>(g_p3dHeight) * sizeof(int32_t);
}

float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

}  // namespace

void Init3D(Plane* target, float focal, float near_plane, float far_plane) {
  // Besides the old z-buffer this frees every loaded model, so models have to be loaded after
  // Init3D.
  Shutdown3D();
  g_p3dTarget = target;
  g_p3dWidth = target ? target->header->biWidth : 0;
  g_p3dHeight = target ? target->header->biHeight : 0;
  g_p3dBitCount = target ? target->header->biBitCount : 0;
  g_p3dFocal = focal;
  g_p3dNear = near_plane;
  g_p3dFar = far_plane;
  // Planes are at most 512 MiB, so the size fits; zero-filled, so a render before the
  // first clear tests against empty entries.
  if (g_p3dWidth > 0 && g_p3dHeight > 0) {
    g_p3dZBuffer = static_cast<int32_t*>(AllocGlobalMemory(ZBufferBytes()));
  }
}

int Shutdown3D() {
  FreeGlobalMemory(g_p3dZBuffer);
  g_p3dZBuffer = nullptr;
  FreeAllModels();
  return 1;
}

void ClearScene() {
  // Entries are inverse depths and the greater one wins, so 0 is the farthest value.
  if (g_p3dZBuffer) std::memset(g_p3dZBuffer, 0, ZBufferBytes());
  g_p3dVertexCount = 0;
  g_p3dPolygonCount = 0;
  g_p3dLightTable.count = 0;
  g_p3dLightTable.pointLights = false;
}

void SetSceneView(const Vec3* eye, const Vec3* angles) {
  g_p3dEye = *eye;
  g_p3dAngles = *angles;
  // Lights already in the table keep the view they were added under.
  BuildViewRotation(&g_p3dView, angles->y, angles->x, angles->z);
}

void SetAmbientLight(float c0, float c1, float c2) {
  g_p3dAmbient[0] = c0;
  g_p3dAmbient[1] = c1;
  g_p3dAmbient[2] = c2;
}

void AddLight(const P3dLightParams* params, float a, float b, float c) {
  P3dLightTable& table = g_p3dLightTable;
  if (table.count >= P3D_MAX_LIGHTS) return;
  P3dLight& light = table.lights[table.count];
  light.position = Vec3{0, 0, 0};
  if (params->kind == P3D_DIRECTIONAL_LIGHT) {
    const float sa = static_cast<float>(std::sin(static_cast<double>(a)));
    const float ca = static_cast<float>(std::cos(static_cast<double>(a)));
    const float sb = static_cast<float>(std::sin(static_cast<double>(b)));
    const float cb = static_cast<float>(std::cos(static_cast<double>(b)));
    // A unit vector from two angles: a = b = 0 gives (0,0,1), and a small positive b tilts it
    // toward negative y. c plays no part here.
    const Vec3 direction = {sa * cb, -sb, ca * cb};
    MulMat3Vec3(&light.position, &direction, &g_p3dView);
  } else if (params->kind == P3D_POINT_LIGHT) {
    const Vec3 d = {a - g_p3dEye.x, b - g_p3dEye.y, c - g_p3dEye.z};
    // A point light whose range does not reach the eye is dropped. The count rises only at the
    // end, so its entry is reused.
    if (Dot(d, d) > params->range * params->range) return;
    MulMat3Vec3(&light.position, &d, &g_p3dView);
    table.pointLights = true;
  }
  light.kind = params->kind;
  for (int k = 0; k < 3; ++k) light.intensity[k] = params->intensity[k];
  light.range = params->range;
  ++table.count;
}

void ComputeLighting(Vec3* out, const Vec3* normal, const Vec3* position) {
  float light[3] = {g_p3dAmbient[0], g_p3dAmbient[1], g_p3dAmbient[2]};
  const P3dLightTable& table = g_p3dLightTable;
  for (int i = 0; i < table.count; ++i) {
    const P3dLight& l = table.lights[i];
    float s;
    if (l.kind == P3D_DIRECTIONAL_LIGHT) {
      s = Dot(*normal, l.position);
    } else if (l.kind == P3D_POINT_LIGHT) {
      const Vec3 d = {position->x - l.position.x, position->y - l.position.y,
                      position->z - l.position.z};
      const float d2 = Dot(d, d);
      const float r2 = l.range * l.range;
      if (d2 >= r2) continue;
      // d runs from the light to the surface, and the strength falls with the squared distance:
      // range 10 and distance 5 give (100 - 25) / 100 = 0.75. At distance 0 the quotient is NaN,
      // which fails the test below and adds nothing.
      s = Dot(*normal, d) / std::sqrt(d2) * (r2 - d2) / r2;
    } else {
      continue;
    }
    // A surface facing the light has a negative s and gains |s| x intensity.
    if (s < 0.0f) {
      for (int k = 0; k < 3; ++k) light[k] -= s * l.intensity[k];
    }
  }
  *out = Vec3{light[0], light[1], light[2]};
}

uint8_t LightByte(float c) {
  // Handled before the cast, since converting a float beyond the byte's range is undefined.
  // Fractions are cut: 0.5 gives 127.
  if (c > 1.0f) return 255;
  const float scaled = c * 255.0f;
  return scaled > 0.0f ? static_cast<uint8_t>(scaled) : 0;  // negative and NaN are dark
}

// Returns 1 whether or not the handle names a model.
int SetMaterial(P3dModel* model, int id, const P3dMaterial* material) {
  model = FindModel(model);
  if (!model) return 1;
  const uint8_t mode = material->mode;
  uint8_t flags = ShadeFlagsOfMode(mode);
  // Textures with an alpha byte are blended: they sort after the opaque faces.
  if (mode >= 6 && mode <= 8 && material->texture) {
    static LivePlanes live;
    GatherLivePlanes(&live);
    // The texture is a bare address from the script, so its header is read only once the address
    // is found among the live planes.
    if (IsLivePlane(&live, material->texture) && material->texture->header->biBitCount == 32) {
      flags |= P3D_INVERTED_KEY;
    }
  }
  for (int32_t i = 0; i < model->faceCount; ++i) {
    P3dFace& f = model->faces[i];
    if (f.material != id) continue;
    f.mode = mode;
    f.flags = flags;
    f.texture = material->texture;
    f.color = material->color;
  }
  // Vertex flags are derived from the face flags just changed, so they must be rebuilt to match.
  RebuildVertexFlags(model);
  return 1;
}
