// smooth, freemap and rotate: fixtures worked out by hand from their rules, and the clip
// keeping every sample where the unclipped mapping puts it.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "graphics/effects/effects.h"
#include "tests/graphics/blend/blit_test_support.h"
#include "tests/graphics/effects/effect_reference.h"

namespace {

class Geometry : public ::testing::Test {
 protected:
  void SetUp() override { PrepareBlitTables(7); }
  void TearDown() override {
    for (Plane* p : planes_) DeletePlane(p);
    g_multiThreading = 0;
  }
  Plane* Make(int32_t w, int32_t h, int bytes) {
    Plane* p = MakeTestPlane(rng_, w, h, bytes);
    planes_.push_back(p);
    return p;
  }
  Plane* Rows(int32_t w, const std::vector<std::vector<uint8_t>>& rows) {
    Plane* p = Make(w, static_cast<int32_t>(rows.size()), 1);
    for (size_t y = 0; y < rows.size(); ++y)
      std::memcpy(GetPlanePixelAddress(p, 0, static_cast<int32_t>(y)), rows[y].data(), w);
    return p;
  }
  std::vector<uint8_t> Row(const Plane* p, int32_t y) {
    const uint8_t* a = GetPlanePixelAddress(p, 0, y);
    return std::vector<uint8_t>(a, a + GetPlaneWidth(p) * GetPlaneBitCount(p) / 8);
  }
  TestRng rng_{99};
  std::vector<Plane*> planes_;
};

using Bytes = std::vector<uint8_t>;

TEST_F(Geometry, SmoothEnlargesAndReducesByTheRule) {
  // Enlarging 2 -> 5: step 2^33 / 6 truncated, so samples 1/3, 2/3, 1 - 2^-32, 4/3, 5/3;
  // fractions 0x55, 0xAA, 0xFF, and the last column is its own neighbour:
  // 255 x 85 x 256 >> 16 = 84, 255 x 170 x 256 >> 16 = 169, 255 x 255 x 256 >> 16 = 254.
  Plane* src = Rows(2, {{0, 255}});
  Plane* dst = Make(5, 1, 1);
  EXPECT_EQ(SmoothScalePlane(dst, {0, 0, 5, 1}, src, {0, 0, 2, 1}, EFFECT_NO_KEY), 1);
  EXPECT_EQ(Row(dst, 0), (Bytes{84, 169, 254, 255, 255}));
  // Reducing 4 -> 2: step 2, samples 1 - 0x7FFFFFFF / 2^32 and 3 - that: index 0 and 2 with
  // fraction 0x80: 0 + (100 x 128 x 256 >> 16) = 50, 200 + (40 x 128 x 256 >> 16) = 220.
  Plane* wide = Rows(4, {{0, 100, 200, 240}});
  Plane* two = Make(2, 1, 1);
  EXPECT_EQ(SmoothScalePlane(two, {0, 0, 2, 1}, wide, {0, 0, 4, 1}, EFFECT_NO_KEY), 1);
  EXPECT_EQ(Row(two, 0), (Bytes{50, 220}));
  // Both axes, 2 x 2 -> 3 x 3: step 2/4, samples 1/2, 1, 3/2 on each axis.
  Plane* sq = Rows(2, {{0, 100}, {200, 40}});
  Plane* out = Make(3, 3, 1);
  EXPECT_EQ(SmoothScalePlane(out, {0, 0, 3, 3}, sq, {0, 0, 2, 2}, EFFECT_NO_KEY), 1);
  // (0.5, 0.5): 0 + ((40 - 100 - 200) 128 128 + 100 128 256 + 200 128 256) >> 16 = 85.
  EXPECT_EQ(Row(out, 0), (Bytes{85, 70, 70}));  // (1, .5): 100 + (-60 x 128 x 256 >> 16) = 70
  EXPECT_EQ(Row(out, 1), (Bytes{120, 40, 40}));  // (.5, 1): 200 + (-160 x 128 x 256 >> 16)
  EXPECT_EQ(Row(out, 2), (Bytes{120, 40, 40}));
}

TEST_F(Geometry, SmoothWithAKeyBlendsTowardTheDestination) {
  Plane* src = Rows(2, {{0, 255}});
  Plane* dst = Rows(5, {{100, 100, 100, 100, 100}});
  // The keyed 255 is replaced by each destination pixel's 100.
  EXPECT_EQ(SmoothScalePlane(dst, {0, 0, 5, 1}, src, {0, 0, 2, 1}, 255), 1);
  EXPECT_EQ(Row(dst, 0), (Bytes{33, 66, 99, 100, 100}));
  // 24 -> 32 interpolates B, G, R and keeps the destination's alpha.
  Plane* s3 = Make(2, 1, 3);
  const uint8_t px[6] = {0, 0, 0, 255, 255, 255};
  std::memcpy(GetPlanePixelAddress(s3, 0, 0), px, 6);
  Plane* d4 = Make(5, 1, 4);
  for (int i = 0; i < 5; ++i) GetPlanePixelAddress(d4, i, 0)[3] = static_cast<uint8_t>(i + 1);
  EXPECT_EQ(SmoothScalePlane(d4, {0, 0, 5, 1}, s3, {0, 0, 2, 1}, EFFECT_NO_KEY), 1);
  const uint8_t want[20] = {84, 84, 84, 1, 169, 169, 169, 2, 254, 254, 254, 3,
                            255, 255, 255, 4, 255, 255, 255, 5};
  EXPECT_EQ(std::memcmp(GetPlanePixelAddress(d4, 0, 0), want, 20), 0);
}

TEST_F(Geometry, SmoothRefusalsAndUnservedPairs) {
  Plane* a = Make(4, 4, 4);
  Plane* b = Make(4, 4, 2);
  Plane* before = ClonePlane(a);
  planes_.push_back(before);
  EXPECT_EQ(SmoothScalePlane(a, {0, 0, 4, 4}, b, {0, 0, 4, 4}, EFFECT_NO_KEY), 1);  // 16 -> 32
  EXPECT_EQ(DiffPlanes(a, before), "");
  EXPECT_EQ(SmoothScalePlane(a, {0, 0, 100, 0}, a, {0, 0, 4, 4}, EFFECT_NO_KEY), 0);  // no height
  EXPECT_EQ(SmoothScalePlane(a, {0, 0, 4, -3}, a, {0, 0, 4, 4}, EFFECT_NO_KEY), 0);
  EXPECT_EQ(SmoothScalePlane(a, {0, 0, 4, 4}, a, {0, 0, 0, 4}, EFFECT_NO_KEY), 0);
  EXPECT_EQ(SmoothScalePlane(a, {0, 0, 4, 4}, nullptr, {0, 0, 4, 4}, EFFECT_NO_KEY), 0);
  EXPECT_EQ(SmoothScalePlane(a, {10, 10, 14, 14}, a, {0, 0, 4, 4}, EFFECT_NO_KEY), 0);  // empty
  EXPECT_EQ(SmoothScalePlane(a, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, a,
                             {INT_MIN, 0, INT_MAX, 4}, EFFECT_NO_KEY), 0);
  // Cuts far larger than what is left: a destination near the right end of the
  // coordinates, a source from the far left (their clip products would not fit 64 bits).
  EXPECT_EQ(SmoothScalePlane(a, {INT_MAX - 1, 0, INT_MAX, 4}, a, {0, 0, 4, 4}, EFFECT_NO_KEY), 0);
  EXPECT_EQ(SmoothScalePlane(a, {0, 0, 4, 4}, a, {INT_MIN, 0, INT_MIN + 4, 4}, EFFECT_NO_KEY), 0);
  EXPECT_EQ(SmoothScalePlane(a, {0, 0, 4, 4}, a, {0, INT_MAX - 4, 4, INT_MAX}, EFFECT_NO_KEY), 0);
}

TEST_F(Geometry, SmoothClipsKeepTheUnclippedSamples) {
  // Destination cuts at the top and left, and source cuts by whole cells of an exact
  // ratio, leave every remaining pixel as the unclipped call draws it.
  for (int bytes : {1, 2, 3, 4})
    for (int round = 0; round < 12; ++round) {
      const int32_t sw = rng_.Range(1, 9), sh = rng_.Range(1, 9);
      const int32_t dw = rng_.Range(1, 20), dh = rng_.Range(1, 20);
      Plane* src = Make(sw, sh, bytes);
      Plane* full = Make(dw + 8, dh + 8, bytes);
      Plane* cut = ClonePlane(full);
      planes_.push_back(cut);
      const Rect clip = {4 + rng_.Range(0, dw / 2), 4 + rng_.Range(0, dh / 2), dw + 8, dh + 8};
      SetPlaneClip(cut, &clip);
      g_multiThreading = round & 1;
      const Rect d = {4, 4, 4 + dw, 4 + dh};
      ASSERT_EQ(SmoothScalePlane(full, d, src, {0, 0, sw, sh}, EFFECT_NO_KEY), 1);
      const int32_t r = SmoothScalePlane(cut, d, src, {0, 0, sw, sh}, EFFECT_NO_KEY);
      EXPECT_EQ(r, clip.left < d.right && clip.top < d.bottom ? 1 : 0);
      for (int32_t y = 0; y < dh + 8; ++y)
        for (int32_t x = 0; x < dw + 8; ++x) {
          if (x < clip.left || y < clip.top) continue;
          EXPECT_EQ(std::memcmp(GetPlanePixelAddress(full, x, y), GetPlanePixelAddress(cut, x, y),
                                bytes), 0) << bytes << " bytes, " << x << "," << y;
        }
    }
  // Source sticking out by 2 of 4 columns at the left, reducing 2:1: the destination loses
  // one pixel, the rest sample as before.
  Plane* src = Rows(4, {{10, 20, 30, 40}});
  Plane* whole = Make(2, 1, 1);
  Plane* part = Rows(2, {{7, 7}});
  EXPECT_EQ(SmoothScalePlane(whole, {0, 0, 2, 1}, src, {0, 0, 4, 1}, EFFECT_NO_KEY), 1);
  EXPECT_EQ(SmoothScalePlane(part, {-1, 0, 1, 1}, src, {-2, 0, 2, 1}, EFFECT_NO_KEY), 1);
  EXPECT_EQ(Row(whole, 0), (Bytes{15, 35}));
  EXPECT_EQ(Row(part, 0), (Bytes{15, 7}));  // destination -1 cut; pixel 0 samples 10, 20
}

TEST_F(Geometry, FreemapWithNullCornersCopiesOneToOne) {
  for (int bytes : {1, 2, 3, 4}) {
    Plane* src = Make(9, 7, bytes);
    Plane* dst = Make(9, 7, bytes);
    EXPECT_EQ(MapPlaneToQuad(dst, nullptr, src, {0, 0, 9, 7}, EFFECT_NO_KEY), 1);
    EXPECT_EQ(DiffPlanes(dst, src), "");
  }
  // A keyed pixel is left unwritten.
  Plane* src = Rows(3, {{1, 2, 3}, {4, 5, 6}});
  Plane* dst = Rows(3, {{9, 9, 9}, {9, 9, 9}});
  EXPECT_EQ(MapPlaneToQuad(dst, nullptr, src, {0, 0, 3, 2}, 5), 1);
  EXPECT_EQ(Row(dst, 0), (Bytes{1, 2, 3}));
  EXPECT_EQ(Row(dst, 1), (Bytes{4, 9, 6}));
  // Corners into a smaller quadrilateral: the source sampled in proportion.
  Plane* four = Rows(4, {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}});
  Plane* small = Rows(2, {{0, 0}, {0, 0}});
  const int32_t corners[8] = {0, 0, 0, 1, 1, 1, 1, 0};
  EXPECT_EQ(MapPlaneToQuad(small, corners, four, {0, 0, 4, 3}, EFFECT_NO_KEY), 1);
  EXPECT_EQ(Row(small, 0), (Bytes{1, 4}));   // rows 0 and 0 + 2 / 1; columns 0 and 3
  EXPECT_EQ(Row(small, 1), (Bytes{9, 12}));
}

TEST_F(Geometry, FreemapMatchesTheWholeWalkWithCornersAnywhere) {
  // Corners inside, across and far outside the destination, spans in every direction:
  // drawing only the steps inside the plane gives what walking every step gives.
  for (int bytes : {1, 2, 3, 4})
    for (int round = 0; round < 40; ++round) {
      Plane* src = Make(rng_.Range(1, 12), rng_.Range(1, 9), bytes);
      Plane* dst = Make(rng_.Range(1, 20), rng_.Range(1, 15), bytes);
      Plane* want = ClonePlane(dst);
      planes_.push_back(want);
      int32_t c[8];
      int64_t wide[8];
      const int32_t reach = round % 4 == 0 ? 3000 : 40;
      for (int k = 0; k < 8; ++k) wide[k] = c[k] = rng_.Range(-reach, reach);
      const Rect r = {0, rng_.Range(-1, 2), GetPlaneWidth(src), GetPlaneHeight(src) + rng_.Range(-1, 1)};
      const uint32_t key = rng_.OneIn(2) ? EFFECT_NO_KEY : rng_.Next() & 0xFF;
      SCOPED_TRACE(testing::Message() << bytes << " bytes, round " << round);
      EXPECT_EQ(MapPlaneToQuad(dst, c, src, r, key), RefMapQuad(want, wide, src, r, key));
      EXPECT_EQ(DiffPlanes(dst, want), "");
    }
}

TEST_F(Geometry, FreemapRefusesColumnsOutsideTheSource) {
  Plane* src = Make(100, 10, 4);
  Plane* dst = Make(100, 10, 4);
  Plane* before = ClonePlane(dst);
  planes_.push_back(before);
  EXPECT_EQ(MapPlaneToQuad(dst, nullptr, src, {-50, 0, 150, 10}, EFFECT_NO_KEY), 0);
  EXPECT_EQ(MapPlaneToQuad(dst, nullptr, src, {0, 0, 101, 10}, EFFECT_NO_KEY), 0);
  EXPECT_EQ(DiffPlanes(dst, before), "");
  // A row outside the source ends the walk with 0.
  EXPECT_EQ(MapPlaneToQuad(dst, nullptr, src, {0, 5, 100, 20}, EFFECT_NO_KEY), 0);
  EXPECT_EQ(MapPlaneToQuad(dst, nullptr, src, {0, 0, 100, 10}, EFFECT_NO_KEY), 1);
  // Unequal depths, an empty source.
  EXPECT_EQ(MapPlaneToQuad(dst, nullptr, Make(4, 4, 3), {0, 0, 4, 4}, EFFECT_NO_KEY), 0);
  EXPECT_EQ(MapPlaneToQuad(dst, nullptr, src, {3, 3, 3, 8}, EFFECT_NO_KEY), 0);
  // Far corners run with 64-bit counters (a short walk of long spans).
  const int32_t far[8] = {-2000000, 0, -2000000, 1, 2000000, 1, 2000000, 0};
  EXPECT_EQ(MapPlaneToQuad(dst, far, src, {0, 0, 100, 10}, EFFECT_NO_KEY), 1);
  // Spans of 2 x 10^9 pixels: only the 100 inside the plane are walked, each showing the
  // source column k x 99 / len of its step k.
  const int32_t huge[8] = {-1000000000, 0, -1000000000, 9, 1000000000, 9, 1000000000, 0};
  EXPECT_EQ(MapPlaneToQuad(dst, huge, src, {0, 0, 100, 10}, EFFECT_NO_KEY), 1);
  const int64_t len = 2000000000;
  for (int32_t x = 0; x < 100; ++x) {
    const int64_t column = (int64_t{x} + 1000000000) * 99 / len;
    EXPECT_EQ(std::memcmp(GetPlanePixelAddress(dst, x, 0),
                          GetPlanePixelAddress(src, static_cast<int32_t>(column), 0), 4), 0) << x;
  }
}

TEST_F(Geometry, RotateByNothingAndByHalfATurn) {
  for (int bytes : {1, 3, 4}) {
    Plane* src = Make(5, 5, bytes);
    Plane* same = Make(5, 5, bytes);
    EXPECT_EQ(RotatePlane(same, 0, 0, 4, 4, src, {0, 0, 5, 5}, 0, EFFECT_NO_KEY), 1);
    EXPECT_EQ(DiffPlanes(same, src), "");
    Plane* turned = Make(5, 5, bytes);
    EXPECT_EQ(RotatePlane(turned, 0, 0, 4, 4, src, {0, 0, 5, 5}, 1024, EFFECT_NO_KEY), 1);
    for (int32_t y = 0; y < 5; ++y)
      for (int32_t x = 0; x < 5; ++x)
        EXPECT_EQ(std::memcmp(GetPlanePixelAddress(turned, x, y),
                              GetPlanePixelAddress(src, 4 - x, 4 - y), bytes), 0) << x << "," << y;
    // The angle wraps: 2048 more is the same turn.
    Plane* again = Make(5, 5, bytes);
    EXPECT_EQ(RotatePlane(again, 0, 0, 4, 4, src, {0, 0, 5, 5}, 1024 - 2048 * 3, EFFECT_NO_KEY), 1);
    EXPECT_EQ(DiffPlanes(again, turned), "");
  }
  Plane* p = Make(4, 4, 4);
  EXPECT_EQ(RotatePlane(p, -1000, -1000, 999, 999, p, {0, 0, 4, 4}, 300, 0), 1);
}

TEST_F(Geometry, SeparateSourcesReadTheSourceAsItWas) {
  // smooth and freemap from a plane into itself, overlapping: as from a copy.
  g_multiThreading = 1;
  for (int bytes : {1, 4}) {
    Plane* p = Make(300, 240, bytes);
    Plane* copy = ClonePlane(p);
    Plane* want = ClonePlane(p);
    planes_.push_back(copy), planes_.push_back(want);
    EXPECT_EQ(SmoothScalePlane(p, {3, 2, 290, 230}, p, {0, 0, 200, 200}, EFFECT_NO_KEY), 1);
    EXPECT_EQ(SmoothScalePlane(want, {3, 2, 290, 230}, copy, {0, 0, 200, 200}, EFFECT_NO_KEY), 1);
    EXPECT_EQ(DiffPlanes(p, want), "");
    const int32_t corners[8] = {10, 5, 0, 200, 280, 230, 250, 0};
    EXPECT_EQ(MapPlaneToQuad(p, corners, p, {0, 0, 300, 240}, EFFECT_NO_KEY), 1);
    Plane* copy2 = ClonePlane(want);
    planes_.push_back(copy2);
    EXPECT_EQ(MapPlaneToQuad(want, corners, copy2, {0, 0, 300, 240}, EFFECT_NO_KEY), 1);
    EXPECT_EQ(DiffPlanes(p, want), "");
    Plane* copy3 = ClonePlane(want);
    planes_.push_back(copy3);
    EXPECT_EQ(TilePlane(p, {0, 0, 300, 240}, p, {10, 10, 70, 50}, 100, 50000), 1);
    EXPECT_EQ(TilePlane(want, {0, 0, 300, 240}, copy3, {10, 10, 70, 50}, 100, 50000), 1);
    EXPECT_EQ(DiffPlanes(p, want), "");
  }
}

}  // namespace
