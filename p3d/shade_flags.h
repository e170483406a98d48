// The shade flags of the shading modes 0 to 10: what a face needs computed and how it is
// drawn.
#pragma once

#include <cstdint>

enum : uint8_t {
  P3D_ENVIRONMENT_MAP = 0x01,  // texture coordinates from the vertex normals
  P3D_CORNER_LIGHT = 0x02,     // a light value per corner
  P3D_FACE_LIGHT = 0x08,       // one light value per face
  P3D_TEXTURED = 0x10,
  P3D_INVERTED_KEY = 0x20,     // drawn after the others, farthest first
  P3D_DOUBLE_SIDED = 0x40,     // no back-face test
};

constexpr int P3D_MODE_COUNT = 11;
// Indexed by shading mode 0 to 10 only.
constexpr uint8_t g_p3dShadeFlags[P3D_MODE_COUNT] = {0x08, 0x02, 0x02, 0x68, 0x62, 0x62,
                                                     0x18, 0x12, 0x12, 0x13, 0x13};

// The flags of a shading mode: those of the table, 0 for a mode above 10.
inline uint8_t ShadeFlagsOfMode(uint8_t mode) {
  return mode < P3D_MODE_COUNT ? g_p3dShadeFlags[mode] : 0;
}
