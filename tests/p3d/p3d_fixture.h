// Shared by the renderer's tests of both builds: the lookup tables built (the rasterisers
// read the saturation table), planes placed into slots of the plane table (the renderer
// draws only into and from live planes), model files written into a scratch folder, and
// everything freed after each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/blend/tables.h"
#include "graphics/planes/plane.h"
#include "graphics/planes/plane_table.h"
#include "p3d/p3d.h"

#ifndef GAME_NATIVE_BUILD
#include "host/settings.h"
#endif

class P3dTest : public testing::Test {
 protected:
  void SetUp() override {
#ifndef GAME_NATIVE_BUILD
    g_fileSystem = 3;  // loose files and archives, as the settings chain makes it
#endif
    ASSERT_EQ(InitTables(), 1);
  }
  void TearDown() override {
    Init3D(nullptr, 0, 0, 0);
    Shutdown3D();
    ClearScene();
    SetAmbientLight(0, 0, 0);
    const Vec3 zero = {0, 0, 0};
    SetSceneView(&zero, &zero);
    for (uint32_t n = 0; n < PLANE_SLOTS; ++n) ReplaceSlotPlane(n, nullptr);
    FreeTables();
  }
  // A zero-filled plane of the size and depth in slot n.
  static Plane* PlacePlane(uint32_t n, int32_t width, int32_t height, int32_t bit_count) {
    Plane* plane = CreateDibPlane(width, height, bit_count);
    ReplaceSlotPlane(n, plane);
    return plane;
  }
};

// Little-endian bytes of a model file, built field by field.
struct ModelBytes {
  std::vector<uint8_t> bytes;
  void U16(uint32_t v) {
    bytes.push_back(static_cast<uint8_t>(v));
    bytes.push_back(static_cast<uint8_t>(v >> 8));
  }
  void F32(float f) {
    uint8_t b[4];
    std::memcpy(b, &f, 4);
    bytes.insert(bytes.end(), b, b + 4);
  }
  void Head(uint32_t vertices, uint32_t faces, float radius) {
    U16(vertices);
    U16(faces);
    F32(radius);
  }
  void Vertex(float x, float y, float z) {
    F32(x);
    F32(y);
    F32(z);
  }
  void Face(uint32_t a, uint32_t b, uint32_t c, uint8_t material = 0,
            const float uv[6] = nullptr) {
    U16(a);
    U16(b);
    U16(c);
    for (int k = 0; k < 6; ++k) F32(uv ? uv[k] : 0.0f);
    bytes.push_back(material);
  }
};

// A model from bytes, loaded straight from memory.
inline P3dModel* LoadBytes(const ModelBytes& m) {
  return LoadModelFromBytes(m.bytes.data(), m.bytes.size());
}
