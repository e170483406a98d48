// The box of turned text, by quadrant, for a fixed extent of 100 x 20.
#include "graphics/planes/text_layout.h"

#include <gtest/gtest.h>

namespace {
TEST(TextLayout, RotatedBoxByQuadrant) {
  struct Case {
    int32_t escapement;
    TextBox expected;
  };
  // By hand from sin and cos of the angle (0.7071 at 45 degrees, 0.8660 and 0.5 at 60),
  // each offset truncated toward zero.
  const Case cases[] = {
      {0, {0, 0, 100, 20}},
      {2700, {-20, 0, 0, 100}},
      {450, {0, -70, 84, 14}},      // 0 < e < 900
      {600, {0, -86, 67, 10}},
      {1350, {-70, -84, 14, 0}},    // 900 <= e < 1800
      {1800, {-100, -20, 0, 0}},    // 1800 <= e < 2700: upside down
      {2250, {-84, -14, 0, 70}},
      {3150, {-14, 0, 70, 84}},     // above 2700
      {-450, {-14, 0, 70, 84}},     // negative: the same quadrant as 3150
  };
  for (const Case& c : cases) {
    const TextBox box = RotatedTextBox(100, 20, c.escapement);
    EXPECT_EQ(box.left, c.expected.left) << c.escapement;
    EXPECT_EQ(box.top, c.expected.top) << c.escapement;
    EXPECT_EQ(box.right, c.expected.right) << c.escapement;
    EXPECT_EQ(box.bottom, c.expected.bottom) << c.escapement;
  }
}

TEST(TextLayout, ScratchSizeRoundsTheWidthToBytesPlusOne) {
  EXPECT_EQ(ScratchWidth({0, 0, 1, 10}), 16);
  EXPECT_EQ(ScratchWidth({0, 0, 8, 10}), 16);
  EXPECT_EQ(ScratchWidth({0, 0, 9, 10}), 24);
  EXPECT_EQ(ScratchWidth({-20, 0, 0, 100}), 32);
  EXPECT_EQ(ScratchHeight({0, 0, 9, 10}), 18);
  EXPECT_EQ(ScratchHeight({0, -84, 14, 0}), 92);
}
}  // namespace
