// Where the Direct3D quad lies (the letterbox) and which display mode GDI full screen takes.
#include "graphics/planes/presenter_rules.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {
TEST(PresenterRules, LetterboxByGameSizeDesktopAndMode) {
  struct Case {
    bool fullScreen, fixedAspect;
    int32_t gameW, gameH, clientW, clientH, desktopW, desktopH;
    LetterboxRect expected;
  };
  // Expected rects worked out by hand: side = (int)(H x a + 0.5) or (int)(W / a + 0.5).
  const Case cases[] = {
      {true, true, 1280, 720, 1280, 1024, 1280, 1024, {0, 152, 1280, 720}},
      {true, true, 1280, 720, 1920, 1080, 1920, 1080, {0, 0, 1920, 1080}},   // same aspect
      {true, true, 640, 480, 1920, 1080, 1920, 1080, {240, 0, 1440, 1080}},  // bars left, right
      {true, true, 800, 600, 1280, 1024, 1280, 1024, {0, 32, 1280, 960}},
      {true, true, 640, 400, 1366, 768, 1366, 768, {68, 0, 1229, 768}},      // odd margin
      {true, true, 700, 300, 1280, 1024, 1280, 1024, {0, 237, 1280, 549}},   // 548.57 rounds up
      // Windowed, or without a fixed aspect ratio: the client area, whatever the desktop.
      {false, true, 1280, 720, 1000, 700, 1280, 1024, {0, 0, 1000, 700}},
      {true, false, 1280, 720, 1280, 1024, 1280, 1024, {0, 0, 1280, 1024}},
      {false, false, 640, 480, 640, 480, 1920, 1080, {0, 0, 640, 480}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.gameW << "x" << c.gameH << " on " << c.desktopW << "x"
                                    << c.desktopH << " full " << c.fullScreen << " fixed "
                                    << c.fixedAspect);
    const LetterboxRect r = ComputeLetterbox(c.fullScreen, c.fixedAspect, c.gameW, c.gameH,
                                             c.clientW, c.clientH, c.desktopW, c.desktopH);
    EXPECT_EQ(r.x, c.expected.x);
    EXPECT_EQ(r.y, c.expected.y);
    EXPECT_EQ(r.width, c.expected.width);
    EXPECT_EQ(r.height, c.expected.height);
  }
}

TEST(PresenterRules, DisplayModeIsTheFirstFitThenOnlyStrictlySmaller) {
  using Modes = std::vector<std::pair<int32_t, int32_t>>;
  struct Case {
    Modes modes;  // in listing order
    DisplayModeChoice expected;
  };
  const Case cases[] = {
      {{{1360, 768}, {1280, 720}}, {1280, 720}},
      {{{1280, 768}, {1280, 720}}, {1280, 768}},  // not narrower: kept
      {{{640, 480}, {1920, 1080}, {1280, 720}}, {1280, 720}},
      {{{1920, 1080}, {1280, 1024}, {1600, 900}}, {1280, 1024}},
      {{{1024, 768}, {1920, 600}}, {0, 0}},  // nothing fits in both directions
      {{}, {0, 0}},
  };
  for (const Case& c : cases) {
    DisplayModeChoice choice = {0, 0};
    for (const auto& mode : c.modes) ConsiderDisplayMode(&choice, mode.first, mode.second, 1280, 720);
    EXPECT_EQ(choice.width, c.expected.width) << c.modes.size() << " modes";
    EXPECT_EQ(choice.height, c.expected.height) << c.modes.size() << " modes";
  }
}
}  // namespace
