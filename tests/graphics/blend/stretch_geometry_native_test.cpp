// The scaled blit's geometry: one table of rectangles (every edge, mirrored on each axis,
// scaled both ways, the source outside its bounds, int32 extremes) checked against the
// 32.32 definition with guard pixels around the clip and outside the source bounds; a
// clipped blit equal to the unclipped one cropped; and a plane scrolled within itself
// equal to a blit from a copy.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "graphics/blend/host_seam.h"
#include "graphics/blend/stretch_blit.h"
#include "tests/graphics/blend/blit_test_support.h"
#include "tests/graphics/blend/stretch_reference.h"

namespace {

// The value differs from the 0x22 alpha of CoordinatePlane's pixels, so the alpha byte alone tells
// a copied pixel from an untouched one.
constexpr uint8_t kGuard = 0xCC;       // every byte of a destination pixel never written
constexpr uint8_t kOutOfBounds = 0xEE;  // red of a source pixel outside the bounds

// A 32-bit source whose pixel (x, y) is B = x, G = y, R = 0x11 inside the first
// bounds_w x bounds_h pixels and kOutOfBounds outside, A = 0x22.
Plane* CoordinatePlane(int32_t w, int32_t h, int32_t bounds_w, int32_t bounds_h) {
  // Whatever MakeTestPlane leaves in the pixels is overwritten below, so the seed has no effect on
  // them.
  TestRng rng(1);
  Plane* p = MakeTestPlane(rng, w, h, 4);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t* px = GetPlanePixelAddress(p, x, y);
      // One byte per coordinate keeps pixels distinct up to 256 columns and rows; the largest
      // plane asked for here is 20 x 16.
      px[0] = static_cast<uint8_t>(x);
      px[1] = static_cast<uint8_t>(y);
      px[2] = x < bounds_w && y < bounds_h ? 0x11 : kOutOfBounds;
      px[3] = 0x22;
    }
  return p;
}

// Fills whole rows, padding included, with kGuard. The caller deletes the plane.
Plane* GuardPlane(int32_t w, int32_t h) {
  TestRng rng(2);
  Plane* p = MakeTestPlane(rng, w, h, 4);
  std::memset(p->bits, kGuard, static_cast<size_t>(p->stride) * h);
  return p;
}

std::string RectText(const Rect& r) {
  return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
         std::to_string(r.right) + ", " + std::to_string(r.bottom) + ")";
}

TEST(StretchGeometry, RectanglesAgainstTheDefinition) {
  PrepareBlitTables(4);
  constexpr int32_t kSw = 20, kSh = 16, kDw = 24, kDh = 18;
  // The span from lo to hi is 2^32 - 1, which does not fit an int32_t, so these cases need extents
  // computed in 64 bits or unsigned.
  constexpr int32_t lo = INT32_MIN, hi = INT32_MAX;
  struct Case {
    const char* what;
    Rect dst, src, clip;
    int32_t attached_w, attached_h;  // 0: none
    int result;
  };
  const Rect all = {0, 0, kDw, kDh};
  // Rectangles are left, top, right, bottom, and the result is 1 when at least one pixel has a
  // source sample. With the destination from lo to hi and 20 source columns the step is 20, so
  // column 0 lies 2^31 in and samples (2^31 * 20) >> 32 = 10. With the source from lo to hi over
  // 24 columns, column 12 samples -1 and column 13 is already far past the right bound, so nothing
  // is drawn.
  const Case cases[] = {
      {"same size", {2, 1, 22, 17}, {0, 0, 20, 16}, all, 0, 0, 1},
      {"left edge", {-5, 2, 10, 12}, {0, 0, 15, 10}, all, 0, 0, 1},
      {"right edge", {15, 2, 30, 12}, {0, 0, 15, 10}, all, 0, 0, 1},
      {"top edge", {2, -4, 12, 8}, {0, 0, 10, 12}, all, 0, 0, 1},
      {"bottom edge", {2, 10, 12, 25}, {0, 0, 10, 15}, all, 0, 0, 1},
      {"mirrored x over the left edge", {10, 2, -5, 12}, {0, 0, 15, 10}, all, 0, 0, 1},
      {"mirrored y over the top edge", {2, 12, 12, -4}, {0, 0, 10, 16}, all, 0, 0, 1},
      {"both mirrored by the source", {-3, -3, 27, 21}, {20, 16, 0, 0}, all, 0, 0, 1},
      {"both reversed: not mirrored", {27, 21, -3, -3}, {20, 16, 0, 0}, all, 0, 0, 1},
      {"scaled up over every edge", {-3, -2, 27, 20}, {1, 1, 6, 5}, all, 0, 0, 1},
      {"scaled down", {1, 1, 8, 6}, {0, 0, 20, 16}, all, 0, 0, 1},
      {"scaled up, mirrored, clipped", {20, 15, -7, -9}, {2, 3, 9, 7}, {3, 3, 10, 9}, 0, 0, 1},
      {"scaled down, mirrored, clipped", {20, 0, 3, 13}, {0, 16, 20, 0}, {5, 2, 19, 11}, 0, 0, 1},
      {"source reaching out of the bounds", {0, 0, 24, 18}, {-10, -5, 30, 20}, all, 0, 0, 1},
      {"source out on the far side, mirrored", {24, 18, 0, 0}, {15, 12, 40, 30}, all, 0, 0, 1},
      {"source wholly outside", {0, 0, 24, 18}, {25, 0, 30, 5}, all, 0, 0, 0},
      {"source wholly above", {0, 0, 24, 18}, {0, -9, 20, 0}, all, 0, 0, 0},
      {"destination outside the clip", {-9, 0, 0, 5}, {0, 0, 20, 16}, all, 0, 0, 0},
      {"attached plane smaller", {0, 0, 24, 18}, {0, 0, 20, 16}, all, 7, 5, 1},
      {"attached plane smaller, scaled and mirrored", {24, 0, 0, 18}, {-2, 0, 20, 16}, all, 9, 30, 1},
      {"a tall source far above", {0, -70000, 24, 18}, {0, -70000, 20, 16}, all, 0, 0, 1},
      {"a tall source far above, mirrored", {0, 18, 24, -70000}, {0, -70000, 20, 16}, all, 0, 0, 0},
      {"destination of int32 extremes", {lo, lo, hi, hi}, {0, 0, 20, 16}, all, 0, 0, 1},
      {"destination of int32 extremes, mirrored", {hi, hi, lo, lo}, {0, 0, 20, 16}, all, 0, 0, 1},
      {"source of int32 extremes", {0, 0, 24, 18}, {lo, lo, hi, hi}, all, 0, 0, 0},
      {"both of int32 extremes", {lo, 0, hi, 18}, {lo, 0, hi, 16}, all, 0, 0, 1},
      {"both of int32 extremes, mirrored", {lo, 0, hi, 18}, {hi, lo, lo, hi}, all, 0, 0, 0},
      {"source far left, scaled", {0, 0, 24, 18}, {lo, 0, 20, 16}, all, 0, 0, 0},
      {"clip larger than the plane", {-4, -4, 30, 30}, {0, 0, 20, 16}, {-9, -9, 99, 99}, 0, 0, 1},
      {"empty clip", {0, 0, 24, 18}, {0, 0, 20, 16}, {5, 5, 5, 9}, 0, 0, 0},
      {"empty destination", {3, 3, 3, 9}, {0, 0, 20, 16}, all, 0, 0, 0},
      {"empty source", {0, 0, 24, 18}, {4, 2, 9, 2}, all, 0, 0, 0},
  };
  for (int threads = 0; threads <= 1; ++threads)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ": dst " + RectText(c.dst) + " src " +
                   RectText(c.src) + " clip " + RectText(c.clip) + " threads " +
                   std::to_string(threads));
      g_multiThreading = threads;
      // The same limit the blit must apply: the smaller of the source and the attached plane on
      // each axis. CoordinatePlane then marks exactly the pixels that may not be read. With a 7 x
      // 5 attached plane, source column 7 already carries kOutOfBounds.
      const int32_t bw = c.attached_w ? std::min(kSw, c.attached_w) : kSw;
      const int32_t bh = c.attached_h ? std::min(kSh, c.attached_h) : kSh;
      Plane* src = CoordinatePlane(kSw, kSh, bw, bh);
      Plane* dst = GuardPlane(kDw, kDh);
      TestRng rng(3);
      Plane* attached = c.attached_w ? MakeTestPlane(rng, c.attached_w, c.attached_h, 1) : nullptr;
      // The clip is set before the clone is taken, because ReferenceStretchBlit reads its clip
      // from the plane it draws on.
      SetPlaneClip(dst, &c.clip);
      Plane* expected = ClonePlane(dst);
      // A copy takes no mask, so here the attached plane does nothing but narrow the source
      // bounds.
      const BlendParams copy = {BLEND_COPY, 0, 0, 0, 0, 0};
      EXPECT_EQ(StretchBlitPlane(dst, &c.dst, src, &c.src, attached, &copy), c.result);
      EXPECT_EQ(ReferenceStretchBlit(expected, &c.dst, src, &c.src, attached, &copy), c.result);
      EXPECT_EQ(DiffPlanes(dst, expected), "");
      const Rect& k = dst->clip;
      for (int32_t y = 0; y < kDh; ++y)
        for (int32_t x = 0; x < kDw; ++x) {
          const uint8_t* px = GetPlanePixelAddress(dst, x, y);
          const bool inside = x >= k.left && x < k.right && y >= k.top && y < k.bottom;
          // A drawn pixel has alpha 0x22, which lacks bits that 0xCC has, so its four bytes can't
          // combine to kGuard.
          if (!inside) {
            ASSERT_EQ(px[0] & px[1] & px[2] & px[3], kGuard) << x << ", " << y;
          }
          // Pixels inside the clip may stay undrawn when their sample is out of bounds; their red
          // is then 0xCC, which passes too.
          ASSERT_NE(px[2], kOutOfBounds) << "read outside the bounds at " << x << ", " << y;
        }
      for (Plane* p : {src, dst, attached, expected}) DeletePlane(p);
    }
  g_multiThreading = 0;
}

// The source row (G) of the destination column x = 0, top to bottom, where drawn.
std::string SampledRows(const Plane* p) {
  std::string rows;
  for (int32_t y = 0; y < GetPlaneHeight(p); ++y) {
    const uint8_t* px = GetPlanePixelAddress(p, 0, y);
    // Gives one character per row as long as the source has at most ten rows, so a string position
    // is a destination row.
    rows += px[3] == kGuard ? "-" : std::to_string(px[1]);
  }
  return rows;
}

TEST(StretchGeometry, ClippedBlitIsTheUnclippedOneCropped) {
  PrepareBlitTables(5);
  // Three source rows drawn four rows tall, flipped: 2, 1, 0, 0 from the top; with the top
  // row clipped away the others keep their samples.
  Plane* src = CoordinatePlane(1, 3, 1, 3);
  Plane* dst = GuardPlane(1, 4);
  // The step is 3/4 of a source row. Counted from the bottom because of the flip, destination rows
  // 0 to 3 are 3, 2, 1, 0 steps in, which gives 2.25, 1.5, 0.75 and 0, cut down to 2, 1, 0, 0. A
  // clip must not restart that count.
  const Rect flipped = {0, 4, 1, 0}, top_cut = {0, 1, 1, 4}, bottom_cut = {0, 0, 1, 3};
  ASSERT_EQ(StretchBlitPlane(dst, &flipped, src, nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(SampledRows(dst), "2100");
  // The guard is laid down again, otherwise rows drawn by the previous call would hide a row that
  // this one leaves out.
  std::memset(dst->bits, kGuard, static_cast<size_t>(dst->stride) * 4);
  SetPlaneClip(dst, &top_cut);
  ASSERT_EQ(StretchBlitPlane(dst, &flipped, src, nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(SampledRows(dst), "-100");
  std::memset(dst->bits, kGuard, static_cast<size_t>(dst->stride) * 4);
  SetPlaneClip(dst, &bottom_cut);
  ASSERT_EQ(StretchBlitPlane(dst, &flipped, src, nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(SampledRows(dst), "210-");
  DeletePlane(src);
  DeletePlane(dst);

  // Random scaled and mirrored rectangles with the source inside its bounds: drawn into a
  // small clipped plane and, unclipped, into a large one at an offset of (60, 60).
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    TestRng rng(seed);
    const int32_t sw = rng.Range(1, 12), sh = rng.Range(1, 12);
    Plane* source = CoordinatePlane(sw, sh, sw, sh);
    Plane* small = GuardPlane(16, 14);
    Plane* large = GuardPlane(130, 130);
    // Left and right can both be 8, and top and bottom both 7, so some seeds have an empty clip
    // and expect an untouched plane.
    const Rect clip = {rng.Range(0, 8), rng.Range(0, 7), rng.Range(8, 16), rng.Range(7, 14)};
    SetPlaneClip(small, &clip);
    // The start is at most the last column or row and the end at least one past it, so the source
    // is never empty and never leaves its bounds, even after the swaps below.
    Rect s = {rng.Range(0, sw - 1), rng.Range(0, sh - 1), 0, 0};
    s.right = rng.Range(s.left + 1, sw);
    s.bottom = rng.Range(s.top + 1, sh);
    if (rng.OneIn(2)) std::swap(s.left, s.right);
    if (rng.OneIn(2)) std::swap(s.top, s.bottom);
    // Corners lie between -20 - 36 = -56 and 30 + 36 = 66. Moved by 60 they run from 4 to 126, so
    // the whole rectangle fits the 130 x 130 plane and nothing of it is clipped there.
    Rect d = {rng.Range(-20, 30), rng.Range(-20, 30), 0, 0};
    d.right = d.left + rng.Range(1, 36) * (rng.OneIn(2) ? 1 : -1);
    d.bottom = d.top + rng.Range(1, 36) * (rng.OneIn(2) ? 1 : -1);
    const Rect shifted = {d.left + 60, d.top + 60, d.right + 60, d.bottom + 60};
    // The result is not checked, because the rectangle may miss the clip entirely; the unclipped
    // blit below must draw.
    StretchBlitPlane(small, &d, source, &s, nullptr, nullptr);
    ASSERT_EQ(StretchBlitPlane(large, &shifted, source, &s, nullptr, nullptr), 1);
    for (int32_t y = 0; y < 14; ++y)
      for (int32_t x = 0; x < 16; ++x) {
        const bool inside = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
        const uint8_t* got = GetPlanePixelAddress(small, x, y);
        const uint8_t* want = GetPlanePixelAddress(large, x + 60, y + 60);
        if (inside)
          ASSERT_EQ(std::memcmp(got, want, 4), 0) << x << ", " << y;
        else
          ASSERT_EQ(got[3], kGuard) << x << ", " << y;
      }
    for (Plane* p : {source, small, large}) DeletePlane(p);
  }
}

// Each case blits a plane onto itself and, as the expected result, the same rectangles from an
// untouched copy. Both start from identical pixels, so a difference means a source pixel was read
// after it had been overwritten.
TEST(StretchGeometry, ScrollingWithinOnePlaneReadsTheSourceAsItWas) {
  PrepareBlitTables(6);
  struct Case {
    const char* what;
    Rect dst, src;
  };
  // Small planes, and planes large enough for the OpenMP team to fork.
  for (const int32_t w : {13, 130}) {
    const int32_t h = w == 13 ? 11 : 70;
    // Source and destination overlap in each case, in directions that defeat any single fixed
    // order. Moving down a row while copying from the top in place would spread row 0 over the
    // whole plane.
    const Case cases[] = {
        {"up a row", {0, 0, w, h - 1}, {0, 1, w, h}},
        {"down a row", {0, 1, w, h}, {0, 0, w, h - 1}},
        {"left a column", {0, 0, w - 1, h}, {1, 0, w, h}},
        {"right a column", {1, 0, w, h}, {0, 0, w - 1, h}},
        {"down a row, mirrored", {w, 1, 0, h}, {0, 0, w, h - 1}},
        {"up a row, scaled", {0, 0, w, h}, {0, 1, w / 2 + 1, h}},
    };
    // One mode that just replaces pixels, one that also reads the destination, and one that leaves
    // some pixels alone.
    for (uint32_t mode : {BLEND_COPY, BLEND_ADD, BLEND_KEY_TINT})
      for (int bytes : {1, 2, 4})
        for (int threads = 0; threads <= 1; ++threads)
          for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", " + BlendModeName(mode) + ", " +
                         std::to_string(bytes) + " bytes, " + std::to_string(w) +
                         " wide, threads " + std::to_string(threads));
            g_multiThreading = threads;
            TestRng rng(9);
            Plane* plane = MakeTestPlane(rng, w, h, bytes);
            Plane* expected = ClonePlane(plane);
            // This copy is read and not drawn on, so it still holds the original pixels while
            // expected changes.
            Plane* copy = ClonePlane(plane);
            const BlendParams b = {static_cast<uint8_t>(mode), 0, 200, 100, 0x00FF00FF, 0x123456};
            ASSERT_EQ(StretchBlitPlane(plane, &c.dst, plane, &c.src, nullptr, &b), 1);
            ASSERT_EQ(StretchBlitPlane(expected, &c.dst, copy, &c.src, nullptr, &b), 1);
            EXPECT_EQ(DiffPlanes(plane, expected), "");
            for (Plane* p : {plane, expected, copy}) DeletePlane(p);
          }
  }
  g_multiThreading = 0;
}

// Without memory for its tables the blit draws nothing and reports 0; the next call, with
// memory, draws.
TEST(StretchGeometry, NoScratchMemoryDrawsNothing) {
  PrepareBlitTables(7);
  TestRng rng(8);
  // 8-bit planes, copied as index numbers; more columns than any earlier call's tables.
  constexpr int32_t kWide = 1 << 20;
  Plane* src = MakeTestPlane(rng, 3, 2, 1);
  Plane* dst = MakeTestPlane(rng, kWide, 2, 1);
  // Both planes get one constant value, so any sampled pixel shows whether the row was drawn,
  // whatever the scaling.
  std::memset(src->bits, 0x11, static_cast<size_t>(src->stride) * 2);
  std::memset(dst->bits, kGuard, static_cast<size_t>(dst->stride) * 2);
  // The planes are made before the flag is set and it is cleared right after the call, so the blit
  // alone runs without memory.
  g_failGlobalAllocation = 1;
  EXPECT_EQ(StretchBlitPlane(dst, nullptr, src, nullptr, nullptr, nullptr), 0);
  g_failGlobalAllocation = 0;
  // Looks at 256 columns spread over the second row rather than at a million.
  for (int32_t x = 0; x < kWide; x += 4099) ASSERT_EQ(*GetPlanePixelAddress(dst, x, 1), kGuard);
  EXPECT_EQ(StretchBlitPlane(dst, nullptr, src, nullptr, nullptr, nullptr), 1);
  for (int32_t x = 0; x < kWide; x += 4099) ASSERT_EQ(*GetPlanePixelAddress(dst, x, 1), 0x11);
  DeletePlane(src);
  DeletePlane(dst);
}

}  // namespace
