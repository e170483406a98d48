// 3D models: the model file, the in-memory model and the 1024 model slots.
//
// A model file (little-endian, IEEE single floats, no magic, no padding) is two tables
// behind an 8-byte head:
//   0  u16 vertex count V     2  u16 face count F     4  f32 bounding radius
//   8            V vertex records of 12 bytes: x, y, z (f32, model space)
//   8 + 12 V     F face records of 31 bytes:
//                  0 u16 x 3  vertex numbers of corners 0, 1, 2
//                  6 f32 x 6  u, v of corners 0, 1, 2 (texture units; 1.0 spans once)
//                 30 u8       material id
// A file must hold at least 8 + 12 V + 31 F bytes and name only vertices below V; bytes
// after the tables are not read.
//
// Scripts hold a model as the address of its slot, and animating scripts read the vertex
// pointer from the slot and write positions into the vertex array: both layouts below are
// part of the script interface.
#pragma once

#include <cstddef>
#include <cstdint>

struct Plane;

struct P3dVertex {
  float x, y, z;     // position, model space
  float nx, ny, nz;  // vertex normal (ComputeModelNormals)
  uint8_t flags;     // OR of the shade flags of every face with this vertex as a corner
};
static_assert(sizeof(P3dVertex) == 28 && offsetof(P3dVertex, nx) == 12 &&
                  offsetof(P3dVertex, flags) == 24,
              "scripts step through vertices of 28 bytes, position first");

struct P3dFace {
  uint8_t mode;            // shading mode 0-10 (SetMaterial); above 10 is never drawn
  uint8_t flags;           // P3dShadeFlags bits of the mode
  uint16_t corners[3];     // vertex numbers of corners 0, 1, 2
  int32_t uv[3][2];        // texture coordinates of the corners, 16.16
  float nx, ny, nz;        // unit face normal (ComputeModelNormals)
  uint32_t color;          // 0x00RRGGBB
  Plane* texture;          // may be null
  uint8_t material;        // material id
};

struct P3dModel {
  uint8_t used;            // 1 while the slot holds a model
  float radius;            // bounding radius about the model origin
  P3dVertex* vertices;
  int32_t vertexCount;
  P3dFace* faces;
  int32_t faceCount;
};
static_assert(sizeof(P3dModel) == 24 && offsetof(P3dModel, radius) == 4 &&
                  offsetof(P3dModel, vertices) == 8 && offsetof(P3dModel, vertexCount) == 12 &&
                  offsetof(P3dModel, faces) == 16 && offsetof(P3dModel, faceCount) == 20,
              "scripts read the vertex pointer and counts from the slot");

constexpr int P3D_MODEL_SLOTS = 1024;
extern P3dModel g_p3dModelTable[P3D_MODEL_SLOTS];

// The slot that a script's handle names: an address that is exactly a slot of the table
// holding a model; null for anything else (null, stale, foreign or misaligned handles).
P3dModel* FindModel(const void* handle);

// Loads a model file through the file layer into the lowest free slot and computes its
// normals. Null when every slot is used (nothing is opened), when the file does not open,
// or when it is short or names a vertex at or past its vertex count (the slot stays free).
P3dModel* LoadModel(const char* path);
// The same from the bytes of a model file already in memory, into the lowest free slot.
P3dModel* LoadModelFromBytes(const uint8_t* bytes, size_t size);
// Frees the model's arrays and its slot; nothing for a handle that names no model.
void FreeModel(P3dModel* model);
// Recomputes every face normal and vertex normal from the current positions; nothing for
// a handle that names no model.
void ComputeModelNormals(P3dModel* model);
// Every vertex's shade flags as the OR of the flags of the faces that use it.
void RebuildVertexFlags(P3dModel* model);
// FreeModel of every used slot.
void FreeAllModels();
