// The lookup tables built once at start-up and read by every blit, the drawing primitives,
// the effects, the sprite transforms, the math builtins and the 3D renderer. After
// InitTables they are read-only, except the inverse palette, whose contents pal_map writes.
//
// Four zero-filled allocations of the global heap:
//   g_sineTable     2560 x i32  entry i = trunc(sin(i 2pi / 2048) 65536): the sine in 16.16
//                               for angles of 2048 steps per turn; the cosine of an angle
//                               a = 0..2047 is entry a + 512, read without wrapping.
//   g_atanTable      257 x i32  entry i = trunc(atan(i / 256) 1024 / pi): the angle of the
//                               slope i/256 in 2048-per-turn units (0 to 256).
//   g_lutBlock    0x98400 bytes the blend-table block below.
//   g_perlinTable   4096 x f32  the lattice of the Perlin noise: the first 4096 outputs of
//                               the self-seeded generator, (r & 0x7fffffff) 2^-31.
//
// The blend-table block. Its base is the block's address rounded up to a multiple of 256,
// so that row r of a 256 x 256 table starts at table + (r << 8). In the blend curves the
// row s is the blend layer (the source sample), the column d the base layer (the
// destination pixel).
#pragma once

#include <cstddef>
#include <cstdint>

// The tables of the blend-table block, in the order they lie in it:
// X(global, entry type, offset of entry 0 from the base, first index, entry count)
//   g_multiplyTable    [a][b] trunc((a b + 128) / 255)
//   g_alphaRatioTable  [r][c] r = 0: 255; else min(255, trunc(255 (c/r) / (1 - c/255 + c/r)))
//   g_overlayTable     [s][d] d < 128: trunc(2 s d / 255); else 255 - trunc(2 (255-d)(255-s) / 255)
//   g_softLightTable   [s][d] the soft-light curve, trunc(255 V) (tables.cpp)
//   g_hardLightTable   [s][d] s < 128: trunc(2 s d / 255); else 255 - trunc(2 (255-d)(255-s) / 255)
//   g_dodgeTable       [s][d] s + d > 255: 255; d = 0: 0; else trunc(255 d / (255 - s))
//   g_burnTable        [s][d] s + d < 255: 0; s = 0: 255; else 255 - trunc(255 (255 - d) / s)
//   g_inversePalette   [R5 << 10 | G5 << 5 | B5] the nearest palette index; zero until
//                      pal_map fills it
//   g_rgb555ToRgb      [5:5:5 colour] 0x00RRGGBB, each channel widened by g_expand5To8
//   g_saturationTable  [-256..511] 0 below 0, i for 0..255, 255 above: the clamp of any sum
//                      or difference of two bytes. The pointer is entry 0; entries -256..-1
//                      lie directly after g_rgb555ToRgb.
#define LUT_BLOCK_TABLES(X)                               \
  X(g_multiplyTable,   uint8_t,  0x00000,    0, 0x10000)  \
  X(g_alphaRatioTable, uint8_t,  0x10000,    0, 0x10000)  \
  X(g_overlayTable,    uint8_t,  0x20000,    0, 0x10000)  \
  X(g_softLightTable,  uint8_t,  0x30000,    0, 0x10000)  \
  X(g_hardLightTable,  uint8_t,  0x40000,    0, 0x10000)  \
  X(g_dodgeTable,      uint8_t,  0x50000,    0, 0x10000)  \
  X(g_burnTable,       uint8_t,  0x60000,    0, 0x10000)  \
  X(g_inversePalette,  uint8_t,  0x70000,    0, 0x8000)   \
  X(g_rgb555ToRgb,     uint32_t, 0x78000,    0, 0x8000)   \
  X(g_saturationTable, uint8_t,  0x98100, -256, 768)

// The block's size as allocated; the base lies up to 255 bytes into it.
constexpr size_t kLutBlockBytes = 0x98400;

extern int32_t* g_sineTable;
extern int32_t* g_atanTable;
extern uint8_t* g_lutBlock;  // the allocation itself, not its aligned base
extern float* g_perlinTable;
#define LUT_BLOCK_POINTER_DECLARATION(global, type, offset, first, count) extern type* global;
LUT_BLOCK_TABLES(LUT_BLOCK_POINTER_DECLARATION)
#undef LUT_BLOCK_POINTER_DECLARATION

// The 32 values of a 5-bit channel widened to 8 bits: trunc(c 255 / 31).
inline constexpr uint8_t g_expand5To8[32] = {
    0,   8,   16,  24,  32,  41,  49,  57,  65,  74,  82,  90,  98,  106, 115, 123,
    131, 139, 148, 156, 164, 172, 180, 189, 197, 205, 213, 222, 230, 238, 246, 255};

// Builds, in this order, each table whose pointer is still null: the sine table, the
// arctangent table, the blend-table block (all ten tables) and the Perlin table, which
// draws from the generator. 1 on success; on a failed allocation every table is freed
// and the result is 0.
int InitTables();
// Frees the sine table, the arctangent table, the block and the Perlin table, in this
// order, and sets every pointer to null, the block's table pointers included. Returns 1.
int FreeTables();
