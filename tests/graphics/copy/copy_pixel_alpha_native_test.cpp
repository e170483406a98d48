// The pixel-alpha copies: BlendRowMMX against a plain model of its weights over every
// (source alpha, alpha) pair at odd and even widths, and single pixels worked out by hand
// from the rules of over, beneath and atop, with MMX off and on.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "graphics/copy/copy_pixel_alpha.h"
#include "graphics/copy/copy_plane.h"
#include "host/settings.h"
#include "tests/graphics/blend/blit_test_support.h"

namespace {

// d + floor(v (s - d) / 256), the floor toward minus infinity.
int Lerp(int d, int s, int v) {
  const int t = v * (s - d);
  return d + (t >= 0 ? t / 256 : -((-t + 255) / 256));
}

class PixelAlpha : public testing::Test {
 protected:
  void SetUp() override { PrepareBlitTables(7); }
  void TearDown() override { g_mmx = 0; }
};

// Rows of `width` pixels, source alpha (j width + i) mod 256 in pixel (i, j), so that each
// alpha meets every source alpha at every position; the destination rows bottom-up with
// negative steps, read from and written to the same rows, or read from a separate copy.
TEST_F(PixelAlpha, BlendRowMmxWeightsEveryPixelByItsFormula) {
  TestRng rng(11);
  for (const int32_t width : {1, 2, 3, 4, 5, 7, 8, 256, 257}) {
    const int32_t height = (255 + width) / width + 1;
    const int32_t dst_stride = width * 3 + 5, src_stride = width * 4 + 4;
    std::vector<uint8_t> src(static_cast<size_t>(src_stride) * height);
    std::vector<uint8_t> original(static_cast<size_t>(dst_stride) * height);
    for (uint8_t& b : src) b = rng.BiasedByte();
    for (uint8_t& b : original) b = rng.BiasedByte();
    for (int32_t j = 0; j < height; ++j)
      for (int32_t i = 0; i < width; ++i) src[j * src_stride + 4 * i + 3] = static_cast<uint8_t>((j * width + i) & 255);
    for (int alpha = 0; alpha <= 255; ++alpha)
      for (const bool separate : {false, true}) {
        SCOPED_TRACE("width " + std::to_string(width) + ", alpha " + std::to_string(alpha) +
                     (separate ? ", separate rows" : ""));
        std::vector<uint8_t> out = original;
        const std::vector<uint8_t> in = original;
        const size_t last = static_cast<size_t>(height - 1);
        BlendRowMMX(alpha, width, height, out.data() + last * dst_stride, -dst_stride,
                    (separate ? in.data() : out.data()) + last * dst_stride, -dst_stride,
                    src.data() + last * src_stride, -src_stride);
        const int factor = alpha >= 128 ? alpha + 1 : alpha;
        for (int32_t j = 0; j < height; ++j)
          for (int32_t i = 0; i < width; ++i) {
            const uint8_t* s = &src[j * src_stride + 4 * i];
            const int v = s[3] * factor >> 8;
            for (int k = 0; k < 3; ++k) {
              const size_t at = static_cast<size_t>(j) * dst_stride + 3 * i + k;
              ASSERT_EQ(out[at], Lerp(original[at], s[k], v)) << "pixel " << i << ", row " << j;
            }
          }
        // The padding after each row is untouched.
        for (int32_t j = 0; j < height; ++j)
          ASSERT_EQ(std::memcmp(&out[j * dst_stride + 3 * width], &original[j * dst_stride + 3 * width], 5), 0);
      }
  }
}

// Source alphas in runs of 0 and of 255 (lengths 1 to 19, at every offset of the 8-pixel
// steps) among other alphas, through the over 4->3 rows at alpha 255 and 128 and through
// BlendRowMMX, against the rules: over keeps a = 0, copies a = 255 at alpha 255 and else
// blends by ((a + 1) w) >> 8 (a + 1 at alpha 255); BlendRowMMX blends by (a a') >> 8.
TEST_F(PixelAlpha, RunsOfClearAndOpaqueSourcesFollowTheRule) {
  TestRng rng(12);
  const int32_t width = 203, height = 6;
  Plane* src = CreateDibPlane(width, height, 32);
  Plane* original = CreateDibPlane(width, height, 24);
  for (int32_t j = 0; j < height; ++j) {
    int32_t i = 0;
    while (i < width) {
      const int32_t run = rng.Range(1, 19);
      const int kind = rng.Range(0, 2);  // 0, 255 or any alpha
      for (int32_t k = 0; k < run && i < width; ++k, ++i) {
        uint8_t* s = GetPlanePixelAddress(src, i, j);
        for (int c = 0; c < 3; ++c) s[c] = static_cast<uint8_t>(rng.Next());
        s[3] = kind == 0 ? 0 : kind == 1 ? 255 : static_cast<uint8_t>(rng.Next());
        uint8_t* d = GetPlanePixelAddress(original, i, j);
        for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(rng.Next());
      }
    }
  }
  for (const int mmx : {0, 1})
    for (const int32_t alpha : {255, 128}) {
      SCOPED_TRACE("MMX " + std::to_string(mmx) + ", alpha " + std::to_string(alpha));
      g_mmx = mmx;
      Plane* dst = ClonePlane(original);
      ASSERT_EQ(CopyPlanePixelAlpha(dst, 0, 0, src, 0, 0, width, height, 1, alpha), 1);
      const int factor = alpha >= 128 ? alpha + 1 : alpha, w = alpha + 1;
      for (int32_t j = 0; j < height; ++j)
        for (int32_t i = 0; i < width; ++i) {
          const uint8_t* s = GetPlanePixelAddress(src, i, j);
          const uint8_t* d = GetPlanePixelAddress(original, i, j);
          const uint8_t* got = GetPlanePixelAddress(dst, i, j);
          const int a = s[3];
          for (int c = 0; c < 3; ++c) {
            int want;
            if (mmx) want = Lerp(d[c], s[c], a * factor >> 8);
            else if (a == 0) want = d[c];
            else if (alpha == 255) want = a == 255 ? s[c] : Lerp(d[c], s[c], a + 1);
            else want = Lerp(d[c], s[c], (a + 1) * w >> 8);
            ASSERT_EQ(got[c], want) << "pixel " << i << ", row " << j << ", alpha " << a;
          }
        }
      DeletePlane(dst);
    }
  DeletePlane(src);
  DeletePlane(original);
}

// One pixel through CopyPlanePixelAlpha, its bytes little-endian in a word.
struct PixelCase {
  const char* what;
  int32_t kind;
  int sb, db;
  int32_t alpha;
  int mmx;
  uint32_t src, dst, expected;
};
const PixelCase kPixelCases[] = {
    {"over at alpha 255 copies an opaque pixel", 1, 4, 3, 255, 0, 0xFF1EC80A, 0x030201, 0x1EC80A},
    {"over keeps the destination under alpha 0", 1, 4, 3, 255, 0, 0x001EC80A, 0x030201, 0x030201},
    {"over at alpha 255 blends by a + 1", 1, 4, 3, 255, 0, 0x80FFFFFF, 0x000000, 0x808080},
    {"BlendRowMMX lands an opaque pixel 1 short", 1, 4, 3, 255, 1, 0xFFFFFFFF, 0x000000, 0xFEFEFE},
    {"BlendRowMMX weighs a by alpha itself below 128", 1, 4, 3, 100, 1, 0xFFFFFFFF, 0x000000, 0x626262},
    {"over at alpha 128 moves by 1/256 for source alpha 1", 1, 4, 3, 128, 0, 0x01000000, 0xFFFFFF, 0xFEFEFE},
    {"over below alpha 255 blends even an opaque pixel", 1, 4, 3, 254, 0, 0xFFFFFFFF, 0x000000, 0xFEFEFE},
    {"over 3->2 at full weight copies the word with bit 15", 1, 3, 2, 255, 0, 0xFF9234, 0x0000, 0x9234},
    {"over 3->2 blends 5-bit channels, bit 15 clear", 1, 3, 2, 100, 0, 0xFF7FFF, 0x8000, 0x318C},
    {"over 3->2 with weight 0 rewrites the word", 1, 3, 2, 1, 0, 0x017FFF, 0x8421, 0x0421},
    {"beneath keeps an opaque destination", 2, 4, 4, 100, 0, 0xC8463C32, 0xFF090909, 0xFF090909},
    {"beneath paints into alpha 0, alpha kept", 2, 4, 4, 37, 0, 0xC8463C32, 0x00090909, 0x00463C32},
    {"beneath at alpha 255 weighs the destination by a + 1", 2, 3, 4, 255, 0, 0x000000, 0x80FFFFFF, 0x80808080},
    {"beneath 2->3 at alpha 127 under alpha 127 weighs 64", 2, 2, 3, 127, 0, 0xFC10, 0x7F03E0, 0x7F5CEC},
    {"beneath 2->3 copies the word into alpha 0", 2, 2, 3, 9, 0, 0xFC10, 0x0003E0, 0x00FC10},
    {"atop under alpha 128 over 127 weighs 171", 3, 4, 4, 50, 0, 0x7F000000, 0x80FFFFFF, 0x80AAAAAA},
    {"atop writes an opaque source over an opaque pixel", 3, 4, 4, 1, 0, 0xFF123456, 0xFF000000, 0xFF123456},
    {"atop keeps a destination of alpha 0", 3, 4, 4, 255, 0, 0xFF123456, 0x00ABCDEF, 0x00ABCDEF},
    {"atop 3->3 copies the source word", 3, 3, 3, 200, 0, 0xFF9234, 0xFF0000, 0xFF9234},
    {"atop 3->3 blends 5-bit channels, alpha kept", 3, 3, 3, 200, 0, 0x7F0000, 0x807FFF, 0x805294},
};

TEST_F(PixelAlpha, SinglePixelsFollowTheirKindsRules) {
  for (const PixelCase& c : kPixelCases) {
    SCOPED_TRACE(c.what);
    Plane* src = CreateDibPlane(1, 1, 8 * c.sb);
    Plane* dst = CreateDibPlane(1, 1, 8 * c.db);
    std::memcpy(GetPlanePixelAddress(src, 0, 0), &c.src, c.sb);
    std::memcpy(GetPlanePixelAddress(dst, 0, 0), &c.dst, c.db);
    g_mmx = c.mmx;
    EXPECT_EQ(CopyPlanePixelAlpha(dst, 0, 0, src, 0, 0, 1, 1, c.kind, c.alpha), 1);
    uint32_t got = 0;
    std::memcpy(&got, GetPlanePixelAddress(dst, 0, 0), c.db);
    EXPECT_EQ(got, c.expected) << std::hex << got;
    DeletePlane(src);
    DeletePlane(dst);
  }
}

TEST_F(PixelAlpha, RefusalsAndUnservedPairs) {
  Plane* src = CreateDibPlane(2, 2, 32);
  Plane* dst = CreateDibPlane(2, 2, 32);
  std::memset(src->bits, 0xFF, static_cast<size_t>(src->stride) * 2);
  EXPECT_EQ(CopyPlanePixelAlpha(nullptr, 0, 0, src, 0, 0, 2, 2, 1, 255), 0);
  EXPECT_EQ(CopyPlanePixelAlpha(dst, 0, 0, nullptr, 0, 0, 2, 2, 1, 255), 0);
  EXPECT_EQ(CopyPlanePixelAlpha(dst, 0, 0, src, 0, 0, 2, 2, 4, 255), 0);
  EXPECT_EQ(CopyPlanePixelAlpha(dst, 2, 0, src, 0, 0, 2, 2, 2, 255), 0);  // clipped away
  // Over has no 4->4 row: nothing drawn, reported as done.
  EXPECT_EQ(CopyPlanePixelAlpha(dst, 0, 0, src, 0, 0, 2, 2, 1, 255), 1);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(dst->bits[i], 0);
  DeletePlane(src);
  DeletePlane(dst);
}

}  // namespace
