// A frame: the screen-vertex list and the polygon list that p3d_setobj fills between
// p3d_clear and p3d_render, the placing of a model into them, and the depth sort and
// drawing of p3d_render. All storage is static; nothing is allocated per frame.
#pragma once

#include <cstdint>

#include "p3d/geometry.h"

struct Plane;
struct P3dModel;

// Depth of a vertex outside [near, far]: its faces are dropped.
constexpr int32_t P3D_OUTSIDE_DEPTH = -999999;

struct P3dScreenVertex {
  int32_t x, y;        // pixels, y down
  int32_t depth;       // view-space z x 65536, or P3D_OUTSIDE_DEPTH
  float inverseDepth;  // 65536 / z, what the z-buffer holds
  Vec3 view;           // view-space position, kept only while point lights are stored
  uint8_t light[3];    // blue, green, red; vertices with corner-light faces
  int32_t envU, envV;  // environment-map coordinates, 16.16; environment-mapped vertices
};

struct P3dPolygon {
  uint16_t corners[3];         // indices into the screen-vertex list
  int64_t key;                 // depth key, ascending in draw order
  uint8_t mode;
  uint32_t color;              // 0x00RRGGBB
  uint8_t faceLight[3];        // blue, green, red; face-lit modes
  uint8_t cornerLights[3][3];  // per corner, blue, green, red; corner-lit modes
  Plane* texture;              // textured modes
  int32_t uv[3][2];            // per corner, 16.16; textured modes
};

constexpr int32_t P3D_MAX_SCREEN_VERTICES = 32768;
constexpr int32_t P3D_MAX_POLYGONS = 65536;
extern P3dScreenVertex g_p3dVertexList[P3D_MAX_SCREEN_VERTICES];
extern int32_t g_p3dVertexCount;
extern P3dPolygon g_p3dPolygonList[P3D_MAX_POLYGONS];
extern int32_t g_p3dPolygonCount;
extern P3dPolygon* g_p3dDrawOrder[P3D_MAX_POLYGONS];

// Transforms the model into view space at position and angles, drops it whole when its
// bounding sphere lies beside the view or it does not fit into the lists, projects and
// lights its vertices and appends the faces that survive. Nothing for a handle that names
// no model.
void AddModelToScene(P3dModel* model, const Vec3* position, const Vec3* angles);
// The draw order: every polygon, sorted by SortPolygons.
void BuildDrawList();
// Sorts the draw order between first and last, both included, ascending by key: a
// quicksort that is not stable, whose ties fall as its partitions leave them.
void SortPolygons(int32_t first, int32_t last);
// Sorts and draws the polygons into the target. Nothing when there is no z-buffer or the
// target is no longer a plane of the size and depth it had at Init3D; a textured polygon
// whose texture is no longer a plane is skipped. The lists stay.
void RenderScene();
