// The compositing rules shared by every blit family: the straight-alpha composite over all
// of (destination alpha, coverage), the soft-mask ramp, and the masked path of the scaled
// blit: when it is taken, the attached plane's bounds, the new alpha by source width, and
// the refusal of attached planes under 8 bits.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "graphics/blend/blend_rules.h"
#include "graphics/blend/stretch_blit.h"
#include "tests/graphics/blend/blit_test_support.h"
#include "tests/graphics/blend/stretch_reference.h"

namespace {

TEST(CompositeStraightAlpha, ChannelIsTheQuotientOrOneLessAndTheAlphaIsExact) {
  static const uint8_t kColors[][2] = {{0, 0}, {255, 255}, {255, 0}, {0, 255}, {200, 100}, {1, 254}, {128, 127}};
  for (uint32_t da = 0; da < 256; ++da)
    for (uint32_t a = 1; a <= 254; ++a)
      for (const auto& sd : kColors) {
        const Channels d = {{sd[1], sd[1], sd[1], static_cast<uint8_t>(da)}};
        const Channels s = {{sd[0], sd[0], sd[0], 0}};
        const Channels out = CompositeStraightAlpha(d, s, a);
        const uint32_t t = 255 * da + a * (255 - da);
        const uint32_t n = 255 * a * sd[0] + (255 - a) * da * sd[1];
        const uint32_t q = n / t;
        ASSERT_TRUE(out.c[0] == q || out.c[0] + 1 == q)
            << "dA " << da << " a " << a << " s " << int(sd[0]) << " d " << int(sd[1]) << ": " << int(out.c[0]);
        ASSERT_LE(q, 255u);
        ASSERT_EQ(out.c[1], out.c[0]);
        if (da == 0) ASSERT_EQ(out.c[3], a);
        if (da == 255) ASSERT_EQ(out.c[3], 255);
      }
}

TEST(CompositeStraightAlpha, WorkedCases) {
  struct Case {
    Channels d, s;
    uint32_t a;
    Channels expected;
  };
  const Case kCases[] = {
      {{{0, 0, 0, 255}}, {{255, 255, 255, 0}}, 128, {{127, 127, 127, 255}}},  // N / T is 128
      {{{100, 100, 100, 128}}, {{200, 200, 200, 0}}, 128, {{166, 166, 166, 191}}},
      {{{0, 0, 0, 0}}, {{65, 65, 65, 0}}, 5, {{64, 64, 64, 5}}},
  };
  for (const Case& c : kCases) {
    const Channels out = CompositeStraightAlpha(c.d, c.s, c.a);
    EXPECT_EQ(std::memcmp(&out, &c.expected, 4), 0)
        << int(out.c[0]) << " " << int(out.c[1]) << " " << int(out.c[2]) << " " << int(out.c[3]);
  }
}

TEST(BuildSoftMaskRamp, Table) {
  struct Case {
    uint32_t position, softness;
    std::vector<std::pair<int, int>> entries;  // (index, value)
  };
  const Case kCases[] = {
      {100, 0, {{0, 255}, {99, 255}, {100, 0}, {255, 0}}},
      {100, 10, {{99, 255}, {100, 255}, {101, 230}, {105, 128}, {109, 26}, {110, 0}}},
      {250, 100, {{249, 255}, {250, 255}, {255, 243}}},
      {1, 255, {{0, 255}, {1, 255}, {2, 254}, {128, 128}, {255, 1}}},
      {0, 0, {{0, 0}, {255, 0}}},
      {255, 255, {{254, 255}, {255, 255}}},
      {200, 100, {{201, 253}, {255, 115}}},
  };
  for (const Case& c : kCases) {
    uint8_t ramp[256];
    BuildSoftMaskRamp(c.position, c.softness, ramp);
    for (const auto& e : c.entries)
      EXPECT_EQ(ramp[e.first], e.second)
          << "position " << c.position << " softness " << c.softness << " entry " << e.first;
    if (c.position + c.softness > 255)
      for (int i = 0; i < 256; ++i) EXPECT_NE(ramp[i], 0) << "never reaches 0, entry " << i;
  }
}

// A one-row plane of the given width and bytes per pixel, every pixel `fill`.
Plane* FilledPlane(int32_t w, int32_t h, int bytes, const std::vector<uint8_t>& fill) {
  TestRng rng(3);
  Plane* p = MakeTestPlane(rng, w, h, bytes);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) std::memcpy(GetPlanePixelAddress(p, x, y), fill.data(), bytes);
  return p;
}

// A plane of 1 or 4 bits, of exactly its size (the sanitizers see any read past it).
Plane* LowDepthPlane(int bits, int32_t w, int32_t h) {
  const uint32_t entries = 1u << bits;
  BitmapInfoHeader* header = AllocatePlaneHeader(bits, entries);
  header->biSize = 40;
  header->biWidth = w;
  header->biHeight = h;
  header->biPlanes = 1;
  header->biBitCount = static_cast<uint16_t>(bits);
  header->biClrUsed = entries;
  Plane* p = CreatePlaneFromHeader(header);
  std::memset(p->bits, 0xFF, static_cast<size_t>(p->stride) * h);
  return p;
}

class MaskedPath : public testing::Test {
 protected:
  void SetUp() override { PrepareBlitTables(5); }
  void TearDown() override { g_colorMapping = 0; }
};

// The masked kernels are taken by over, over-tint (also remapped at level 0), band and soft
// masks, and never by over-table (also remapped to over), beneath or atop: a 32-bit source
// of alpha 0 with an attached plane of 255 draws only where the mask is used.
TEST_F(MaskedPath, TakenExactlyByTheMaskedModes) {
  struct Case {
    BlendParams record;
    bool masked;
  };
  const Case kCases[] = {
      {{BLEND_OVER, 0, 255, 0, 0, 0}, true},
      {{BLEND_OVER_TINT, 0, 255, 0, 0, 0}, true},  // remapped to over
      {{BLEND_OVER_TINT, 0, 255, 1, 0, 0}, true},
      {{BLEND_BAND_MASK, 0, 250, 10, 0, 0}, true},
      {{BLEND_SOFT_MASK, 0, 1, 0, 0, 0}, false},  // ramp[255] = 0: the mask hides it
      {{BLEND_OVER_TABLE, 7, 255, 1, 0, 0}, false},  // remapped to over, still plain
      {{BLEND_OVER_TABLE, 1, 255, 1, 0, 0}, false},
      {{BLEND_BENEATH, 0, 255, 0, 0, 0}, false},
      {{BLEND_ATOP, 0, 255, 0, 0, 0}, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(BlendModeName(c.record.mode) + std::string(" level ") + std::to_string(c.record.level));
    Plane* src = FilledPlane(3, 2, 4, {10, 20, 30, 0});
    Plane* mask = FilledPlane(3, 2, 1, {255});
    Plane* dst = FilledPlane(3, 2, 4, {0, 0, 0, 0});
    EXPECT_EQ(StretchBlitPlane(dst, nullptr, src, nullptr, mask, &c.record), 1);
    const uint8_t* px = GetPlanePixelAddress(dst, 1, 1);
    const bool drawn = px[0] != 0;
    // Beneath draws onto a destination of alpha 0 by itself; the others need the mask.
    if (c.record.mode == BLEND_BENEATH)
      EXPECT_TRUE(drawn);
    else
      EXPECT_EQ(drawn, c.masked);
    for (Plane* p : {src, mask, dst}) DeletePlane(p);
  }
}

// At full weight a 32-bit destination gets A = 255 from 24- and 32-bit sources only.
TEST_F(MaskedPath, FullWeightSetsTheAlphaFromWideSourcesOnly) {
  for (int sb = 1; sb <= 4; ++sb)
    for (uint8_t mode : {BLEND_OVER, BLEND_OVER_TINT, BLEND_BAND_MASK, BLEND_SOFT_MASK}) {
      SCOPED_TRACE(std::string(BlendModeName(mode)) + " from " + std::to_string(sb) + " bytes");
      Plane* src = FilledPlane(2, 2, sb, {1, 2, 3, 4});
      Plane* mask = FilledPlane(2, 2, 1, {255});
      Plane* dst = FilledPlane(2, 2, 4, {9, 9, 9, 7});
      const BlendParams b = {mode, 0, static_cast<uint8_t>(mode == BLEND_OVER || mode == BLEND_OVER_TINT ? 255 : 200),
                             static_cast<uint8_t>(mode == BLEND_BAND_MASK ? 100 : mode == BLEND_OVER_TINT ? 1 : 0), 0, 0};
      EXPECT_EQ(StretchBlitPlane(dst, nullptr, src, nullptr, mask, &b), 1);
      const bool over = mode == BLEND_OVER || mode == BLEND_OVER_TINT;
      EXPECT_EQ(GetPlanePixelAddress(dst, 0, 0)[3], over && sb >= 3 ? 255 : 7);
      for (Plane* p : {src, mask, dst}) DeletePlane(p);
    }
}

// An attached plane smaller than the source bounds what every mode draws, masked or not.
TEST_F(MaskedPath, SmallerAttachedPlaneBoundsEveryMode) {
  for (uint32_t mode = 0; mode < BLEND_MODE_COUNT; ++mode) {
    SCOPED_TRACE(BlendModeName(mode));
    TestRng rng(mode + 1);
    Plane* src = MakeTestPlane(rng, 8, 6, 4);
    Plane* mask = MakeTestPlane(rng, 5, 4, 1);
    Plane* dst = MakeTestPlane(rng, 8, 6, 4);
    Plane* expected = ClonePlane(dst);
    Plane* original = ClonePlane(dst);
    const BlendParams b = {static_cast<uint8_t>(mode), 1, 200, 100, 0, 0x123456};
    const Rect whole = {0, 0, 8, 6};
    EXPECT_EQ(StretchBlitPlane(dst, &whole, src, &whole, mask, &b),
              ReferenceStretchBlit(expected, &whole, src, &whole, mask, &b));
    EXPECT_EQ(DiffPlanes(dst, expected), "");
    for (int32_t y = 0; y < 6; ++y)
      for (int32_t x = 0; x < 8; ++x)
        if (x >= 5 || y >= 4)
          EXPECT_EQ(std::memcmp(GetPlanePixelAddress(dst, x, y), GetPlanePixelAddress(original, x, y), 4), 0);
    for (Plane* p : {src, mask, dst, expected, original}) DeletePlane(p);
  }
}

// A 1- or 4-bit attached plane has fewer bytes per row than the masked kernels read: the
// masked modes refuse it (0, nothing drawn); the other modes are only bounded by it.
TEST_F(MaskedPath, AttachedPlanesUnderEightBitsAreRefused) {
  for (int bits : {1, 4})
    for (uint32_t mode : {BLEND_OVER, BLEND_OVER_TINT, BLEND_BAND_MASK, BLEND_SOFT_MASK, BLEND_COPY,
                          BLEND_OVER_TABLE}) {
      SCOPED_TRACE(std::string(BlendModeName(mode)) + ", " + std::to_string(bits) + " bits");
      Plane* src = FilledPlane(40, 3, 4, {1, 2, 3, 255});
      Plane* mask = LowDepthPlane(bits, 40, 3);
      Plane* dst = FilledPlane(40, 3, 4, {9, 9, 9, 9});
      Plane* before = ClonePlane(dst);
      const BlendParams b = {static_cast<uint8_t>(mode), 1, 255, 1, 0, 0};
      const bool masked = mode != BLEND_COPY && mode != BLEND_OVER_TABLE;
      EXPECT_EQ(StretchBlitPlane(dst, nullptr, src, nullptr, mask, &b), masked ? 0 : 1);
      EXPECT_EQ(ReferenceStretchBlit(before, nullptr, src, nullptr, mask, &b), masked ? 0 : 1);
      EXPECT_EQ(DiffPlanes(dst, before), "");
      for (Plane* p : {src, mask, dst, before}) DeletePlane(p);
    }
}

// The source snapshot covers these kernels too: soft mask and overlay-alpha from one plane
// onto itself, shifted by a pixel, read the source as it was.
TEST_F(MaskedPath, OverlappingSourceIsReadAsItWas) {
  for (uint8_t mode : {BLEND_SOFT_MASK, BLEND_OVERLAY_ALPHA, BLEND_OVER}) {
    SCOPED_TRACE(BlendModeName(mode));
    TestRng rng(mode);
    Plane* plane = MakeTestPlane(rng, 70, 70, 4);
    Plane* copy = ClonePlane(plane);
    Plane* expected = ClonePlane(plane);
    const BlendParams b = {mode, 0, 128, 20, 0, 0};
    const Rect from = {0, 0, 60, 60}, to = {1, 1, 61, 61};
    for (int team = 0; team <= 1; ++team) {
      g_multiThreading = team;
      Plane* target = ClonePlane(plane);
      Plane* reference = ClonePlane(plane);
      EXPECT_EQ(StretchBlitPlane(target, &to, target, &from, nullptr, &b), 1);
      EXPECT_EQ(StretchBlitPlane(reference, &to, copy, &from, nullptr, &b), 1);
      EXPECT_EQ(DiffPlanes(target, reference), "");
      DeletePlane(target);
      DeletePlane(reference);
    }
    g_multiThreading = 0;
    for (Plane* p : {plane, copy, expected}) DeletePlane(p);
  }
}

}  // namespace
