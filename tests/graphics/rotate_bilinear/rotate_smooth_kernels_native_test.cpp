// The smooth rotating blit against the plain reference: every mode (also those it does not
// draw yet, and those the normaliser refuses) in every cell, with color_mapping 0 and 1 and
// the four mirror cases, over random small planes (short palettes included), angles, scales
// (odd sizes put samples on half pixels), clips and source rectangles reaching out of the
// plane, so that many samples fall on the last column and row of the source clip. A
// failure names the seed; BLIT_SEED=n replays one. MultiThreading on and off must agree.
// Then the properties the bilinear sample keeps: on a pixel it is that pixel, it never
// reads outside the clipped source rectangle, gblita draws what gblit draws in the modes
// that sample the nearest pixel, and a plane turned into itself is read as it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "graphics/rotate/rotate_blit.h"
#include "graphics/rotate/rotate_kernels.h"
#include "graphics/rotate_bilinear/rotate_bilinear_sample.h"
#include "graphics/rotate_bilinear/rotate_blit_smooth.h"
#include "tests/graphics/blend/blit_test_support.h"
#include "tests/graphics/rotate/turned_blit_check.h"
#include "tests/graphics/rotate_bilinear/rotate_smooth_reference.h"

namespace {

// Angles near multiples of 512 and anything; samples then fall on, between and half-way
// between pixels.
int32_t RandomAngle(TestRng& rng) {
  if (rng.OneIn(3)) return rng.Range(-4096, 4096);
  return 512 * rng.Range(0, 3) + (rng.OneIn(2) ? 0 : rng.Range(-3, 3));
}

// The plane p with a full palette of random entries from its own generator, whatever its
// depth: a 16-bit plane in index + alpha form reads its colours there.
Plane* WithPalette(Plane* p, uint32_t seed) {
  TestRng rng(seed);
  const int32_t bits = GetPlaneBitCount(p);
  BitmapInfoHeader* h = AllocatePlaneHeader(bits, 256);
  if (!h) return p;
  std::memcpy(h, p->header, sizeof(BitmapInfoHeader));
  h->biClrUsed = h->biClrImportant = 256;
  auto* palette = reinterpret_cast<uint32_t*>(PlanePaletteEntries(h));
  for (int i = 0; i < 256; ++i)
    palette[i] = static_cast<uint32_t>(rng.PixelByte()) << 16 | rng.PixelByte() << 8 |
                 rng.PixelByte();
  Plane* out = CreatePlaneFromHeader(h);
  if (!out) return p;
  for (int32_t y = 0; y < GetPlaneHeight(p); ++y)
    std::memcpy(GetPlanePixelAddress(out, 0, y), GetPlanePixelAddress(p, 0, y),
                static_cast<size_t>(GetPlaneWidth(p)) * (bits / 8));
  DeletePlane(p);
  return out;
}

int g_casesDrawn = 0;

void RunCase(const BlitCase& c) {
  TestRng rng(c.seed);
  const int32_t angle = RandomAngle(rng);
  SCOPED_TRACE("seed " + std::to_string(c.seed) + ", " + BlendModeName(c.mode) + " (" +
               std::to_string(c.mode) + "), cell " + std::to_string(c.sb) + ">" +
               std::to_string(c.db) + ", color_mapping " + std::to_string(c.color_mapping) +
               ", mirror " + std::to_string(c.mirror) + ", angle " + std::to_string(angle));
  g_colorMapping = c.color_mapping;
  RandomBlit blit;
  const bool made = MakeRandomBlit(rng, c,
      [](TestRng& r, int32_t, int32_t) -> Plane* {
        return r.OneIn(4) ? MakeTestPlane(r, r.Range(1, 15), r.Range(1, 15), 1) : nullptr;
      },
      RandomSpan, &blit);
  ASSERT_TRUE(made);
  if (c.sb == 2) blit.src = WithPalette(blit.src, c.seed ^ 0x5eed0002u);
  if (c.db == 2) blit.dst = WithPalette(blit.dst, c.seed ^ 0x5eed0003u);
  CheckTurnedBlit(blit, angle, RotateBlitPlaneSmooth, ReferenceRotateBlitSmooth,
                  g_rotateSmoothBlendTable, &g_rotateBlendTable, &g_casesDrawn);
}

class RotateSmooth : public testing::Test {
 protected:
  void SetUp() override { PrepareBlitTables(26); }
  void TearDown() override {
    g_colorMapping = 0;
    g_multiThreading = 0;
  }
};

TEST_F(RotateSmooth, EveryModeAndCellMatchesTheReference) {
  ForEachCellCase(false, [&](const BlitCase& c) {
    RunCase(c);
    return !HasFailure();
  });
  if (!ReplayingOneSeed()) EXPECT_GT(g_casesDrawn, 300) << "too few cases draw anything";
}

const uint32_t kDrawn[] = {BLEND_COPY,      BLEND_KEY,       BLEND_DEST_KEY,  BLEND_ALPHA,
                           BLEND_ALPHA_KEY, BLEND_TINT,      BLEND_KEY_TINT,  BLEND_CHANNEL,
                           BLEND_TOP_BYTE,  BLEND_OVER,      BLEND_BENEATH,   BLEND_ATOP,
                           BLEND_OVER_TINT, BLEND_BAND_MASK, BLEND_SOFT_MASK, BLEND_COVERAGE,
                           BLEND_MONOTONE,  BLEND_OVER_TABLE,
                           BLEND_ADD,       BLEND_SUB,       BLEND_MUL,       BLEND_AND,
                           BLEND_OR,        BLEND_XOR,       BLEND_SCREEN,    BLEND_LIGHTEN,
                           BLEND_DARKEN,    BLEND_OVERLAY,   BLEND_OVERLAY_ALPHA,
                           29, 30, 31, 32, 33, 34, 35, 36};
constexpr uint32_t kDrawnCount = sizeof kDrawn / sizeof kDrawn[0];

TEST_F(RotateSmooth, RandomCasesMatchTheReference) {
  for (uint32_t seed = 300000; seed < 303000; ++seed) {
    if (!SeedSelected(seed)) continue;
    TestRng pick(seed);
    RunCase({seed, kDrawn[pick.Next() % kDrawnCount], pick.Range(1, 4), pick.Range(1, 4),
             pick.OneIn(2), pick.Range(0, 3)});
    if (HasFailure()) return;
  }
}

// A source of 255 columns drawn unturned onto 256 steps u by 255/256 of a pixel, so the
// horizontal fraction takes every value from 0 to 255 along the row, and the last samples
// fall on the last column, whose right-hand neighbour is the column itself; one source row
// (fraction 128, the lower neighbour falling back) or two onto two (fraction 0). Every mode
// and cell, both mirrorings along the row.
TEST_F(RotateSmooth, EveryFractionMatchesTheReference) {
  for (uint32_t mode : kDrawn)
    for (int sb = 1; sb <= 4; ++sb)
      for (int db = 1; db <= 4; ++db)
        for (int variant = 0; variant < 4; ++variant) {
          const uint32_t seed = 500000 + mode * 64 + (sb - 1) * 16 + (db - 1) * 4 + variant;
          SCOPED_TRACE("seed " + std::to_string(seed) + ", " + BlendModeName(mode) + ", cell " +
                       std::to_string(sb) + ">" + std::to_string(db) + ", variant " +
                       std::to_string(variant));
          TestRng rng(seed);
          g_colorMapping = variant & 1;
          const int32_t rows = 1 + (variant >> 1);
          Plane* src = MakeTestPlane(rng, 255, rows, sb);
          if (sb == 2) src = WithPalette(src, seed);
          Plane* dst = MakeTestPlane(rng, 256, 2, db);
          if (db == 2) dst = WithPalette(dst, seed + 1);
          Plane* expected = ClonePlane(dst);
          const BlendParams b = {static_cast<uint8_t>(mode), static_cast<uint8_t>(rng.Range(0, 7)),
                                 static_cast<uint8_t>(rng.Range(1, 255)), rng.BiasedByte(),
                                 KeyFrom(rng, mode == BLEND_DEST_KEY ? dst : src),
                                 rng.Next() & 0xffffff};
          const Rect sr = {0, 0, 255, rows};
          const Rect dr = rng.OneIn(2) ? Rect{0, 0, 256, 2} : Rect{256, 0, 0, 2};
          const uint8_t* table = nullptr;
          g_multiThreading = rng.OneIn(2);
          EXPECT_EQ(RotateBlitPlaneSmooth(dst, &dr, src, &sr, nullptr, &b, 0),
                    ReferenceRotateBlitSmooth(expected, &dr, src, &sr, nullptr, &b, 0, &table));
          EXPECT_EQ(DiffPlanes(dst, expected), "");
          for (Plane* p : {src, dst, expected}) DeletePlane(p);
          if (HasFailure()) return;
        }
}

// Boxes large enough for the team to fork with MultiThreading on.
TEST_F(RotateSmooth, LargeBoxesMatchTheReference) {
  for (uint32_t seed = 400000; seed < 400030; ++seed) {
    TestRng pick(seed);
    RunCase({seed, kDrawn[pick.Next() % kDrawnCount], pick.Range(1, 4), pick.Range(1, 4),
             pick.OneIn(2), pick.Range(0, 3), 200});
    if (HasFailure()) return;
  }
}

// The sample's arithmetic on hand-worked values: on a pixel, half-way, the far corner, and
// a blend that the truncated shift of a negative sum rounds down; then the channel formula
// and the four-channel form against the weighted sum on random values.
TEST(RotateSmoothSample, ChannelsFollowTheBilinearWeights) {
  struct Case {
    int c00, c10, c01, c11, fx, fy, expected;
  } const cases[] = {
      {10, 20, 30, 40, 0, 0, 10},    {0, 255, 0, 0, 128, 0, 127},  {0, 0, 255, 0, 0, 128, 127},
      {255, 0, 0, 0, 255, 255, 0},   {0, 0, 0, 255, 255, 255, 253}, {100, 200, 100, 200, 64, 77, 125},
      {255, 255, 255, 255, 255, 255, 255}, {200, 0, 0, 200, 128, 128, 100},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.c00) + " " + std::to_string(k.c10) + " " +
                 std::to_string(k.c01) + " " + std::to_string(k.c11) + " at " +
                 std::to_string(k.fx) + ", " + std::to_string(k.fy));
    EXPECT_EQ(ReferenceBilinear(k.c00, k.c10, k.c01, k.c11, k.fx, k.fy), k.expected);
    EXPECT_EQ(rotate::BilinearChannel(k.c00, k.c10, k.c01, k.c11, k.fx, k.fy), k.expected);
  }
  TestRng rng(3);
  for (int i = 0; i < 100000; ++i) {
    const int a = rng.Next() & 255, b = rng.Next() & 255, c = rng.Next() & 255,
              d = rng.Next() & 255, fx = rng.Next() & 255, fy = rng.Next() & 255;
    ASSERT_EQ(rotate::BilinearChannel(a, b, c, d, fx, fy), ReferenceBilinear(a, b, c, d, fx, fy));
  }
  // The four channels at once, with fractions at 0, 1, 128, 255 and anything, and
  // neighbours often at 0 and 255.
  const int fractions[] = {0, 1, 128, 254, 255};
  for (int i = 0; i < 100000; ++i) {
    uint32_t w[4];
    for (uint32_t& word : w)
      word = static_cast<uint32_t>(rng.PixelByte()) | rng.PixelByte() << 8 |
             rng.PixelByte() << 16 | static_cast<uint32_t>(rng.PixelByte()) << 24;
    const int fx = rng.OneIn(2) ? fractions[rng.Next() % 5] : static_cast<int>(rng.Next() & 255);
    const int fy = rng.OneIn(2) ? fractions[rng.Next() % 5] : static_cast<int>(rng.Next() & 255);
    const uint32_t got = rotate::BilinearPixel(w[0], w[1], w[2], w[3], fx, fy);
    for (int k = 0; k < 4; ++k)
      ASSERT_EQ(static_cast<int>(got >> 8 * k & 255),
                ReferenceBilinear(w[0] >> 8 * k & 255, w[1] >> 8 * k & 255, w[2] >> 8 * k & 255,
                                  w[3] >> 8 * k & 255, fx, fy))
          << "channel " << k << " at " << fx << ", " << fy;
  }
}

// Hand-worked samples of the compositing modes: a 2 x 1 source drawn at twice its width,
// unturned, puts destination pixel 0 on source pixel 0, pixel 1 half-way to pixel 1 (fx
// 128), pixel 2 on source pixel 1 and pixel 3 half-way past it, where the right-hand
// neighbour falls back to pixel 1 itself. Both the blit and the reference must give them.
TEST_F(RotateSmooth, CompositingModesFollowTheWorkedSamples) {
  struct Example {
    const char* what;
    BlendParams b;
    int sb, db;
    bool color_mapping;
    uint8_t src[8], dst[16], expected[16];
  } const examples[] = {
      {"coverage 255 and 0 interpolate to 127, drawn by the partial lerp",
       {BLEND_COVERAGE, 0, 255, 0, 0, 0xffffff}, 1, 3, true, {255, 0},
       {0}, {255, 255, 255, 127, 127, 127, 0, 0, 0, 0, 0, 0}},
      {"monotone 2>1 without colour mapping: indices 10 and 20 interpolate to 15",
       {BLEND_MONOTONE, 0, 255, 0, 0, COLOR_INDEX_FLAG | 99}, 2, 1, false, {10, 255, 20, 255},
       {0}, {10, 15, 20, 20}},
      {"over-tint 2>1 without colour mapping: the nearest index, the interpolated alpha",
       {BLEND_OVER_TINT, 0, 255, 1, 0, COLOR_INDEX_FLAG | 10}, 2, 1, false, {10, 255, 20, 0},
       {0}, {10, 5, 0, 0}},
      {"over-table: alpha 255 beside 0 at fx 128 composites with F = 127",
       {BLEND_OVER_TABLE, 1, 255, 255, 0, 0xffffff}, 4, 3, true, {0, 0, 0, 255, 0, 0, 0, 0},
       {200, 200, 200, 200, 200, 200, 200, 200, 200, 200, 200, 200},
       {0, 0, 0, 100, 100, 100, 200, 200, 200, 200, 200, 200}},
      {"band mask: the interpolated alpha 127 lies outside [200, 255]",
       {BLEND_BAND_MASK, 0, 200, 55, 0, 0}, 4, 3, true, {50, 60, 70, 255, 90, 100, 110, 0},
       {1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3}, {50, 60, 70, 1, 2, 3, 1, 2, 3, 1, 2, 3}},
      {"soft mask at softness 0 draws where the interpolated alpha is below the position",
       {BLEND_SOFT_MASK, 0, 128, 0, 0, 0}, 4, 3, true, {50, 60, 70, 255, 90, 100, 110, 0},
       {1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3}, {1, 2, 3, 70, 80, 90, 90, 100, 110, 90, 100, 110}},
      {"over 4>4 at full weight writes the interpolated colour and alpha 255",
       {BLEND_OVER, 0, 255, 0, 0, 0}, 4, 4, true, {0, 0, 0, 255, 200, 100, 50, 255},
       {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9},
       {0, 0, 0, 255, 100, 50, 25, 255, 200, 100, 50, 255, 200, 100, 50, 255}},
      {"over 3>2 at full weight packs the colour: bit 15 is not copied",
       {BLEND_OVER, 0, 255, 0, 0, 0}, 3, 2, true, {0x1f, 0x80, 255, 0x1f, 0x80, 255},
       {0}, {0x1f, 0, 0x1f, 0, 0x1f, 0, 0x1f, 0}},
      {"band mask 3>2 packs the colour",
       {BLEND_BAND_MASK, 0, 1, 254, 0, 0}, 3, 2, true, {0x1f, 0x80, 255, 0x1f, 0x80, 255},
       {0}, {0x1f, 0, 0x1f, 0, 0x1f, 0, 0x1f, 0}},
      {"beneath 2>3 onto alpha 0 packs the colour into bytes 0-1",
       {BLEND_BENEATH, 0, 255, 0, 0, 0}, 2, 3, true, {0x1f, 0x80, 0x1f, 0x80},
       {0}, {0x1f, 0, 0, 0x1f, 0, 0, 0x1f, 0, 0, 0x1f, 0, 0}},
      {"beneath reads no source alpha",
       {BLEND_BENEATH, 0, 255, 0, 0, 0}, 4, 4, true, {10, 20, 30, 0, 50, 60, 70, 255},
       {0}, {10, 20, 30, 0, 30, 40, 50, 0, 50, 60, 70, 0, 50, 60, 70, 0}},
      {"atop 3>3 over an opaque source packs the colour, the alpha byte kept",
       {BLEND_ATOP, 0, 255, 0, 0, 0}, 3, 3, true, {0x1f, 0x80, 255, 0x1f, 0x80, 255},
       {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255},
       {0x1f, 0, 255, 0x1f, 0, 255, 0x1f, 0, 255, 0x1f, 0, 255}},
      {"atop: four transparent neighbours leave the destination",
       {BLEND_ATOP, 0, 255, 0, 0, 0}, 4, 4, true, {10, 20, 30, 0, 40, 50, 60, 0},
       {1, 2, 3, 200, 1, 2, 3, 200, 1, 2, 3, 200, 1, 2, 3, 200},
       {1, 2, 3, 200, 1, 2, 3, 200, 1, 2, 3, 200, 1, 2, 3, 200}},
  };
  for (const Example& e : examples) {
    SCOPED_TRACE(e.what);
    g_colorMapping = e.color_mapping;
    TestRng rng(7);
    Plane* src = MakeTestPlane(rng, 2, 1, e.sb);
    Plane* dst = MakeTestPlane(rng, 4, 1, e.db);
    std::memcpy(GetPlanePixelAddress(src, 0, 0), e.src, 2 * e.sb);
    std::memcpy(GetPlanePixelAddress(dst, 0, 0), e.dst, 4 * e.db);
    Plane* reference = ClonePlane(dst);
    const Rect sr = {0, 0, 2, 1}, dr = {0, 0, 4, 1};
    const uint8_t* table = nullptr;
    ASSERT_EQ(RotateBlitPlaneSmooth(dst, &dr, src, &sr, nullptr, &e.b, 0), 1);
    ASSERT_EQ(ReferenceRotateBlitSmooth(reference, &dr, src, &sr, nullptr, &e.b, 0, &table), 1);
    const std::string expected(e.expected, e.expected + 4 * e.db);
    const uint8_t* got = GetPlanePixelAddress(dst, 0, 0);
    const uint8_t* ref = GetPlanePixelAddress(reference, 0, 0);
    EXPECT_EQ(std::string(got, got + 4 * e.db), expected) << "the blit";
    EXPECT_EQ(std::string(ref, ref + 4 * e.db), expected) << "the reference";
    for (Plane* p : {src, dst, reference}) DeletePlane(p);
  }
}

// With an attached plane over, over-tint and the masks sample the nearest pixel: gblita
// draws exactly what gblit draws, any geometry, record and cell (over-tint at level 0 too).
TEST_F(RotateSmooth, MaskedModesDrawWhatTheNearestBlitDraws) {
  const uint32_t modes[] = {BLEND_OVER, BLEND_OVER_TINT, BLEND_BAND_MASK, BLEND_SOFT_MASK};
  int drawn = 0;
  for (uint32_t seed = 1; seed <= 600; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    TestRng rng(seed);
    g_colorMapping = rng.OneIn(2);
    g_multiThreading = rng.OneIn(2);
    const int sb = rng.Range(1, 4);
    Plane* src = MakeTestPlane(rng, rng.Range(1, 12), rng.Range(1, 12), sb,
                               rng.OneIn(3) ? rng.Range(1, 255) : 256);
    if (sb == 2) src = WithPalette(src, seed);
    Plane* attached = MakeTestPlane(rng, rng.Range(1, 12), rng.Range(1, 12), rng.Range(1, 4));
    Plane* dst = MakeTestPlane(rng, rng.Range(1, 12), rng.Range(1, 12), rng.Range(1, 4));
    Plane* nearest = ClonePlane(dst);
    Plane* before = ClonePlane(dst);
    const BlendParams b = {static_cast<uint8_t>(modes[seed % 4]), 0, rng.BiasedByte(),
                           rng.BiasedByte(), 0, rng.Next() & 0xffffff};
    const Rect sr = {rng.Range(-2, 6), rng.Range(-2, 6), rng.Range(-2, 14), rng.Range(-2, 14)};
    const Rect dr = {rng.Range(-2, 6), rng.Range(-2, 6), rng.Range(-2, 14), rng.Range(-2, 14)};
    const int32_t angle = rng.Range(-3000, 3000);
    EXPECT_EQ(RotateBlitPlaneSmooth(dst, &dr, src, &sr, attached, &b, angle),
              RotateBlitPlane(nearest, &dr, src, &sr, attached, &b, angle));
    EXPECT_EQ(DiffPlanes(dst, nearest), "");
    drawn += DiffPlanes(dst, before) != "";
    for (Plane* p : {src, attached, dst, nearest, before}) DeletePlane(p);
  }
  EXPECT_GT(drawn, 50) << "too few cases draw anything";
}

// At angle 0 between equal even sizes every sample lies on a pixel: the compositing modes
// draw what their nearest kernels draw, but where those copy a 5:5:5 source word (over and
// the masks at 3>2, beneath at 2>3, atop at 3>3) bit 15 is written 0.
TEST_F(RotateSmooth, CompositingSamplesOnPixelsDrawTheNearestPixel) {
  const uint32_t modes[] = {BLEND_OVER,      BLEND_BENEATH,   BLEND_ATOP,
                            BLEND_OVER_TINT, BLEND_BAND_MASK, BLEND_SOFT_MASK,
                            BLEND_COVERAGE,  BLEND_MONOTONE,  BLEND_OVER_TABLE};
  for (uint32_t seed = 1; seed <= 900; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    TestRng rng(seed);
    g_colorMapping = rng.OneIn(2);
    const uint32_t mode = modes[seed % 9];
    const int sb = mode == BLEND_COVERAGE ? 1 : rng.Range(2, 4), db = rng.Range(1, 4);
    const int32_t w = 2 * rng.Range(1, 6), h = 2 * rng.Range(1, 6);
    Plane* src = MakeTestPlane(rng, w + 3, h + 3, sb, rng.OneIn(3) ? rng.Range(1, 255) : 256);
    if (sb == 2) src = WithPalette(src, seed);
    Plane* dst = MakeTestPlane(rng, w + 3, h + 3, db);
    if (db == 2) dst = WithPalette(dst, seed + 1);
    Plane* nearest = ClonePlane(dst);
    const BlendParams b = {static_cast<uint8_t>(mode), static_cast<uint8_t>(rng.Range(0, 7)),
                           rng.BiasedByte(), rng.BiasedByte(), 0, rng.Next() & 0xffffff};
    const int32_t sx = rng.Range(0, 3), sy = rng.Range(0, 3);
    const int32_t dx = rng.Range(0, 3), dy = rng.Range(0, 3);
    const Rect sr = {sx, sy, sx + w, sy + h}, dr = {dx, dy, dx + w, dy + h};
    const int32_t angle = 2048 * rng.Range(-1, 1);
    const int result = RotateBlitPlaneSmooth(dst, &dr, src, &sr, nullptr, &b, angle);
    ASSERT_EQ(result, RotateBlitPlane(nearest, &dr, src, &sr, nullptr, &b, 0));
    const bool word_cell = ((mode == BLEND_OVER || mode == BLEND_BAND_MASK ||
                             mode == BLEND_SOFT_MASK || (mode == BLEND_OVER_TINT && b.level == 0) ||
                             (mode == BLEND_OVER_TABLE &&
                              (b.sub < 1 || b.sub > 6 || b.level == 0))) &&
                            sb == 3 && db == 2) ||
                           (mode == BLEND_BENEATH && sb == 2 && db == 3) ||
                           (mode == BLEND_ATOP && sb == 3 && db == 3);
    if (word_cell)
      for (int32_t y = dy; y < dy + h; ++y)
        for (int32_t x = dx; x < dx + w; ++x) {
          uint8_t* p = GetPlanePixelAddress(nearest, x, y);
          if (std::memcmp(p, GetPlanePixelAddress(dst, x, y), db) != 0) p[1] &= 0x7f;
        }
    EXPECT_EQ(DiffPlanes(dst, nearest), "");
    for (Plane* p : {src, dst, nearest}) DeletePlane(p);
  }
}

// gblita samples the nearest pixel in the key, alpha-key, key-tint, channel and top-byte
// modes: it draws exactly what gblit draws there, any geometry, record and cell.
TEST_F(RotateSmooth, NearestModesDrawWhatTheNearestBlitDraws) {
  const uint32_t modes[] = {BLEND_KEY, BLEND_ALPHA_KEY, BLEND_KEY_TINT, BLEND_CHANNEL,
                            BLEND_TOP_BYTE};
  for (uint32_t seed = 1; seed <= 600; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    TestRng rng(seed);
    g_colorMapping = rng.OneIn(2);
    Plane* src = MakeTestPlane(rng, rng.Range(1, 12), rng.Range(1, 12), rng.Range(1, 4),
                               rng.OneIn(3) ? rng.Range(1, 255) : 256);
    Plane* dst = MakeTestPlane(rng, rng.Range(1, 12), rng.Range(1, 12), rng.Range(1, 4));
    Plane* nearest = ClonePlane(dst);
    const BlendParams b = {static_cast<uint8_t>(modes[seed % 5]), rng.BiasedByte(),
                           rng.BiasedByte(), rng.BiasedByte(), KeyFrom(rng, src),
                           rng.Next() & 0xffffff};
    const Rect sr = {rng.Range(-2, 6), rng.Range(-2, 6), rng.Range(-2, 14), rng.Range(-2, 14)};
    const Rect dr = {rng.Range(-2, 6), rng.Range(-2, 6), rng.Range(-2, 14), rng.Range(-2, 14)};
    const int32_t angle = rng.Range(-3000, 3000);
    EXPECT_EQ(RotateBlitPlaneSmooth(dst, &dr, src, &sr, nullptr, &b, angle),
              RotateBlitPlane(nearest, &dr, src, &sr, nullptr, &b, angle));
    EXPECT_EQ(DiffPlanes(dst, nearest), "");
    for (Plane* p : {src, dst, nearest}) DeletePlane(p);
  }
}

// At angle 0 between equal even sizes every sample lies on a pixel: the bilinear copy,
// destination key, constant alpha, tint, arithmetic, combining and overlay modes draw what
// the nearest kernels draw, but that 16-bit to 16-bit copies write bit 15 as 0.
TEST_F(RotateSmooth, SamplesOnPixelsDrawTheNearestPixel) {
  const uint32_t modes[] = {BLEND_COPY, BLEND_DEST_KEY, BLEND_ALPHA,   BLEND_TINT,
                            BLEND_ADD,  BLEND_SUB,      BLEND_MUL,     BLEND_AND,
                            BLEND_OR,   BLEND_XOR,      BLEND_SCREEN,  BLEND_LIGHTEN,
                            BLEND_DARKEN, BLEND_OVERLAY, BLEND_OVERLAY_ALPHA, 33};
  constexpr uint32_t kModes = sizeof modes / sizeof modes[0];
  for (uint32_t seed = 1; seed <= 100 * kModes; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    TestRng rng(seed);
    g_colorMapping = rng.OneIn(2);
    const int sb = rng.Range(1, 4), db = rng.Range(1, 4);
    const int32_t w = 2 * rng.Range(1, 6), h = 2 * rng.Range(1, 6);
    Plane* src = MakeTestPlane(rng, w + 3, h + 3, sb, rng.OneIn(3) ? rng.Range(1, 255) : 256);
    Plane* dst = MakeTestPlane(rng, w + 3, h + 3, db);
    Plane* nearest = ClonePlane(dst);
    const BlendParams b = {static_cast<uint8_t>(modes[seed % kModes]), 0,
                           static_cast<uint8_t>(rng.Range(1, 254)),
                           static_cast<uint8_t>(rng.Range(1, 254)), KeyFrom(rng, dst),
                           rng.Next() & 0xffffff};
    const int32_t sx = rng.Range(0, 3), sy = rng.Range(0, 3);
    const int32_t dx = rng.Range(0, 3), dy = rng.Range(0, 3);
    const Rect sr = {sx, sy, sx + w, sy + h}, dr = {dx, dy, dx + w, dy + h};
    ASSERT_EQ(RotateBlitPlaneSmooth(dst, &dr, src, &sr, nullptr, &b, 2048 * rng.Range(-1, 1)), 1);
    ASSERT_EQ(RotateBlitPlane(nearest, &dr, src, &sr, nullptr, &b, 0), 1);
    if (sb == 2 && db == 2)
      for (int32_t y = 0; y < h + 3; ++y)
        for (int32_t x = 0; x < w + 3; ++x) {
          uint8_t* p = GetPlanePixelAddress(nearest, x, y);
          if (x >= dx && x < dx + w && y >= dy && y < dy + h &&
              std::memcmp(p, GetPlanePixelAddress(dst, x, y), 2) != 0)
            p[1] &= 0x7f;
        }
    EXPECT_EQ(DiffPlanes(dst, nearest), "");
    for (Plane* p : {src, dst, nearest}) DeletePlane(p);
  }
}

// A source rectangle draws the same bytes whatever the pixels just outside it hold, also
// where it ends at the plane's own edge (the planes are allocated to their size, so the
// sanitizers see any read past it).
TEST_F(RotateSmooth, NoSampleReadsOutsideTheSourceRectangle) {
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    TestRng rng(seed);
    g_colorMapping = rng.OneIn(2);
    const int sb = rng.Range(1, 4), db = rng.Range(1, 4);
    const int32_t sw = rng.Range(2, 12), sh = rng.Range(2, 12);
    Plane* src = MakeTestPlane(rng, sw, sh, sb, rng.OneIn(2) ? rng.Range(1, 8) : 256);
    Plane* dst = MakeTestPlane(rng, 16, 16, db);
    Plane* again = ClonePlane(dst);
    const Rect sr = {rng.Range(0, sw - 1), rng.Range(0, sh - 1), 0, 0};
    const Rect s = {sr.left, sr.top, rng.OneIn(2) ? sw : rng.Range(sr.left + 1, sw),
                    rng.OneIn(2) ? sh : rng.Range(sr.top + 1, sh)};
    const Rect dr = {rng.Range(-2, 4), rng.Range(-2, 4), rng.Range(8, 18), rng.Range(8, 18)};
    const BlendParams b = {static_cast<uint8_t>(seed % 3 ? BLEND_COPY : BLEND_DEST_KEY), 0, 0, 0,
                           KeyFrom(rng, dst), 0};
    const int32_t angle = rng.Range(-2048, 2048);
    ASSERT_EQ(RotateBlitPlaneSmooth(dst, &dr, src, &s, nullptr, &b, angle), 1);
    for (int32_t y = 0; y < sh; ++y)
      for (int32_t x = 0; x < sw; ++x)
        if (x < s.left || x >= s.right || y < s.top || y >= s.bottom)
          for (int i = 0; i < sb; ++i) GetPlanePixelAddress(src, x, y)[i] ^= 0x5a;
    ASSERT_EQ(RotateBlitPlaneSmooth(again, &dr, src, &s, nullptr, &b, angle), 1);
    EXPECT_EQ(DiffPlanes(dst, again), "");
    for (Plane* p : {src, dst, again}) DeletePlane(p);
  }
}

// A plane turned into itself with the team on draws what the blit from a copy draws.
TEST_F(RotateSmooth, APlaneTurnedIntoItselfReadsItAsItWas) {
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    TestRng rng(seed);
    Plane* plane = MakeTestPlane(rng, 256, 192, rng.Range(1, 4));
    Plane* copy = ClonePlane(plane);
    Plane* expected = ClonePlane(plane);
    const Rect sr = {rng.Range(0, 60), rng.Range(0, 60), rng.Range(130, 256), rng.Range(100, 192)};
    const Rect dr = {rng.Range(0, 30), rng.Range(0, 20), rng.Range(200, 256), rng.Range(150, 192)};
    const int32_t angle = rng.Range(0, 2047);
    const BlendParams b = {BLEND_COPY, 0, 0, 0, 0, 0};
    g_multiThreading = 1;
    ASSERT_EQ(RotateBlitPlaneSmooth(expected, &dr, copy, &sr, nullptr, &b, angle), 1);
    ASSERT_EQ(RotateBlitPlaneSmooth(plane, &dr, plane, &sr, nullptr, &b, angle), 1);
    EXPECT_EQ(DiffPlanes(plane, expected), "");
    for (Plane* p : {plane, copy, expected}) DeletePlane(p);
  }
}

}  // namespace
