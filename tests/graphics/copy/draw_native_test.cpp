// The drawing primitives: the blend of each pixel format against a plain reference written
// from its rule (the 32-bit one by true division), lines and polygons against small images
// worked out by hand, and the guards against huge coordinates and counts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "graphics/copy/bit_count.h"
#include "graphics/copy/draw.h"
#include "graphics/copy/draw_pixels.h"
#include "host/settings.h"
#include "tests/graphics/blend/blit_test_support.h"

namespace {

// M from its definition.
uint32_t RefM(uint32_t w, uint32_t v) { return (w * v + 128) / 255; }

// One pixel of `bytes` at p blended with the colour at weight a, from the rules.
void ReferenceBlend(uint8_t* p, int bytes, uint32_t colour, uint32_t a) {
  const uint32_t cs[3] = {colour & 255, (colour >> 8) & 255, (colour >> 16) & 255};
  switch (bytes) {
    case 1: p[0] = static_cast<uint8_t>(RefM(a, colour & 255) + RefM(255 - a, p[0])); break;
    case 2: {
      const uint32_t d = p[0] | p[1] << 8;
      uint32_t out = 0;
      for (int i = 0; i < 3; ++i) {
        uint32_t c = RefM(a, cs[i] >> 3) + RefM(255 - a, (d >> (5 * i)) & 31);
        if (c > 31) c = 31;
        out |= c << (5 * i);
      }
      p[0] = static_cast<uint8_t>(out), p[1] = static_cast<uint8_t>(out >> 8);
      break;
    }
    case 3:
      for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>(RefM(a, cs[i]) + RefM(255 - a, p[i]));
      break;
    case 4: {
      const uint64_t s = 255 * a + p[3] * (255 - a);
      if (s == 0) {
        std::memset(p, 0, 4);
        break;
      }
      for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>((255 * a * cs[i] + p[3] * (255 - a) * p[i]) / s);
      p[3] = static_cast<uint8_t>(s / 255);
      break;
    }
  }
}

TEST(DrawBlend, MulHigh64IsTrueDivision) {
  TestRng rng(1);
  for (uint32_t s = 1; s <= 65025; ++s) {
    const uint64_t q = UINT64_MAX / s;
    // The multiples of S and their neighbours, where a short reciprocal would show, and
    // samples up to the largest numerator, 255 S.
    for (uint32_t k : {0u, 1u, 2u, 127u, 254u, 255u}) {
      const uint32_t v = k * s;
      ASSERT_EQ(MulHigh64(v, q), k) << v << " / " << s;
      if (v) ASSERT_EQ(MulHigh64(v - 1, q), (v - 1) / s) << v - 1 << " / " << s;
      ASSERT_EQ(MulHigh64(v + s - 1, q), k) << v + s - 1 << " / " << s;
    }
    const uint32_t v = rng.Next() % (255 * s + 1);
    ASSERT_EQ(MulHigh64(v, q), v / s) << v << " / " << s;
  }
}

// Every (opacity, destination alpha, colour channel) with a random destination channel,
// through both 32-bit forms, against true division.
TEST(DrawBlend, Straight32BitAlphaExhaustively) {
  ASSERT_EQ(InitTables(), 1);
  TestRng rng(2);
  for (uint32_t a = 0; a < 256; ++a) {
    for (uint32_t cs = 0; cs < 256; ++cs) {
      const uint32_t colour = cs * 0x010101u;
      const draw::Colour c = draw::ColourOf(colour);
      const draw::Pixel32Run run(c, a);
      const draw::Pixel32 direct(c, a);
      for (uint32_t ad = 0; ad < 256; ++ad) {
        uint8_t px[4] = {static_cast<uint8_t>(rng.Next()), static_cast<uint8_t>(rng.Next()),
                         static_cast<uint8_t>(rng.Next()), static_cast<uint8_t>(ad)};
        uint8_t ref[4], other[4];
        std::memcpy(ref, px, 4);
        std::memcpy(other, px, 4);
        ReferenceBlend(ref, 4, colour, a);
        run(px);
        direct(other);
        ASSERT_EQ(std::memcmp(px, ref, 4), 0) << "a " << a << " Cs " << cs << " Ad " << ad;
        ASSERT_EQ(std::memcmp(other, ref, 4), 0) << "a " << a << " Cs " << cs << " Ad " << ad;
      }
    }
  }
}

// Rows of 32-bit pixels through gfill at every opacity: every destination alpha in each
// row (with random channels), the rows' widths leaving tails, against true division.
TEST(DrawBlend, Straight32BitRowsAtEveryOpacity) {
  ASSERT_EQ(InitTables(), 1);
  TestRng rng(21);
  Plane* p = CreateDibPlane(259, 3, 32);
  Plane* expected = CreateDibPlane(259, 3, 32);
  for (uint32_t a = 0; a < 256; ++a) {
    for (int32_t y = 0; y < 3; ++y)
      for (int32_t x = 0; x < 259; ++x) {
        uint8_t* px = GetPlanePixelAddress(p, x, y);
        for (int i = 0; i < 3; ++i) px[i] = static_cast<uint8_t>(rng.Next());
        px[3] = static_cast<uint8_t>(x + y);
      }
    std::memcpy(expected->bits, p->bits, static_cast<size_t>(p->stride) * 3);
    const uint32_t colour = a << 24 | (rng.Next() & 0xFFFFFF);
    for (int32_t y = 0; y < 3; ++y)
      for (int32_t x = y; x < 259; ++x) ReferenceBlend(GetPlanePixelAddress(expected, x, y), 4, colour, a);
    for (int32_t y = 0; y < 3; ++y) ASSERT_EQ(FillPlaneRectAlpha(p, y, y, 259 - y, 1, colour), 1);
    ASSERT_EQ(DiffPlanes(p, expected), "") << "opacity " << a;
  }
  DeletePlane(p);
  DeletePlane(expected);
}

// Every (opacity, destination alpha, destination channel) through the four-pixel steps of
// gfill's rows, in two layouts: each destination alpha held over runs of 256 pixels (the
// steps of alpha 0 and 255) and the alpha changing from pixel to pixel (the dividing
// steps); the three channels Cd, 255 - Cd and 7 Cd, a random colour per opacity.
TEST(DrawBlend, Straight32BitStepsExhaustively) {
  ASSERT_EQ(InitTables(), 1);
  TestRng rng(22);
  Plane* p = CreateDibPlane(1024, 64, 32);
  Plane* expected = CreateDibPlane(1024, 64, 32);
  for (int layout = 0; layout < 2; ++layout) {
    for (uint32_t a = 0; a < 256; ++a) {
      for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 1024; ++x) {
          const uint32_t i = static_cast<uint32_t>(y * 1024 + x);
          const uint32_t ad = layout == 0 ? i >> 8 : i & 255, cd = layout == 0 ? i & 255 : i >> 8;
          uint8_t* px = GetPlanePixelAddress(p, x, y);
          px[0] = static_cast<uint8_t>(cd);
          px[1] = static_cast<uint8_t>(255 - cd);
          px[2] = static_cast<uint8_t>(7 * cd);
          px[3] = static_cast<uint8_t>(ad);
        }
      std::memcpy(expected->bits, p->bits, static_cast<size_t>(p->stride) * 64);
      const uint32_t colour = a << 24 | (rng.Next() & 0xFFFFFF);
      for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 1024; ++x) ReferenceBlend(GetPlanePixelAddress(expected, x, y), 4, colour, a);
      ASSERT_EQ(FillPlaneRectAlpha(p, 0, 0, 1024, 64, colour), 1);
      ASSERT_EQ(DiffPlanes(p, expected), "") << "layout " << layout << " opacity " << a;
    }
  }
  DeletePlane(p);
  DeletePlane(expected);
}

TEST(DrawBlend, WorkedExamples) {
  ASSERT_EQ(InitTables(), 1);
  const struct {
    int bytes;
    uint32_t before, colour, after;
    const char* what;
  } cases[] = {
      // White over white at 37: each channel 5 + 27 = 32, clamped to 31 and kept apart.
      {2, 0x7FFF, 0x25FFFFFF, 0x7FFF, "16-bit channels clamp to 31"},
      {2, 0xFFFF, 0xFFFFFFFF, 0x7FFF, "bit 15 cleared"},
      {4, 0x11223344, 0xFF8090A0, 0xFF8090A0, "opaque sets B, G, R, 255"},
      {4, 0x00223344, 0x00FFFFFF, 0x00000000, "opacity 0 over alpha 0 clears"},
      {4, 0xFF223344, 0x00FFFFFF, 0xFF223344, "opacity 0 over opaque keeps"},
      {3, 0x00112233, 0x00FFFFFF, 0x00112233, "opacity 0 keeps 24 bits"},
      {1, 0x00000010, 0x80000030, 0x00000020, "8 bits blend index numbers"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Plane* p = CreateDibPlane(1, 1, 8 * c.bytes);
    std::memcpy(GetPlanePixelAddress(p, 0, 0), &c.before, c.bytes);
    EXPECT_EQ(FillPlaneRectAlpha(p, 0, 0, 1, 1, c.colour), 1);
    uint32_t got = 0;
    std::memcpy(&got, GetPlanePixelAddress(p, 0, 0), c.bytes);
    EXPECT_EQ(got, c.after);
    DeletePlane(p);
  }
}

// gfill on random planes of each width, clipped, with and without the row team.
TEST(FillPlaneRectAlpha, EachFormatAgainstTheReference) {
  PrepareBlitTables(3);
  TestRng rng(4);
  for (int bytes = 1; bytes <= 4; ++bytes)
    for (int threads = 0; threads < 2; ++threads)
      for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(testing::Message() << bytes << " bytes, round " << round);
        g_multiThreading = threads;
        const int32_t w = round == 0 ? 400 : rng.Range(1, 40), h = round == 0 ? 300 : rng.Range(1, 30);
        Plane* p = MakeTestPlane(rng, w, h, bytes);
        const Rect clip = {rng.Range(0, w / 3), rng.Range(0, h / 3), w - rng.Range(0, w / 3),
                           h - rng.Range(0, h / 3)};
        SetPlaneClip(p, &clip);
        Plane* expected = ClonePlane(p);
        const uint32_t colour = static_cast<uint32_t>(rng.BiasedByte()) << 24 | (rng.Next() & 0xFFFFFF);
        const int32_t x = rng.Range(-5, w), y = rng.Range(-5, h);
        const int32_t fw = rng.Range(0, w + 5), fh = rng.Range(0, h + 5);
        bool any = false;
        for (int32_t j = 0; j < h; ++j)
          for (int32_t i = 0; i < w; ++i)
            if (i >= x && i < x + fw && j >= y && j < y + fh && i >= clip.left &&
                i < clip.right && j >= clip.top && j < clip.bottom) {
              ReferenceBlend(GetPlanePixelAddress(expected, i, j), bytes, colour, colour >> 24);
              any = true;
            }
        EXPECT_EQ(FillPlaneRectAlpha(p, x, y, fw, fh, colour), any ? 1 : 0);
        EXPECT_EQ(DiffPlanes(p, expected), "");
        DeletePlane(p);
        DeletePlane(expected);
      }
  g_multiThreading = 0;
}

TEST(FillPlaneRectAlpha, RefusalsAndNarrowPlanes) {
  ASSERT_EQ(InitTables(), 1);
  TestRng rng(5);
  Plane* p = MakeTestPlane(rng, 8, 8, 4);
  Plane* before = ClonePlane(p);
  EXPECT_EQ(FillPlaneRectAlpha(nullptr, 0, 0, 4, 4, 0xFFFFFFFF), 0);
  EXPECT_EQ(FillPlaneRectAlpha(p, 8, 0, 4, 4, 0xFFFFFFFF), 0);
  EXPECT_EQ(FillPlaneRectAlpha(p, 2, 2, -3, 4, 0xFFFFFFFF), 0);
  EXPECT_EQ(FillPlaneRectAlpha(p, 0x7FFFFFF0, 0, 0x7FFFFFFF, 4, 0xFFFFFFFF), 0);
  EXPECT_EQ(DiffPlanes(p, before), "");
  for (int bits : {1, 4}) {
    Plane* narrow = CreateDibPlane(8, 8, bits);
    EXPECT_EQ(FillPlaneRectAlpha(narrow, 0, 0, 8, 8, 0xFFFFFFFF), 1);
    EXPECT_EQ(DrawLine(narrow, 0, 0, 7, 3, 0xFFFFFFFF), 1);
    const PolygonPoint square[] = {{0, 0}, {8, 0}, {8, 8}, {0, 8}};
    EXPECT_EQ(FillPolygon(narrow, square, 4, 0xFFFFFFFF), 1);
    for (int32_t y = 0; y < 8; ++y) EXPECT_EQ(GetPlanePixelAddress(narrow, 0, y)[0], 0);
    DeletePlane(narrow);
  }
  DeletePlane(p);
  DeletePlane(before);
}

// A pixel the drawing blends, with its weight, in drawing order.
struct Touch {
  int32_t x, y;
  uint32_t weight;
};

// Draws with `draw` on a random plane of each width and compares with the touches blended
// one by one by the reference.
template <class Draw>
void ExpectTouches(int32_t w, int32_t h, uint32_t colour, const std::vector<Touch>& touches,
                   const Draw& draw, uint32_t seed) {
  TestRng rng(seed);
  for (int bytes = 1; bytes <= 4; ++bytes) {
    SCOPED_TRACE(testing::Message() << bytes << " bytes");
    Plane* p = MakeTestPlane(rng, w, h, bytes);
    Plane* expected = ClonePlane(p);
    for (const Touch& t : touches)
      ReferenceBlend(GetPlanePixelAddress(expected, t.x, t.y), bytes, colour, t.weight);
    EXPECT_EQ(draw(p), 1);
    EXPECT_EQ(DiffPlanes(p, expected), "");
    DeletePlane(p);
    DeletePlane(expected);
  }
}

TEST(DrawLine, AntialiasedPairsInEachOctant) {
  PrepareBlitTables(6);
  // Each line both ways round: the ends are ordered first, so both draw the same pairs.
  const struct {
    int32_t x0, y0, x1, y1;
    uint32_t opacity;
    std::vector<Touch> touches;
  } cases[] = {
      // Mostly horizontal, down: slope 32768, Y steps by 32767.
      {0, 0, 4, 2, 255,
       {{0, 0, 255}, {0, 1, 0}, {1, 0, 128}, {1, 1, 127}, {2, 0, 0}, {2, 1, 255},
        {3, 1, 128}, {3, 2, 127}, {4, 1, 0}, {4, 2, 255}}},
      // Mostly horizontal, up: Y starts 1 lower and steps by -32767.
      {0, 2, 4, 0, 255,
       {{0, 1, 0}, {0, 2, 255}, {1, 1, 127}, {1, 2, 128}, {2, 1, 255}, {2, 2, 0},
        {3, 0, 127}, {3, 1, 128}, {4, 0, 255}, {4, 1, 0}}},
      // Mostly vertical, right and left.
      {0, 0, 2, 4, 255,
       {{0, 0, 255}, {1, 0, 0}, {0, 1, 128}, {1, 1, 127}, {0, 2, 0}, {1, 2, 255},
        {1, 3, 128}, {2, 3, 127}, {1, 4, 0}, {2, 4, 255}}},
      {2, 0, 0, 4, 255,
       {{1, 0, 0}, {2, 0, 255}, {1, 1, 127}, {2, 1, 128}, {1, 2, 255}, {2, 2, 0},
        {0, 3, 127}, {1, 3, 128}, {0, 4, 255}, {1, 4, 0}}},
      // 45 degrees: all the weight on the diagonal; the base a + 1 at a lower opacity.
      {0, 0, 3, 3, 255,
       {{0, 0, 255}, {1, 0, 0}, {0, 1, 0}, {1, 1, 255}, {1, 2, 0}, {2, 2, 255}, {2, 3, 0},
        {3, 3, 255}}},
      {0, 0, 4, 2, 127,
       {{0, 0, 127}, {0, 1, 0}, {1, 0, 64}, {1, 1, 63}, {2, 0, 0}, {2, 1, 127},
        {3, 1, 64}, {3, 2, 63}, {4, 1, 0}, {4, 2, 127}}},
  };
  uint32_t seed = 10;
  for (const auto& c : cases) {
    const uint32_t colour = c.opacity << 24 | 0x8040C0;
    for (int reversed = 0; reversed < 2; ++reversed) {
      SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " - " << c.x1 << "," << c.y1
                                      << (reversed ? " reversed" : ""));
      ExpectTouches(6, 6, colour, c.touches, [&](Plane* p) {
        return reversed ? DrawLine(p, c.x1, c.y1, c.x0, c.y0, colour)
                        : DrawLine(p, c.x0, c.y0, c.x1, c.y1, colour);
      }, seed++);
    }
  }
}

TEST(DrawLine, SolidRunsIgnoreTheClip) {
  PrepareBlitTables(7);
  const uint32_t colour = 0x9034A0C0;
  std::vector<Touch> row, column;
  for (int32_t x = 0; x <= 10; ++x) row.push_back({x, 5, 0x90});
  for (int32_t y = 3; y <= 11; ++y) column.push_back({4, y, 0x90});
  const Rect clip = {6, 6, 8, 8};
  ExpectTouches(12, 12, colour, row, [&](Plane* p) {
    SetPlaneClip(p, &clip);
    return DrawLine(p, -10, 5, 10, 5, colour);
  }, 20);
  ExpectTouches(12, 12, colour, column, [&](Plane* p) {
    SetPlaneClip(p, &clip);
    return DrawLine(p, 4, 20, 4, 3, colour);
  }, 21);
}

TEST(DrawLine, EndsClippedToThePlane) {
  PrepareBlitTables(8);
  TestRng rng(9);
  // A line and the line its ends clip to on an 8 x 8 plane, worked out by the clipping
  // rule with truncating division.
  const struct {
    int32_t line[4], clipped[4];
  } cases[] = {
      {{-2, 1, 4, 4}, {0, 2, 4, 4}},      // left: y0 -= 3 * -2 / 6
      {{4, 4, 10, 1}, {4, 4, 7, 2}},      // right: y1 -= 3 * 3 / -6
      {{3, -3, 6, 3}, {4, 0, 6, 3}},      // top: x0 -= -3 * 3 / 6
      {{1, 5, 3, 11}, {1, 5, 2, 7}},      // bottom: x1 -= -2 * 4 / -6
      {{-4, -4, 11, 11}, {0, 0, 7, 7}},   // both ends
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.line[0] << "," << c.line[1] << " - " << c.line[2]
                                    << "," << c.line[3]);
    for (int bytes = 1; bytes <= 4; ++bytes) {
      Plane* p = MakeTestPlane(rng, 8, 8, bytes);
      Plane* expected = ClonePlane(p);
      EXPECT_EQ(DrawLine(p, c.line[0], c.line[1], c.line[2], c.line[3], 0xC0FFFFFF), 1);
      EXPECT_EQ(DrawLine(expected, c.clipped[0], c.clipped[1], c.clipped[2], c.clipped[3],
                         0xC0FFFFFF), 1);
      EXPECT_EQ(DiffPlanes(p, expected), "");
      DeletePlane(p);
      DeletePlane(expected);
    }
  }
  Plane* p = MakeTestPlane(rng, 8, 8, 4);
  Plane* before = ClonePlane(p);
  EXPECT_EQ(DrawLine(p, -10, -10, -1, 20, 0xFFFFFFFF), 0);
  EXPECT_EQ(DrawLine(p, 9, 0, 12, 5, 0xFFFFFFFF), 0);
  EXPECT_EQ(DrawLine(p, 2, 8, 5, 30, 0xFFFFFFFF), 0);
  EXPECT_EQ(DrawLine(p, -4, -1, 1, -8, 0xFFFFFFFF), 0);  // above once x is clipped
  EXPECT_EQ(DrawLine(p, -20, 3, 3, -20, 0xFFFFFFFF), 0);  // the corner is missed
  EXPECT_EQ(DrawLine(nullptr, 0, 0, 1, 1, 0xFFFFFFFF), 0);
  EXPECT_EQ(DrawLine(p, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 0xFFFFFFFF), 1);
  // y = -x - 1 passes just outside the corner.
  EXPECT_EQ(DrawLine(p, INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX, 0xFFFFFFFF), 0);
  DeletePlane(p);
  DeletePlane(before);
}

// Rows far down a tall plane: positions past 2^31 in 16.16 draw the same pairs as near the
// top, since the fraction is the low 16 bits.
TEST(DrawLine, TallPlanesKeepTheirPositions) {
  PrepareBlitTables(11);
  Plane* tall = CreateDibPlane(100, 40000, 8);
  Plane* small = CreateDibPlane(100, 20, 8);
  ASSERT_TRUE(tall && small);
  for (const auto& l : {std::vector<int32_t>{0, 39000, 50, 39010}, {50, 39010, 0, 39000},
                        {3, 39000, 60, 39011}, {9, 39011, 1, 39000}}) {
    std::memset(tall->bits, 0, static_cast<size_t>(tall->stride) * 40000);
    std::memset(small->bits, 0, static_cast<size_t>(small->stride) * 20);
    EXPECT_EQ(DrawLine(tall, l[0], l[1], l[2], l[3], 0xFF0000FF), 1);
    EXPECT_EQ(DrawLine(small, l[0], l[1] - 39000, l[2], l[3] - 39000, 0xFF0000FF), 1);
    for (int32_t y = 0; y < 40000; y += (y >= 38990 && y < 39020) ? 1 : 97) {
      const uint8_t* got = GetPlanePixelAddress(tall, 0, y);
      const uint8_t* want = y >= 39000 && y < 39020 ? GetPlanePixelAddress(small, 0, y - 39000) : nullptr;
      for (int32_t x = 0; x < 100; ++x) ASSERT_EQ(got[x], want ? want[x] : 0) << x << "," << y;
    }
  }
  DeletePlane(tall);
  DeletePlane(small);
}

// A polygon's image: '#' where the colour is blended at its opacity, '2' where two spans
// meet and it is blended twice.
std::vector<Touch> TouchesOf(const std::vector<std::string>& image, int32_t top, uint32_t a) {
  std::vector<Touch> touches;
  for (size_t y = 0; y < image.size(); ++y)
    for (size_t x = 0; x < image[y].size(); ++x)
      for (int k = image[y][x] == '#' ? 1 : image[y][x] == '2' ? 2 : 0; k > 0; --k)
        touches.push_back({static_cast<int32_t>(x), top + static_cast<int32_t>(y), a});
  return touches;
}

TEST(FillPolygon, HandBuiltImages) {
  PrepareBlitTables(12);
  const std::vector<PolygonPoint> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const std::vector<PolygonPoint> bowtie = {{0, 0}, {8, 8}, {8, 0}, {0, 8}};
  const std::vector<PolygonPoint> u = {{0, 0}, {3, 0}, {3, 4}, {5, 4},
                                       {5, 0}, {8, 0}, {8, 6}, {0, 6}};
  const struct {
    const char* what;
    const std::vector<PolygonPoint>* points;
    Rect clip;
    int32_t top;
    std::vector<std::string> image;
  } cases[] = {
      {"the right edge is in, the bottom row out", &square, {0, 0, 12, 12}, 0,
       std::vector<std::string>(10, "###########")},
      {"self-crossing", &bowtie, {0, 0, 12, 12}, 0,
       {"#.......#", "##.....##", "###...###", "####.####", "####2####", "####.####",
        "###...###", "##.....##"}},
      {"concave", &u, {0, 0, 12, 12}, 0,
       {"####.####", "####.####", "####.####", "####.####", "#########", "#########"}},
      // Rows 2 to 4 are the band; the edges clipped at row 4 end there, so it stays empty.
      {"clipped by the band", &u, {1, 2, 7, 5}, 2, {".###.##", ".###.##"}},
  };
  uint32_t seed = 30;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const uint32_t colour = 0xA0306090;
    ExpectTouches(12, 12, colour, TouchesOf(c.image, c.top, 0xA0), [&](Plane* p) {
      SetPlaneClip(p, &c.clip);
      return FillPolygon(p, c.points->data(), static_cast<int32_t>(c.points->size()), colour);
    }, seed++);
  }
}

TEST(FillPolygon, RefusalsAndEmptyBands) {
  ASSERT_EQ(InitTables(), 1);
  TestRng rng(13);
  Plane* p = MakeTestPlane(rng, 12, 12, 3);
  Plane* before = ClonePlane(p);
  const PolygonPoint above[] = {{0, -9}, {10, -9}, {5, -2}};
  const Rect clip = {0, 3, 12, 12};
  SetPlaneClip(p, &clip);
  EXPECT_EQ(FillPolygon(p, above, 2, 0xFFFFFFFF), 0);
  EXPECT_EQ(FillPolygon(p, nullptr, 3, 0xFFFFFFFF), 0);
  EXPECT_EQ(FillPolygon(nullptr, above, 3, 0xFFFFFFFF), 0);
  const PolygonPoint inside[] = {{0, 4}, {10, 4}, {5, 9}};
  EXPECT_EQ(FillPolygon(p, above, 3, 0xFFFFFFFF), 1);  // above the clip: nothing drawn
  // Counts whose buffers would wrap a 32-bit size are refused before anything is read.
  EXPECT_EQ(FillPolygon(p, inside, 0x10000000, 0xFFFFFFFF), 0);
  EXPECT_EQ(FillPolygon(p, inside, INT32_MAX, 0xFFFFFFFF), 0);
  EXPECT_EQ(DiffPlanes(p, before), "");
  // Vertices at the ends of the coordinate range cross the band exactly.
  const PolygonPoint huge[] = {{INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MIN},
                               {INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MAX}};
  EXPECT_EQ(FillPolygon(p, huge, 4, 0xFF000000), 1);
  for (int32_t y = 3; y < 11; ++y)
    for (int32_t x = 0; x < 12; ++x) EXPECT_EQ(GetPlanePixelAddress(p, x, y)[0], 0) << x << "," << y;
  // An empty clip whose left edge lies far past the plane (the plane keeps it as given
  // there): spans reaching it draw nothing, and no address is formed for them.
  Plane* q = ClonePlane(before);
  const Rect far = {778923265, 0, 2000000000, 12};
  SetPlaneClip(q, &far);
  EXPECT_EQ(FillPolygon(q, huge, 4, 0xFFFFFFFF), 1);
  EXPECT_EQ(DiffPlanes(q, before), "");
  DeletePlane(q);
  DeletePlane(p);
  DeletePlane(before);
}

TEST(ClipPolygonBand, CrossingsAndOrder) {
  // A triangle poking out above and below the band of rows 2 to 5.
  const PolygonPoint tri[] = {{0, 0}, {8, 4}, {0, 10}};
  PolygonPoint out[6];
  ASSERT_EQ(ClipPolygonBand(out, tri, 3, 2, 6), 5);
  const PolygonPoint want[] = {{4, 2}, {8, 4}, {7, 5}, {0, 5}, {0, 2}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(out[i].x, want[i].x) << i;
    EXPECT_EQ(out[i].y, want[i].y) << i;
  }
  PolygonEdge edges[5];
  ASSERT_EQ(BuildEdgeList(edges, out, 5), 3);  // (7, 5) - (0, 5) and (0, 2) - (4, 2) are flat
  const struct {
    int64_t x;
    int32_t top, bottom;
    int64_t step;
  } want_edges[] = {{4 * 65536, 2, 4, 2 * 65536}, {8 * 65536, 4, 5, -65536}, {0, 2, 5, 0}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(edges[i].x, want_edges[i].x) << i;
    EXPECT_EQ(edges[i].top, want_edges[i].top) << i;
    EXPECT_EQ(edges[i].bottom, want_edges[i].bottom) << i;
    EXPECT_EQ(edges[i].step, want_edges[i].step) << i;
    EXPECT_EQ(edges[i].active, 0) << i;
  }
}

TEST(PopCount32, CountsBits) {
  TestRng rng(14);
  for (int i = 0; i < 10000; ++i) {
    const uint32_t v = rng.Next();
    uint32_t n = 0;
    for (int b = 0; b < 32; ++b) n += (v >> b) & 1;
    ASSERT_EQ(PopCount32(v), n) << v;
  }
}

}  // namespace
