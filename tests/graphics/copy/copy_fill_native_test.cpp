// The rectangle fill (also through gclear's hook) and the unchecked pixel address.
#include <gtest/gtest.h>

#include <cstring>

#include "graphics/copy/copy_plane.h"
#include "graphics/planes/plane_table.h"
#include "tests/graphics/blend/blit_test_support.h"

namespace {

// Checks the rectangle fill pixel by pixel against a clone taken beforehand, so a stray write
// outside the clipped area shows up as well as a wrong value inside it. Further cases cover
// arguments that leave nothing to fill, the fill reached through ClearPlane, and agreement between
// the two pixel address functions.
TEST(FillPlaneRect, WritesTheValueInEachPixelForm) {
  const struct {
    int bits;
    uint32_t value;
    uint8_t pixel[4];
  } cases[] = {
      {8, 0x12345678, {0x78}},
      {16, 0x00FFFFFF, {0xFF, 0x7F}},                   // bit 15 stays clear
      {16, 0xFF804020, {0x04, 0x41}},                   // 0x4104
      {24, 0xAA112233, {0x33, 0x22, 0x11}},
      {32, 0x80112233, {0x33, 0x22, 0x11, 0x80}},       // the top byte is the alpha
  };
  TestRng rng(8);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bits);
    const int bytes = c.bits / 8;
    Plane* p = MakeTestPlane(rng, 11, 9, bytes);
    Plane* before = ClonePlane(p);
    const Rect clip = {1, 2, 10, 8};
    SetPlaneClip(p, &clip);
    // The rectangle spans x -5 to 4 and y 3 to 103, ends exclusive; the clip {1, 2, 10, 8} cuts it
    // to x 1..3 and y 3..7.
    EXPECT_EQ(FillPlaneRect(p, -5, 3, 9, 100, c.value), 1);
    for (int32_t y = 0; y < 9; ++y)
      for (int32_t x = 0; x < 11; ++x) {
        const bool inside = x >= 1 && x < 4 && y >= 3 && y < 8;
        const uint8_t* got = GetPlanePixelAddress(p, x, y);
        const uint8_t* old = GetPlanePixelAddress(before, x, y);
        EXPECT_EQ(std::memcmp(got, inside ? c.pixel : old, bytes), 0) << x << "," << y;
      }
    DeletePlane(p);
    DeletePlane(before);
  }
  // The pixel forms above, from the 5:5:5 row: 0x804020 narrows to 0x4000 | 0x0100 | 0x04.
  static_assert(((0x80 >> 3) << 10 | (0x40 >> 3) << 5 | (0x20 >> 3)) == 0x4104, "");
}

TEST(FillPlaneRect, EdgesAndRefusals) {
  TestRng rng(9);
  Plane* p = MakeTestPlane(rng, 6, 6, 4);
  Plane* before = ClonePlane(p);
  EXPECT_EQ(FillPlaneRect(nullptr, 0, 0, 4, 4, 0), 0);
  EXPECT_EQ(FillPlaneRect(p, 6, 0, 4, 4, 0), 0);             // wholly outside
  EXPECT_EQ(FillPlaneRect(p, 2, 2, -3, 4, 0), 0);            // negative extent
  EXPECT_EQ(FillPlaneRect(p, 0x7FFFFFF0, 0, 0x7FFFFFFF, 4, 0), 0);  // no overflow
  EXPECT_EQ(DiffPlanes(p, before), "");
  // Here the right and bottom edges come to exactly 0, and since they are exclusive the area ends
  // just short of the plane.
  EXPECT_EQ(FillPlaneRect(p, -0x7FFFFFFF, -0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0), 0);
  Plane* four = CreateDibPlane(8, 8, 4);
  EXPECT_EQ(FillPlaneRect(four, 0, 0, 8, 8, 0xFF), 1);  // drawn nowhere
  EXPECT_EQ(GetPlanePixelAddress(four, 0, 0)[0], 0);
  // gclear fills through the hook.
  ReplaceSlotPlane(3, p);
  EXPECT_EQ(ClearPlane(3, nullptr, 0x01020304), 1);
  EXPECT_EQ(GetPlanePixelAddress(p, 5, 5)[0], 0x04);
  // Slot 3 has held p since the replacement above, so emptying the slot takes the place of a
  // DeletePlane(p).
  ReplaceSlotPlane(3, nullptr);
  DeletePlane(four);
  DeletePlane(before);
}

TEST(UncheckedPixelAddress, FollowsTheAddressingRule) {
  for (int bits : {8, 16, 24, 32}) {
    // Seven pixels take 7, 14 or 21 bytes at 8, 16 and 24 bits, so the row padding of a DIB counts
    // in the address from the second row on.
    Plane* p = CreateDibPlane(7, 5, bits);
    for (int32_t y = 0; y < 5; ++y)
      for (int32_t x = 0; x < 7; ++x)
        EXPECT_EQ(UncheckedPixelAddress(p, x, y), GetPlanePixelAddress(p, x, y));
    DeletePlane(p);
  }
}

}  // namespace
