// The blend record shared by every blit (the scaled blit, gcopy and its fast paths, the
// sprites, both rotating blits): the 12-byte BlendParams that scripts build, the 37 blend
// modes with their parameter flags, the normaliser that every blit runs on its own copy of
// the record, the weight rules, the kernel cell index, the key and colour conversions and
// the blit's padded palette copy.
//
// The per-pixel rules of the modes are in blend_rules.h, the pixel formats in
// pixel_formats.h and the kernel frame in blit_kernel.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/planes/plane.h"

// In script memory, little-endian; sprites keep a copy in their record.
struct BlendParams {
  uint8_t mode;    // BlendMode
  uint8_t sub;     // channel bits of BLEND_CHANNEL, table number of BLEND_OVER_TABLE
  uint8_t alpha;   // constant alpha
  uint8_t level;   // tint strength, band width, softness or table strength
  uint32_t key;    // key colour, a colour value (graphics/planes/color.h)
  uint32_t color;  // tint or paint colour, a colour value
};
static_assert(sizeof(BlendParams) == 12, "BlendParams is 12 bytes");
static_assert(offsetof(BlendParams, mode) == 0 && offsetof(BlendParams, sub) == 1 &&
                  offsetof(BlendParams, alpha) == 2 && offsetof(BlendParams, level) == 3 &&
                  offsetof(BlendParams, key) == 4 && offsetof(BlendParams, color) == 8,
              "BlendParams fields lie where scripts write them");

// The record fields a mode uses. Only BLEND_FLAG_ALPHA is ever tested (the alpha gate).
enum BlendFlag : uint32_t {
  BLEND_FLAG_SUB = 1,
  BLEND_FLAG_ALPHA = 2,
  BLEND_FLAG_LEVEL = 4,
  BLEND_FLAG_KEY = 8,
  BLEND_FLAG_COLOR = 16,
};

// How the normaliser treats a mode (NormalizeBlend):
//   NONE      drawn by its own row;
//   OPAQUE    with alpha 255 it becomes the target mode;
//   NO_LEVEL  with level 0 it becomes the target mode;
//   CHANNELS  sub & 15 = 0 draws nothing;
//   SUB_TABLE sub 1 to 6 chooses the table (multiply, overlay, soft light, hard light,
//             dodge, burn); any other sub, and then level 0, make it the target mode;
//   TABLE     the table is stored and the mode becomes the target mode (itself for 27, 28).
enum BlendRemap {
  REMAP_NONE,
  REMAP_OPAQUE,
  REMAP_NO_LEVEL,
  REMAP_CHANNELS,
  REMAP_SUB_TABLE,
  REMAP_TABLE,
};

// The 256 x 256 tables a mode's kernels may read through the blit's blend-table global.
enum BlendTable {
  BLEND_TABLE_NONE,
  BLEND_TABLE_MULTIPLY,
  BLEND_TABLE_OVERLAY,
  BLEND_TABLE_SOFT_LIGHT,
  BLEND_TABLE_HARD_LIGHT,
  BLEND_TABLE_DODGE,
  BLEND_TABLE_BURN,
};

// The modes: X(value, name, flags, remap (REMAP_...), target mode, table (BLEND_TABLE_...),
// masked). The flags are BlendFlag bits (SUB 1, ALPHA 2, LEVEL 4, KEY 8, COLOR 16).
// `masked`: with an attached plane the mode draws from the masked kernel table (row
// value - 7); the BLEND_OVER made from BLEND_OVER_TABLE never does.
#define BLEND_MODES(X)                                                                 \
  X( 0, BLEND_COPY,              0, NONE,      BLEND_COPY,          NONE,       false) \
  X( 1, BLEND_KEY,               8, NONE,      BLEND_KEY,           NONE,       false) \
  X( 2, BLEND_DEST_KEY,          8, NONE,      BLEND_DEST_KEY,      NONE,       false) \
  X( 3, BLEND_ALPHA,             2, OPAQUE,    BLEND_COPY,          NONE,       false) \
  X( 4, BLEND_ALPHA_KEY,        10, OPAQUE,    BLEND_KEY,           NONE,       false) \
  X( 5, BLEND_TINT,             20, NONE,      BLEND_TINT,          NONE,       false) \
  X( 6, BLEND_KEY_TINT,         28, NONE,      BLEND_KEY_TINT,      NONE,       false) \
  X( 7, BLEND_OVER,              2, NONE,      BLEND_OVER,          NONE,       true)  \
  X( 8, BLEND_BENEATH,           2, NONE,      BLEND_BENEATH,       NONE,       false) \
  X( 9, BLEND_ATOP,              2, NONE,      BLEND_ATOP,          NONE,       false) \
  X(10, BLEND_OVER_TINT,        22, NO_LEVEL,  BLEND_OVER,          NONE,       true)  \
  X(11, BLEND_BAND_MASK,         6, NONE,      BLEND_BAND_MASK,     NONE,       true)  \
  X(12, BLEND_SOFT_MASK,         6, NONE,      BLEND_SOFT_MASK,     NONE,       true)  \
  X(13, BLEND_ADD,               2, NONE,      BLEND_ADD,           NONE,       false) \
  X(14, BLEND_SUB,               2, NONE,      BLEND_SUB,           NONE,       false) \
  X(15, BLEND_MUL,               2, NONE,      BLEND_MUL,           NONE,       false) \
  X(16, BLEND_AND,               2, NONE,      BLEND_AND,           NONE,       false) \
  X(17, BLEND_OR,                2, NONE,      BLEND_OR,            NONE,       false) \
  X(18, BLEND_XOR,               2, NONE,      BLEND_XOR,           NONE,       false) \
  X(19, BLEND_SCREEN,            2, NONE,      BLEND_SCREEN,        NONE,       false) \
  X(20, BLEND_LIGHTEN,           2, NONE,      BLEND_LIGHTEN,       NONE,       false) \
  X(21, BLEND_DARKEN,            2, NONE,      BLEND_DARKEN,        NONE,       false) \
  X(22, BLEND_CHANNEL,           1, CHANNELS,  BLEND_CHANNEL,       NONE,       false) \
  X(23, BLEND_TOP_BYTE,          0, NONE,      BLEND_TOP_BYTE,      NONE,       false) \
  X(24, BLEND_COVERAGE,         18, NONE,      BLEND_COVERAGE,      NONE,       false) \
  X(25, BLEND_MONOTONE,         22, NONE,      BLEND_MONOTONE,      NONE,       false) \
  X(26, BLEND_OVER_TABLE,       23, SUB_TABLE, BLEND_OVER,          NONE,       false) \
  X(27, BLEND_OVERLAY,           2, TABLE,     BLEND_OVERLAY,       OVERLAY,    false) \
  X(28, BLEND_OVERLAY_ALPHA,     2, TABLE,     BLEND_OVERLAY_ALPHA, OVERLAY,    false) \
  X(29, BLEND_SOFT_LIGHT,        2, TABLE,     BLEND_OVERLAY,       SOFT_LIGHT, false) \
  X(30, BLEND_SOFT_LIGHT_ALPHA,  2, TABLE,     BLEND_OVERLAY_ALPHA, SOFT_LIGHT, false) \
  X(31, BLEND_HARD_LIGHT,        2, TABLE,     BLEND_OVERLAY,       HARD_LIGHT, false) \
  X(32, BLEND_HARD_LIGHT_ALPHA,  2, TABLE,     BLEND_OVERLAY_ALPHA, HARD_LIGHT, false) \
  X(33, BLEND_DODGE,             2, TABLE,     BLEND_OVERLAY,       DODGE,      false) \
  X(34, BLEND_DODGE_ALPHA,       2, TABLE,     BLEND_OVERLAY_ALPHA, DODGE,      false) \
  X(35, BLEND_BURN,              2, TABLE,     BLEND_OVERLAY,       BURN,       false) \
  X(36, BLEND_BURN_ALPHA,        2, TABLE,     BLEND_OVERLAY_ALPHA, BURN,       false)

enum BlendMode : uint8_t {
#define BLEND_MODE_ENUM(value, name, flags, remap, target, table, masked) name = value,
  BLEND_MODES(BLEND_MODE_ENUM)
#undef BLEND_MODE_ENUM
};
#define BLEND_MODE_COUNT_ONE(value, name, flags, remap, target, table, masked) +1
constexpr int BLEND_MODE_COUNT = 0 BLEND_MODES(BLEND_MODE_COUNT_ONE);
#undef BLEND_MODE_COUNT_ONE
static_assert(BLEND_MODE_COUNT == 37 && BLEND_BURN_ALPHA == 36, "37 modes, numbered 0 to 36");

// Every blit family's kernel table holds the rows of modes 0 to 28; the masked table the
// rows of modes 7 to 12.
constexpr int BLEND_KERNEL_ROWS = 29;
constexpr int BLEND_MASKED_FIRST = BLEND_OVER;
constexpr int BLEND_MASKED_ROWS = 6;
constexpr int BLEND_KERNEL_CELLS = 16;

// The flags of each mode, indexed by the mode.
extern const uint32_t g_blendModeFlags[BLEND_MODE_COUNT];
// The mode's name ("BLEND_COPY"), "?" for a byte over 36; for messages of tests and tools.
const char* BlendModeName(uint32_t mode);

// The mode's flags; 0 for a byte over 36.
inline uint32_t GetBlendModeFlags(uint32_t mode) {
  return mode < BLEND_MODE_COUNT ? g_blendModeFlags[mode] : 0;
}

// a + 1 for a in 1..255, 0 for 0: 0 is no weight, 1 already 2 of 256, 255 the full 256.
constexpr uint32_t AlphaWeight(uint32_t a) { return a ? a + 1 : 0; }

// d + floor(w (s - d) / 256) on one 8-bit channel, the floor toward minus infinity (an
// arithmetic shift): w = 256 gives s, w = 0 gives d. For w in 0..256 the result is a byte.
constexpr uint8_t LerpChannel(uint32_t d, uint32_t s, uint32_t w) {
  return static_cast<uint8_t>(static_cast<int32_t>(d) +
                              ((static_cast<int32_t>(w) *
                                (static_cast<int32_t>(s) - static_cast<int32_t>(d))) >> 8));
}

// The weight by which a per-pixel value (a source alpha, an attached-plane byte or a
// coverage byte) draws, for w = AlphaWeight of alpha: v = value x w (0 to 65280); v below
// 256 draws nothing (0), otherwise LerpChannel takes (v >> 8) + 1. v = 65280 (value 255 at
// alpha 255) gives 256, the full colour.
constexpr uint32_t CoverageWeight(uint32_t value, uint32_t w) {
  return (value * w) >> 8 ? ((value * w) >> 8) + 1 : 0;
}

// The kernel cell of a pair of pixel widths in bytes (1 to 4): 0 (8 to 8 bits) to 15 (32
// to 32 bits).
constexpr int KernelCellIndex(int source_bytes, int destination_bytes) {
  return (source_bytes - 1) * 4 + (destination_bytes - 1);
}

// The 5:5:5 narrowing of a colour, bit 15 clear: (R >> 3) << 10 | (G >> 3) << 5 | (B >> 3).
constexpr uint32_t Narrow555(uint32_t blue, uint32_t green, uint32_t red) {
  return (red >> 3) << 10 | (green >> 3) << 5 | (blue >> 3);
}
constexpr uint32_t Narrow555(uint32_t rgb) {
  return Narrow555(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

// BLEND_CHANNEL's masks: bit 1 of sub selects blue, bit 2 green, bit 4 red, bit 8 (the
// index + 8 half of the 32-bit table) the alpha byte.
inline constexpr uint16_t g_channelMask555[8] = {0x0000, 0x001F, 0x03E0, 0x03FF,
                                                 0x7C00, 0x7C1F, 0x7FE0, 0x7FFF};
inline constexpr uint32_t g_channelMask32[16] = {
    0x00000000, 0x000000FF, 0x0000FF00, 0x0000FFFF, 0x00FF0000, 0x00FF00FF,
    0x00FFFF00, 0x00FFFFFF, 0xFF000000, 0xFF0000FF, 0xFF00FF00, 0xFF00FFFF,
    0xFFFF0000, 0xFFFF00FF, 0xFFFFFF00, 0xFFFFFFFF};
constexpr bool ChannelMasksAgree() {
  for (int i = 0; i < 8; ++i)
    if (g_channelMask555[i] != Narrow555(g_channelMask32[i]) ||
        g_channelMask32[i + 8] != (g_channelMask32[i] | 0xFF000000u))
      return false;
  return true;
}
static_assert(ChannelMasksAgree(), "the 5:5:5 masks are the narrowed 32-bit ones");

// Nonzero: the kernels that test it blend two 8-bit planes as palette colours and write
// through the inverse palette; 0: they work on the index bytes as numbers. The system
// variable color_mapping (setsystem); 0 at start.
extern int32_t g_colorMapping;

// A blit's record after normalisation: the local copy with the mode of the kernel row,
// the table its kernels read (null when none) and whether an attached plane sends it to
// the masked table.
struct NormalizedBlend {
  BlendParams record;
  const uint8_t* table;
  bool masked;
};
// Copies the caller's record (null: BLEND_COPY) and normalises the copy, in this order:
// a mode over 36 and the alpha gate (a mode with BLEND_FLAG_ALPHA and alpha 0) give 0;
// then the remaps of BLEND_MODES. 1 with *out filled, or 0 when nothing is to be drawn.
// The caller's record is only read. The tables are those of graphics/blend/tables.h.
int NormalizeBlend(const BlendParams* blend, NormalizedBlend* out);

// The key and colour, converted once per call through the palette in force
// (graphics/planes/color.h):
// - the key in the form of the pixel it is compared with (1 to 4 bytes): the index byte
//   for 8 bits, the 5:5:5 narrowing for 16, the low 24 bits (B, G, R) for 24 and 32;
// - the colour as 0x00RRGGBB, and its nearest index for 8-bit destinations.
uint32_t ConvertBlendKey(uint32_t key, int pixel_bytes);
uint32_t ConvertBlendColor(uint32_t color);
uint32_t ConvertBlendColorIndex(uint32_t color);

// A blit's own copy of a plane's palette, 256 entries, so that any index byte reads
// inside it: the plane's entries (at most 256), and black (all four bytes 0) past its
// entry count, for every blit family alike. Planes above 8 bits have no entries; their
// 2-byte alpha form still indexes this copy.
struct BlitPalette {
  RgbQuad entries[256];
};
void CopyBlitPalette(const Plane* plane, BlitPalette* out);
