// What the settings dialog shows on the test display under its real pointer: the help text
// of the control under it, the link label's hover colour and click, and the bitmap sample.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "tests/configure/tool_driver.h"

namespace {
const COLORREF kBlue = 0x0000E0, kRed = 0xE00000;

// The tool in a corner of the display that nothing else uses, above other windows.
class PointerRun {
 public:
  PointerRun(const std::string& product, const std::string& program = "")
      : product_(product), folder_("Pointer." + product, "configure.exe", program) {
    folder_.Write("configure.cfg", "[General]\r\nProduct=" + product + "\r\n");
    if (!run_.Start(folder_)) return;
    dialog_ = run_.WaitForDialog();
    if (dialog_) {
      SetWindowPos(dialog_, HWND_TOPMOST, 1400, 560, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
      Sleep(300);
    }
  }
  ~PointerRun() {
    if (dialog_ && run_.running()) {
      Click(dialog_, IDCANCEL);
      run_.WaitForExit();
    }
  }
  HWND dialog() const { return dialog_; }
  const ToolFolder& folder() const { return folder_; }

 private:
  std::string product_;
  ToolFolder folder_;
  ToolRun run_;
  HWND dialog_ = nullptr;
};

int Count(const std::vector<COLORREF>& pixels, COLORREF colour) {
  return static_cast<int>(std::count(pixels.begin(), pixels.end(), colour));
}

// The window's pixels once they show `colour`, or the last ones after 5 s: on a loaded
// machine the repaint after a pointer move can come late.
std::vector<COLORREF> PixelsShowing(HWND window, COLORREF colour) {
  for (DWORD start = GetTickCount();; Sleep(50)) {
    std::vector<COLORREF> pixels = ScreenPixels(window);
    if (Count(pixels, colour) > 0 || GetTickCount() - start > 5000) return pixels;
  }
}

// A file's text once it exists, or empty after 5 s.
std::string TextOnceWritten(const std::string& path) {
  for (DWORD start = GetTickCount();; Sleep(50)) {
    if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES || GetTickCount() - start > 5000) {
      Sleep(100);
      return ReadWholeFile(path);
    }
  }
}

TEST(Pointer, HelpTextFollowsTheControlUnderThePointer) {
  PointerRun run("Help");
  HWND dialog = run.dialog();
  ASSERT_NE(dialog, nullptr);
  HWND help = GetDlgItem(dialog, 1014);
  const POINT direct3d = CentreOf(dialog, 1000);
  MovePointer(direct3d.x, direct3d.y);
  EXPECT_EQ(TextOf(help),
            "ゲーム画面の表示にDirect3Dを使用します。\r\n"
            "（ゲームが正常動作しない場合はチェックを外してください。）");

  // Moving within the same control leaves the box alone: a text put there stays.
  SendMessageW(help, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"mark"));
  MovePointer(direct3d.x + 3, direct3d.y);
  EXPECT_EQ(TextOf(help), "mark");

  const POINT defaults = CentreOf(dialog, 1013);
  MovePointer(defaults.x, defaults.y);
  EXPECT_EQ(TextOf(help), "初期設定に戻します。");
  const POINT faces = CentreOf(dialog, 1009);
  MovePointer(faces.x, faces.y);
  EXPECT_EQ(TextOf(help), "ゲーム中のフォントを変更します。");

  // The dialog's background, right of the Smoothing box, has no help.
  RECT smoothing;
  GetWindowRect(GetDlgItem(dialog, 1003), &smoothing);
  MovePointer(smoothing.right + 12, (smoothing.top + smoothing.bottom) / 2);
  EXPECT_EQ(TextOf(help), "");
  // Nor has OK.
  MovePointer(direct3d.x, direct3d.y);
  const POINT ok = CentreOf(dialog, IDOK);
  MovePointer(ok.x, ok.y);
  EXPECT_EQ(TextOf(help), "");
}

TEST(Pointer, LinkTurnsRedWhileThePointerIsOverItAndItsClickOpensTheAddress) {
  PointerRun run("Link", HostPath(GAME_BINARY_DIR "/tests/configure_probe.exe"));
  HWND dialog = run.dialog();
  ASSERT_NE(dialog, nullptr);
  HWND link = GetDlgItem(dialog, 1012);
  EXPECT_EQ(TextOf(link), "https://example.com/");
  std::vector<COLORREF> pixels = ScreenPixels(link);
  EXPECT_GT(Count(pixels, kBlue), 0);
  EXPECT_EQ(Count(pixels, kRed), 0);

  RECT rect;
  GetWindowRect(link, &rect);
  MovePointer(rect.left + 4, (rect.top + rect.bottom) / 2);
  pixels = PixelsShowing(link, kRed);
  EXPECT_GT(Count(pixels, kRed), 0);
  EXPECT_EQ(Count(pixels, kBlue), 0);

  ClickPointer();
  EXPECT_EQ(TextOnceWritten(run.folder().File("shell_execute.txt")),
            "owner=null verb=null file=\"https://example.com/\" parameters=null folder=null "
            "show=1\n");

  MovePointer(rect.left + 4, rect.bottom + 12);
  pixels = PixelsShowing(link, kBlue);
  EXPECT_GT(Count(pixels, kBlue), 0);
  EXPECT_EQ(Count(pixels, kRed), 0);
}
}  // namespace

namespace {
// The sample bitmap of the program's resources: 24-bit pixels, rows from the top, as
// 0x00RRGGBB.
std::vector<COLORREF> SampleBitmap(int* width, int* height) {
  std::vector<COLORREF> pixels;
  HMODULE module = LoadLibraryExA((BinDir() + "\\configure.exe").c_str(), nullptr,
                                  LOAD_LIBRARY_AS_DATAFILE);
  HRSRC found = module ? FindResourceA(module, MAKEINTRESOURCEA(140), reinterpret_cast<const char*>(RT_BITMAP)) : nullptr;
  if (found) {
    const auto* data = static_cast<const uint8_t*>(LockResource(LoadResource(module, found)));
    BITMAPINFOHEADER header;
    std::memcpy(&header, data, sizeof header);
    *width = header.biWidth;
    *height = header.biHeight;
    const int stride = (*width * 3 + 3) & ~3;
    for (int y = 0; y < *height; ++y) {
      const uint8_t* row = data + header.biSize + static_cast<size_t>(*height - 1 - y) * stride;
      for (int x = 0; x < *width; ++x)
        pixels.push_back(row[3 * x + 2] << 16 | row[3 * x + 1] << 8 | row[3 * x]);
    }
  }
  if (module) FreeLibrary(module);
  return pixels;
}
}  // namespace

// The bitmap sample on the screen is the sample bitmap with each channel c turned into
// (255 - c) x face / 255, face being the dialog's face colour: dark characters on the
// dialog's background.
TEST(Screen, BitmapSampleShowsDarkCharactersOnTheFaceColour) {
  int width = 0, height = 0;
  const std::vector<COLORREF> bitmap = SampleBitmap(&width, &height);
  ASSERT_EQ(bitmap.size(), 144u * 24u);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const int face_rgb[3] = {GetRValue(face), GetGValue(face), GetBValue(face)};
  std::vector<COLORREF> want;
  for (COLORREF p : bitmap) {
    COLORREF q = 0;
    for (int channel = 0; channel < 3; ++channel) {
      const int c = (p >> (16 - 8 * channel)) & 0xFF;
      q |= static_cast<COLORREF>((255 - c) * face_rgb[channel] / 255) << (16 - 8 * channel);
    }
    want.push_back(q);
  }

  PointerRun run("Bitmap");
  HWND dialog = run.dialog();
  ASSERT_NE(dialog, nullptr);
  HWND sample = GetDlgItem(dialog, 1015);
  ASSERT_TRUE(IsWindowVisible(sample));
  RECT rect;
  GetWindowRect(sample, &rect);
  const int cw = rect.right - rect.left, ch = rect.bottom - rect.top;
  const std::vector<COLORREF> screen = ScreenPixels(sample);
  ASSERT_EQ(screen.size(), static_cast<size_t>(cw) * ch);
  // Centred in the control, which may crop it; a pixel of rounding either way.
  bool matched = false;
  for (int dy = -1; dy <= 1 && !matched; ++dy)
    for (int dx = -1; dx <= 1 && !matched; ++dx) {
      const int ox = (cw - width) / 2 + dx, oy = (ch - height) / 2 + dy;
      int same = 0, compared = 0;
      for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x) {
          const int bx = x - ox, by = y - oy;
          if (bx < 0 || by < 0 || bx >= width || by >= height) continue;
          ++compared;
          same += screen[static_cast<size_t>(y) * cw + x] == want[static_cast<size_t>(by) * width + bx];
        }
      matched = compared > width * height / 2 && same == compared;
    }
  EXPECT_TRUE(matched) << "control " << cw << " x " << ch;
  EXPECT_GT(static_cast<int>(std::count(screen.begin(), screen.end(), 0u)), 50);
}

namespace {
// The ink of a text on the dialog's face colour: the pixels well darker than the face, and
// the rows they span.
struct Ink {
  int pixels = 0, top = -1, bottom = -1;
};

Ink InkOf(HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  const int width = rect.right - rect.left;
  const std::vector<COLORREF> screen = ScreenPixels(window);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const int face_sum = GetRValue(face) + GetGValue(face) + GetBValue(face);
  Ink ink;
  for (size_t i = 0; i < screen.size(); ++i) {
    const COLORREF p = screen[i];
    const int sum = static_cast<int>(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF));
    if (sum > face_sum / 2) continue;
    const int y = static_cast<int>(i) / width;
    ++ink.pixels;
    if (ink.top < 0) ink.top = y;
    ink.bottom = y + 1;
  }
  return ink;
}
}  // namespace

// A chosen face shows in the text sample at 25 pixels, and Bold thickens it.
TEST(Screen, TextSampleShowsTheChosenFaceAtTwentyFivePixelsBoldAsTheBoxSays) {
  PointerRun run("TextSample");
  HWND dialog = run.dialog();
  ASSERT_NE(dialog, nullptr);
  const std::vector<std::string> faces = ComboEntries(GetDlgItem(dialog, 1009));
  const int face = static_cast<int>(std::find(faces.begin(), faces.end(), "IPAゴシック") - faces.begin());
  ASSERT_LT(face, static_cast<int>(faces.size()));
  ASSERT_EQ(CheckState(dialog, 1010), 1);
  SelectEntry(dialog, 1009, face);
  HWND sample = GetDlgItem(dialog, 1011);
  ASSERT_TRUE(IsWindowVisible(sample));
  Sleep(200);
  const Ink bold = InkOf(sample);
  Click(dialog, 1010);
  Sleep(200);
  const Ink normal = InkOf(sample);
  // The full-width characters of a 25-pixel face reach from near its top to near its
  // bottom; the dialog's own 9-point face would be half as tall.
  for (const Ink& ink : {bold, normal}) {
    EXPECT_GE(ink.bottom - ink.top, 19);
    EXPECT_LE(ink.bottom - ink.top, 25);
  }
  EXPECT_GT(bold.pixels, normal.pixels * 6 / 5) << bold.pixels << " " << normal.pixels;
}
