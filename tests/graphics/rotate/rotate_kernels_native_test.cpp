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
#include "tests/graphics/blend/crc32.h"
#include "tests/graphics/rotate/rotate_reference.h"

namespace {

struct BlitCase {
  uint32_t seed;
  uint32_t mode;
  int sb, db;
  bool color_mapping;
  int mirror;         // bit 0: horizontal, bit 1: vertical
  int32_t size = 13;  // planes up to size x size pixels
  bool attached = false;  // always an attached plane; else one in four
};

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

// Mostly a multiple of 512 or a neighbour of one, sometimes turned by 2048 either way.
int32_t RandomAngle(TestRng& rng) {
  int32_t a = rng.OneIn(4) ? rng.Range(-4096, 4096) : 512 * rng.Range(0, 3) + rng.Range(-2, 2);
  if (rng.OneIn(4)) a += rng.OneIn(2) ? 2048 : -2048;
  return a;
}

// An axis of a rectangle whose centre lies inside the plane (at times up to two pixels
// outside), reversed when asked.
void RandomSpan(TestRng& rng, int32_t size, int32_t extent, bool reversed, int32_t* a,
                int32_t* b) {
  const int32_t centre = rng.OneIn(4) ? rng.Range(-2, size + 1) : rng.Range(0, size - 1);
  const int32_t start = centre - extent / 2;
  *a = reversed ? start + extent : start;
  *b = reversed ? start : start + extent;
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
  const int32_t low = c.size > 13 ? c.size / 2 : 1;
  const int32_t sw = rng.Range(low, c.size), sh = rng.Range(low, c.size);
  const int32_t dw = rng.Range(low, c.size), dh = rng.Range(low, c.size);
  Plane* src = MakeTestPlane(rng, sw, sh, c.sb, rng.OneIn(3) ? rng.Range(1, 255) : 256);
  Plane* dst = MakeTestPlane(rng, dw, dh, c.db, rng.OneIn(3) ? rng.Range(1, 255) : 256);
  Plane* attached = nullptr;
  if (c.attached || rng.OneIn(4)) attached = MakeAttachedPlane(rng, sw, sh);
  ASSERT_TRUE(src && dst);
  if (rng.OneIn(c.size > 13 ? 8 : 3)) {
    const Rect clip = {rng.Range(-2, dw), rng.Range(-2, dh), rng.Range(0, dw + 2),
                       rng.Range(0, dh + 2)};
    SetPlaneClip(dst, &clip);
  }
  BlendParams b = {static_cast<uint8_t>(c.mode), rng.BiasedByte(), rng.BiasedByte(),
                   rng.BiasedByte(), 0, 0};
  b.key = rng.OneIn(2) ? KeyFrom(rng, c.mode == BLEND_DEST_KEY ? dst : src)
                       : rng.Next() & 0x01ffffff;
  b.color = rng.OneIn(4) ? (COLOR_INDEX_FLAG | (rng.Next() & 255)) : rng.Next() & 0xffffff;
  const int32_t s_w = rng.Range(low, sw + 2), s_h = rng.Range(low, sh + 2);
  const int32_t d_w = rng.OneIn(3) ? s_w : rng.Range(low, 2 * dw + 3);
  const int32_t d_h = rng.OneIn(3) ? s_h : rng.Range(low, 2 * dh + 3);
  const bool flip_dst_x = rng.OneIn(2), flip_dst_y = rng.OneIn(2);
  Rect sr, dr;
  RandomSpan(rng, sw, s_w, (c.mirror & 1) && !flip_dst_x, &sr.left, &sr.right);
  RandomSpan(rng, sh, s_h, (c.mirror & 2) && !flip_dst_y, &sr.top, &sr.bottom);
  RandomSpan(rng, dw, d_w, (c.mirror & 1) && flip_dst_x, &dr.left, &dr.right);
  RandomSpan(rng, dh, d_h, (c.mirror & 2) && flip_dst_y, &dr.top, &dr.bottom);
  const BlendParams caller = b;

  Plane* expected = ClonePlane(dst);
  Plane* threaded = ClonePlane(dst);
  Plane* before = ClonePlane(dst);
  const uint8_t* marker = reinterpret_cast<const uint8_t*>(&caller);
  g_rotateBlendTable = marker;
  const uint8_t* expected_table = marker;
  g_multiThreading = 0;
  const int result = RotateBlitPlane(dst, &dr, src, &sr, attached, &b, angle);
  const int reference =
      ReferenceRotateBlit(expected, &dr, src, &sr, attached, &b, angle, &expected_table);
  EXPECT_EQ(result, reference);
  EXPECT_EQ(g_rotateBlendTable, expected_table);
  EXPECT_EQ(std::memcmp(&b, &caller, sizeof b), 0) << "the caller's record changed";
  EXPECT_EQ(DiffPlanes(dst, expected), "")
      << "crc " << std::hex << Crc32(dst->bits, static_cast<size_t>(dst->stride) * dh) << " / "
      << Crc32(expected->bits, static_cast<size_t>(dst->stride) * dh);
  if (result == 0) EXPECT_EQ(DiffPlanes(dst, before), "") << "a refused call drew";
  g_casesDrawn += DiffPlanes(dst, before) != "";
  g_multiThreading = 1;
  EXPECT_EQ(RotateBlitPlane(threaded, &dr, src, &sr, attached, &b, angle), result);
  EXPECT_EQ(DiffPlanes(threaded, dst), "") << "MultiThreading changed the result";
  for (Plane* p : {src, dst, attached, expected, threaded, before}) DeletePlane(p);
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
  if (!replay) EXPECT_GT(g_casesDrawn, 1000) << "too few cases draw anything";
}

// More seeds over all 37 modes, half with an attached plane, each case chosen by its seed.
TEST_F(RotateKernels, RandomCasesMatchTheReference) {
  const char* replay = std::getenv("BLIT_SEED");
  for (uint32_t seed = 100000; seed < 108000; ++seed) {
    if (replay && std::strtoul(replay, nullptr, 10) != seed) continue;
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
