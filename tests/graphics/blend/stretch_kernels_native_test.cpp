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

struct BlitCase {
  uint32_t seed;
  uint32_t mode;
  int sb, db;
  bool color_mapping;
  int mirror;  // bit 0: horizontal, bit 1: vertical
  int32_t size = 13;  // planes up to size x size pixels
  bool attached = false;  // always an attached plane (of 8 bits or wider); else one in four
};

std::string Describe(const BlitCase& c) {
  return "seed " + std::to_string(c.seed) + ", " + BlendModeName(c.mode) + " (" +
         std::to_string(c.mode) + "), cell " + std::to_string(c.sb) + "->" +
         std::to_string(c.db) + ", color_mapping " + std::to_string(c.color_mapping) +
         ", mirror " + std::to_string(c.mirror) + (c.attached ? ", attached" : "");
}

// A key that some pixels of p match: a colour value made from one of its pixels.
uint32_t KeyFrom(TestRng& rng, const Plane* p) {
  const int bytes = GetPlaneBitCount(p) / 8;
  const uint8_t* px = GetPlanePixelAddress(p, rng.Range(0, GetPlaneWidth(p) - 1),
                                           rng.Range(0, GetPlaneHeight(p) - 1));
  switch (bytes) {
    case 1: return COLOR_INDEX_FLAG | px[0];
    case 2: return g_rgb555ToRgb[(px[0] | px[1] << 8) & 0x7fff];
    default: return static_cast<uint32_t>(px[0]) | px[1] << 8 | px[2] << 16;
  }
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
  const int32_t low = c.size > 13 ? c.size / 2 : 1;
  const int32_t sw = rng.Range(low, c.size), sh = rng.Range(low, c.size);
  const int32_t dw = rng.Range(low, c.size), dh = rng.Range(low, c.size);
  Plane* src = MakeTestPlane(rng, sw, sh, c.sb, rng.OneIn(3) ? rng.Range(1, 255) : 256);
  Plane* dst = MakeTestPlane(rng, dw, dh, c.db, rng.OneIn(3) ? rng.Range(1, 255) : 256);
  Plane* attached = nullptr;
  if (c.attached) {
    // Mostly 8 bits; wider planes are read one byte per source column all the same.
    static const int kBytes[6] = {1, 1, 1, 2, 3, 4};
    const int bytes = kBytes[rng.Next() % 6];
    attached = MakeTestPlane(rng, rng.Range(c.size / 2, c.size + 2), rng.Range(c.size / 2, c.size + 2), bytes);
  } else if (rng.OneIn(4)) {
    attached = MakeTestPlane(rng, rng.Range(1, 15), rng.Range(1, 15), 1);
  }
  ASSERT_TRUE(src && dst);
  if (rng.OneIn(c.size > 13 ? 8 : 3)) {
    const Rect clip = {rng.Range(-2, dw), rng.Range(-2, dh), rng.Range(0, dw + 2), rng.Range(0, dh + 2)};
    SetPlaneClip(dst, &clip);
  }
  BlendParams b = {static_cast<uint8_t>(c.mode), rng.BiasedByte(), rng.BiasedByte(),
                   rng.BiasedByte(), 0, 0};
  b.key = rng.OneIn(2) ? KeyFrom(rng, c.mode == BLEND_DEST_KEY ? dst : src) : rng.Next() & 0x01ffffff;
  b.color = rng.OneIn(4) ? (COLOR_INDEX_FLAG | (rng.Next() & 255)) : rng.Next() & 0xffffff;
  // Extents: equal (the gcopy path), scaled up or down.
  const int32_t s_w = rng.Range(low, sw + 2), s_h = rng.Range(low, sh + 2);
  const int32_t d_w = rng.OneIn(3) ? s_w : rng.Range(low, 2 * dw + 3);
  const int32_t d_h = rng.OneIn(3) ? s_h : rng.Range(low, 2 * dh + 3);
  const bool flip_dst_x = rng.OneIn(2), flip_dst_y = rng.OneIn(2);
  Rect sr, dr;
  RandomSpan(rng, sw, s_w, (c.mirror & 1) && !flip_dst_x, &sr.left, &sr.right);
  RandomSpan(rng, sh, s_h, (c.mirror & 2) && !flip_dst_y, &sr.top, &sr.bottom);
  RandomSpan(rng, dw, d_w, (c.mirror & 1) && flip_dst_x, &dr.left, &dr.right);
  RandomSpan(rng, dh, d_h, (c.mirror & 2) && flip_dst_y, &dr.top, &dr.bottom);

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
  const char* replay = std::getenv("BLIT_SEED");
  uint32_t seed = 1;
  for (uint32_t mode = 0; mode <= 38; ++mode)
    for (int sb = 1; sb <= 4; ++sb)
      for (int db = 1; db <= 4; ++db)
        for (int cm = 0; cm <= 1; ++cm)
          for (int mirror = 0; mirror < 4; ++mirror)
            for (int attached = 0; attached <= 1; ++attached, ++seed) {
              if (replay && std::strtoul(replay, nullptr, 10) != seed) continue;
              BlitCase c = {seed, mode == 38 ? 255u : mode, sb, db, cm != 0, mirror};
              c.attached = attached != 0;
              RunCase(c);
              if (HasFailure()) return;
            }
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
