// game.exe showing its view page: a script paints a pattern through ginfo, writes text over
// it and calls update; the test reads the frame's client area from the screen, for both
// presenters.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/game_runner.h"

namespace {
constexpr int kWidth = 160, kHeight = 120;

// Quarters of the screen in four colours, then white text at the top left; the script
// reports when it has shown them, waits for the test to look, and ends.
const char kScript[] = R"(#include "builtins.h"
struct PlaneInfo { int width; int height; int bits; char *top; int step; int *palette; };
int main()
{
	struct PlaneInfo info;
	char *row;
	char *p;
	int x, y, c;

	ginfo(0, &info);
	row = info.top;
	for (y = 0; y < info.height; y++) {
		p = row;
		for (x = 0; x < info.width; x++) {
			c = 0x2040C0;
			if (x >= 80) c = 0xC04020;
			if (y >= 60) c = c ^ 0x00FF00;
			p[0] = c;
			p[1] = c >> 8;
			p[2] = c >> 16;
			p += 3;
		}
		row += info.step;
	}
	gtext(0, 4, 4, 255, "画面に表示");
	ini_seti("R", "update", update(0), ".\\result.ini");
	sleep(4000);
	exit();
}
)";

bool WaitForFile(const GameFolder& folder, const std::string& name) {
  for (int i = 0; i < 200; ++i) {
    if (folder.Exists(name)) return true;
    Sleep(50);
  }
  return false;
}

// The frame's client area as 0x00RRGGBB words, read from the screen.
std::vector<uint32_t> ReadClient(HWND frame) {
  POINT origin = {0, 0};
  ClientToScreen(frame, &origin);
  BITMAPINFO info = {};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP dib = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, dib);
  BitBlt(memory, 0, 0, kWidth, kHeight, screen, origin.x, origin.y, SRCCOPY);
  GdiFlush();
  std::vector<uint32_t> pixels(static_cast<const uint32_t*>(bits),
                               static_cast<const uint32_t*>(bits) + kWidth * kHeight);
  for (uint32_t& p : pixels) p &= 0xFFFFFF;
  SelectObject(memory, old);
  DeleteObject(dib);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return pixels;
}

class Screen : public testing::TestWithParam<int> {};

TEST_P(Screen, TheViewPageWithItsTextIsShownAfterUpdate) {
  const int direct3d = GetParam();
  GameFolder folder(direct3d ? "Screen.Direct3D" : "Screen.Gdi");
  folder.Write("configure.cfg",
               TestSettings("FileSystem=3\r\n", "[Screen]\r\nWidth=160\r\nHeight=120\r\nDepth=24\r\n"
                                                "[System]\r\nDirect3D=" + std::to_string(direct3d) + "\r\n"));
  folder.Write("game\\builtins.h", ReadWholeFile(HostPath(GAME_SCRIPT_HEADER)));
  folder.Write("game\\main.c", kScript);
  GameProcess game;
  ASSERT_TRUE(game.Start(folder));
  HWND frame = game.WaitForWindow("TORVEL_GAMES_FRAME");
  ASSERT_NE(frame, nullptr);
  SetWindowPos(frame, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ASSERT_TRUE(WaitForFile(folder, "result.ini"));
  EXPECT_NE(folder.Read("result.ini").find("update=1"), std::string::npos);
  Sleep(300);
  const std::vector<uint32_t> pixels = ReadClient(frame);
  auto at = [&](int x, int y) { return pixels[y * kWidth + x]; };
  // The quarters away from the text, exactly.
  EXPECT_EQ(at(40, 90), 0x20BFC0u);
  EXPECT_EQ(at(120, 30), 0xC04020u);
  EXPECT_EQ(at(120, 90), 0xC0BF20u);
  EXPECT_EQ(at(70, 50), 0x2040C0u);
  // The text: white pixels in its band, none below it.
  int white = 0, stray = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (at(x, y) == 0xFFFFFF) (y < 40 ? white : stray)++;
  EXPECT_GT(white, 20);
  EXPECT_EQ(stray, 0);
  EXPECT_EQ(game.WaitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Presenters, Screen, testing::Values(1, 0),
                         [](const testing::TestParamInfo<int>& info) {
                           return info.param ? "Direct3D" : "Gdi";
                         });
}  // namespace
