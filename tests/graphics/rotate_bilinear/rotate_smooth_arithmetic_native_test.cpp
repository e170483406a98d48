// The bilinear arithmetic, combining and overlay kernels on hand-worked values, and the
// properties they keep. The worked values come from a 3 x 2 source drawn unturned onto a 3 x 2
// destination: the odd width puts every sample half-way along its row (fx 128, fy 0), so
// destination pixel i blends source pixels i and i + 1 of its row equally, and the last one
// blends with itself (the right edge of the source rectangle).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "graphics/rotate/rotate_blit.h"
#include "graphics/rotate_bilinear/rotate_blit_smooth.h"
#include "tests/graphics/blend/blit_test_support.h"

namespace {

class RotateSmoothArithmetic : public testing::Test {
 protected:
  void SetUp() override { PrepareBlitTables(31); }
  void TearDown() override {
    g_colorMapping = 0;
    g_multiThreading = 0;
  }
};

// A plane of 3 x 2 pixels whose two rows both hold `row` (3 pixels of `bytes`).
Plane* RowPlane(int bytes, const std::vector<uint8_t>& row) {
  TestRng rng(1);
  Plane* p = MakeTestPlane(rng, 3, 2, bytes);
  for (int32_t y = 0; y < 2; ++y) std::memcpy(GetPlanePixelAddress(p, 0, y), row.data(), 3 * bytes);
  return p;
}

// gblita of the source row onto the destination row at angle 0, 3 x 2 onto 3 x 2; the
// destination's first row afterwards.
std::vector<uint8_t> Blend(uint32_t mode, uint8_t alpha, int sb, const std::vector<uint8_t>& src,
                           int db, const std::vector<uint8_t>& dst,
                           const uint32_t* src_palette = nullptr,
                           const uint32_t* dst_palette = nullptr) {
  Plane* s = RowPlane(sb, src);
  Plane* d = RowPlane(db, dst);
  if (src_palette) SetPlanePalette(s, 0, 2, src_palette);
  if (dst_palette) SetPlanePalette(d, 0, 2, dst_palette);
  const BlendParams b = {static_cast<uint8_t>(mode), 0, alpha, 0, 0, 0};
  EXPECT_EQ(RotateBlitPlaneSmooth(d, nullptr, s, nullptr, nullptr, &b, 0), 1);
  const uint8_t* row = GetPlanePixelAddress(d, 0, 0);
  std::vector<uint8_t> out(row, row + 3 * db);
  DeletePlane(s);
  DeletePlane(d);
  return out;
}

int Narrow(int b, int g, int r) { return (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3); }

// 8 -> 8 with colour mapping: half-way from a black to a white palette entry the sample is
// 127 in every channel, added to the destination's black and mapped through the inverse
// palette; between two whites it is white.
TEST_F(RotateSmoothArithmetic, AHalfWaySampleOverPaletteColoursIsRoundedDown) {
  g_colorMapping = 1;
  const uint32_t palette[2] = {0x000000, 0xffffff};
  const std::vector<uint8_t> out =
      Blend(BLEND_ADD, 255, 1, {0, 1, 1}, 1, {0, 0, 0}, palette, palette);
  EXPECT_EQ(out[0], g_inversePalette[Narrow(127, 127, 127)]);
  EXPECT_EQ(out[1], g_inversePalette[0x7fff]);
  EXPECT_EQ(out[2], g_inversePalette[0x7fff]);
}

// 32 -> 32 add at alpha 255: source alphas of 0 leave the destination's, alphas of 255 set
// it to 255; lighten leaves it from alphas of 0, darken takes it to 0.
TEST_F(RotateSmoothArithmetic, TheFourthByteCombinesLikeAColour) {
  struct Case {
    uint32_t mode;
    uint8_t source_alpha;
    int expected;  // -1: the destination's own
  } const cases[] = {{BLEND_ADD, 0, -1},     {BLEND_ADD, 255, 255}, {BLEND_LIGHTEN, 0, -1},
                     {BLEND_DARKEN, 0, 0},   {BLEND_SUB, 255, 0},   {BLEND_OR, 255, 255}};
  const std::vector<uint8_t> dst = {9, 8, 7, 60, 1, 2, 3, 200, 4, 5, 6, 133};
  for (const Case& k : cases) {
    SCOPED_TRACE(BlendModeName(k.mode) + std::string(" from alpha ") +
                 std::to_string(k.source_alpha));
    const uint8_t a = k.source_alpha;
    const std::vector<uint8_t> out =
        Blend(k.mode, 255, 4, {10, 20, 30, a, 40, 50, 60, a, 70, 80, 90, a}, 4, dst);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(out[4 * i + 3], k.expected < 0 ? dst[4 * i + 3] : k.expected);
  }
}

// Multiply by a channel that is white in every neighbour leaves that channel of the
// destination at every weight.
TEST_F(RotateSmoothArithmetic, MultiplyByWhiteLeavesTheChannel) {
  const std::vector<uint8_t> dst = {17, 99, 201, 254, 3, 128, 1, 77, 255};
  for (const uint8_t alpha : {1, 77, 128, 254, 255}) {
    SCOPED_TRACE("alpha " + std::to_string(alpha));
    const std::vector<uint8_t> out =
        Blend(BLEND_MUL, alpha, 4, {0, 255, 3, 9, 200, 255, 90, 0, 255, 255, 0, 7}, 3, dst);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(out[3 * i + 1], dst[3 * i + 1]);
  }
}

// XOR at alpha 255 half-way between channels 0 and 255 combines the destination with the
// interpolated 127, not with either neighbour.
TEST_F(RotateSmoothArithmetic, XorCombinesWithTheInterpolatedValue) {
  const std::vector<uint8_t> out = Blend(BLEND_XOR, 255, 3, {0, 255, 0, 255, 0, 255, 255, 0, 255},
                                         3, {0x0f, 0xf0, 0x55, 1, 2, 3, 4, 5, 6});
  EXPECT_EQ(out[0], 0x0f ^ 127);
  EXPECT_EQ(out[1], 0xf0 ^ 127);
  EXPECT_EQ(out[2], 0x55 ^ 127);
  EXPECT_EQ(out[3], 1 ^ 255);  // between two equal pixels
  EXPECT_EQ(out[4], 2);
  EXPECT_EQ(out[6], 4 ^ 255);  // the last column with itself
}

// 24 -> 32 and 16 -> 32 never change the destination's fourth byte, in any of the nine
// modes; neither does the overlay mode from any source.
TEST_F(RotateSmoothArithmetic, OnlyThirtyTwoBitSourcesWriteTheFourthByte) {
  TestRng rng(5);
  for (uint32_t mode = BLEND_ADD; mode <= BLEND_OVERLAY; ++mode) {
    if (mode > BLEND_DARKEN && mode < BLEND_OVERLAY) continue;
    for (int sb = 2; sb <= 4; ++sb) {
      if (sb == 4 && mode != BLEND_OVERLAY) continue;
      SCOPED_TRACE(BlendModeName(mode) + std::string(", source bytes ") + std::to_string(sb));
      std::vector<uint8_t> src(3 * sb), dst(12);
      for (uint8_t& b : src) b = static_cast<uint8_t>(rng.Next());
      for (uint8_t& b : dst) b = static_cast<uint8_t>(rng.Next());
      const std::vector<uint8_t> out = Blend(mode, 255, sb, src, 4, dst);
      for (int i = 0; i < 3; ++i) EXPECT_EQ(out[4 * i + 3], dst[4 * i + 3]);
    }
  }
}

// Overlay-alpha 32 -> 32 at alpha 255: half-way between alphas 255 and 0 the sample's alpha
// is 127, so the weight e is 127 and k = 128: each colour channel moves half-way (rounded
// down) toward the table value, and so does the fourth byte toward 255. Between alphas of
// 255 the colour is the table value itself and the fourth byte 255.
TEST_F(RotateSmoothArithmetic, OverlayAlphaWeighsByTheInterpolatedAlpha) {
  const uint8_t s[3] = {200, 100, 50};
  const std::vector<uint8_t> dst = {10, 240, 128, 60, 10, 240, 128, 60, 10, 240, 128, 60};
  const std::vector<uint8_t> out =
      Blend(BLEND_OVERLAY_ALPHA, 255, 4,
            {200, 100, 50, 255, 200, 100, 50, 0, 200, 100, 50, 255}, 4, dst);
  for (int c = 0; c < 3; ++c) {
    const int d = dst[c], t = g_overlayTable[s[c] << 8 | d];
    const int moved = d + ((128 * (t - d)) >> 8);
    EXPECT_EQ(out[c], moved) << "channel " << c;      // alphas 255 and 0
    EXPECT_EQ(out[4 + c], moved) << "channel " << c;  // alphas 0 and 255
    EXPECT_EQ(out[8 + c], t) << "channel " << c;      // 255 with itself
  }
  EXPECT_EQ(out[3], 60 + ((128 * (255 - 60)) >> 8));
  EXPECT_EQ(out[7], 60 + ((128 * (255 - 60)) >> 8));
  EXPECT_EQ(out[11], 255);
}

// 8-bit sources draw nothing in the overlay modes and the light, dodge and burn modes
// folded onto them; the blit still succeeds.
TEST_F(RotateSmoothArithmetic, EightBitSourcesDrawNoOverlay) {
  for (uint32_t mode = BLEND_OVERLAY; mode <= 36; ++mode)
    for (int db = 1; db <= 4; ++db) {
      SCOPED_TRACE(std::to_string(mode) + ", destination bytes " + std::to_string(db));
      const std::vector<uint8_t> dst(3 * db, 0x5a);
      EXPECT_EQ(Blend(mode, 255, 1, {0, 1, 2}, db, dst), dst);
    }
}

// Without colour mapping an 8-bit to 8-bit cell takes the nearest index as a number, never
// an interpolated one: gblita draws what gblit draws, any geometry, record and weight.
TEST_F(RotateSmoothArithmetic, EightBitIndicesWithoutColourMappingAreNotInterpolated) {
  const uint32_t modes[] = {BLEND_COPY, BLEND_ALPHA, BLEND_TINT, BLEND_ADD,     BLEND_SUB,
                            BLEND_MUL,  BLEND_AND,   BLEND_OR,   BLEND_XOR,     BLEND_SCREEN,
                            BLEND_LIGHTEN, BLEND_DARKEN};
  constexpr uint32_t kModes = sizeof modes / sizeof modes[0];
  for (uint32_t seed = 1; seed <= 40 * kModes; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    TestRng rng(seed);
    g_multiThreading = rng.OneIn(2);
    Plane* src = MakeTestPlane(rng, rng.Range(1, 12), rng.Range(1, 12), 1,
                               rng.OneIn(3) ? rng.Range(1, 255) : 256);
    Plane* dst = MakeTestPlane(rng, rng.Range(1, 12), rng.Range(1, 12), 1);
    Plane* nearest = ClonePlane(dst);
    const BlendParams b = {static_cast<uint8_t>(modes[seed % kModes]), 0, rng.BiasedByte(),
                           rng.BiasedByte(), 0, rng.Next() & 0x1ffffff};
    const Rect sr = {rng.Range(-2, 6), rng.Range(-2, 6), rng.Range(-2, 14), rng.Range(-2, 14)};
    const Rect dr = {rng.Range(-2, 6), rng.Range(-2, 6), rng.Range(-2, 14), rng.Range(-2, 14)};
    const int32_t angle = rng.Range(-3000, 3000);
    EXPECT_EQ(RotateBlitPlaneSmooth(dst, &dr, src, &sr, nullptr, &b, angle),
              RotateBlitPlane(nearest, &dr, src, &sr, nullptr, &b, angle));
    EXPECT_EQ(DiffPlanes(dst, nearest), "");
    for (Plane* p : {src, dst, nearest}) DeletePlane(p);
  }
}

}  // namespace
