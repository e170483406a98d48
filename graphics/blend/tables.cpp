// Building and freeing the lookup tables. Every floating-point formula is evaluated in
// double precision in the order in which it is written; the SSE build without fast-math
// makes that exact (x87 extended precision would round some entries differently).
#include "graphics/blend/tables.h"

#include <cmath>

#include "graphics/blend/host_seam.h"
#include "graphics/blend/random.h"

int32_t* g_sineTable;
int32_t* g_atanTable;
uint8_t* g_lutBlock;
float* g_perlinTable;
#define LUT_BLOCK_POINTER_DEFINITION(global, type, offset, first, count) type* global;
LUT_BLOCK_TABLES(LUT_BLOCK_POINTER_DEFINITION)
#undef LUT_BLOCK_POINTER_DEFINITION

namespace {
constexpr int kSineEntries = 2560;
constexpr int kAtanEntries = 257;
constexpr int kPerlinEntries = 4096;

// The block's layout: every table ends at or before the next one starts, and the last
// one ends inside the block even when the base lies 255 bytes into it. So the saturation
// table's entries -256..-1 must follow g_rgb555ToRgb (which ends at 0x98000), and entry
// 511 at 0x982FF is the last byte.
struct LutExtent {
  long first_byte, end_byte;  // from the base
};
#define LUT_BLOCK_EXTENT(global, type, offset, first, count) \
  {long{offset} + long{first} * long{sizeof(type)},          \
   long{offset} + (long{first} + long{count}) * long{sizeof(type)}},
constexpr LutExtent kLutExtents[] = {LUT_BLOCK_TABLES(LUT_BLOCK_EXTENT)};
#undef LUT_BLOCK_EXTENT
constexpr bool LutBlockFits() {
  long end = 0;
  for (const LutExtent& extent : kLutExtents) {
    if (extent.first_byte < end) return false;
    end = extent.end_byte;
  }
  return end + 255 <= long{kLutBlockBytes};
}
static_assert(LutBlockFits(), "the blend-table block's tables overlap or overrun it");
static_assert(sizeof kLutExtents / sizeof kLutExtents[0] == 10, "ten tables in the block");

constexpr bool ExpandTableIsExact() {
  for (int c = 0; c < 32; ++c)
    if (g_expand5To8[c] != c * 255 / 31) return false;
  return true;
}
static_assert(ExpandTableIsExact(), "g_expand5To8 is trunc(c 255 / 31)");

void BuildSineTable(int32_t* table) {
  for (int i = 0; i < kSineEntries; ++i)
    table[i] = static_cast<int32_t>(std::sin(i * 6.283185307179586 / 2048) * 65536);
}

void BuildAtanTable(int32_t* table) {
  for (int i = 0; i < kAtanEntries; ++i)
    table[i] = static_cast<int32_t>(std::atan(i * 0.00390625) * 1024 / 3.141592653589793);
}

uint8_t AlphaRatio(int r, int c) {
  if (r == 0) return 255;
  const double v = 255 * (double(c) / r) / (1 - double(c) / 255 + double(c) / r);
  const int ratio = static_cast<int>(v);
  return static_cast<uint8_t>(ratio < 255 ? ratio : 255);
}

// Overlay with d as the deciding layer, hard light with s: 2 s d / 255 below the middle,
// the inverted product above it.
uint8_t Overlay(int s, int d) {
  return static_cast<uint8_t>(d < 128 ? 2 * s * d / 255 : 255 - 2 * (255 - d) * (255 - s) / 255);
}

// With S = s / 255 and D = d / 255:
//   s <= 127:            V = D + (D - D^2)(2S - 1)
//   s >= 128, d <= 32:   V = D + (D - D^2)(2S - 1)(3 - 8D)
//   s >= 128, d >= 33:   V = D + (2S - 1)(D^0.5 - D)
uint8_t SoftLight(int s, int d) {
  const double S = s / 255.0;
  const double D = d / 255.0;
  double v;
  if (s <= 127)
    v = D + (D - D * D) * (2 * S - 1);
  else if (d <= 32)
    v = D + (D - D * D) * (2 * S - 1) * (3 - 8 * D);
  else
    v = D + (2 * S - 1) * (std::pow(D, 0.5) - D);
  return static_cast<uint8_t>(static_cast<int>(255 * v));
}

uint8_t Dodge(int s, int d) {
  if (s + d > 255) return 255;
  if (d == 0) return 0;
  return static_cast<uint8_t>(255 * d / (255 - s));
}

uint8_t Burn(int s, int d) {
  if (s + d < 255) return 0;
  if (s == 0) return 255;
  return static_cast<uint8_t>(255 - 255 * (255 - d) / s);
}

void BuildBlock(uint8_t* block) {
  const uintptr_t base_address = (reinterpret_cast<uintptr_t>(block) + 255) & ~uintptr_t{255};
  uint8_t* base = reinterpret_cast<uint8_t*>(base_address);
#define LUT_BLOCK_POINTER_SET(global, type, offset, first, count) \
  global = reinterpret_cast<type*>(base + (offset));
  LUT_BLOCK_TABLES(LUT_BLOCK_POINTER_SET)
#undef LUT_BLOCK_POINTER_SET
  for (int r = 0; r < 256; ++r) {
    for (int c = 0; c < 256; ++c) {
      const int at = r << 8 | c;
      g_multiplyTable[at] = static_cast<uint8_t>((r * c + 128) / 255);
      g_alphaRatioTable[at] = AlphaRatio(r, c);
      g_overlayTable[at] = Overlay(r, c);
      g_softLightTable[at] = SoftLight(r, c);
      g_hardLightTable[at] = Overlay(c, r);
      g_dodgeTable[at] = Dodge(r, c);
      g_burnTable[at] = Burn(r, c);
    }
  }
  for (int i = -256; i < 512; ++i)
    g_saturationTable[i] = static_cast<uint8_t>(i < 0 ? 0 : i > 255 ? 255 : i);
  for (uint32_t v = 0; v < 0x8000; ++v)
    g_rgb555ToRgb[v] = uint32_t{g_expand5To8[v >> 10 & 31]} << 16 |
                       uint32_t{g_expand5To8[v >> 5 & 31]} << 8 | g_expand5To8[v & 31];
}

void BuildPerlinTable(float* table) {
  for (int i = 0; i < kPerlinEntries; ++i)
    table[i] = static_cast<float>((NextRandom() & 0x7fffffff) * (1.0 / 2147483648.0));
}

// Allocates one table when its pointer is null and builds it. False on a failed allocation.
template <typename T>
bool BuildMissing(T*& table, size_t bytes, void (*build)(T*)) {
  if (table) return true;
  table = static_cast<T*>(AllocGlobalMemory(bytes));
  if (!table) return false;
  build(table);
  return true;
}

template <typename T>
void Free(T*& table) {
  FreeGlobalMemory(table);
  table = nullptr;
}
}  // namespace

int InitTables() {
  if (BuildMissing(g_sineTable, kSineEntries * sizeof(int32_t), BuildSineTable) &&
      BuildMissing(g_atanTable, kAtanEntries * sizeof(int32_t), BuildAtanTable) &&
      BuildMissing(g_lutBlock, kLutBlockBytes, BuildBlock) &&
      BuildMissing(g_perlinTable, kPerlinEntries * sizeof(float), BuildPerlinTable))
    return 1;
  FreeTables();
  return 0;
}

int FreeTables() {
  Free(g_sineTable);
  Free(g_atanTable);
  Free(g_lutBlock);
#define LUT_BLOCK_POINTER_CLEAR(global, type, offset, first, count) global = nullptr;
  LUT_BLOCK_TABLES(LUT_BLOCK_POINTER_CLEAR)
#undef LUT_BLOCK_POINTER_CLEAR
  Free(g_perlinTable);
  return 1;
}
