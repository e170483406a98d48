// The renderer's scene state: the target and its z-buffer, the camera, the ambient light,
// the light list and the lighting model, and the materials of a model's faces.
//
// A frame runs p3d_clear, p3d_view, p3d_env, p3d_light for each light, p3d_setobj for each
// model instance and p3d_render; p3d_init comes once before. Everything runs on the calling
// script thread under the builtin lock, on plain global state.
#pragma once

#include <cstddef>
#include <cstdint>

#include "p3d/geometry.h"

struct Plane;
struct P3dModel;

// The script's record given to p3d_light.
struct P3dLightParams {
  float intensity[3];  // for the blue, green and red bytes; 1.0 is full
  float range;         // point lights, view-space units
  uint8_t kind;        // 0 directional, 1 point
};
static_assert(sizeof(P3dLightParams) == 20 && offsetof(P3dLightParams, range) == 12 &&
                  offsetof(P3dLightParams, kind) == 16,
              "the light record lies as scripts build it");

// The script's record given to p3d_material.
struct P3dMaterial {
  uint32_t color;  // 0x00RRGGBB
  Plane* texture;  // from p3d_tex; may be null
  uint8_t mode;    // shading mode 0-10
};
static_assert(sizeof(P3dMaterial) == 12 && offsetof(P3dMaterial, texture) == 4 &&
                  offsetof(P3dMaterial, mode) == 8,
              "the material record lies as scripts build it");

enum : uint8_t { P3D_DIRECTIONAL_LIGHT = 0, P3D_POINT_LIGHT = 1 };

struct P3dLight {
  uint8_t kind;
  float intensity[3];  // blue, green, red
  Vec3 position;       // directional: the direction of travel; point: the position (view space)
  float range;
};

constexpr int P3D_MAX_LIGHTS = 16;
struct P3dLightTable {
  P3dLight lights[P3D_MAX_LIGHTS];
  int32_t count;
  bool pointLights;  // a point light is stored: view positions are kept and face centres lit
};

// The target as Init3D kept it: its size and depth are those of its header then.
extern Plane* g_p3dTarget;
extern int32_t g_p3dWidth;
extern int32_t g_p3dHeight;
extern int32_t g_p3dBitCount;
extern float g_p3dFocal;
extern float g_p3dNear;
extern float g_p3dFar;
extern Vec3 g_p3dEye;
extern Vec3 g_p3dAngles;
extern Mat3 g_p3dView;
extern float g_p3dAmbient[3];  // blue, green, red
// Width x height 65536 / z of the nearest pixel drawn, row by row from the top row; 0 is
// empty, larger is nearer. Null before Init3D, after Shutdown3D and when it cannot be had.
extern int32_t* g_p3dZBuffer;
extern P3dLightTable g_p3dLightTable;

// Frees the z-buffer and every model, then keeps the target (null for none), its size and
// depth and the three values, and allocates a zeroed z-buffer.
void Init3D(Plane* target, float focal, float near_plane, float far_plane);
// Frees the z-buffer and every model; the target and the other settings stay. 1.
int Shutdown3D();
// Starts a frame: zeroes the z-buffer and empties the lists and the lights.
void ClearScene();
// Keeps eye and angles and builds the view matrix from them.
void SetSceneView(const Vec3* eye, const Vec3* angles);
// The ambient intensities for the blue, green and red bytes.
void SetAmbientLight(float c0, float c1, float c2);
// Kind 0: a directional light from the angles a, b; kind 1: a point light at (a, b, c),
// dropped when its range does not reach the eye. At most 16 per frame.
void AddLight(const P3dLightParams* params, float a, float b, float c);
// The light reaching a point P of normal N, both in view space, unclamped.
void ComputeLighting(Vec3* out, const Vec3* normal, const Vec3* position);
// A light component as a byte: 255 above 1.0, else c x 255 truncated, never below 0
// (NaN is 0).
uint8_t LightByte(float c);
// Gives every face of the model with that material id the record's mode, flags, texture
// and colour, and rebuilds the vertex flags. 1.
int SetMaterial(P3dModel* model, int id, const P3dMaterial* material);
