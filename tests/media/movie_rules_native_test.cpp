// Where the video window goes over the game screen, and the movie volume.
#include "media/movie_rules.h"

#include <gtest/gtest.h>

namespace {
// Checks PlaceVideo and MovieVolume against tables of worked results. A placement row pairs a
// screen setup with a target given as left, top, right and bottom, and expects a position and a
// size. An all-zero target stands for the whole screen.
TEST(VideoPlacement, FollowsTheLetterboxOrTheCentredDisplayMode) {
  struct Case {
    const char* what;
    VideoScreen screen;
    VideoTarget target;
    VideoPlacement expected;
  };
  // Direct3D, a 1280 x 720 screen in a 1920 x 1080 letterbox; the same at 1:1 moved by
  // (8, 6); GDI windowed, and full screen in a 1600 x 900 display mode.
  const VideoScreen scaled = {1, 0, 0, 1920, 1080, 1280, 720, 0, 0, 0};
  const VideoScreen boxed = {1, 8, 6, 1280, 720, 1280, 720, 1, 0, 0};
  const VideoScreen gdi = {0, 8, 6, 1920, 1080, 1280, 720, 0, 1600, 900};
  const VideoScreen gdi_full = {0, 8, 6, 1920, 1080, 1280, 720, 1, 1600, 900};
  // At 1920 / 1280 = 1.5, a corner of 1 becomes 1.5 and is cut to 1, and -3 becomes -4.5 and is
  // cut toward zero to -4. The GDI rows ignore the letterbox; full screen centres by (1600 - 1280)
  // / 2 = 160.
  const Case cases[] = {
      {"scaled whole", scaled, {0, 0, 0, 0}, {0, 0, 1920, 1080}},
      {"scaled target", scaled, {640, 360, 1280, 720}, {960, 540, 960, 540}},
      {"scaled truncates", scaled, {1, 1, 2, 2}, {1, 1, 1, 1}},
      {"scaled negative", scaled, {-3, -3, 3, 3}, {-4, -4, 9, 9}},
      {"boxed whole", boxed, {0, 0, 0, 0}, {8, 6, 1280, 720}},
      {"boxed target", boxed, {10, 20, 110, 70}, {18, 26, 100, 50}},
      {"gdi whole", gdi, {0, 0, 0, 0}, {0, 0, 1280, 720}},
      {"gdi target", gdi, {10, 20, 110, 70}, {10, 20, 100, 50}},
      {"gdi full whole", gdi_full, {0, 0, 0, 0}, {160, 90, 1280, 720}},
      {"gdi full target", gdi_full, {10, 20, 110, 70}, {170, 110, 100, 50}},
      {"whole screen as a rectangle", gdi, {0, 0, 1280, 720}, {0, 0, 1280, 720}},
  };
  for (const Case& c : cases) {
    const VideoPlacement at = PlaceVideo(c.screen, c.target);
    EXPECT_EQ(at.x, c.expected.x) << c.what;
    EXPECT_EQ(at.y, c.expected.y) << c.what;
    EXPECT_EQ(at.width, c.expected.width) << c.what;
    EXPECT_EQ(at.height, c.expected.height) << c.what;
  }
}

TEST(MovieVolume, FiveThousandTimesTheLogarithmTruncated) {
  struct Case {
    int32_t percent, expected;
  };
  // 50 gives 5000 * log10(0.5) = -1505.15, cut toward zero to -1505. Above 100 the result stays 0,
  // and from 0 down it is the floor of -10000.
  const Case cases[] = {{50, -1505}, {100, 0}, {150, 0}, {0, -10000}, {-3, -10000},
                        {1, -10000}, {10, -5000}, {99, -21}, {2, -8494}};
  for (const Case& c : cases) EXPECT_EQ(MovieVolume(c.percent), c.expected) << c.percent;
}
}  // namespace
