// The mapping of multimedia joystick axes to -1000..1000.
#include "media/joystick_axis.h"

#include <gtest/gtest.h>

namespace {
TEST(WinmmAxis, TheOuterHalfOfEachSideMapsOntoTheRangeAndTheEndsAreClamped) {
  struct Case {
    uint32_t min, max, position;
    int32_t expected;
  };
  const Case cases[] = {
      // A wide axis: half 32767, dead zone 16383 on either side of 32767.
      {0, 65535, 0, -1000},
      {0, 65535, 16383, 0},  // -1000 / 16383 truncates toward zero
      {0, 65535, 16384, 0},
      {0, 65535, 32767, 0},
      {0, 65535, 49150, 0},
      {0, 65535, 49151, 0},
      {0, 65535, 57343, 500},
      {0, 65535, 65535, 1000},
      // A narrow axis: half 511, dead zone 255 around 511; the ends would overshoot.
      {0, 1023, 0, -1000},
      {0, 1023, 255, -3},
      {0, 1023, 256, 0},
      {0, 1023, 766, 0},
      {0, 1023, 767, 3},
      {0, 1023, 1023, 1000},
      // An axis that does not start at 0.
      {1000, 2000, 1000, -1000},
      {1000, 2000, 1250, 0},
      {1000, 2000, 2000, 1000},
      // No range at all: half 1 and centre min + 1, dead zone 1.
      {300, 300, 299, -1000},
      {300, 300, 300, 0},
      {300, 300, 302, 0},
      {300, 300, 303, 1000},
      // The widest range the interface can report.
      {0, 0xFFFFFFFF, 0, -1000},
      {0, 0xFFFFFFFF, 0xFFFFFFFF, 1000},
  };
  for (const Case& c : cases) {
    const WinmmAxis axis = MakeWinmmAxis(c.min, c.max);
    EXPECT_EQ(MapWinmmAxis(axis, c.position), c.expected) << c.min << ".." << c.max << " at " << c.position;
  }
  EXPECT_EQ(MakeWinmmAxis(0, 65535).half, 32767);
  EXPECT_EQ(MakeWinmmAxis(0, 65535).centre, 32767);
  EXPECT_EQ(MakeWinmmAxis(300, 300).half, 1);
}
}  // namespace
