// Every kernel cell against the plain reference: every mode (also those the normaliser
// refuses or whose rows are empty) in every cell, with color_mapping 0 and 1 and the four
// mirror cases, over random odd-sized planes, scales, clips, source rectangles reaching
// out of the bounds and attached planes. Each case is one seed; a failure names the seed,
// the mode, the cell and the first differing pixel, and BLIT_SEED=n replays one seed.
// The same bytes must come out with MultiThreading on and off.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>
#include <string>

#include "graphics/blend/stretch_blit.h"
#include "graphics/blend/stretch_kernels.h"
#include "tests/graphics/blend/blit_test_support.h"
#include "tests/graphics/blend/crc32.h"
#include "tests/graphics/blend/stretch_reference.h"

namespace {

std::string Describe(const BlitCase& c) {
  return "seed " + std::to_string(c.seed) + ", " + BlendModeName(c.mode) + " (" +
         std::to_string(c.mode) + "), cell " + std::to_string(c.sb) + "->" +
         std::to_string(c.db) + ", color_mapping " + std::to_string(c.color_mapping) +
         ", mirror " + std::to_string(c.mirror) + (c.attached ? ", attached" : "");
}

// An axis of a rectangle: a start in [-3, size + 2] (in [-3, size / 8] for large planes)
// and an extent, reversed when asked.
void RandomSpan(TestRng& rng, int32_t size, int32_t extent, bool reversed, int32_t* a,
                int32_t* b) {
  const int32_t start = rng.Range(-3, size > 13 ? size / 8 : size + 2);
  *a = reversed ? start + extent : start;
  *b = reversed ? start : start + extent;
}

// Runs one case: the blit and the reference on copies of one destination; with
// MultiThreading off and on.
void RunCase(const BlitCase& c) {
  SCOPED_TRACE(Describe(c));
  TestRng rng(c.seed);
  g_colorMapping = c.color_mapping;
  RandomBlit blit;
  const bool made = MakeRandomBlit(
      rng, c,
      [&](TestRng& r, int32_t, int32_t) -> Plane* {
        if (c.attached) {
          // Mostly 8 bits; wider planes are read one byte per source column all the same.
          static const int kBytes[6] = {1, 1, 1, 2, 3, 4};
          const int bytes = kBytes[r.Next() % 6];
          return MakeTestPlane(r, r.Range(c.size / 2, c.size + 2), r.Range(c.size / 2, c.size + 2),
                               bytes);
        }
        return r.OneIn(4) ? MakeTestPlane(r, r.Range(1, 15), r.Range(1, 15), 1) : nullptr;
      },
      RandomSpan, &blit);
  ASSERT_TRUE(made);
  Plane *src = blit.src, *dst = blit.dst, *attached = blit.attached;
  BlendParams& b = blit.b;
  const Rect sr = blit.sr, dr = blit.dr;
  const int32_t dh = GetPlaneHeight(dst);

  Plane* expected = ClonePlane(dst);
  Plane* threaded = ClonePlane(dst);
  g_multiThreading = 0;
  const int result = StretchBlitPlane(dst, &dr, src, &sr, attached, &b);
  const int reference = ReferenceStretchBlit(expected, &dr, src, &sr, attached, &b);
  EXPECT_EQ(result, reference);
  const std::string diff = DiffPlanes(dst, expected);
  EXPECT_EQ(diff, "") << "crc " << std::hex
                      << Crc32(dst->bits, static_cast<size_t>(dst->stride) * dh) << " / "
                      << Crc32(expected->bits, static_cast<size_t>(dst->stride) * dh);
  g_multiThreading = 1;
  EXPECT_EQ(StretchBlitPlane(threaded, &dr, src, &sr, attached, &b), result);
  EXPECT_EQ(DiffPlanes(threaded, dst), "") << "MultiThreading changed the result";
  for (Plane* p : {src, dst, attached, expected, threaded}) DeletePlane(p);
}

class StretchKernels : public testing::Test {
 protected:
  void SetUp() override { PrepareBlitTables(17); }
  void TearDown() override {
    g_colorMapping = 0;
    g_multiThreading = 0;
  }
};

TEST_F(StretchKernels, EveryModeAndCellMatchesTheReference) {
  ForEachCellCase(true, [&](const BlitCase& c) {
    RunCase(c);
    return !HasFailure();
  });
}

// More seeds over every mode, each case chosen by its seed.
TEST_F(StretchKernels, RandomCasesMatchTheReference) {
  for (uint32_t seed = 100000; seed < 115000; ++seed) {
    TestRng pick(seed);
    BlitCase c = {seed, pick.Next() % BLEND_MODE_COUNT, pick.Range(1, 4), pick.Range(1, 4),
                  pick.OneIn(2), pick.Range(0, 3)};
    c.attached = pick.OneIn(2);
    RunCase(c);
    if (HasFailure()) return;
  }
}

// Areas large enough for the OpenMP team to fork (with MultiThreading on), over every mode.
TEST_F(StretchKernels, LargeAreasMatchTheReference) {
  for (uint32_t seed = 200000; seed < 200080; ++seed) {
    TestRng pick(seed);
    BlitCase c = {seed, pick.Next() % BLEND_MODE_COUNT, pick.Range(1, 4), pick.Range(1, 4),
                  pick.OneIn(2), pick.Range(0, 3), 150};
    c.attached = pick.OneIn(2);
    RunCase(c);
    if (HasFailure()) return;
  }
}

// The masked row loop on its own, with a rule that weights by the source's alpha (the
// coverage rule): the attached plane's byte takes that alpha's place, sampled at the same
// position as the source pixel, here mirrored left to right.
TEST_F(StretchKernels, MaskedRowsTakeTheMaskByteAsTheSourceAlpha) {
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    TestRng rng(seed);
    const int32_t w = rng.Range(1, 9), h = rng.Range(1, 9);
    Plane* src = MakeTestPlane(rng, w, h, 3);
    Plane* mask = MakeTestPlane(rng, w, h, 1);
    Plane* dst = MakeTestPlane(rng, w, h, 4);
    Plane* expected = ClonePlane(dst);
    const BlendParams b = {BLEND_COVERAGE, 0, rng.BiasedByte(), 0, 0, rng.Next() & 0xFFFFFF};
    std::vector<int32_t> columns(w), rows(h), mask_columns(w), mask_rows(h);
    for (int32_t i = 0; i < w; ++i) columns[i] = 3 * i, mask_columns[i] = i;
    for (int32_t j = 0; j < h; ++j) rows[j] = -j * src->stride, mask_rows[j] = -j * mask->stride;
    BlitPalette palette;
    CopyBlitPalette(dst, &palette);
    g_multiThreading = rng.OneIn(2);
    StretchMaskedKernel<Cell<CoverageRule, Rgb24, Rgba32, CELL_ALPHA>>(
        GetPlanePixelAddress(dst, w - 1, 0), -4, -dst->stride, GetPlanePixelAddress(src, 0, 0),
        columns.data(), rows.data(), GetPlanePixelAddress(mask, 0, 0), mask_columns.data(),
        mask_rows.data(), w, h, &b, palette.entries, palette.entries);
    uint32_t none[256] = {};
    for (int32_t j = 0; j < h; ++j)
      for (int32_t i = 0; i < w; ++i)
        ReferencePixel(b, 1, 4, GetPlanePixelAddress(mask, i, j),
                       GetPlanePixelAddress(expected, w - 1 - i, j), none, none, false);
    EXPECT_EQ(DiffPlanes(dst, expected), "");
    for (Plane* p : {src, mask, dst, expected}) DeletePlane(p);
  }
}

}  // namespace
