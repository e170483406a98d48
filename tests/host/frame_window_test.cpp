// The frame and view windows, created in the test process, and their message handling.
#include "host/frame_window.h"

#include <gtest/gtest.h>

#include "host/settings.h"
#include "host/startup.h"
#include "tests/host/service_trace.h"
#include "tests/support/box_answerer.h"

namespace {
// Drives a real frame window through its window procedure and checks the globals, window state and
// service order that result. SetUp puts the shared host globals into a known state, Create builds
// the windows from them, and a test then mostly uses SendMessageA, which returns only after the
// message has been handled, so results can be checked without a message loop. Settings that shape
// the window must therefore be changed before Create. TearDown removes what a test leaves behind,
// because globals, window classes and the thread's message queue outlive a single test.
class FrameWindow : public testing::Test {
 protected:
  void SetUp() override {
    g_screenWidth = 640;
    g_screenHeight = 480;
    // With no saved size, the client area comes from the 640 x 480 game screen above.
    g_windowWidth = g_windowHeight = 0;
    g_useDirect3D = 0;
    g_resize = 0;
    // With confirmation off, WM_CLOSE goes through without a message box that nobody would answer.
    g_confirmation = 0;
    g_debugMode = 0;
    g_fixedAspectRatio = 1;
    g_closing = 0;
    g_devicesStopping = 0;
    g_mouseButtons = 0;
    g_mouseCaptured = 0;
    g_mouseWheel = 0;
    for (int i = 0; i < 3; ++i) g_mousePresses[i] = g_mouseDoubleClicks[i] = 0;
    g_instance = GetModuleHandleA(nullptr);
  }
  void TearDown() override {
    // Many tests destroy the frame themselves; this covers the ones that stopped early at a failed
    // ASSERT.
    if (g_frameWindow && IsWindow(g_frameWindow)) DestroyWindow(g_frameWindow);
    g_frameWindow = g_viewWindow = nullptr;
    DrainQuit();
    // A class can be unregistered only once no window of it exists, so this follows DestroyWindow.
    // The next test can then register both names afresh.
    UnregisterClassA("TORVEL_GAMES_VIEW", g_instance);
    UnregisterClassA("TORVEL_GAMES_FRAME", g_instance);
    g_confirmation = 1;
    g_useDirect3D = 1;
  }
  HWND Create() {
    // EXPECT is used because ASSERT cannot return from a function with a result; callers get
    // whatever handle is in g_frameWindow.
    EXPECT_EQ(CreateFrameWindow(g_instance, SW_SHOWNOACTIVATE), 1);
    return g_frameWindow;
  }
  // DestroyWindow posts WM_QUIT; the test thread's queue must not keep it.
  static bool DrainQuit() {
    MSG msg;
    bool quit = false;
    // Messages are removed without being dispatched, so other posted messages are dropped too.
    // WM_QUIT is handed out only when no posted messages remain, hence the loop runs until the
    // queue is empty.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
      if (msg.message == WM_QUIT) quit = true;
    return quit;
  }
};

TEST_F(FrameWindow, ClassesStylesAndTheViewWindow) {
  HWND frame = Create();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(g_windowStyle, 0x02CB0000u);
  // Windows sets the visible and clip-siblings bits itself, so they are masked out, as is the low
  // half of the style.
  EXPECT_EQ(static_cast<uint32_t>(GetWindowLongA(frame, GWL_STYLE)) & ~static_cast<uint32_t>(WS_VISIBLE | WS_CLIPSIBLINGS) & 0xFFFF0000u, 0x02CB0000u);
  EXPECT_EQ(GetWindowLongA(frame, GWL_EXSTYLE) & WS_EX_APPWINDOW, WS_EX_APPWINDOW);
  EXPECT_EQ(GetClassLongA(frame, GCL_STYLE),
            static_cast<DWORD>(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_OWNDC));
  RECT client;
  GetClientRect(frame, &client);
  EXPECT_EQ(client.right, 640);
  EXPECT_EQ(client.bottom, 480);
  // Without Direct3D the view window is a child covering the game screen.
  ASSERT_NE(g_viewWindow, nullptr);
  EXPECT_EQ(GetParent(g_viewWindow), frame);
  char name[64];
  GetClassNameA(g_viewWindow, name, sizeof name);
  EXPECT_STREQ(name, "TORVEL_GAMES_VIEW");
  RECT view;
  GetClientRect(g_viewWindow, &view);
  EXPECT_EQ(view.right, 640);
  EXPECT_EQ(view.bottom, 480);
  DestroyWindow(frame);
  EXPECT_TRUE(DrainQuit());
}

TEST_F(FrameWindow, Direct3DWithResizeHasNoViewAndASizableFrame) {
  g_useDirect3D = 1;
  g_resize = 1;
  HWND frame = Create();
  // Differs from the fixed frame's 0x02CB0000 by 0x00040000, which is WS_THICKFRAME, the sizing
  // border.
  EXPECT_EQ(g_windowStyle, 0x02CF0000u);
  EXPECT_EQ(g_viewWindow, nullptr);
  DestroyWindow(frame);
}

TEST_F(FrameWindow, MouseButtonsCountersAndCapture) {
  HWND frame = Create();
  SendMessageA(frame, WM_LBUTTONDOWN, MK_LBUTTON, 0);
  EXPECT_EQ(g_mouseButtons, MOUSE_LEFT);
  EXPECT_EQ(g_mousePresses[0], 1);
  EXPECT_EQ(GetCapture(), frame);
  // A press over the view window reaches the frame.
  SendMessageA(g_viewWindow, WM_RBUTTONDOWN, MK_RBUTTON, 0);
  SendMessageA(g_viewWindow, WM_MBUTTONDBLCLK, MK_MBUTTON, 0);
  EXPECT_EQ(g_mouseButtons, MOUSE_LEFT | MOUSE_RIGHT | MOUSE_MIDDLE);
  EXPECT_EQ(g_mousePresses[1], 1);
  // The class has CS_DBLCLKS, so a second press arrives as a double-click message in place of a
  // button-down. It has to count as a press as well, or that press would be lost.
  EXPECT_EQ(g_mousePresses[2], 1);
  EXPECT_EQ(g_mouseDoubleClicks[2], 1);
  SendMessageA(frame, WM_LBUTTONUP, 0, 0);
  SendMessageA(frame, WM_RBUTTONUP, 0, 0);
  EXPECT_EQ(GetCapture(), frame);  // the middle button is still held
  SendMessageA(frame, WM_MBUTTONUP, 0, 0);
  EXPECT_EQ(g_mouseButtons, 0);
  EXPECT_EQ(g_mouseCaptured, 0);
  EXPECT_NE(GetCapture(), frame);
  SendMessageA(frame, WM_MOUSEWHEEL, MAKEWPARAM(0, -120), 0);
  SendMessageA(frame, WM_MOUSEWHEEL, MAKEWPARAM(0, 240), 0);
  // The wheel delta is signed and adds up across messages: -120 + 240 = 120.
  EXPECT_EQ(g_mouseWheel, 120);
  DestroyWindow(frame);
}

TEST_F(FrameWindow, LosingTheCaptureReleasesHeldButtons) {
  HWND frame = Create();
  SendMessageA(frame, WM_LBUTTONDOWN, MK_LBUTTON, 0);
  ASSERT_EQ(GetCapture(), frame);
  // Windows tells the old owner with WM_CAPTURECHANGED during this call, so the globals can be
  // checked straight away.
  SetCapture(g_viewWindow);  // taken away, as by a message box or Alt+Tab
  EXPECT_EQ(g_mouseButtons, 0);
  EXPECT_EQ(g_mouseCaptured, 0);
  ReleaseCapture();
  // The next press takes the capture again.
  SendMessageA(frame, WM_LBUTTONDOWN, MK_LBUTTON, 0);
  EXPECT_EQ(GetCapture(), frame);
  SendMessageA(frame, WM_LBUTTONUP, 0, 0);
  DestroyWindow(frame);
}

TEST_F(FrameWindow, CharacterRingKeepsTheNewest511) {
  HWND frame = Create();
  ClearCharRing();
  uint8_t c;
  EXPECT_FALSE(ReadCharRing(&c));
  for (int i = 0; i < 600; ++i) SendMessageA(frame, WM_CHAR, i % 256, 0);
  // Of 600 characters the oldest 89 are gone, so reading starts at i = 89 and ends at 599, whose
  // byte is 599 - 512 = 87. The range includes zero bytes (i = 256 and 512), which must be kept
  // like others.
  for (int i = 600 - 511; i < 600; ++i) {
    ASSERT_TRUE(ReadCharRing(&c));
    EXPECT_EQ(c, i % 256);
  }
  EXPECT_FALSE(ReadCharRing(&c));
  SendMessageA(frame, WM_CHAR, 'a', 0);
  ClearCharRing();
  EXPECT_FALSE(ReadCharRing(&c));
  DestroyWindow(frame);
}

TEST_F(FrameWindow, KeysAreSwallowedAndTheCaptionDoubleClickDoesNothing) {
  HWND frame = Create();
  EXPECT_EQ(SendMessageA(frame, WM_KEYDOWN, VK_F8, 0), 1);
  EXPECT_EQ(SendMessageA(frame, WM_KEYDOWN, 'A', 0), 1);
  EXPECT_EQ(SendMessageA(frame, WM_NCLBUTTONDBLCLK, HTCAPTION, 0), 0);
  // Default handling of a caption double click would maximise a window that has a maximise box.
  EXPECT_FALSE(IsZoomed(frame));
  // The maximise command switches to full screen instead of maximising.
  EXPECT_EQ(SendMessageA(frame, WM_SYSCOMMAND, SC_MAXIMIZE, 0), 0);
  EXPECT_FALSE(IsZoomed(frame));
  EXPECT_EQ(SendMessageA(frame, WM_SYSCOMMAND, SC_SCREENSAVE, 0), 0);
  DestroyWindow(frame);
}

TEST_F(FrameWindow, TrackingSizesAndSizingFollowTheMeasuredBorder) {
  HWND frame = Create();
  RECT outer, client;
  GetWindowRect(frame, &outer);
  GetClientRect(frame, &client);
  // The client rectangle starts at 0,0, so its right and bottom are its size. The border is
  // measured because it varies with the system's theme and settings.
  const int bw = (outer.right - outer.left) - client.right;
  const int bh = (outer.bottom - outer.top) - client.bottom;
  MINMAXINFO info = {};
  SendMessageA(frame, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  // The minimum client is half the game screen: 640 / 2 = 320 by 480 / 2 = 240.
  EXPECT_EQ(info.ptMinTrackSize.x, bw + 320);
  EXPECT_EQ(info.ptMinTrackSize.y, bh + 240);
  // Dragging the right edge to a client of 800 x 500 makes it 800 x 600.
  RECT proposed = {0, 0, 800 + bw, 500 + bh};
  EXPECT_EQ(SendMessageA(frame, WM_SIZING, WMSZ_RIGHT, reinterpret_cast<LPARAM>(&proposed)), TRUE);
  EXPECT_EQ(proposed.right, 800 + bw);
  // A side edge keeps the dragged width and the height follows the 4:3 game screen: 800 * 480 /
  // 640 = 600.
  EXPECT_EQ(proposed.bottom, 600 + bh);
  g_fixedAspectRatio = 0;
  proposed = {0, 0, 800 + bw, 500 + bh};
  SendMessageA(frame, WM_SIZING, WMSZ_RIGHT, reinterpret_cast<LPARAM>(&proposed));
  EXPECT_EQ(proposed.bottom, 500 + bh);
  DestroyWindow(frame);
}

TEST_F(FrameWindow, CloseWithoutConfirmationStopsTheDevicesAndDestroys) {
  HWND frame = Create();
  // Created after the window, so the trace holds only the steps of closing.
  ServiceTrace trace;
  SendMessageA(frame, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(frame));
  EXPECT_TRUE(DrainQuit());
  const auto names = trace.Take();
  // An ASSERT, because front() and back() are undefined on an empty vector.
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.front(), "StopScriptThreads");
  EXPECT_EQ(names.back(), "FreeTables");
}

TEST_F(FrameWindow, ConfirmationCancelKeepsTheGameAndAsksAgain) {
  g_confirmation = 1;
  HWND frame = Create();
  {
    // Neither 0 nor 1, so the check below also fails if the callback never ran.
    int active_while_open = -1;
    // Must exist before WM_CLOSE is sent, since that call does not return until the box has been
    // answered.
    BoxAnswerer answer("終了確認", IDCANCEL, [&] { active_while_open = g_windowActive; });
    SendMessageA(frame, WM_CLOSE, 0, 0);
    answer.Join();
    EXPECT_TRUE(answer.answered());
    EXPECT_EQ(answer.text(), "終了しますか？");
    EXPECT_EQ(active_while_open, 0);
  }
  EXPECT_TRUE(IsWindow(frame));
  // Cancelling has to clear this flag, or the second WM_CLOSE below would not ask again.
  EXPECT_EQ(g_closing, 0);
  EXPECT_EQ(g_windowActive, 1);
  {
    // A close that arrives while the box is open is ignored; OK then closes.
    BoxAnswerer answer("終了確認", IDOK, [&] { SendMessageA(frame, WM_CLOSE, 0, 0); });
    SendMessageA(frame, WM_CLOSE, 0, 0);
    answer.Join();
    EXPECT_TRUE(answer.answered());
  }
  EXPECT_FALSE(IsWindow(frame));
}

TEST_F(FrameWindow, AnExitWhileTheBoxIsOpenClosesEvenOnCancel) {
  g_confirmation = 1;
  HWND frame = Create();
  // What a script's exit does: clear Confirmation and post WM_CLOSE.
  BoxAnswerer answer("終了確認", IDCANCEL, [&] {
    g_confirmation = 0;
    // Posted, so the callback does not wait for the close to be handled while the box is still
    // open.
    PostMessageA(frame, WM_CLOSE, 0, 0);
  });
  SendMessageA(frame, WM_CLOSE, 0, 0);
  answer.Join();
  EXPECT_TRUE(answer.answered());
  // This test runs no message loop of its own, so the exit request must take effect despite the
  // Cancel answer, before the checks end.
  EXPECT_FALSE(IsWindow(frame));
}

TEST_F(FrameWindow, DeactivationDuringShutdownTouchesNothing) {
  g_globalFocus = 0;
  g_gameActive = 1;
  HWND frame = Create();
  // The application loses activation while the devices stop (as when the active frame is
  // destroyed): the stopped devices and threads must not be paused.
  static HWND s_frame;
  // Static, so that the hook below can reach the handle without a capture.
  s_frame = frame;
  ServiceTrace trace;
  // Replaces the hook that the ServiceTrace constructor installed, so it has to come after it; it
  // still records names for Take. The trace's destructor removes it.
  g_traceService = [](const char* name) {
    ServiceTrace::names().push_back(name);
    // Sent from within the step on the window's own thread, so the deactivation is handled in the
    // middle of shutdown.
    if (std::string(name) == "FreeTables") SendMessageA(s_frame, WM_ACTIVATEAPP, FALSE, 0);
  };
  SendMessageA(frame, WM_CLOSE, 0, 0);
  const auto names = trace.Take();
  // A service step run by the deactivation would be recorded after FreeTables and show up here.
  EXPECT_EQ(names.back(), "FreeTables");
  EXPECT_EQ(g_windowActive, 0);
  // SetUp does not reset these two, so they are put back here for later tests.
  g_globalFocus = 1;
  g_windowActive = 1;
}
}  // namespace
