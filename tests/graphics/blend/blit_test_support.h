// What the blit tests share: a seeded generator of our own, planes filled with biased
// random pixels and palettes, the lookup tables with a random inverse palette, and a
// comparison of two planes that names the first differing pixel.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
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

// One case of the differential blit tests: a seed and the cell it draws.
struct BlitCase {
  uint32_t seed;
  uint32_t mode;
  int sb, db;
  bool color_mapping;
  int mirror;             // bit 0: horizontal, bit 1: vertical
  int32_t size = 13;      // planes up to size x size pixels
  bool attached = false;  // always an attached plane; else one in four
};

// BLIT_SEED=n replays the one case of seed n; without it every seed runs.
inline bool ReplayingOneSeed() { return std::getenv("BLIT_SEED") != nullptr; }
inline bool SeedSelected(uint32_t seed) {
  const char* replay = std::getenv("BLIT_SEED");
  return !replay || std::strtoul(replay, nullptr, 10) == seed;
}

// Every mode (0 to 37, then 255) x source and destination bytes x colour mapping x mirror
// case, each also with an attached plane when `attached` is set, seeds counted from 1 (as
// BLIT_SEED names them); run(case) returns false to stop.
template <typename F>
void ForEachCellCase(bool attached, F&& run) {
  uint32_t seed = 1;
  for (uint32_t mode = 0; mode <= 38; ++mode)
    for (int sb = 1; sb <= 4; ++sb)
      for (int db = 1; db <= 4; ++db)
        for (int cm = 0; cm <= 1; ++cm)
          for (int mirror = 0; mirror < 4; ++mirror)
            for (int a = 0; a <= (attached ? 1 : 0); ++a, ++seed) {
              if (!SeedSelected(seed)) continue;
              BlitCase c = {seed, mode == 38 ? 255u : mode, sb, db, cm != 0, mirror};
              c.attached = a != 0;
              if (!run(c)) return;
            }
}

// A key that some pixels of p match: a colour value made from one of its pixels.
inline uint32_t KeyFrom(TestRng& rng, const Plane* p) {
  const int bytes = GetPlaneBitCount(p) / 8;
  const uint8_t* px = GetPlanePixelAddress(p, rng.Range(0, GetPlaneWidth(p) - 1),
                                           rng.Range(0, GetPlaneHeight(p) - 1));
  switch (bytes) {
    case 1: return COLOR_INDEX_FLAG | px[0];
    case 2: return g_rgb555ToRgb[(px[0] | px[1] << 8) & 0x7fff];
    default: return static_cast<uint32_t>(px[0]) | px[1] << 8 | px[2] << 16;
  }
}

// The planes, record and rectangles of one random blit.
struct RandomBlit {
  Plane* src = nullptr;
  Plane* dst = nullptr;
  Plane* attached = nullptr;
  BlendParams b = {};
  Rect sr = {}, dr = {};
};

// Draws a blit of case c from rng: planes of up to c.size pixels a side (short palettes
// too), now and then a clip, a record of biased bytes with a key that some pixels match,
// and extents equal, scaled up or scaled down, mirrored as c asks on either side. The
// blits differ in two choices: attached(rng, sw, sh) makes the attached plane (or null),
// span(rng, size, extent, reversed, &a, &b) places an axis. False when a plane cannot be
// made.
template <typename Attached, typename Span>
bool MakeRandomBlit(TestRng& rng, const BlitCase& c, Attached&& attached, Span&& span,
                    RandomBlit* out) {
  const int32_t low = c.size > 13 ? c.size / 2 : 1;
  const int32_t sw = rng.Range(low, c.size), sh = rng.Range(low, c.size);
  const int32_t dw = rng.Range(low, c.size), dh = rng.Range(low, c.size);
  out->src = MakeTestPlane(rng, sw, sh, c.sb, rng.OneIn(3) ? rng.Range(1, 255) : 256);
  out->dst = MakeTestPlane(rng, dw, dh, c.db, rng.OneIn(3) ? rng.Range(1, 255) : 256);
  out->attached = attached(rng, sw, sh);
  if (!out->src || !out->dst) return false;
  if (rng.OneIn(c.size > 13 ? 8 : 3)) {
    const Rect clip = {rng.Range(-2, dw), rng.Range(-2, dh), rng.Range(0, dw + 2),
                       rng.Range(0, dh + 2)};
    SetPlaneClip(out->dst, &clip);
  }
  BlendParams& b = out->b;
  b = {static_cast<uint8_t>(c.mode), rng.BiasedByte(), rng.BiasedByte(), rng.BiasedByte(), 0, 0};
  b.key = rng.OneIn(2) ? KeyFrom(rng, c.mode == BLEND_DEST_KEY ? out->dst : out->src)
                       : rng.Next() & 0x01ffffff;
  b.color = rng.OneIn(4) ? (COLOR_INDEX_FLAG | (rng.Next() & 255)) : rng.Next() & 0xffffff;
  const int32_t s_w = rng.Range(low, sw + 2), s_h = rng.Range(low, sh + 2);
  const int32_t d_w = rng.OneIn(3) ? s_w : rng.Range(low, 2 * dw + 3);
  const int32_t d_h = rng.OneIn(3) ? s_h : rng.Range(low, 2 * dh + 3);
  const bool flip_dst_x = rng.OneIn(2), flip_dst_y = rng.OneIn(2);
  Rect& sr = out->sr;
  Rect& dr = out->dr;
  span(rng, sw, s_w, (c.mirror & 1) && !flip_dst_x, &sr.left, &sr.right);
  span(rng, sh, s_h, (c.mirror & 2) && !flip_dst_y, &sr.top, &sr.bottom);
  span(rng, dw, d_w, (c.mirror & 1) && flip_dst_x, &dr.left, &dr.right);
  span(rng, dh, d_h, (c.mirror & 2) && flip_dst_y, &dr.top, &dr.bottom);
  return true;
}
