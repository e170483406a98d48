// The band copy through an attached mask plane: the band, the whole pixels it copies, the
// area the mask plane covers, and the refusals; through gcopy as scripts reach it.
#include <gtest/gtest.h>

#include <cstring>

#include "graphics/copy/copy_mask.h"
#include "graphics/copy/copy_plane.h"
#include "graphics/planes/plane_table.h"
#include "tests/graphics/blend/blit_test_support.h"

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

}  // namespace
