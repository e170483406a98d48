// The rotating blit's geometry: the worked examples of the mapping as one table (each pixel
// of a numbered source names where it came from), then properties over random cases:
// at angle 0 with equal sizes it is the scaled blit's copy, mirrored or not; angle and
// angle + 2048 agree, and so do both rectangles reversed and neither; a clipped blit is the
// unclipped one cropped; a source rectangle past the plane or past a smaller attached plane
// loses those samples and moves nothing else.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "graphics/blend/stretch_blit.h"
#include "graphics/rotate/rotate_blit.h"
#include "tests/graphics/blend/blit_test_support.h"
#include "tests/graphics/rotate/rotate_reference.h"

namespace {

// A 32-bit plane whose pixel (x, y) holds a word naming it; 0 is "not drawn".
uint32_t Name(int32_t x, int32_t y) {
  return 0x80000000u | static_cast<uint32_t>(y + 1) << 14 | static_cast<uint32_t>(x + 1);
}
Plane* NumberedPlane(int32_t w, int32_t h) {
  TestRng rng(1);
  Plane* p = MakeTestPlane(rng, w, h, 4);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const uint32_t name = Name(x, y);
      std::memcpy(GetPlanePixelAddress(p, x, y), &name, 4);
    }
  return p;
}
Plane* BlankPlane(int32_t w, int32_t h, int bytes = 4) {
  TestRng rng(2);
  Plane* p = MakeTestPlane(rng, w, h, bytes);
  std::memset(p->bits, 0, static_cast<size_t>(p->stride) * h);
  return p;
}
uint32_t PixelWord(const Plane* p, int32_t x, int32_t y) {
  uint32_t v;
  std::memcpy(&v, GetPlanePixelAddress(p, x, y), 4);
  return v;
}

// Whether destination pixel (x, y) is drawn, and from which source pixel.
using Expectation = std::function<bool(int32_t x, int32_t y, int32_t* sx, int32_t* sy)>;

struct Example {
  const char* name;
  int32_t sw, sh;
  Rect src, dst;
  int32_t angle;
  Expectation expect;
};

bool Inside(const Rect& r, int32_t x, int32_t y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

class RotateGeometry : public testing::Test {
 protected:
  void SetUp() override { PrepareBlitTables(5); }
  void TearDown() override { g_multiThreading = 0; }
};

TEST_F(RotateGeometry, WorkedExamples) {
  const Rect r = {2, 3, 8, 7};  // 6 x 4 at (2, 3): its centre is (5, 5)
  auto shifted = [r](int32_t x, int32_t y, int32_t* sx, int32_t* sy) {
    *sx = x - r.left, *sy = y - r.top;
    return Inside(r, x, y);
  };
  const Example examples[] = {
      // Equal sizes at angle 0 copy pixel for pixel.
      {"angle 0", 6, 4, {0, 0, 6, 4}, r, 0, shifted},
      {"angle 0, odd sides", 5, 3, {0, 0, 5, 3}, {1, 1, 6, 4}, 0,
       [](int32_t x, int32_t y, int32_t* sx, int32_t* sy) {
         *sx = x - 1, *sy = y - 1;
         return Inside({1, 1, 6, 4}, x, y);
       }},
      {"angle 2048", 6, 4, {0, 0, 6, 4}, r, 2048, shifted},
      {"angle -4096", 6, 4, {0, 0, 6, 4}, r, -4096, shifted},
      // A reversed destination mirrors: column i samples S.right - 1 - i, nothing lost.
      {"mirrored", 6, 4, {0, 0, 6, 4}, {8, 3, 2, 7}, 0,
       [r](int32_t x, int32_t y, int32_t* sx, int32_t* sy) {
         *sx = 5 - (x - r.left), *sy = y - r.top;
         return Inside(r, x, y);
       }},
      {"both reversed", 6, 4, {6, 0, 0, 4}, {8, 3, 2, 7}, 0, shifted},
      {"mirrored vertically", 6, 4, {0, 4, 6, 0}, r, 0,
       [r](int32_t x, int32_t y, int32_t* sx, int32_t* sy) {
         *sx = x - r.left, *sy = 3 - (y - r.top);
         return Inside(r, x, y);
       }},
      // At 1024 box pixel (i, j) samples (sw - i, sh - j): the first row and column stay.
      {"angle 1024", 6, 4, {0, 0, 6, 4}, r, 1024,
       [r](int32_t x, int32_t y, int32_t* sx, int32_t* sy) {
         *sx = 6 - (x - r.left), *sy = 4 - (y - r.top);
         return Inside(r, x, y) && *sx < 6 && *sy < 4;
       }},
      // At 512 the 6 x 4 rectangle's box is 4 x 6 around the same centre, (3, 2) to (7, 8);
      // its pixel (i, j) samples (6 - j, i): the top row takes the source's right edge
      // (counter-clockwise on the screen), the box's first row samples outside.
      {"angle 512", 6, 4, {0, 0, 6, 4}, r, 512,
       [](int32_t x, int32_t y, int32_t* sx, int32_t* sy) {
         const int32_t i = x - 3, j = y - 2;
         *sx = 6 - j, *sy = i;
         return Inside({3, 2, 7, 8}, x, y) && j >= 1;
       }},
      {"angle 512 + 2048", 6, 4, {0, 0, 6, 4}, r, 2560,
       [](int32_t x, int32_t y, int32_t* sx, int32_t* sy) {
         const int32_t i = x - 3, j = y - 2;
         *sx = 6 - j, *sy = i;
         return Inside({3, 2, 7, 8}, x, y) && j >= 1;
       }},
      // Scaled by 2 at angle 0: pixel i samples floor(i / 2).
      {"scaled by 2", 3, 2, {0, 0, 3, 2}, r, 0,
       [r](int32_t x, int32_t y, int32_t* sx, int32_t* sy) {
         *sx = (x - r.left) / 2, *sy = (y - r.top) / 2;
         return Inside(r, x, y);
       }},
  };
  for (const Example& e : examples) {
    SCOPED_TRACE(e.name);
    Plane* src = NumberedPlane(e.sw, e.sh);
    Plane* dst = BlankPlane(12, 10);
    Plane* ref = BlankPlane(12, 10);
    const uint8_t* table = nullptr;
    EXPECT_EQ(RotateBlitPlane(dst, &e.dst, src, &e.src, nullptr, nullptr, e.angle), 1);
    EXPECT_EQ(ReferenceRotateBlit(ref, &e.dst, src, &e.src, nullptr, nullptr, e.angle, &table), 1);
    EXPECT_EQ(DiffPlanes(dst, ref), "") << "the reference differs";
    for (int32_t y = 0; y < 10; ++y)
      for (int32_t x = 0; x < 12; ++x) {
        int32_t sx = -1, sy = -1;
        const uint32_t want = e.expect(x, y, &sx, &sy) ? Name(sx, sy) : 0;
        EXPECT_EQ(PixelWord(dst, x, y), want) << "pixel (" << x << ", " << y << ")";
      }
    for (Plane* p : {src, dst, ref}) DeletePlane(p);
  }
}

// A random case of the properties below: planes of any widths, rectangles of equal or
// random sizes, reversed at random.
struct Geometry {
  Plane* src;
  Plane* dst;
  Rect sr, dr;
  int32_t angle;
};
Geometry RandomGeometry(TestRng& rng, bool equal_sizes) {
  Geometry g;
  const int32_t sw = rng.Range(1, 20), sh = rng.Range(1, 20);
  g.src = MakeTestPlane(rng, sw, sh, rng.Range(1, 4));
  g.dst = MakeTestPlane(rng, rng.Range(1, 24), rng.Range(1, 24), rng.Range(1, 4));
  const int32_t w = rng.Range(1, sw + 3), h = rng.Range(1, sh + 3);
  g.sr = {rng.Range(-3, sw), rng.Range(-3, sh), 0, 0};
  g.sr.right = g.sr.left + w, g.sr.bottom = g.sr.top + h;
  g.dr = {rng.Range(-3, 20), rng.Range(-3, 20), 0, 0};
  g.dr.right = g.dr.left + (equal_sizes ? w : rng.Range(1, 30));
  g.dr.bottom = g.dr.top + (equal_sizes ? h : rng.Range(1, 30));
  if (rng.OneIn(2)) std::swap(g.sr.left, g.sr.right);
  if (rng.OneIn(2)) std::swap(g.dr.left, g.dr.right);
  if (rng.OneIn(2)) std::swap(g.sr.top, g.sr.bottom);
  if (rng.OneIn(2)) std::swap(g.dr.top, g.dr.bottom);
  g.angle = rng.Range(-3000, 3000);
  return g;
}

TEST_F(RotateGeometry, AtAngleZeroWithEqualSizesItIsTheScaledCopy) {
  for (uint32_t seed = 1; seed <= 400; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    TestRng rng(seed);
    Geometry g = RandomGeometry(rng, true);
    if (rng.OneIn(3)) {
      const Rect clip = {rng.Range(-2, 10), rng.Range(-2, 10), rng.Range(5, 26), rng.Range(5, 26)};
      SetPlaneClip(g.dst, &clip);
    }
    Plane* scaled = ClonePlane(g.dst);
    const int32_t angle = 2048 * rng.Range(-2, 2);
    // The results may differ: the scaled blit returns 0 when no sample is left after its
    // clip, the rotating one only when its box or source area is empty.
    RotateBlitPlane(g.dst, &g.dr, g.src, &g.sr, nullptr, nullptr, angle);
    StretchBlitPlane(scaled, &g.dr, g.src, &g.sr, nullptr, nullptr);
    EXPECT_EQ(DiffPlanes(g.dst, scaled), "");
    for (Plane* p : {g.src, g.dst, scaled}) DeletePlane(p);
  }
}

TEST_F(RotateGeometry, TurnsOf2048AndDoubleReversalsChangeNothing) {
  for (uint32_t seed = 1; seed <= 400; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    TestRng rng(seed);
    Geometry g = RandomGeometry(rng, rng.OneIn(2));
    Plane* turned = ClonePlane(g.dst);
    Plane* reversed = ClonePlane(g.dst);
    const BlendParams b = {static_cast<uint8_t>(rng.OneIn(2) ? BLEND_COPY : BLEND_ADD), 0, 200, 0, 0, 0};
    const int result = RotateBlitPlane(g.dst, &g.dr, g.src, &g.sr, nullptr, &b, g.angle);
    EXPECT_EQ(RotateBlitPlane(turned, &g.dr, g.src, &g.sr, nullptr, &b,
                              g.angle + (rng.OneIn(2) ? 2048 : -2048)),
              result);
    EXPECT_EQ(DiffPlanes(turned, g.dst), "") << "angle +- 2048";
    const Rect sr = {g.sr.right, g.sr.bottom, g.sr.left, g.sr.top};
    const Rect dr = {g.dr.right, g.dr.bottom, g.dr.left, g.dr.top};
    EXPECT_EQ(RotateBlitPlane(reversed, &dr, g.src, &sr, nullptr, &b, g.angle), result);
    EXPECT_EQ(DiffPlanes(reversed, g.dst), "") << "both rectangles reversed";
    for (Plane* p : {g.src, g.dst, turned, reversed}) DeletePlane(p);
  }
}

// Exactly so where the walk has no rounding: at multiples of 512 with sides scaled by
// powers of two. Elsewhere the start point of a clipped box is computed for its first
// pixel rather than walked to, and may round to the neighbouring sample.
TEST_F(RotateGeometry, AClippedBlitIsTheUnclippedOneCropped) {
  for (uint32_t seed = 1; seed <= 400; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    TestRng rng(seed);
    Geometry g = RandomGeometry(rng, true);
    const int32_t sw = std::abs(g.sr.right - g.sr.left), sh = std::abs(g.sr.bottom - g.sr.top);
    const int shift_x = rng.Range(-1, 2), shift_y = rng.Range(-1, 2);
    const int32_t dw = shift_x >= 0 ? sw << shift_x : (sw % 2 ? sw : sw / 2);
    const int32_t dh = shift_y >= 0 ? sh << shift_y : (sh % 2 ? sh : sh / 2);
    g.dr.right = g.dr.right > g.dr.left ? g.dr.left + dw : g.dr.left - dw;
    g.dr.bottom = g.dr.bottom > g.dr.top ? g.dr.top + dh : g.dr.top - dh;
    g.angle = 512 * rng.Range(-4, 4);
    Plane* original = ClonePlane(g.dst);
    Plane* clipped = ClonePlane(g.dst);
    const int32_t w = GetPlaneWidth(g.dst), h = GetPlaneHeight(g.dst);
    const Rect clip = {rng.Range(0, w - 1), rng.Range(0, h - 1), rng.Range(1, w), rng.Range(1, h)};
    SetPlaneClip(clipped, &clip);
    RotateBlitPlane(g.dst, &g.dr, g.src, &g.sr, nullptr, nullptr, g.angle);
    RotateBlitPlane(clipped, &g.dr, g.src, &g.sr, nullptr, nullptr, g.angle);
    const int bytes = GetPlaneBitCount(g.dst) / 8;
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        const Plane* want = Inside(clipped->clip, x, y) ? g.dst : original;
        ASSERT_EQ(std::memcmp(GetPlanePixelAddress(clipped, x, y), GetPlanePixelAddress(want, x, y), bytes), 0)
            << "pixel (" << x << ", " << y << ")";
      }
    for (Plane* p : {g.src, g.dst, original, clipped}) DeletePlane(p);
  }
}

// The source plane cut down to w x h (or an attached plane of that size) draws what the
// whole plane draws wherever the sample lies inside w x h, and nothing elsewhere.
TEST_F(RotateGeometry, SamplesPastThePlaneOrTheAttachedPlaneAreLost) {
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    TestRng rng(seed);
    const int32_t w = rng.Range(1, 12), h = rng.Range(1, 12);
    Plane* whole = NumberedPlane(w + rng.Range(1, 6), h + rng.Range(1, 6));
    Plane* cut = NumberedPlane(w, h);
    TestRng mask_rng(seed);
    Plane* attached = MakeTestPlane(mask_rng, w, h, rng.Range(1, 4));
    const Rect sr = {rng.Range(-3, 3), rng.Range(-3, 3), rng.Range(w, w + 6), rng.Range(h, h + 6)};
    const Rect dr = {rng.Range(-3, 5), rng.Range(-3, 5), rng.Range(8, 30), rng.Range(8, 30)};
    const int32_t angle = rng.Range(0, 2047);
    Plane* from_whole = BlankPlane(30, 30);
    Plane* from_cut = BlankPlane(30, 30);
    Plane* through_attached = BlankPlane(30, 30);
    RotateBlitPlane(from_whole, &dr, whole, &sr, nullptr, nullptr, angle);
    RotateBlitPlane(from_cut, &dr, cut, &sr, nullptr, nullptr, angle);
    RotateBlitPlane(through_attached, &dr, whole, &sr, attached, nullptr, angle);
    for (int32_t y = 0; y < 30; ++y)
      for (int32_t x = 0; x < 30; ++x) {
        const uint32_t v = PixelWord(from_whole, x, y);
        const int32_t sx = static_cast<int32_t>(v & 0x3fff) - 1;
        const int32_t sy = static_cast<int32_t>((v >> 14) & 0x3fff) - 1;
        const uint32_t want = v && sx < w && sy < h ? v : 0;
        ASSERT_EQ(PixelWord(from_cut, x, y), want) << "pixel (" << x << ", " << y << ")";
        ASSERT_EQ(PixelWord(through_attached, x, y), want) << "pixel (" << x << ", " << y << ")";
      }
    for (Plane* p : {whole, cut, attached, from_whole, from_cut, through_attached}) DeletePlane(p);
  }
}

}  // namespace
