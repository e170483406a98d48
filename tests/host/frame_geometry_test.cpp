#include "host/frame_geometry.h"

#include <gtest/gtest.h>

#include "host/settings.h"

namespace {
class FrameGeometry : public testing::Test {
 protected:
  void SetUp() override {
    g_screenWidth = 1280;
    g_screenHeight = 720;
    g_fixedAspectRatio = 1;
    g_windowLeft = g_windowTop = g_windowWidth = g_windowHeight = 0;
    g_restoreBounds = 1;
    g_resize = 0;
    g_useDirect3D = 1;
  }
};

TEST_F(FrameGeometry, TrackSizes) {
  POINT min_track, max_track = {};
  bool has_max;
  // 1280 x 720 on a 1920 x 1080 screen with a border of 16 x 39.
  ComputeTrackSizes(16, 39, 1920, 1080, &min_track, &max_track, &has_max);
  EXPECT_EQ(min_track.x, 16 + 640);
  EXPECT_EQ(min_track.y, 39 + 360);
  ASSERT_TRUE(has_max);
  EXPECT_EQ(max_track.x, 1867);
  EXPECT_EQ(max_track.y, 1080);
  // A screen wider than the game's ratio limits the height instead.
  ComputeTrackSizes(16, 39, 1280, 1080, &min_track, &max_track, &has_max);
  EXPECT_EQ(max_track.x, 1280);
  EXPECT_EQ(max_track.y, 39 + 711);  // round(1264 / 1.7777778) = 711
  ComputeTrackSizes(0, 0, 1280, 720, &min_track, &max_track, &has_max);
  EXPECT_EQ(max_track.x, 1280);
  EXPECT_EQ(max_track.y, 720);
  g_fixedAspectRatio = 0;
  ComputeTrackSizes(16, 39, 1920, 1080, &min_track, &max_track, &has_max);
  EXPECT_FALSE(has_max);
}

TEST_F(FrameGeometry, SizingRuleByEdge) {
  const int bw = 16, bh = 39;
  // Proposed client 1000 x 600: dx = round(600 * 16/9) - 1000 = 67,
  // dy = round(1000 * 9/16) - 600 = round(562.5) - 600 = -37.
  const RECT proposed = {100, 100, 100 + 1000 + bw, 100 + 600 + bh};
  struct Case {
    WPARAM edge;
    RECT expected;
  };
  const Case cases[] = {
      {WMSZ_LEFT, {100, 100, 1116, 739 - 37}},
      {WMSZ_RIGHT, {100, 100, 1116, 739 - 37}},
      {WMSZ_TOP, {100, 100, 1116 + 67, 739}},
      {WMSZ_BOTTOM, {100, 100, 1116 + 67, 739}},
      {WMSZ_TOPLEFT, {100 - 67, 100, 1116, 739}},
      {WMSZ_TOPRIGHT, {100, 100, 1116 + 67, 739}},
      {WMSZ_BOTTOMLEFT, {100 - 67, 100, 1116, 739}},
      {WMSZ_BOTTOMRIGHT, {100, 100, 1116 + 67, 739}},
      {99, {100, 100, 1116, 739}},
  };
  for (const Case& c : cases) {
    RECT rect = proposed;
    ApplyAspectRule(c.edge, bw, bh, &rect);
    EXPECT_EQ(rect.left, c.expected.left) << c.edge;
    EXPECT_EQ(rect.top, c.expected.top) << c.edge;
    EXPECT_EQ(rect.right, c.expected.right) << c.edge;
    EXPECT_EQ(rect.bottom, c.expected.bottom) << c.edge;
  }
  // Wider than the ratio (client 1000 x 500, dx < 0): corners move a horizontal edge.
  RECT wide = {0, 0, 1000 + bw, 500 + bh};
  ApplyAspectRule(WMSZ_TOPLEFT, bw, bh, &wide);
  EXPECT_EQ(wide.left, 0);
  EXPECT_EQ(wide.top, -(563 - 500));
  wide = {0, 0, 1000 + bw, 500 + bh};
  ApplyAspectRule(WMSZ_BOTTOMRIGHT, bw, bh, &wide);
  EXPECT_EQ(wide.right, 1000 + bw);
  EXPECT_EQ(wide.bottom, 500 + bh + 63);
  // Below half the game size: the minimum.
  RECT small = {10, 20, 10 + 300 + bw, 20 + 300 + bh};
  ApplyAspectRule(WMSZ_RIGHT, bw, bh, &small);
  EXPECT_EQ(small.right, 10 + 640 + bw);
  EXPECT_EQ(small.bottom, 20 + 360 + bh);
}

TEST_F(FrameGeometry, StartBounds) {
  // No saved size: Width x Height, centred.
  SIZE size = ChooseClientSize(1920, 1080);
  EXPECT_EQ(size.cx, 1280);
  EXPECT_EQ(size.cy, 720);
  POINT pos = ChooseFramePosition(1296, 759, 0, 0, 1920, 1080);
  EXPECT_EQ(pos.x, (1920 - 1296) / 2);
  EXPECT_EQ(pos.y, (1080 - 759) / 2);
  // Saved bounds without Resize: the saved position, the size Width x Height.
  g_windowLeft = 50;
  g_windowTop = 60;
  g_windowWidth = 800;
  g_windowHeight = 500;
  size = ChooseClientSize(1920, 1080);
  EXPECT_EQ(size.cx, 1280);
  pos = ChooseFramePosition(1296, 759, 800, 500, 1920, 1080);
  EXPECT_EQ(pos.x, 50);
  EXPECT_EQ(pos.y, 60);
  // With Resize and Direct3D the saved size is used, raised to half the game size and
  // lowered to the screen.
  g_resize = 1;
  size = ChooseClientSize(1920, 1080);
  EXPECT_EQ(size.cx, 800);
  EXPECT_EQ(size.cy, 500);
  g_windowWidth = 100;
  g_windowHeight = 5000;
  size = ChooseClientSize(1920, 1080);
  EXPECT_EQ(size.cx, 640);
  EXPECT_EQ(size.cy, 1080);
  g_useDirect3D = 0;
  EXPECT_EQ(ChooseClientSize(1920, 1080).cx, 1280);
  // A position wholly left of the screen is centred on that axis only.
  g_windowLeft = -1296;
  pos = ChooseFramePosition(1296, 759, 800, 500, 1920, 1080);
  EXPECT_EQ(pos.x, (1920 - 1296) / 2);
  EXPECT_EQ(pos.y, 60);
  g_windowLeft = 1920;
  EXPECT_EQ(ChooseFramePosition(1296, 759, 800, 500, 1920, 1080).x, (1920 - 1296) / 2);
  g_windowLeft = -1295;
  EXPECT_EQ(ChooseFramePosition(1296, 759, 800, 500, 1920, 1080).x, -1295);
  // Without RestoreBounds the saved position is ignored.
  g_restoreBounds = 0;
  pos = ChooseFramePosition(1296, 759, 800, 500, 1920, 1080);
  EXPECT_EQ(pos.y, (1080 - 759) / 2);
}
}  // namespace
