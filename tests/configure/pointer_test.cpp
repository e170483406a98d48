// What the settings dialog does under the real pointer of the test display: the help text
// of the control under it, and the link label's hover colour and click.
#include <gtest/gtest.h>

#include <algorithm>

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
  pixels = ScreenPixels(link);
  EXPECT_GT(Count(pixels, kRed), 0);
  EXPECT_EQ(Count(pixels, kBlue), 0);

  ClickPointer();
  EXPECT_EQ(ReadWholeFile(run.folder().File("shell_execute.txt")),
            "owner=null verb=null file=\"https://example.com/\" parameters=null folder=null "
            "show=1\n");

  MovePointer(rect.left + 4, rect.bottom + 12);
  pixels = ScreenPixels(link);
  EXPECT_GT(Count(pixels, kBlue), 0);
  EXPECT_EQ(Count(pixels, kRed), 0);
}
}  // namespace
