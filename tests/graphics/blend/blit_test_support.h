// What the blit tests share: a seeded generator of our own, planes filled with biased
// random pixels and palettes, the lookup tables with a random inverse palette, and a
// comparison of two planes that names the first differing pixel.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "graphics/blend/blend_mode.h"
#include "graphics/blend/tables.h"
#include "graphics/planes/color.h"
#include "graphics/planes/palette.h"
#include "graphics/planes/plane.h"
#include "host/settings.h"

// splitmix32: small, seedable, the same on every platform.
class TestRng {
 public:
  explicit TestRng(uint32_t seed) : state_(seed) {}
  uint32_t Next() {
    uint32_t z = (state_ += 0x9e3779b9u);
    z = (z ^ (z >> 16)) * 0x85ebca6bu;
    z = (z ^ (z >> 13)) * 0xc2b2ae35u;
    return z ^ (z >> 16);
  }
  int32_t Range(int32_t low, int32_t high) {  // low..high inclusive
    return low + static_cast<int32_t>(Next() % static_cast<uint32_t>(high - low + 1));
  }
  bool OneIn(uint32_t n) { return Next() % n == 0; }
  // A record byte: mostly 0, 1, 127, 128, 254 or 255.
  uint8_t BiasedByte() {
    static const uint8_t kEdges[6] = {0, 1, 127, 128, 254, 255};
    return OneIn(4) ? static_cast<uint8_t>(Next()) : kEdges[Next() % 6];
  }
  // A pixel byte: mostly 0x00 or 0xFF.
  uint8_t PixelByte() {
    const uint32_t r = Next() % 8;
    return r < 3 ? 0x00 : r < 6 ? 0xFF : static_cast<uint8_t>(Next());
  }

 private:
  uint32_t state_;
};

// A plane of width x height at bytes per pixel, its pixels biased random (a 16-bit pixel's
// bit 15 at random), an 8-bit plane's palette full or short (random entries), nothing
// else touched. Null if it cannot be made.
inline Plane* MakeTestPlane(TestRng& rng, int32_t width, int32_t height, int bytes,
                            uint32_t entries = 256) {
  const int32_t bits = bytes * 8;
  BitmapInfoHeader* h = AllocatePlaneHeader(bits, bytes == 1 ? entries : 0);
  if (!h) return nullptr;
  h->biSize = 40;
  h->biWidth = width;
  h->biHeight = height;
  h->biPlanes = 1;
  h->biBitCount = static_cast<uint16_t>(bits);
  h->biSizeImage = static_cast<uint32_t>(PlaneStride(width, bits) * height);
  h->biClrUsed = h->biClrImportant = bytes == 1 ? entries : 0;
  if (bytes == 1) {
    auto* palette = reinterpret_cast<uint32_t*>(PlanePaletteEntries(h));
    for (uint32_t i = 0; i < entries; ++i)
      palette[i] = static_cast<uint32_t>(rng.PixelByte()) << 16 | rng.PixelByte() << 8 |
                   rng.PixelByte() | (rng.Next() & 0xff000000u);
  }
  Plane* plane = CreatePlaneFromHeader(h);
  if (!plane) return nullptr;
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* row = GetPlanePixelAddress(plane, 0, y);
    for (int32_t i = 0; i < width * bytes; ++i) row[i] = rng.PixelByte();
  }
  return plane;
}

// A plane of the same size, depth and palette with the same pixel bytes.
inline Plane* ClonePlane(const Plane* p) {
  const uint32_t entries = CountPlaneColors(p);
  BitmapInfoHeader* h = AllocatePlaneHeader(GetPlaneBitCount(p), entries);
  std::memcpy(h, p->header, sizeof(BitmapInfoHeader) + 4 * entries);
  Plane* q = CreatePlaneFromHeader(h);
  std::memcpy(q->bits, p->bits, static_cast<size_t>(p->stride) * GetPlaneHeight(p));
  q->clip = p->clip;
  return q;
}

// The tables built, the color distance tables, a random palette in force and a random
// inverse palette, so that every conversion and every 8-bit write shows.
inline void PrepareBlitTables(uint32_t seed) {
  ASSERT_EQ(InitTables(), 1);
  BuildColorDistanceTables();
  TestRng rng(seed);
  for (int i = 0; i < 256; ++i)
    g_activePalette[i] = {rng.PixelByte(), rng.PixelByte(), rng.PixelByte(), 0};
  for (int i = 0; i < 0x8000; ++i) g_inversePalette[i] = static_cast<uint8_t>(rng.Next());
}

// Empty when the two planes' pixel bytes agree, else where they first differ.
inline std::string DiffPlanes(const Plane* a, const Plane* b) {
  const int32_t w = GetPlaneWidth(a), h = GetPlaneHeight(a), bytes = GetPlaneBitCount(a) / 8;
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* ra = GetPlanePixelAddress(a, 0, y);
    const uint8_t* rb = GetPlanePixelAddress(b, 0, y);
    for (int32_t x = 0; x < w; ++x) {
      if (std::memcmp(ra + x * bytes, rb + x * bytes, bytes) == 0) continue;
      std::string s = "pixel (" + std::to_string(x) + ", " + std::to_string(y) + "):";
      for (int i = 0; i < bytes; ++i) s += " " + std::to_string(ra[x * bytes + i]);
      s += " /";
      for (int i = 0; i < bytes; ++i) s += " " + std::to_string(rb[x * bytes + i]);
      return s;
    }
  }
  return "";
}
