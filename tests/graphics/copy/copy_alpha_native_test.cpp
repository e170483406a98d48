// Worked examples of the constant-alpha and tint rows (MMX off), one pixel each, from
// their rules.
#include <gtest/gtest.h>

#include <cstring>

#include "graphics/copy/copy_alpha.h"
#include "graphics/copy/copy_plane.h"
#include "tests/graphics/blend/blit_test_support.h"
#include "host/settings.h"
#include "tests/graphics/copy/copy_reference.h"

namespace {

// Copies the low bytes of the value in little-endian order, so 0x402010 with 3 bytes is stored as
// 10 20 40. The caller deletes the plane.
Plane* OnePixel(int bytes, uint32_t value) {
  Plane* p = CreateDibPlane(1, 1, 8 * bytes);
  std::memcpy(GetPlanePixelAddress(p, 0, 0), &value, bytes);
  return p;
}
// Starts from 0 so that the bytes a 16-bit or 24-bit pixel lacks compare as zero.
uint32_t PixelOf(const Plane* p) {
  uint32_t v = 0;
  std::memcpy(&v, GetPlanePixelAddress(p, 0, 0), GetPlaneBitCount(p) / 8);
  return v;
}

// A key with its top byte set matches no pixel, because the pixel's own top byte is left out of
// the comparison; the case with key 0x01123456 below shows it.
constexpr uint32_t kNoKey = 0xFFFFFFFF;

TEST(CopyPlaneConstAlpha, WorkedExamples) {
  ASSERT_EQ(InitTables(), 1);
  g_mmx = 0;
  // The weight is alpha + 1 out of 256. In the first case it is 100: floor(200 * 100 / 256) = 78
  // and floor(200 * 156 / 256) = 121 add up to 199, 0xC7, one less than either input. The 3 -> 4
  // case floors the sum once instead: (255 + 51) * 128 / 256 = 153, 0x99. For 16 bits the weight
  // is (alpha + 1) >> 3 out of 32.
  const struct {
    int sb, db;
    uint32_t s, d;
    int alpha;
    uint32_t key, expected;
    const char* what;
  } cases[] = {
      {4, 4, 0xC8C8C8C8, 0xC8C8C8C8, 99, kNoKey, 0xC7C7C7C7, "each term floored apart"},
      {2, 2, 0x7FFF, 0x0000, 6, kNoKey, 0x0000, "alpha 6 is w5 0: unchanged"},
      {2, 2, 0x0000, 0xFFFF, 7, kNoKey, 0x7BDE, "alpha 7 moves by a 32nd, bit 15 cleared"},
      {3, 4, 0xFFFFFF, 0x11223344, 127, kNoKey, 0x119099A1, "a 32-bit destination keeps alpha"},
      {4, 4, 0x00000000, 0xFF000000, 127, kNoKey, 0x7F000000, "4 -> 4 blends the alpha byte"},
      {4, 4, 0xAA123456, 0x00000000, 200, 0x00123456, 0x00000000, "the key ignores alpha"},
      {4, 4, 0xAA123456, 0x00000000, 254, 0x01123456, 0xA9113355, "a top byte is no key"},
      {2, 2, 0x8000, 0x7FFF, 254, 0x000000, 0x7FFF, "the key ignores bit 15"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Plane* src = OnePixel(c.sb, c.s);
    Plane* dst = OnePixel(c.db, c.d);
    EXPECT_EQ(CopyPlaneConstAlpha(dst, 0, 0, src, 0, 0, 1, 1, c.alpha, c.key), 1);
    EXPECT_EQ(PixelOf(dst), c.expected) << std::hex << PixelOf(dst);
    DeletePlane(src);
    DeletePlane(dst);
  }
  // Pins the reference to a value worked out by hand before it judges LerpPixel32. Its last
  // argument is the weight, so 100 here matches alpha 99 in the first case above.
  EXPECT_EQ(ReferenceLerpPixel32(0xC8C8C8C8, 0xC8C8C8C8, 100), 0xC7C7C7C7u);
  for (uint32_t t : {1u, 2u, 100u, 129u, 255u, 256u})
    for (uint32_t d : {0u, 0x01FF7F80u, 0xFFFFFFFFu, 0x12345678u})
      for (uint32_t s : {0u, 0xFF00FF00u, 0xFFFFFFFFu, 0x9ABCDEF0u})
        EXPECT_EQ(LerpPixel32(d, s, t), ReferenceLerpPixel32(d, s, t)) << d << " " << s << " " << t;
}

TEST(CopyPlaneConstAlpha, AnEightBitKeyIsTheIndexNotItsColour) {
  g_mmx = 0;
  Plane* src = CreateDibPlane(2, 1, 8);
  Plane* dst = CreateDibPlane(2, 1, 32);
  // Index 6 has the colour 5, the same number as the key. Were the key compared with colours, the
  // results would swap: the first pixel would be drawn and the second skipped. At weight 255 the
  // drawn colour is floor(5 * 255 / 256) = 4.
  const uint32_t colors[7] = {0, 0, 0, 0, 0, 0x00FFFFFF, 0x00000005};
  SetPlanePalette(src, 0, 7, colors);
  GetPlanePixelAddress(src, 0, 0)[0] = 5;
  GetPlanePixelAddress(src, 1, 0)[0] = 6;
  EXPECT_EQ(CopyPlaneConstAlpha(dst, 0, 0, src, 0, 0, 2, 1, 254, 5), 1);
  uint32_t out[2];
  std::memcpy(out, GetPlanePixelAddress(dst, 0, 0), 8);
  EXPECT_EQ(out[0], 0u);           // index 5 is the key
  EXPECT_EQ(out[1], 0x00000004u);  // index 6, whose colour equals the key's number, is drawn
  DeletePlane(src);
  DeletePlane(dst);
}

TEST(CopyPlaneTint, WorkedExamples) {
  g_mmx = 0;
  // The source is mixed with the colour, and the destination supplies just a kept alpha byte or a
  // skipped pixel. The colour's weight is level + 1 out of 256, so level 0 already takes 255 down
  // to floor(255 * 255 / 256) = 254, and level 255 leaves nothing of the source.
  const struct {
    int sb, db;
    uint32_t s, d;
    int level;
    uint32_t colour, key, expected;
    const char* what;
  } cases[] = {
      {4, 4, 0xFFFFFFFF, 0, 0, 0x000000, kNoKey, 0xFEFEFEFE, "level 0 still tints, alpha too"},
      {4, 4, 0x80402010, 0, 255, 0x123456, kNoKey, 0x00123456, "level 255: the colour, alpha 0"},
      {3, 4, 0x402010, 0xAB000000, 255, 0x123456, kNoKey, 0xAB123456, "the destination alpha kept"},
      {4, 4, 0x77402010, 0x01020304, 128, 0xFFFFFF, 0x402010, 0x01020304, "a keyed pixel is skipped"},
      {2, 2, 0x7FFF, 0, 255, 0x000000, kNoKey, 0x0000, "16 bits: one floor of the sum"},
      {2, 2, 0x0000, 0, 7, 0xFFFFFF, kNoKey, 0x0000, "w5 1: floor(31 / 32) is 0"},
      {2, 2, 0x0001, 0, 255, 0x000008, kNoKey, 0x0001, "the colour's top five bits"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Plane* src = OnePixel(c.sb, c.s);
    Plane* dst = OnePixel(c.db, c.d);
    EXPECT_EQ(CopyPlaneTint(dst, 0, 0, src, 0, 0, 1, 1, c.level, c.colour, c.key), 1);
    EXPECT_EQ(PixelOf(dst), c.expected) << std::hex << PixelOf(dst);
    DeletePlane(src);
    DeletePlane(dst);
  }
}

}  // namespace
