#include "host/error_message.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "host/frame_window.h"
#include "host/settings.h"

namespace {
// "表" is 95 5C in code page 932.
const char kHyou[] = "\x95\x5c";

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// What a message box showed.
struct Box {
  std::string caption;
  std::string text;
  HWND owner;
  bool has_ok, has_cancel;
};

// Answers every message box of this process while it lives, pressing the given button,
// and keeps what each box showed.
class BoxWatch {
 public:
  explicit BoxWatch(int button = IDOK) : button_(button) {
    thread_ = std::thread([this] {
      while (!stop_) {
        EnumWindows(Visit, reinterpret_cast<LPARAM>(this));
        Sleep(5);
      }
    });
  }
  ~BoxWatch() { Stop(); }
  // Stops watching; returns the boxes seen.
  const std::vector<Box>& Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    return boxes_;
  }

 private:
  static BOOL CALLBACK Visit(HWND window, LPARAM param) {
    auto* self = reinterpret_cast<BoxWatch*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    char name[64];
    GetClassNameA(window, name, sizeof name);
    if (pid != GetCurrentProcessId() || !IsWindowVisible(window) ||
        lstrcmpA(name, "#32770") != 0 || !GetDlgItem(window, 0xFFFF))
      return TRUE;
    for (HWND seen : self->answered_)
      if (seen == window) return TRUE;
    Box box;
    char caption[256] = {};
    GetWindowTextA(window, caption, sizeof caption);
    box.caption = caption;
    std::vector<char> text(20000);
    GetDlgItemTextA(window, 0xFFFF, text.data(), static_cast<int>(text.size()));
    box.text = text.data();
    box.owner = GetWindow(window, GW_OWNER);
    box.has_ok = GetDlgItem(window, IDOK) != nullptr;
    box.has_cancel = GetDlgItem(window, IDCANCEL) != nullptr;
    self->boxes_.push_back(box);
    self->answered_.push_back(window);
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(self->button_, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(window, self->button_)));
    return TRUE;
  }

  int button_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::vector<Box> boxes_;
  std::vector<HWND> answered_;
};

// Runs fn on a thread of its own while this thread keeps handling its messages, as the GUI
// thread does while a script thread shows a box owned by the frame.
void RunOnOtherThread(const std::function<void()>& fn) {
  std::atomic<bool> done{false};
  std::thread thread([&] {
    fn();
    done = true;
  });
  while (!done) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  thread.join();
}

class ErrorMessage : public testing::Test {
 protected:
  void SetUp() override {
    owner_ = CreateWindowExA(0, "STATIC", "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                             nullptr, nullptr);
    g_frameWindow = owner_;
  }
  void TearDown() override {
    g_frameWindow = nullptr;
    DestroyWindow(owner_);
    g_errorLevel = 1;
  }
  HWND owner_;
};

TEST_F(ErrorMessage, LevelsAgainstTheErrorSetting) {
  struct Case {
    int32_t error;
    uint32_t level;
    bool shown;
  };
  const Case cases[] = {
      {0, 0, true},  {0, 1, false}, {0, 2, false},       {1, 0, true},
      {1, 1, true},  {1, 2, false}, {2, 1, true},        {2, 2, true},
      {2, 3, false}, {-1, 2, true}, {-1, 0xFFFFFFFF, true}, {5, 0xFFFFFFFF, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "Error " << c.error << ", level " << c.level);
    g_errorLevel = c.error;
    BoxWatch watch;
    const int formatted = ShowErrorMessage(c.level, "LoadPlane : %s %d", "x", 7);
    const int text = ShowErrorText(c.level, "ready text");
    const std::vector<Box>& boxes = watch.Stop();
    if (c.shown) {
      EXPECT_EQ(formatted, IDOK);
      EXPECT_EQ(text, IDOK);
      ASSERT_EQ(boxes.size(), 2u);
      EXPECT_EQ(boxes[0].text, "LoadPlane : x 7");
      EXPECT_EQ(boxes[1].text, "ready text");
    } else {
      EXPECT_EQ(formatted, c.error);
      EXPECT_EQ(text, c.error);
      EXPECT_TRUE(boxes.empty());
    }
  }
}

TEST_F(ErrorMessage, TheBoxIsOwnedByTheFrameWithOnlyOk) {
  BoxWatch watch;
  ShowErrorMessage(1, "a");
  // Any thread may show one; the box is still owned by the frame.
  RunOnOtherThread([] { ShowErrorMessage(1, "b"); });
  const std::vector<Box>& boxes = watch.Stop();
  ASSERT_EQ(boxes.size(), 2u);
  for (const Box& box : boxes) {
    EXPECT_EQ(box.caption, "ERROR : Error");
    EXPECT_EQ(box.owner, owner_);
    EXPECT_TRUE(box.has_ok);
    EXPECT_FALSE(box.has_cancel);
  }
  EXPECT_EQ(boxes[1].text, "b");
}

// A message with a path of up to 259 bytes is longer than the box takes: the text is cut to
// 255 bytes, never inside a double-byte character, and no length breaks anything.
TEST_F(ErrorMessage, FormattedTextIsCutTo255Bytes) {
  const std::string prefix = "ファイルのオープンに失敗しました。FILE - ";
  ASSERT_EQ(prefix.size(), 41u);
  struct Case {
    std::string argument;
    size_t shown;  // bytes of prefix + argument shown
  };
  const Case cases[] = {
      {std::string(259, 'p'), 255},
      {std::string(214, 'p'), 255},
      {std::string(213, 'p'), 254},
      {Repeat(kHyou, 129), 255},           // a pair ends exactly at byte 255
      {"a" + Repeat(kHyou, 129), 254},     // the last pair would straddle the cut
      {"", 41},
  };
  BoxWatch watch;
  for (const Case& c : cases)
    EXPECT_EQ(ShowErrorMessage(1, "ファイルのオープンに失敗しました。FILE - %s", c.argument.c_str()),
              IDOK);
  const std::vector<Box>& boxes = watch.Stop();
  ASSERT_EQ(boxes.size(), std::size(cases));
  for (size_t i = 0; i < boxes.size(); ++i)
    EXPECT_EQ(boxes[i].text, (prefix + cases[i].argument).substr(0, cases[i].shown)) << i;
}

TEST_F(ErrorMessage, AnyLengthIsSafe) {
  BoxWatch watch;
  const size_t lengths[] = {0, 1, 255, 256, 1023, 1024, 1025, 4096, 100000};
  for (size_t length : lengths) {
    const std::string text(length, 'x');
    ShowErrorMessage(1, "%s", text.c_str());
    ShowErrorMessage(1, text.c_str());  // as its own format
    ShowErrorText(1, text.c_str());
  }
  ShowErrorMessage(1, nullptr);
  ShowErrorText(1, nullptr);
  const std::vector<Box>& boxes = watch.Stop();
  ASSERT_EQ(boxes.size(), 3 * std::size(lengths) + 2);
  for (size_t i = 0; i < std::size(lengths); ++i) {
    EXPECT_EQ(boxes[3 * i].text.size(), std::min<size_t>(lengths[i], 255));
    EXPECT_EQ(boxes[3 * i + 1].text.size(), std::min<size_t>(lengths[i], 255));
    EXPECT_EQ(boxes[3 * i + 2].text.size(), std::min<size_t>(lengths[i], 8192));
  }
}

TEST_F(ErrorMessage, ReadyTextIsCutTo8192BytesAtACharacter) {
  BoxWatch watch;
  const std::string lines = Repeat("main.c(12) : 文法エラーです。\n", 400);
  ShowErrorText(1, lines.c_str());
  const std::string pairs = "a" + Repeat(kHyou, 5000);
  ShowErrorText(1, pairs.c_str());
  const std::vector<Box>& boxes = watch.Stop();
  ASSERT_EQ(boxes.size(), 2u);
  // The box may show line ends in its own form; compare without them.
  auto strip = [](std::string s) {
    std::string out;
    for (char c : s)
      if (c != '\r' && c != '\n') out += c;
    return out;
  };
  EXPECT_EQ(strip(boxes[0].text), strip(lines.substr(0, 8192)));
  EXPECT_EQ(boxes[1].text, pairs.substr(0, 8191));
}
uint32_t Word(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

TEST_F(ErrorMessage, ScriptMessageBoxReturnsThePressedButton) {
  struct Case {
    uint32_t type;
    int button;
    int32_t result;
  };
  const Case cases[] = {{MB_YESNO, IDYES, 6}, {MB_YESNO, IDNO, 7}, {MB_OK, IDOK, 1},
                        {MB_OKCANCEL | MB_ICONQUESTION, IDCANCEL, 2}};
  for (const Case& c : cases) {
    BoxWatch watch(c.button);
    uint32_t args[] = {c.type, Word("確認"), Word("セーブしますか？")};
    EXPECT_EQ(Builtin_mbox(args), c.result);
    const std::vector<Box>& boxes = watch.Stop();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "確認");
    EXPECT_EQ(boxes[0].text, "セーブしますか？");
    EXPECT_EQ(boxes[0].owner, owner_);
  }
}

TEST_F(ErrorMessage, CaptionOfTheFrame) {
  uint32_t args[] = {Word("第一章")};
  EXPECT_NE(Builtin_caption(args), 0);
  char text[64];
  GetWindowTextA(owner_, text, sizeof text);
  EXPECT_STREQ(text, "第一章");
  g_frameWindow = nullptr;
  EXPECT_EQ(Builtin_caption(args), 0);
}
}  // namespace
