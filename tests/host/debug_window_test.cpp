// The "Debug Output" window in the test process: the dialog from the runtime's resources,
// the lines of log_out and log_clear, and F8 through the frame window.
#include "host/debug_window.h"

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "host/frame_window.h"
#include "host/messages.h"
#include "host/settings.h"
#include "host/startup.h"
#include "tests/script/builtins/builtin_call.h"

namespace {
uint32_t Word(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

class DebugWindow : public testing::Test {
 protected:
  void SetUp() override {
    g_debugWindow = CreateDebugOutputWindow(nullptr);
    ASSERT_NE(g_debugWindow, nullptr);
    list_ = GetDlgItem(g_debugWindow, IDC_DEBUG_LIST);
    ASSERT_NE(list_, nullptr);
  }
  void TearDown() override {
    DestroyWindow(g_debugWindow);
    g_debugWindow = nullptr;
  }

  int32_t Log(const char* format, uint32_t a = 0, uint32_t b = 0, uint32_t c = 0) {
    return ScriptCall({Word(format), a, b, c}).Run(Builtin_log_out);
  }
  int Count() const { return static_cast<int>(SendMessageA(list_, LB_GETCOUNT, 0, 0)); }
  std::string Line(int index) const {
    const LRESULT length = SendMessageA(list_, LB_GETTEXTLEN, index, 0);
    if (length < 0) return "<none>";
    std::string text(length + 1, '\0');
    SendMessageA(list_, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    text.resize(length);
    return text;
  }
  int Extent() const {
    return static_cast<int>(SendMessageA(list_, LB_GETHORIZONTALEXTENT, 0, 0));
  }
  // The width of a text in the list box's own font.
  int Width(const char* text) const {
    HDC dc = GetDC(list_);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(list_, WM_GETFONT, 0, 0)));
    SIZE size;
    GetTextExtentPoint32A(dc, text, lstrlenA(text), &size);
    SelectObject(dc, old);
    ReleaseDC(list_, dc);
    return size.cx;
  }

  HWND list_ = nullptr;
};

TEST_F(DebugWindow, DialogFromTheResources) {
  EXPECT_FALSE(IsWindowVisible(g_debugWindow));
  char text[64];
  GetWindowTextA(g_debugWindow, text, sizeof text);
  EXPECT_STREQ(text, "Debug Output");
  GetDlgItemTextA(g_debugWindow, IDC_DEBUG_CLEAR, text, sizeof text);
  EXPECT_STREQ(text, "クリア(&C)");
  GetDlgItemTextA(g_debugWindow, IDC_DEBUG_CLOSE, text, sizeof text);
  EXPECT_STREQ(text, "閉じる(&X)");
  LOGFONTA font = {};
  GetObjectA(reinterpret_cast<HFONT>(SendMessageA(g_debugWindow, WM_GETFONT, 0, 0)), sizeof font,
             &font);
  EXPECT_STREQ(font.lfFaceName, "ＭＳ Ｐゴシック");
  EXPECT_TRUE(GetWindowLongA(g_debugWindow, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
}

TEST_F(DebugWindow, LinesAreAppendedInOrderAndScrolledIntoView) {
  EXPECT_EQ(Log("value %d", 3), 1);
  EXPECT_EQ(Line(0), "value 3");
  // The argument words lie as the script pushed them: a double takes two.
  const double half = 0.5;
  uint32_t words[2];
  std::memcpy(words, &half, sizeof words);
  EXPECT_EQ(Log("%s=%.2f", Word("rate"), words[0], words[1]), 1);
  EXPECT_EQ(Line(1), "rate=0.50");
  EXPECT_EQ(Log("ゲーム開始"), 1);
  EXPECT_EQ(Line(2), "ゲーム開始");
  EXPECT_EQ(Log("z"), 1);
  EXPECT_EQ(Line(3), "z");  // in order, not sorted
  for (int i = 4; i < 60; ++i) Log("line %d", i);
  ASSERT_EQ(Count(), 60);
  EXPECT_EQ(g_debugLineCount, 60);
  // The newest line is in view.
  RECT client;
  GetClientRect(list_, &client);
  const int top = static_cast<int>(SendMessageA(list_, LB_GETTOPINDEX, 0, 0));
  const int row = static_cast<int>(SendMessageA(list_, LB_GETITEMHEIGHT, 0, 0));
  EXPECT_GT(top, 0);
  EXPECT_LT((59 - top) * row, client.bottom);
}

TEST_F(DebugWindow, LongLinesAreCutTo4095Bytes) {
  const std::string text(5000, 'w');
  EXPECT_EQ(Log("%s", Word(text.c_str())), 1);
  EXPECT_EQ(Line(0), text.substr(0, 4095));
}

TEST_F(DebugWindow, HorizontalExtentFollowsTheWidestLineUntilCleared) {
  EXPECT_EQ(Extent(), 0);
  const char wide[] = "a rather wide line of debug output, wider than the short one";
  Log("short");
  EXPECT_EQ(Extent(), Width("short") + 5);
  Log(wide);
  EXPECT_EQ(Extent(), Width(wide) + 5);
  Log("short");
  EXPECT_EQ(Extent(), Width(wide) + 5);  // never narrower than the widest line
  // A line wider than the list brings up its horizontal scroll bar.
  const std::string wider(300, 'W');
  Log(wider.c_str());
  EXPECT_TRUE(GetWindowLongA(list_, GWL_STYLE) & WS_HSCROLL);

  uint32_t none[1] = {};
  EXPECT_EQ(Builtin_log_clear(none), 1);
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(Extent(), 0);
  EXPECT_EQ(g_debugLineCount, 0);
  // After a clear the count and the widest line start again.
  Log("short");
  EXPECT_EQ(Count(), 1);
  EXPECT_EQ(Line(0), "short");
  EXPECT_EQ(Extent(), Width("short") + 5);
}

TEST_F(DebugWindow, ClosingOnlyHidesIt) {
  Log("kept");
  ShowWindow(g_debugWindow, SW_SHOW);
  SendMessageA(g_debugWindow, WM_COMMAND, MAKEWPARAM(IDC_DEBUG_CLOSE, BN_CLICKED), 0);
  EXPECT_FALSE(IsWindowVisible(g_debugWindow));
  ShowWindow(g_debugWindow, SW_SHOW);
  SendMessageA(g_debugWindow, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindowVisible(g_debugWindow));
  EXPECT_TRUE(IsWindow(g_debugWindow));
  EXPECT_EQ(Line(0), "kept");
}

TEST_F(DebugWindow, ScriptThreadsWaitForTheWindow) {
  // A script thread sends its line to the window, which the GUI thread owns.
  std::atomic<bool> done{false};
  int32_t result = 0;
  std::thread script([&] {
    result = Log("from thread %d", 5);
    done = true;
  });
  while (!done) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  script.join();
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Line(0), "from thread 5");
}

TEST(DebugWindowAbsent, BuiltinsDoNothing) {
  ASSERT_EQ(g_debugWindow, nullptr);
  // A null format: nothing may be formatted.
  EXPECT_EQ(ScriptCall({0, 0}).Run(Builtin_log_out), 0);
  uint32_t args[] = {0};
  EXPECT_EQ(Builtin_log_clear(args), 0);
}

// Sets *param when a window of this process has the caption "Debug Output".
BOOL CALLBACK FindDebugOutput(HWND window, LPARAM param) {
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  char caption[64] = {};
  GetWindowTextA(window, caption, sizeof caption);
  if (pid == GetCurrentProcessId() && lstrcmpA(caption, "Debug Output") == 0)
    *reinterpret_cast<bool*>(param) = true;
  return TRUE;
}

// The frame creates the window in DebugMode only, owns it, and toggles it with F8.
class DebugWindowOfTheFrame : public testing::Test {
 protected:
  void SetUp() override {
    g_instance = GetModuleHandleA(nullptr);
    g_screenWidth = 320;
    g_screenHeight = 240;
  }
  void TearDown() override {
    if (g_frameWindow && IsWindow(g_frameWindow)) DestroyWindow(g_frameWindow);
    g_frameWindow = g_viewWindow = g_debugWindow = nullptr;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    UnregisterClassA("TORVEL_GAMES_VIEW", g_instance);
    UnregisterClassA("TORVEL_GAMES_FRAME", g_instance);
    SetDefaultSettings();
  }
};

TEST_F(DebugWindowOfTheFrame, F8Toggles) {
  g_debugMode = 1;
  ASSERT_EQ(CreateFrameWindow(g_instance, SW_SHOWNOACTIVATE), 1);
  ASSERT_NE(g_debugWindow, nullptr);
  EXPECT_EQ(GetWindow(g_debugWindow, GW_OWNER), g_frameWindow);
  EXPECT_FALSE(IsWindowVisible(g_debugWindow));
  EXPECT_EQ(SendMessageA(g_frameWindow, WM_KEYDOWN, VK_F8, 0), 1);
  EXPECT_TRUE(IsWindowVisible(g_debugWindow));
  SendMessageA(g_frameWindow, WM_KEYDOWN, VK_F9, 0);
  EXPECT_TRUE(IsWindowVisible(g_debugWindow));
  SendMessageA(g_frameWindow, WM_KEYDOWN, VK_F8, 0);
  EXPECT_FALSE(IsWindowVisible(g_debugWindow));
}

TEST_F(DebugWindowOfTheFrame, NoWindowWithoutDebugMode) {
  g_debugMode = 0;
  ASSERT_EQ(CreateFrameWindow(g_instance, SW_SHOWNOACTIVATE), 1);
  EXPECT_EQ(g_debugWindow, nullptr);
  EXPECT_EQ(SendMessageA(g_frameWindow, WM_KEYDOWN, VK_F8, 0), 1);
  bool found = false;
  EnumWindows(FindDebugOutput, reinterpret_cast<LPARAM>(&found));
  EXPECT_FALSE(found);
}
}  // namespace
