// Reading one pixel as a colour, and the palette copies of a plane's header block.
#include <cstring>

#include "graphics/planes/plane.h"

namespace {
// One rule per pixel format: the value of pixel x of a row, which is a palette index for
// the indexed formats and 0x00RRGGBB for the others.
struct PixelRule {
  int32_t bit_count;
  bool indexed;
  uint32_t (*read)(const uint8_t* row, uint32_t x);
};

uint32_t Widen5(uint32_t c) { return (c << 3) | (c >> 2); }

const PixelRule PIXEL_RULES[] = {
    {1, true, [](const uint8_t* row, uint32_t x) -> uint32_t {
       return (row[x >> 3] >> (7 - (x & 7))) & 1;
     }},
    {4, true, [](const uint8_t* row, uint32_t x) -> uint32_t {
       return (x & 1) ? row[x >> 1] & 15 : row[x >> 1] >> 4;
     }},
    {8, true, [](const uint8_t* row, uint32_t x) -> uint32_t { return row[x]; }},
    {16, false, [](const uint8_t* row, uint32_t x) -> uint32_t {
       const uint32_t p = row[2 * x] | row[2 * x + 1] << 8;
       return Widen5((p >> 10) & 31) << 16 | Widen5((p >> 5) & 31) << 8 | Widen5(p & 31);
     }},
    {24, false, [](const uint8_t* row, uint32_t x) -> uint32_t {
       const uint8_t* p = row + 3 * x;
       return p[2] << 16 | p[1] << 8 | p[0];
     }},
    {32, false, [](const uint8_t* row, uint32_t x) -> uint32_t {
       const uint8_t* p = row + 4 * x;
       return p[2] << 16 | p[1] << 8 | p[0];
     }},
};

// Of entries first, first + 1, ..., how many lie below the plane's entry count, at most n;
// 0 for a plane without a palette (above 8 bits) and for first < 0.
int32_t PaletteSpan(const Plane* plane, int32_t first, int32_t n) {
  if (!plane || !plane->header || plane->header->biBitCount > 8 || first < 0 || n <= 0) return 0;
  const int64_t count = CountPlaneColors(plane);
  if (first >= count) return 0;
  return static_cast<int32_t>(n < count - first ? n : count - first);
}
}  // namespace

uint32_t GetPlanePixel(const Plane* plane, int32_t x, int32_t y) {
  if (!GetPlanePixelAddress(plane, x, y)) return 0;
  const uint8_t* row = GetPlanePixelAddress(plane, 0, y);  // the rule finds pixel x in it
  for (const PixelRule& rule : PIXEL_RULES) {
    if (rule.bit_count != plane->header->biBitCount) continue;
    const uint32_t value = rule.read(row, static_cast<uint32_t>(x));
    if (!rule.indexed) return value;
    // The header block has room for every index of the depth, zero past the real count.
    const RgbQuad& e = GetPlanePaletteEntries(plane)[value];
    return e.red << 16 | e.green << 8 | e.blue;
  }
  return 0;
}

int32_t GetPlanePalette(const Plane* plane, int32_t first, int32_t n, uint32_t* out) {
  const int32_t count = PaletteSpan(plane, first, n);
  if (count) std::memcpy(out, GetPlanePaletteEntries(plane) + first, count * sizeof(uint32_t));
  return count;
}

int32_t SetPlanePalette(Plane* plane, int32_t first, int32_t n, const uint32_t* in) {
  const int32_t count = PaletteSpan(plane, first, n);
  if (count) std::memcpy(GetPlanePaletteEntries(plane) + first, in, count * sizeof(uint32_t));
  return count;
}
