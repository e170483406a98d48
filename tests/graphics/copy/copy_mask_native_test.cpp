// The band copy through an attached mask plane: the band, the whole pixels it copies, the
// area the mask plane covers, and the refusals; through gcopy as scripts reach it. The
// over through a mask plane, the soft mask and the band mask by the source's alpha: every
// value at every alpha against the plain reference of their rules, and worked examples.
#include <gtest/gtest.h>

#include <cstring>

#include "graphics/copy/copy_mask.h"
#include "graphics/copy/copy_plane.h"
#include "graphics/planes/plane_table.h"
#include "host/settings.h"
#include "tests/graphics/blend/blit_test_support.h"
#include "tests/graphics/copy/copy_reference.h"

namespace {

class BandMaskMasked : public testing::Test {
 protected:
  // Slot 1: a 4 x 1 source of the given width, slot 2 its 4 x 1 mask with the bytes
  // below, slot 3 a zeroed 4 x 1 destination.
  void Make(int bytes, const uint8_t mask_bytes[4], int mask_bits = 8, int dst_bytes = 0) {
    ReplaceSlotPlane(1, CreateDibPlane(4, 1, 8 * bytes));
    ReplaceSlotPlane(2, CreateDibPlane(4, 1, mask_bits));
    ReplaceSlotPlane(3, CreateDibPlane(4, 1, 8 * (dst_bytes ? dst_bytes : bytes)));
    uint8_t* s = GetPlanePixelAddress(GetPlane(1), 0, 0);
    for (int i = 0; i < 4 * bytes; ++i) s[i] = static_cast<uint8_t>(0xA0 + i);
    if (mask_bits == 8) std::memcpy(GetPlanePixelAddress(GetPlane(2), 0, 0), mask_bytes, 4);
    AttachPlane(1, 2);
  }
  void TearDown() override {
    DetachPlane(1);
    for (uint32_t n = 1; n <= 3; ++n) ReplaceSlotPlane(n, nullptr);
  }
  // Which of the destination's four pixels were copied whole.
  std::string Copied(int bytes) {
    std::string out;
    const uint8_t* d = GetPlanePixelAddress(GetPlane(3), 0, 0);
    const uint8_t* s = GetPlanePixelAddress(GetPlane(1), 0, 0);
    for (int i = 0; i < 4; ++i) out += std::memcmp(d + i * bytes, s + i * bytes, bytes) == 0 ? '#' : '.';
    return out;
  }
};

TEST_F(BandMaskMasked, CopiesWholePixelsInTheBand) {
  ASSERT_EQ(InitTables(), 1);
  const struct {
    uint8_t alpha, level;
    uint8_t mask[4];
    const char* copied;
  } cases[] = {
      {100, 0, {99, 100, 101, 100}, ".#.#"},   // exactly the value
      {250, 255, {249, 250, 255, 0}, ".##."},  // 250 to 255; below wraps past the level
      {0, 255, {0, 128, 255, 1}, "####"},
      {10, 5, {10, 15, 16, 9}, "##.."},
  };
  for (int bytes = 1; bytes <= 4; ++bytes)
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << bytes << " bytes, alpha " << int{c.alpha} << " level " << int{c.level});
      Make(bytes, c.mask);
      const BlendParams b = {BLEND_BAND_MASK, 0, c.alpha, c.level, 0, 0};
      if (c.alpha == 0) {  // the alpha gate of gcopy: nothing drawn
        EXPECT_EQ(CopyPlaneByMode(3, 0, 0, 1, nullptr, &b), 0);
        EXPECT_EQ(Copied(bytes), "....");
        EXPECT_EQ(CopyPlaneBandMaskMasked(GetPlane(3), 0, 0, GetPlane(1), 0, 0, 4, 1, GetPlane(2),
                                          c.alpha, c.level), 1);
      } else {
        EXPECT_EQ(CopyPlaneByMode(3, 0, 0, 1, nullptr, &b), 1);
      }
      EXPECT_EQ(Copied(bytes), c.copied);
      TearDown();
    }
}

TEST_F(BandMaskMasked, TheMaskPlaneBoundsTheArea) {
  ASSERT_EQ(InitTables(), 1);
  const uint8_t all[4] = {7, 7, 7, 7};
  Make(4, all);
  ReplaceSlotPlane(2, CreateDibPlane(2, 1, 8));  // the mask covers the first two pixels
  std::memset(GetPlanePixelAddress(GetPlane(2), 0, 0), 7, 2);
  AttachPlane(1, 2);
  const BlendParams b = {BLEND_BAND_MASK, 0, 7, 0, 0, 0};
  EXPECT_EQ(CopyPlaneByMode(3, 0, 0, 1, nullptr, &b), 1);
  EXPECT_EQ(Copied(4), "##..");
  // From x 2 on the mask has nothing: nothing is left.
  const Rect past = {2, 0, 4, 1};
  EXPECT_EQ(CopyPlaneByMode(3, 0, 0, 1, &past, &b), 0);
}

TEST_F(BandMaskMasked, Refusals) {
  ASSERT_EQ(InitTables(), 1);
  const uint8_t all[4] = {7, 7, 7, 7};
  const BlendParams b = {BLEND_BAND_MASK, 0, 7, 0, 0, 0};
  Make(4, all, 24);  // an attached plane that is not 8-bit
  EXPECT_EQ(CopyPlaneByMode(3, 0, 0, 1, nullptr, &b), 0);
  EXPECT_EQ(Copied(4), "....");
  TearDown();
  Make(3, all, 8, 4);  // unequal widths
  EXPECT_EQ(CopyPlaneBandMaskMasked(GetPlane(3), 0, 0, GetPlane(1), 0, 0, 4, 1, GetPlane(2), 7, 0), 0);
  EXPECT_EQ(CopyPlaneBandMaskMasked(GetPlane(3), 0, 0, GetPlane(1), 0, 0, 4, 1, nullptr, 7, 0), 0);
  EXPECT_EQ(CopyPlaneBandMaskMasked(nullptr, 0, 0, GetPlane(1), 0, 0, 4, 1, GetPlane(2), 7, 0), 0);
}

// The paths weighted by a per-pixel value, called directly.
struct ValuePath {
  uint32_t mode;
  bool masked;
  int sb, db;
};
int32_t CallValuePath(const ValuePath& p, Plane* dst, const Plane* src, const Plane* mask,
                      int32_t w, int32_t h, int alpha, int level) {
  if (p.mode == BLEND_OVER) return CopyPlaneOverMasked(dst, 0, 0, src, 0, 0, w, h, mask, alpha);
  if (p.mode == BLEND_SOFT_MASK)
    return p.masked ? CopyPlaneSoftMaskMasked(dst, 0, 0, src, 0, 0, w, h, mask, alpha, level)
                    : CopyPlaneSoftMask(dst, 0, 0, src, 0, 0, w, h, alpha, level);
  return CopyPlaneBandMask(dst, 0, 0, src, 0, 0, w, h, alpha, level);
}
const ValuePath kValuePaths[] = {
    {BLEND_OVER, true, 2, 2},       {BLEND_OVER, true, 3, 3},       {BLEND_OVER, true, 4, 3},
    {BLEND_SOFT_MASK, true, 2, 2},  {BLEND_SOFT_MASK, true, 3, 3},  {BLEND_SOFT_MASK, true, 4, 3},
    {BLEND_SOFT_MASK, false, 3, 2}, {BLEND_SOFT_MASK, false, 4, 3}, {BLEND_SOFT_MASK, false, 4, 4},
    {BLEND_BAND_MASK, false, 3, 2}, {BLEND_BAND_MASK, false, 4, 3}, {BLEND_BAND_MASK, false, 4, 4},
};

// Rows of 259 pixels (the vector steps and a tail), two rows, pixel i with value i & 255
// (its mask byte, or its alpha byte), every alpha 0..255 (the over) or a set of positions
// and softness values; MMX off, and on, where the over at alpha 255 between equal widths
// takes the processor kernels.
TEST(ValueCopies, EveryValueAtEveryWeightFollowsTheRule) {
  PrepareBlitTables(7);
  TestRng rng(11);
  const int32_t w = 259, h = 2;
  for (const ValuePath& p : kValuePaths) {
    Plane* src = MakeTestPlane(rng, w, h, p.sb);
    Plane* mask = p.masked ? CreateDibPlane(w, h, 8) : nullptr;
    for (int32_t j = 0; j < h; ++j)
      for (int32_t i = 0; i < w; ++i) {
        const uint8_t v = static_cast<uint8_t>(i + 37 * j);
        if (mask) GetPlanePixelAddress(mask, i, j)[0] = v;
        else GetPlanePixelAddress(src, i, j)[p.sb - 1] = v;
        for (int c = 0; c < 3 && !mask; ++c)
          if (c < p.sb - 1) GetPlanePixelAddress(src, i, j)[c] = static_cast<uint8_t>(rng.Next());
      }
    std::vector<std::pair<int, int>> params;
    if (p.mode == BLEND_OVER) {
      for (int a = 0; a < 256; ++a) params.push_back({a, 0});
    } else {
      for (int a : {0, 1, 100, 128, 250, 255})
        for (int l : {0, 1, 5, 127, 255}) params.push_back({a, l});
    }
    for (const auto& [alpha, level] : params)
      for (int mmx = 0; mmx <= 1; ++mmx) {
        SCOPED_TRACE(testing::Message() << BlendModeName(p.mode) << (p.masked ? " masked " : " ")
                                        << p.sb << "->" << p.db << " alpha " << alpha
                                        << " level " << level << " MMX " << mmx);
        Plane* dst = MakeTestPlane(rng, w, h, p.db);
        Plane* expected = ClonePlane(dst);
        const BlendParams b = {static_cast<uint8_t>(p.mode), 0, static_cast<uint8_t>(alpha),
                               static_cast<uint8_t>(level), 0, 0};
        ASSERT_EQ(ReferenceFastCopy(expected, 0, 0, src, 0, 0, w, h, b, mmx != 0, mask), 1);
        g_mmx = mmx;
        EXPECT_EQ(CallValuePath(p, dst, src, mask, w, h, alpha, level), 1);
        g_mmx = 0;
        EXPECT_EQ(DiffPlanes(dst, expected), "");
        DeletePlane(dst);
        DeletePlane(expected);
        if (testing::Test::HasFailure()) return;
      }
    DeletePlane(src);
    if (mask) DeletePlane(mask);
  }
}

// Worked examples: one source pixel (s) over one destination pixel (d) with value v.
TEST(ValueCopies, WorkedExamples) {
  ASSERT_EQ(InitTables(), 1);
  const struct {
    ValuePath path;
    int alpha, level, v;
    uint32_t s, d, expected;  // the pixels' low bytes, little-endian
    const char* why;
  } cases[] = {
      {{BLEND_OVER, true, 3, 3}, 128, 0, 1, 0xFFFFFF, 0x000000, 0x000000, "weight (2 x 129) >> 8 = 1"},
      {{BLEND_OVER, true, 3, 3}, 128, 0, 1, 0x000000, 0xFFFFFF, 0xFEFEFE, "the floor goes below"},
      {{BLEND_OVER, true, 3, 3}, 255, 0, 255, 0x123456, 0xFFFFFF, 0x123456, "m 255 writes the source"},
      {{BLEND_OVER, true, 3, 3}, 254, 0, 255, 0xFF0000, 0x000000, 0xFE0000, "below alpha 255 never whole"},
      {{BLEND_OVER, true, 3, 3}, 255, 0, 0, 0x123456, 0xABCDEF, 0xABCDEF, "m 0 keeps"},
      {{BLEND_OVER, true, 2, 2}, 255, 0, 255, 0xFFFF, 0x0000, 0xFFFF, "the whole word, bit 15 too"},
      {{BLEND_OVER, true, 2, 2}, 255, 0, 127, 0x801F, 0x0000, 0x000F, "5-bit: 31 x 128 / 256 = 15, bit 15 clear"},
      {{BLEND_OVER, true, 2, 2}, 1, 0, 1, 0x7FFF, 0x8000, 0x0000, "weight 0 still writes, bit 15 clear"},
      {{BLEND_SOFT_MASK, false, 4, 4}, 100, 0, 99, 0x00FFFFFF, 0x11000000, 0x11FFFFFF, "level 0: below copies"},
      {{BLEND_SOFT_MASK, false, 4, 4}, 100, 0, 100, 0x00FFFFFF, 0x11000000, 0x11000000, "level 0: at keeps"},
      {{BLEND_SOFT_MASK, false, 4, 3}, 0, 255, 0, 0x00FFFFFF, 0x000000, 0xFFFFFF, "value 0 copied"},
      {{BLEND_SOFT_MASK, false, 4, 3}, 0, 255, 255, 0x00FFFFFF, 0x000000, 0x000000, "value 255 kept"},
      {{BLEND_SOFT_MASK, false, 4, 3}, 0, 255, 128, 0x00FFFFFF, 0x000000, 0x7F7F7F, "ramp 127, weight 128"},
      {{BLEND_SOFT_MASK, true, 3, 3}, 0, 255, 128, 0xFFFFFF, 0x000000, 0x7F7F7F, "ramp 127, weight 128"},
      {{BLEND_SOFT_MASK, false, 3, 2}, 10, 0, 9, 0x00FFFF, 0x0000, 0xFFFF, "the whole word at 255"},
      {{BLEND_BAND_MASK, false, 4, 4}, 100, 0, 100, 0x00ABCDEF, 0x11000000, 0x11ABCDEF, "the band's value; alpha kept"},
      {{BLEND_BAND_MASK, false, 4, 4}, 100, 0, 101, 0x00ABCDEF, 0x11000000, 0x11000000, "outside the band"},
      {{BLEND_BAND_MASK, false, 4, 3}, 250, 255, 255, 0x00ABCDEF, 0x000000, 0xABCDEF, "250..255"},
      {{BLEND_BAND_MASK, false, 4, 3}, 250, 255, 0, 0x00ABCDEF, 0x000000, 0x000000, "0 - 250 wraps past the level"},
      {{BLEND_BAND_MASK, false, 3, 2}, 7, 0, 7, 0xFFFF, 0x0000, 0xFFFF, "the whole word, bit 15 too"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const ValuePath& p = c.path;
    Plane* src = CreateDibPlane(1, 1, 8 * p.sb);
    Plane* dst = CreateDibPlane(1, 1, 8 * p.db);
    Plane* mask = p.masked ? CreateDibPlane(1, 1, 8) : nullptr;
    uint8_t* s = GetPlanePixelAddress(src, 0, 0);
    uint8_t* d = GetPlanePixelAddress(dst, 0, 0);
    for (int i = 0; i < p.sb; ++i) s[i] = static_cast<uint8_t>(c.s >> (8 * i));
    for (int i = 0; i < p.db; ++i) d[i] = static_cast<uint8_t>(c.d >> (8 * i));
    if (mask) GetPlanePixelAddress(mask, 0, 0)[0] = static_cast<uint8_t>(c.v);
    else s[p.sb - 1] = static_cast<uint8_t>(c.v);
    EXPECT_EQ(CallValuePath(p, dst, src, mask, 1, 1, c.alpha, c.level), 1);
    uint32_t out = 0;
    for (int i = 0; i < p.db; ++i) out |= static_cast<uint32_t>(d[i]) << (8 * i);
    EXPECT_EQ(out, c.expected) << std::hex;
    for (Plane* q : {src, dst, mask})
      if (q) DeletePlane(q);
  }
}

// Through gcopy: an attached plane that is not 8-bit draws nothing, a smaller mask plane
// bounds the area, and a direct call with a pair the path does not serve draws nothing.
TEST_F(BandMaskMasked, ValuePathsRefuseAndBound) {
  ASSERT_EQ(InitTables(), 1);
  const uint8_t all[4] = {255, 255, 255, 255};
  for (uint32_t mode : {BLEND_OVER, BLEND_SOFT_MASK, BLEND_BAND_MASK}) {
    SCOPED_TRACE(BlendModeName(mode));
    const BlendParams b = {static_cast<uint8_t>(mode), 0, 255, 0, 0, 0};
    const BlendParams band = {static_cast<uint8_t>(mode), 0, 255, 0, 0, 0};
    Make(3, all, 24);
    EXPECT_EQ(CopyPlaneByMode(3, 0, 0, 1, nullptr, &b), 0);
    EXPECT_EQ(Copied(3), "....");
    TearDown();
    // Soft: the ramp at 0 (mask 0, alpha 255) is 255; over and band at mask 255 copy.
    const uint8_t value = mode == BLEND_SOFT_MASK ? 0 : 255;
    const uint8_t bytes[4] = {value, value, value, value};
    Make(3, bytes);
    ReplaceSlotPlane(2, CreateDibPlane(3, 1, 8));  // the mask covers three pixels
    std::memset(GetPlanePixelAddress(GetPlane(2), 0, 0), value, 3);
    AttachPlane(1, 2);
    EXPECT_EQ(CopyPlaneByMode(3, 0, 0, 1, nullptr, &band), 1);
    EXPECT_EQ(Copied(3), "###.");
    TearDown();
  }
  Make(4, all, 8, 4);  // 4 -> 4 is no pair of the masked over and soft mask
  EXPECT_EQ(CopyPlaneOverMasked(GetPlane(3), 0, 0, GetPlane(1), 0, 0, 4, 1, GetPlane(2), 255), 0);
  EXPECT_EQ(CopyPlaneSoftMaskMasked(GetPlane(3), 0, 0, GetPlane(1), 0, 0, 4, 1, GetPlane(2), 255, 0), 0);
  EXPECT_EQ(Copied(4), "....");
  TearDown();
  Make(3, all, 8, 3);  // 3 -> 3 is no pair of the soft and band masks by alpha
  EXPECT_EQ(CopyPlaneSoftMask(GetPlane(3), 0, 0, GetPlane(1), 0, 0, 4, 1, 255, 0), 0);
  EXPECT_EQ(CopyPlaneBandMask(GetPlane(3), 0, 0, GetPlane(1), 0, 0, 4, 1, 0, 255), 0);
  EXPECT_EQ(Copied(3), "....");
}

}  // namespace
