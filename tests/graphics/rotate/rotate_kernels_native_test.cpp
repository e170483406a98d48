// Every kernel cell of the rotating blit against the plain reference: every mode (also
// those the normaliser refuses or whose rows are empty) in every cell, with color_mapping 0
// and 1 and the four mirror cases, over random odd-sized planes, angles (mostly multiples
// of 512, their neighbours and the same turned by 2048), scales, clips, source rectangles
// reaching out of the plane and smaller attached planes. Each case is one seed; a failure
// names the seed, the mode, the cell, the angle and the first differing pixel, and
// BLIT_SEED=n replays one seed. The same bytes must come out with MultiThreading on and off.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "graphics/blend/blit_scratch.h"
#include "graphics/rotate/rotate_blit.h"
#include "graphics/rotate/rotate_kernels.h"
#include "tests/graphics/blend/blit_test_support.h"
#include "tests/graphics/rotate/turned_blit_check.h"
#include "tests/graphics/rotate/rotate_reference.h"

namespace {

// Mostly a multiple of 512 or a neighbour of one, sometimes turned by 2048 either way.
int32_t RandomAngle(TestRng& rng) {
  int32_t a = rng.OneIn(4) ? rng.Range(-4096, 4096) : 512 * rng.Range(0, 3) + rng.Range(-2, 2);
  if (rng.OneIn(4)) a += rng.OneIn(2) ? 2048 : -2048;
  return a;
}

// An attached plane of 1, 4, 8, 16, 24 or 32 bits, smaller or larger than a source of
// sw x sh, its bytes biased to 0 and 255 (a 1- or 4-bit plane with a palette of its own).
Plane* MakeAttachedPlane(TestRng& rng, int32_t sw, int32_t sh) {
  static const int32_t kBits[6] = {1, 4, 8, 16, 24, 32};
  const int32_t bits = kBits[rng.Next() % 6];
  const int32_t w = rng.Range(1, sw + 3), h = rng.Range(1, sh + 3);
  if (bits >= 8) return MakeTestPlane(rng, w, h, bits / 8);
  BitmapInfoHeader* header = AllocatePlaneHeader(bits, 1u << bits);
  if (!header) return nullptr;
  header->biSize = 40;
  header->biWidth = w;
  header->biHeight = h;
  header->biPlanes = 1;
  header->biBitCount = static_cast<uint16_t>(bits);
  header->biClrUsed = 1u << bits;
  Plane* plane = CreatePlaneFromHeader(header);
  if (!plane) return nullptr;
  for (size_t i = 0; i < static_cast<size_t>(plane->stride) * h; ++i)
    plane->bits[i] = rng.PixelByte();
  return plane;
}

// Cases that changed a destination pixel, so that a test can tell that its cases draw.
int g_casesDrawn = 0;

void RunCase(const BlitCase& c) {
  TestRng rng(c.seed);
  const int32_t angle = RandomAngle(rng);
  SCOPED_TRACE("seed " + std::to_string(c.seed) + ", " + BlendModeName(c.mode) + " (" +
               std::to_string(c.mode) + "), cell " + std::to_string(c.sb) + ">" +
               std::to_string(c.db) + ", color_mapping " + std::to_string(c.color_mapping) +
               ", mirror " + std::to_string(c.mirror) + ", angle " + std::to_string(angle) +
               (c.attached ? ", attached" : ""));
  g_colorMapping = c.color_mapping;
  RandomBlit blit;
  const bool made = MakeRandomBlit(rng, c,
      [&](TestRng& r, int32_t sw, int32_t sh) -> Plane* {
        return c.attached || r.OneIn(4) ? MakeAttachedPlane(r, sw, sh) : nullptr;
      },
      RandomSpan, &blit);
  ASSERT_TRUE(made);
  CheckTurnedBlit(
      blit, angle, RotateBlitPlane, [](auto... a) { return ReferenceRotateBlit(a...); },
      g_rotateBlendTable, nullptr, &g_casesDrawn);
}

class RotateKernels : public testing::Test {
 protected:
  void SetUp() override { PrepareBlitTables(24); }
  void TearDown() override {
    g_colorMapping = 0;
    g_multiThreading = 0;
  }
};

TEST_F(RotateKernels, EveryModeAndCellMatchesTheReference) {
  ForEachCellCase(true, [&](const BlitCase& c) {
    RunCase(c);
    return !HasFailure();
  });
  if (!ReplayingOneSeed()) EXPECT_GT(g_casesDrawn, 1000) << "too few cases draw anything";
}

// More seeds over all 37 modes, half with an attached plane, each case chosen by its seed.
TEST_F(RotateKernels, RandomCasesMatchTheReference) {
  for (uint32_t seed = 100000; seed < 108000; ++seed) {
    if (!SeedSelected(seed)) continue;
    TestRng pick(seed);
    BlitCase c = {seed, pick.Next() % 37, pick.Range(1, 4), pick.Range(1, 4), pick.OneIn(2),
                  pick.Range(0, 3)};
    c.attached = pick.OneIn(2);
    RunCase(c);
    if (HasFailure()) return;
  }
}

// Boxes large enough for the OpenMP team to fork (with MultiThreading on:
// rotate::kRotateParallelMinPixels).
TEST_F(RotateKernels, LargeBoxesMatchTheReference) {
  for (uint32_t seed = 200000; seed < 200040; ++seed) {
    TestRng pick(seed);
    BlitCase c = {seed, pick.Next() % 37, pick.Range(1, 4), pick.Range(1, 4), pick.OneIn(2),
                  pick.Range(0, 3), 200};
    c.attached = pick.OneIn(2);
    RunCase(c);
    if (HasFailure()) return;
  }
}

// A plane turned into itself with the team on draws what the blit from a copy draws.
TEST_F(RotateKernels, APlaneTurnedIntoItselfReadsItAsItWas) {
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    TestRng rng(seed);
    const int bytes = rng.Range(1, 4);
    Plane* plane = MakeTestPlane(rng, 256, 192, bytes);
    Plane* copy = ClonePlane(plane);
    Plane* expected = ClonePlane(plane);
    const Rect sr = {rng.Range(0, 60), rng.Range(0, 60), rng.Range(130, 256), rng.Range(100, 192)};
    const Rect dr = {rng.Range(0, 30), rng.Range(0, 20), rng.Range(200, 256), rng.Range(150, 192)};
    const int32_t angle = rng.Range(0, 2047);
    const BlendParams b = {static_cast<uint8_t>(seed % 2 ? BLEND_COPY : BLEND_ADD), 0, 200, 0, 0, 0};
    g_multiThreading = 1;
    ASSERT_EQ(RotateBlitPlane(expected, &dr, copy, &sr, nullptr, &b, angle), 1);
    ASSERT_EQ(RotateBlitPlane(plane, &dr, plane, &sr, nullptr, &b, angle), 1);
    EXPECT_EQ(DiffPlanes(plane, expected), "");
    for (Plane* p : {plane, copy, expected}) DeletePlane(p);
  }
  // Masked over and soft mask with the destination as the attached plane, or as both the
  // attached plane and the source.
  for (uint32_t seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE("masked, seed " + std::to_string(seed));
    TestRng rng(seed + 50);
    Plane* plane = MakeTestPlane(rng, 160, 120, rng.Range(1, 4));
    Plane* other = MakeTestPlane(rng, 150, 110, rng.Range(1, 4));
    Plane* plane_copy = ClonePlane(plane);
    Plane* other_copy = ClonePlane(other);
    Plane* expected = ClonePlane(plane);
    const Rect sr = {rng.Range(0, 40), rng.Range(0, 40), rng.Range(80, 150), rng.Range(60, 110)};
    const Rect dr = {rng.Range(0, 40), rng.Range(0, 30), rng.Range(90, 150), rng.Range(70, 110)};
    const int32_t angle = rng.Range(0, 2047);
    const BlendParams b = {static_cast<uint8_t>(seed % 4 < 2 ? BLEND_OVER : BLEND_SOFT_MASK), 0,
                           200, 60, 0, 0};
    g_multiThreading = 1;
    if (seed % 2) {  // the plane is the attached plane and the destination
      ASSERT_EQ(RotateBlitPlane(expected, &dr, other, &sr, plane_copy, &b, angle), 1);
      ASSERT_EQ(RotateBlitPlane(plane, &dr, other, &sr, plane, &b, angle), 1);
      EXPECT_EQ(DiffPlanes(plane, expected), "");
    } else {  // the plane is the destination, the source and the attached plane
      ASSERT_EQ(RotateBlitPlane(expected, &dr, plane_copy, &sr, plane_copy, &b, angle), 1);
      ASSERT_EQ(RotateBlitPlane(plane, &dr, plane, &sr, plane, &b, angle), 1);
      EXPECT_EQ(DiffPlanes(plane, expected), "");
    }
    for (Plane* p : {plane, other, plane_copy, other_copy, expected}) DeletePlane(p);
  }
}

}  // namespace

namespace {

// The walk's helpers against their definitions: the floor of a wrapped 16.16 word, and the
// span of a row found from its line against the pixel-by-pixel test.
TEST(RotateWalk, FloorAndSpanMatchTheirDefinitions) {
  for (int64_t v : {int64_t{INT32_MIN}, int64_t{INT32_MIN} + 1, int64_t{-65537}, int64_t{-65536},
                    int64_t{-1}, int64_t{0}, int64_t{65535}, int64_t{65536}, int64_t{INT32_MAX}})
    EXPECT_EQ(rotate::FloorShr16(static_cast<uint32_t>(v)),
              v >= 0 ? v / 65536 : -((-v + 65535) / 65536))
        << v;
  TestRng rng(7);
  for (int k = 0; k < 20000; ++k) {
    const int64_t n = rng.Range(1, 300);
    const int64_t step = rng.OneIn(8) ? 0 : static_cast<int32_t>(rng.Next()) >> rng.Range(0, 20);
    const int64_t a = static_cast<int32_t>(rng.Next()) >> rng.Range(0, 16);
    if (!rotate::NoWrap(a, step, n)) continue;
    const int64_t low = (static_cast<int32_t>(rng.Next()) >> 16) * int64_t{65536};
    const int64_t high = low + rng.Range(1, 4000) * int64_t{65536} - 1;
    int64_t first = 0, end = n;
    rotate::ClipSpan(a, step, low, high, &first, &end);
    for (int64_t i = 0; i < n; ++i) {
      const bool inside = a + i * step >= low && a + i * step <= high;
      ASSERT_EQ(inside, i >= first && i < end)
          << "a " << a << " step " << step << " n " << n << " low " << low << " i " << i;
    }
  }
}

}  // namespace
