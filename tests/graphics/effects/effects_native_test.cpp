// The image effects against the plain references of their rules (effect_reference.cpp)
// over random planes, rectangles and parameters, and small fixtures worked out by hand.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "graphics/effects/effects.h"
#include "graphics/planes/plane_table.h"
#include "tests/graphics/blend/blit_test_support.h"
#include "tests/graphics/effects/effect_reference.h"

namespace {

// The fixture owns the planes of each test: Make and Clone record every plane they return, and
// TearDown deletes the recorded ones. The random source and the threading switch are globals that
// the effects read, so TearDown puts them back, or a fixed sequence set by one test would still
// feed the next.
class Effects : public ::testing::Test {
 protected:
  void SetUp() override { PrepareBlitTables(23); }
  void TearDown() override {
    // A plane is deleted once per entry, so no plane may be recorded twice.
    for (Plane* p : planes_) DeletePlane(p);
    g_effectRandSource = nullptr;
    g_multiThreading = 0;
  }
  Plane* Make(int32_t w, int32_t h, int bytes) {
    Plane* p = MakeTestPlane(rng_, w, h, bytes);
    planes_.push_back(p);
    return p;
  }
  Plane* Clone(const Plane* p) {
    Plane* c = ClonePlane(p);
    planes_.push_back(c);
    return c;
  }
  // The rectangle may start up to three pixels left of or above the plane, run past the far edges,
  // or be empty, so the effects have to clip it themselves.
  Rect RandomRect(int32_t w, int32_t h) {
    const int32_t l = rng_.Range(-3, w), t = rng_.Range(-3, h);
    return {l, t, l + rng_.Range(0, w + 4), t + rng_.Range(0, h + 4)};
  }
  // Some planes keep the clip they were made with. On a plane only one or two pixels wide the
  // drawn clip can come out empty or inverted, which is also a case to match.
  void RandomClip(Plane* p) {
    if (rng_.OneIn(2)) return;
    const Rect c = {rng_.Range(0, 3), rng_.Range(0, 3), GetPlaneWidth(p) - rng_.Range(0, 3),
                    GetPlaneHeight(p) - rng_.Range(0, 3)};
    SetPlaneClip(p, &c);
  }
  // The seed is a constant and the fixture is built anew for each test, so a test draws the same
  // numbers whichever tests ran before it.
  TestRng rng_{2323};
  std::vector<Plane*> planes_;
};

// Runs a separate-source effect and its reference on clones, into another plane and in
// place, for every served pair and random geometry.
template <class Effect, class Reference>
void CompareSourceEffect(Effects* t, TestRng& rng, const Effect& effect, const Reference& ref,
                         std::vector<Plane*>& planes, int rounds) {
  // Bytes per pixel, source first and destination second.
  const int pairs[][2] = {{1, 1}, {2, 2}, {3, 3}, {3, 4}, {4, 3}, {4, 4}};
  for (int round = 0; round < rounds; ++round)
    for (const auto& pair : pairs) {
      const int32_t w = rng.Range(1, 19), h = rng.Range(1, 13);
      Plane* src = MakeTestPlane(rng, w, h, pair[0]);
      // Only a pair of equal depths can run in place, as source and destination are then one
      // plane.
      const bool in_place = pair[0] == pair[1] && rng.OneIn(3);
      Plane* dst = in_place ? src : MakeTestPlane(rng, rng.Range(1, 19), rng.Range(1, 13), pair[1]);
      planes.push_back(src);
      // In place, dst is src and is already recorded; recording it again would delete it twice.
      if (!in_place) planes.push_back(dst);
      // The destination point may be negative or lie past the plane, so clipping at the
      // destination has to move the source along with it.
      const int32_t x = rng.Range(-4, 12), y = rng.Range(-4, 10);
      const int32_t l = rng.Range(-3, w), tp = rng.Range(-3, h);
      const Rect r = {l, tp, l + rng.Range(0, w + 3), tp + rng.Range(0, h + 3)};
      // The expected plane is cloned before either call writes. In place, the reference must read
      // its own clone, since src itself is altered by the effect; with two planes both calls read
      // the same src.
      Plane* want = ClonePlane(dst);
      Plane* want_src = in_place ? want : src;
      planes.push_back(want);
      SCOPED_TRACE(testing::Message() << pair[0] << "->" << pair[1] << " round " << round
                                      << (in_place ? " in place" : ""));
      EXPECT_EQ(effect(dst, x, y, src, r), ref(want, x, y, want_src, r));
      EXPECT_EQ(DiffPlanes(dst, want), "");
    }
  (void)t;
}

// Radii from 127 up are wider than any plane drawn here, so the window then lies mostly over
// repeated end pixels. Each radius and direction runs with threading off and on and must give the
// same pixels as the reference.
TEST_F(Effects, BlurMatchesTheBoxFilterInBothDirections) {
  for (int32_t radius : {1, 2, 5, 127, 128, 400}) {
    for (bool vertical : {false, true}) {
      for (int32_t mt : {0, 1}) {
        g_multiThreading = mt;
        SCOPED_TRACE(testing::Message() << "radius " << radius << (vertical ? " vertical" : ""));
        CompareSourceEffect(
            this, rng_,
            [&](Plane* d, int32_t x, int32_t y, Plane* s, const Rect& r) {
              // Pairs of unequal depth are skipped by returning -1 on both sides: neither plane is
              // touched, so both checks hold. BlurByHand covers what the blur returns for them.
              if (GetPlaneBitCount(d) != GetPlaneBitCount(s)) return -1;
              return vertical ? BlurPlaneVertical(d, x, y, s, r, radius)
                              : BlurPlaneHorizontal(d, x, y, s, r, radius);
            },
            [&](Plane* d, int32_t x, int32_t y, Plane* s, const Rect& r) {
              if (GetPlaneBitCount(d) != GetPlaneBitCount(s)) return -1;
              return RefBlur(d, x, y, s, r, radius, vertical);
            },
            planes_, 4);
      }
    }
  }
}

TEST_F(Effects, BlurInPlaceOverALargePlaneOnTheTeam) {
  // Large enough for the rows to be shared out; the source shifted by one row and column.
  g_multiThreading = 1;
  for (bool vertical : {false, true}) {
    // Here the result of row y lands on row y + 1, which is still to be read as source. An effect
    // that wrote a row before its neighbour's source was taken would differ from the reference.
    Plane* p = Make(300, 260, 4);
    Plane* want = Clone(p);
    const Rect r = {0, 0, 300, 260};
    EXPECT_EQ(vertical ? BlurPlaneVertical(p, 1, 1, p, r, 9) : BlurPlaneHorizontal(p, 1, 1, p, r, 9), 1);
    RefBlur(want, 1, 1, want, r, 9, vertical);
    EXPECT_EQ(DiffPlanes(p, want), "");
  }
}

TEST_F(Effects, BlurByHand) {
  // Radius 1 over 10, 40, 100 (end pixels repeated): w = 21845.
  Plane* p = Make(3, 1, 1);
  // The weight is 65536 / 3 rounded down, so the added 32768 matters: 60 x 21845 = 1310700, which
  // shifted down by 16 alone gives 19, but with the half added gives 20.
  const uint8_t row[3] = {10, 40, 100};
  std::memcpy(GetPlanePixelAddress(p, 0, 0), row, 3);
  const Rect r = {0, 0, 3, 1};
  EXPECT_EQ(BlurPlaneHorizontal(p, 0, 0, p, r, 1), 1);
  const uint8_t* got = GetPlanePixelAddress(p, 0, 0);
  EXPECT_EQ(got[0], (60u * 21845 + 32768) >> 16);   // 10 + 10 + 40 = 60 -> 20
  EXPECT_EQ(got[1], (150u * 21845 + 32768) >> 16);  // 50
  EXPECT_EQ(got[2], (240u * 21845 + 32768) >> 16);  // 80
  // 16-bit planes are left as they are; radius 0 copies; unequal depths fail.
  Plane* a = Make(5, 5, 2);
  Plane* before = Clone(a);
  // The call still reports 1 for a 16-bit plane, although it changes no pixel.
  EXPECT_EQ(BlurPlaneHorizontal(a, 0, 0, a, {0, 0, 5, 5}, 3), 1);
  EXPECT_EQ(DiffPlanes(a, before), "");
  Plane* b = Make(5, 5, 3);
  Plane* c = Make(5, 5, 3);
  EXPECT_EQ(BlurPlaneVertical(b, 0, 0, c, {0, 0, 5, 5}, 0), 1);
  EXPECT_EQ(DiffPlanes(b, c), "");
  // Here a has two bytes a pixel and b has three.
  EXPECT_EQ(BlurPlaneVertical(b, 0, 0, a, {0, 0, 5, 5}, 2), 0);
  EXPECT_EQ(BlurPlaneVertical(b, 0, 0, nullptr, {0, 0, 5, 5}, 2), 0);
}

TEST_F(Effects, GradationAndMosaicMatchTheirRules) {
  CompareSourceEffect(
      this, rng_,
      [](Plane* d, int32_t x, int32_t y, Plane* s, const Rect& r) { return ApplyGradation(d, x, y, s, r); },
      [](Plane* d, int32_t x, int32_t y, Plane* s, const Rect& r) { return RefGradation(d, x, y, s, r); },
      planes_, 20);
  // Zero and negative cell sizes are included, so the effect must treat them as the reference
  // does. Large cells such as 7 x 6 often meet planes smaller than one block.
  const int32_t cells[][2] = {{2, 2}, {3, 2}, {1, 8}, {5, 1}, {0, 4}, {-3, 3}, {4, -7}, {7, 6}};
  for (const auto& c : cells) {
    SCOPED_TRACE(testing::Message() << "cells " << c[0] << " x " << c[1]);
    CompareSourceEffect(
        this, rng_,
        [&](Plane* d, int32_t x, int32_t y, Plane* s, const Rect& r) { return ApplyMosaic(d, x, y, s, r, c[0], c[1]); },
        [&](Plane* d, int32_t x, int32_t y, Plane* s, const Rect& r) { return RefMosaic(d, x, y, s, r, c[0], c[1]); },
        planes_, 6);
  }
}

TEST_F(Effects, MosaicByHand) {
  // A 5 x 3 source in 3 x 2 blocks: one whole block, a narrower one, a shorter block row.
  Plane* src = Make(5, 3, 1);
  const uint8_t rows[3][5] = {{0, 4, 8, 12, 16}, {20, 24, 28, 32, 36}, {40, 44, 48, 52, 56}};
  for (int y = 0; y < 3; ++y) std::memcpy(GetPlanePixelAddress(src, 0, y), rows[y], 5);
  Plane* dst = Make(5, 3, 1);
  EXPECT_EQ(ApplyMosaic(dst, 0, 0, src, {0, 0, 5, 3}, 3, 2), 1);
  // Blocks are averaged from corner pixels. The block at columns 3 and 4 is narrower than 3, so
  // only its left column counts: 12 and 32 give 22, where all four corners would give 24. In the
  // last row the top and bottom corners are the same pixels, so each is counted twice.
  const uint8_t want[3][5] = {
      {14, 14, 14, 22, 22},  // (0 + 8 + 20 + 28) / 4; (12 + 32) / 2
      {14, 14, 14, 22, 22},
      {44, 44, 44, 52, 52},  // the shorter row: (40 + 48 + 40 + 48) / 4; (52 + 52) / 2
  };
  for (int y = 0; y < 3; ++y)
    EXPECT_EQ(std::memcmp(GetPlanePixelAddress(dst, 0, y), want[y], 5), 0) << y;
}

TEST_F(Effects, MonotoneOnEachDepth) {
  for (int bytes : {2, 3, 4}) {
    for (int round = 0; round < 6; ++round) {
      Plane* p = Make(rng_.Range(1, 20), rng_.Range(1, 12), bytes);
      RandomClip(p);
      Plane* want = Clone(p);
      // The clip is set on the clone explicitly, so that effect and reference are cut by the same
      // rectangle.
      SetPlaneClip(want, &p->clip);
      // Round 0 uses the full range from 0 to 0xFFFFFF; a is still drawn there but replaced by 0
      // below.
      const uint32_t a = rng_.Next() & 0xFFFFFF, b = round == 0 ? 0xFFFFFF : rng_.Next() & 0xFFFFFF;
      const Rect r = RandomRect(GetPlaneWidth(p), GetPlaneHeight(p));
      // ApplyMonotone takes no colours: it works from the global ramp, so the ramp must be built
      // before each call. The reference gets the two colours directly.
      BuildMonotoneRamp(round == 0 ? 0 : a, b);
      SCOPED_TRACE(testing::Message() << bytes << " bytes, round " << round);
      EXPECT_EQ(ApplyMonotone(p, r), RefMonotone(want, r, round == 0 ? 0 : a, b));
      EXPECT_EQ(DiffPlanes(p, want), "");
    }
  }
  BuildMonotoneRamp(0x00FF0000, 0x000000FF);  // the signed division truncates toward zero
  // Table 0 follows bits 16 to 23 of the colours, here falling from 255 to 0, and table 2 the low
  // byte, rising from 0 to 255.
  EXPECT_EQ(g_monotoneRamp[0][1], 255 - 1);   // 255 + (1 x -255) / 255
  EXPECT_EQ(g_monotoneRamp[0][128], 255 - 128);
  EXPECT_EQ(g_monotoneRamp[2][254], 254);
  EXPECT_EQ(ApplyMonotone(Make(4, 4, 1), {0, 0, 4, 4}), 0);
}

TEST_F(Effects, ScrollWrapsOnEachAxis) {
  // The pair of extremes checks that a shift is reduced to the size of the rectangle without
  // overflow: INT_MIN, for one, cannot be negated in 32 bits. A shift of 0, 0 must match as well.
  const int32_t moves[][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -3}, {7, 5}, {INT_MIN, INT_MAX}, {0, 0}};
  for (const auto& m : moves)
    for (int bytes : {1, 2, 3, 4}) {
      Plane* p = Make(rng_.Range(1, 15), rng_.Range(1, 9), bytes);
      RandomClip(p);
      Plane* want = Clone(p);
      SetPlaneClip(want, &p->clip);
      const Rect r = RandomRect(GetPlaneWidth(p), GetPlaneHeight(p));
      SCOPED_TRACE(testing::Message() << m[0] << "," << m[1] << " bytes " << bytes);
      EXPECT_EQ(ScrollPlane(p, r, m[0], m[1]), RefScroll(want, r, m[0], m[1]));
      EXPECT_EQ(DiffPlanes(p, want), "");
    }
  // By (1, 0): every column one to the left, the first to the right edge.
  Plane* p = Make(3, 1, 1);
  // A positive shift moves the content left, so the pixel at x comes from x + 1, and the last one
  // wraps round to the first.
  const uint8_t row[3] = {1, 2, 3}, moved[3] = {2, 3, 1};
  std::memcpy(GetPlanePixelAddress(p, 0, 0), row, 3);
  EXPECT_EQ(ScrollPlane(p, {0, 0, 3, 1}, 1, 0), 1);
  EXPECT_EQ(std::memcmp(GetPlanePixelAddress(p, 0, 0), moved, 3), 0);
}

TEST_F(Effects, TiledAtSeveralAnglesAndScales) {
  // Each pair is an angle and a scale, where 65536 is 1:1. Scales of 0, 1 and below zero are there
  // for the arithmetic at its limits.
  const int32_t cases[][2] = {{0, 65536}, {0, 32768}, {0, 131072}, {512, 65536}, {170, 65536},
                              {-300, 40000}, {1024, 0}, {2047, -65536}, {3000, 1}};
  for (const auto& c : cases)
    for (int32_t sw : {4, 5, 8, 7}) {  // powers of two take the mask, the others the modulo
      const int bytes = rng_.Range(1, 4);
      Plane* src = Make(sw, sw == 8 ? 4 : 3, bytes);
      Plane* dst = Make(rng_.Range(1, 17), rng_.Range(1, 11), bytes);
      RandomClip(dst);
      Plane* want = Clone(dst);
      SetPlaneClip(want, &dst->clip);
      const Rect d = RandomRect(GetPlaneWidth(dst), GetPlaneHeight(dst));
      // Only the source of width 8 has four rows; the others have three, so this rectangle reaches
      // one row past their end and has to be cut to the plane.
      const Rect s = {0, 0, sw, 4};
      SCOPED_TRACE(testing::Message() << "angle " << c[0] << " scale " << c[1] << " width " << sw);
      EXPECT_EQ(TilePlane(dst, d, src, s, c[0], c[1]), RefTile(want, d, src, s, c[0], c[1]));
      EXPECT_EQ(DiffPlanes(dst, want), "");
    }
  // Angle 0, scale 1:1: the source repeated unscaled, its top-left at the centre.
  Plane* src = Make(2, 2, 1);
  const uint8_t s0[2] = {1, 2}, s1[2] = {3, 4};
  std::memcpy(GetPlanePixelAddress(src, 0, 0), s0, 2);
  std::memcpy(GetPlanePixelAddress(src, 0, 1), s1, 2);
  Plane* dst = Make(5, 4, 1);
  EXPECT_EQ(TilePlane(dst, {0, 0, 5, 4}, src, {0, 0, 2, 2}, 0, 65536), 1);
  // hw = hh = 2: destination (2, 2) shows source (0, 0).
  const uint8_t want[4][5] = {{1, 2, 1, 2, 1}, {3, 4, 3, 4, 3}, {1, 2, 1, 2, 1}, {3, 4, 3, 4, 3}};
  for (int y = 0; y < 4; ++y)
    EXPECT_EQ(std::memcmp(GetPlanePixelAddress(dst, 0, y), want[y], 5), 0) << y;
}

// A fixed sequence through the random seam.
std::vector<int32_t> g_sequence;
// The index of the next draw. It runs on from call to call, so a test sets it to 0 before each
// call whose draws it predicts.
size_t g_next;
// The sequence repeats when it runs out. It must hold at least one value before the first draw, as
// the modulo by an empty size is undefined.
int32_t SequenceRand() { return g_sequence[g_next++ % g_sequence.size()]; }

TEST_F(Effects, FireGivesTheImageOfItsSequence) {
  g_sequence.clear();
  for (int i = 0; i < 97; ++i) g_sequence.push_back(static_cast<int32_t>(rng_.Next() % 32768));
  g_effectRandSource = SequenceRand;
  for (int bytes : {1, 2, 3, 4})
    for (int round = 0; round < 4; ++round) {
      Plane* p = Make(rng_.Range(1, 12), rng_.Range(1, 9), bytes);
      RandomClip(p);
      Plane* want = Clone(p);
      SetPlaneClip(want, &p->clip);
      const Rect r = RandomRect(GetPlaneWidth(p), GetPlaneHeight(p));
      // The reference reads g_sequence from its start, so the effect has to start there too. The
      // images agree only if both use the draws in the same order.
      g_next = 0;
      SCOPED_TRACE(testing::Message() << bytes << " bytes, round " << round);
      EXPECT_EQ(ApplyFire(p, r), RefFire(want, r, g_sequence));
      EXPECT_EQ(DiffPlanes(p, want), "");
    }
  EXPECT_EQ(ApplyFire(Make(4, 4, 4), {0, 1, 4, 2}), 0);  // one row
}

TEST_F(Effects, NoiseOnlyBrightens) {
  // The draws cannot be predicted here, so the loop checks only what holds for any of them:
  // nothing outside the rectangle changes and no channel inside gets darker. A sum that wrapped
  // past the channel's maximum would show up as darker.
  g_effectRandSource = nullptr;  // the runtime library's own generator
  for (int bytes : {1, 2, 3, 4})
    for (int32_t amount : {1, 100, 255, 256, 5000}) {
      Plane* p = Make(17, 9, bytes);
      Plane* before = Clone(p);
      const Rect r = {2, 1, 15, 8};
      EXPECT_EQ(ApplyNoise(p, r, amount), 1);
      for (int32_t y = 0; y < 9; ++y)
        for (int32_t x = 0; x < 17; ++x) {
          const uint8_t* a = GetPlanePixelAddress(before, x, y);
          const uint8_t* b = GetPlanePixelAddress(p, x, y);
          const bool inside = x >= 2 && x < 15 && y >= 1 && y < 8;
          // One-byte planes stay unchanged even inside the rectangle, though the call returns 1.
          if (bytes == 1 || !inside) {
            EXPECT_EQ(std::memcmp(a, b, bytes), 0) << x << "," << y;
          } else if (bytes == 2) {
            // The pixel is read low byte first as three 5-bit channels; the top bit belongs to
            // none of them and must be kept.
            const int va = a[0] | a[1] << 8, vb = b[0] | b[1] << 8;
            EXPECT_EQ(va & 0x8000, vb & 0x8000);
            for (int s = 0; s <= 10; s += 5) EXPECT_GE(vb >> s & 31, va >> s & 31);
          } else {
            for (int c = 0; c < 3; ++c) EXPECT_GE(b[c], a[c]);
            if (bytes == 4) {
              // The fourth byte is no colour channel and must stay as it was.
              EXPECT_EQ(b[3], a[3]);
            }
          }
        }
    }
  Plane* p = Make(5, 5, 4);
  Plane* before = Clone(p);
  EXPECT_EQ(ApplyNoise(p, {0, 0, 5, 5}, 0), 1);
  EXPECT_EQ(DiffPlanes(p, before), "");
  // The rule by hand: amount 255 (threshold 0), g = 10, h = 250: 10, 4, 254 are added.
  g_sequence = {10, 250};
  g_next = 0;
  g_effectRandSource = SequenceRand;
  Plane* q = Make(3, 1, 3);
  std::memset(GetPlanePixelAddress(q, 0, 0), 0, 9);
  EXPECT_EQ(ApplyNoise(q, {0, 0, 3, 1}, 255), 1);
  const uint8_t want[9] = {10, 10, 10, 4, 4, 4, 254, 254, 254};
  EXPECT_EQ(std::memcmp(GetPlanePixelAddress(q, 0, 0), want, 9), 0);
}

TEST_F(Effects, SliceShiftsEachRowWithZeroFill) {
  g_sequence.clear();
  for (int i = 0; i < 31; ++i) g_sequence.push_back(static_cast<int32_t>(rng_.Next() % 32768));
  g_effectRandSource = SequenceRand;
  for (int bytes : {1, 2, 3, 4})
    for (int32_t amount : {40, 128, 256, 1000}) {
      const int32_t w = 20, h = 6;
      Plane* p = Make(w, h, bytes);
      Plane* before = Clone(p);
      const Rect r = {3, 1, 19, 5};
      g_next = 0;
      EXPECT_EQ(ApplySlice(p, r, amount), 1);
      // The largest shift is a share of the rectangle's width in 256ths, capped at the full width:
      // amount 40 gives 16 x 40 / 256 = 2, amount 128 gives 8, and both 256 and 1000 give 16.
      const int32_t rw = 16, m = rw * std::min(amount, 256) / 256;
      size_t next = 0;
      for (int32_t y = 0; y < h; ++y) {
        const bool row_in = y >= 1 && y < 5;
        // Each row inside the rectangle takes one draw, from top to bottom, and rows outside take
        // none, or the later shifts would be out of step. The shift lies between -m and m - 1, so
        // for m = 2 it is -2 to 1.
        const int32_t s = row_in ? g_sequence[next++ % g_sequence.size()] % (2 * m) - m : 0;
        for (int32_t x = 0; x < w; ++x) {
          const bool inside = row_in && x >= 3 && x < 19;
          const int32_t from = x - s;
          const uint8_t zero[4] = {0, 0, 0, 0};
          // Pixels move only within the rectangle: a source column outside 3 to 18 gives zero,
          // even where the plane has a pixel there. A shift of -16 therefore clears the whole row.
          const uint8_t* want = !inside ? GetPlanePixelAddress(before, x, y)
                                : from >= 3 && from < 19 ? GetPlanePixelAddress(before, from, y)
                                                         : zero;
          EXPECT_EQ(std::memcmp(GetPlanePixelAddress(p, x, y), want, bytes), 0)
              << x << "," << y << " shift " << s;
        }
      }
    }
  // A largest shift of 0 (100 pixels, amount 2) changes nothing.
  Plane* p = Make(100, 3, 4);
  Plane* before = Clone(p);
  // 100 x 2 / 256 rounds down to 0, and a draw modulo twice that would divide by zero, so the call
  // has to end before it.
  EXPECT_EQ(ApplySlice(p, {0, 0, 100, 3}, 2), 1);
  EXPECT_EQ(DiffPlanes(p, before), "");
}

TEST_F(Effects, EveryEffectRefusesPlanesBelowEightBits) {
  BitmapInfoHeader* h = AllocatePlaneHeader(4, 16);
  // The header is filled in by hand for an 8 x 8 plane of 4 bits a pixel, as Make takes whole
  // bytes per pixel.
  h->biSize = 40, h->biWidth = 8, h->biHeight = 8, h->biPlanes = 1, h->biBitCount = 4;
  Plane* p = CreatePlaneFromHeader(h);
  planes_.push_back(p);
  const Rect r = {0, 0, 8, 8};
  EXPECT_EQ(ApplyNoise(p, r, 10), 0);
  EXPECT_EQ(ApplySlice(p, r, 10), 0);
  EXPECT_EQ(ApplyFire(p, r), 0);
  EXPECT_EQ(ScrollPlane(p, r, 1, 1), 0);
  EXPECT_EQ(ApplyMonotone(p, r), 0);
  EXPECT_EQ(ApplyGradation(p, 0, 0, p, r), 0);
  EXPECT_EQ(ApplyMosaic(p, 0, 0, p, r, 2, 2), 0);
  EXPECT_EQ(BlurPlaneHorizontal(p, 0, 0, p, r, 2), 0);
  EXPECT_EQ(TilePlane(p, r, p, r, 0, 65536), 0);
  EXPECT_EQ(SmoothScalePlane(p, r, p, r, EFFECT_NO_KEY), 0);
  // The second argument is null, so this passes only if the call returns before reading through
  // it.
  EXPECT_EQ(MapPlaneToQuad(p, nullptr, p, r, EFFECT_NO_KEY), 0);
}

}  // namespace
