/*
 * Checks the mouse builtins against real windows and the real system cursor. With g_viewWindow
 * set, positions are relative to that window; with it null, they are scaled through
 * g_letterboxRect inside g_frameWindow. The tests stand in for the window's input handling by
 * raising the global press, double-click and wheel counts, and getpoint reports what changed since
 * the calling script slot last asked. Those globals and the seen counts outlive a test, so the
 * fixture sets them up and takes old changes as seen before each one.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "graphics/planes/presenter.h"
#include "host/frame_window.h"
#include "host/settings.h"
#include "script/builtins/builtin.h"
#include "script/builtins/cursor_builtins.h"
#include "script/builtins/dispatcher.h"
#include "script/builtins/input_records.h"

namespace {
// A frame at a known place on the screen; with a view window inside it for the GDI form.
class Cursor : public testing::Test {
 protected:
  // Destroying a shown window waits on the display, so the windows live for the suite.
  static void SetUpTestSuite() {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "CursorTestWindow";
    RegisterClassA(&wc);
    // A popup without a border has its client origin at the window's corner, here (200, 100). The
    // view is a child at (40, 30) in it, so its client origin is (240, 130) on the screen.
    frame_ = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 200, 100, 800, 600, nullptr,
                             nullptr, wc.hInstance, nullptr);
    view_ = CreateWindowExA(0, wc.lpszClassName, "", WS_CHILD | WS_VISIBLE, 40, 30, 320, 240, frame_,
                            nullptr, wc.hInstance, nullptr);
  }
  // Destroying the frame also destroys its child, the view.
  static void TearDownTestSuite() { DestroyWindow(frame_); }
  void SetUp() override {
    ASSERT_NE(frame_, nullptr);
    ASSERT_NE(view_, nullptr);
    g_frameWindow = frame_;
    g_screenWidth = 320;
    g_screenHeight = 240;
    g_windowActive = 1;
    CursorState ignored;
    // Takes presses and wheel turns left by an earlier test as seen. No context is current, so
    // this counts for slot 0, and the empty letterbox doesn't prevent it.
    Point(&ignored);
  }
  void TearDown() override {
    // The clip applies to the system's cursor, so one left in place would limit where the next
    // test can move it.
    ReleaseCursorClip();
    g_frameWindow = g_viewWindow = nullptr;
    g_screenWidth = 1280;
    g_screenHeight = 720;
    g_letterboxRect = {};
  }
  // Calls getpoint directly with its one argument word; state may be null.
  static int32_t Point(CursorState* state) {
    uint32_t args[1] = {reinterpret_cast<uintptr_t>(state)};
    return Builtin_getpoint(args);
  }
  static POINT ScreenOf(HWND window, int x, int y) {
    POINT p = {x, y};
    ClientToScreen(window, &p);
    return p;
  }
  static HWND frame_;
  static HWND view_;
};
HWND Cursor::frame_;
HWND Cursor::view_;

TEST_F(Cursor, PointInTheViewWindow) {
  g_viewWindow = view_;
  const POINT at = ScreenOf(view_, 25, 17);
  SetCursorPos(at.x, at.y);
  CursorState state;
  EXPECT_EQ(Point(&state), 1);
  EXPECT_EQ(state.x, 25);
  EXPECT_EQ(state.y, 17);

  uint32_t args[2] = {7, 9};
  EXPECT_EQ(Builtin_cur_setpos(args), 1);
  POINT now;
  GetCursorPos(&now);
  const POINT expected = ScreenOf(view_, 7, 9);
  EXPECT_EQ(now.x, expected.x);
  EXPECT_EQ(now.y, expected.y);
}

TEST_F(Cursor, PressesWheelAndDoubleClicksOncePerCall) {
  g_viewWindow = view_;
  CursorState state;
  g_mousePresses[1] = g_mousePresses[1] + 1;
  g_mouseDoubleClicks[0] = g_mouseDoubleClicks[0] + 1;
  g_mouseWheel = g_mouseWheel - 240;
  g_mouseButtons = MOUSE_RIGHT;
  Point(&state);
  // The low 16 bits are the buttons held now. Bit 16 + n reports a press of button n and bit 24 +
  // n a double click, so a press of button 1 gives bit 17 and a double click of button 0 gives bit
  // 24. The second call keeps only the held button.
  EXPECT_EQ(state.bits, static_cast<uint32_t>(MOUSE_RIGHT) | 1u << 17 | 1u << 24);
  EXPECT_EQ(state.wheel, -240);
  Point(&state);
  EXPECT_EQ(state.bits, static_cast<uint32_t>(MOUSE_RIGHT));
  EXPECT_EQ(state.wheel, 0);
  g_mouseButtons = 0;
  // A null record still takes the changes as seen.
  g_mousePresses[2] = g_mousePresses[2] + 1;
  EXPECT_EQ(Point(nullptr), 1);
  Point(&state);
  EXPECT_EQ(state.bits, 0u);
}

TEST_F(Cursor, EachThreadSeesEachPressOnce) {
  g_viewWindow = view_;
  ScriptContext first = {}, second = {};
  first.slot = 0;
  second.slot = 5;
  CursorState state;
  g_currentContext = &second;
  // Brings slot 5 up to date before the press. Slot 0 already is, through the call in SetUp.
  Point(&state);
  g_mousePresses[0] = g_mousePresses[0] + 1;
  g_mouseWheel = g_mouseWheel + 120;
  // The first thread's read must not use up the press for the second, so each slot needs its own
  // seen counts.
  for (ScriptContext* thread : {&first, &second}) {
    g_currentContext = thread;
    Point(&state);
    EXPECT_EQ(state.bits, 1u << 16) << thread->slot;
    EXPECT_EQ(state.wheel, 120) << thread->slot;
    Point(&state);
    EXPECT_EQ(state.bits, 0u) << thread->slot;
    EXPECT_EQ(state.wheel, 0) << thread->slot;
  }
  g_currentContext = nullptr;
}

TEST_F(Cursor, ANewThreadSeesOnlyWhatHappensAfterItsStart) {
  g_viewWindow = view_;
  ScriptContext old_thread = {}, new_thread = {};
  old_thread.slot = new_thread.slot = 3;
  g_currentContext = &old_thread;
  CursorState state;
  Point(&state);
  // A press and a turn that the slot's old thread never saw, then a new thread in the slot.
  g_mousePresses[1] = g_mousePresses[1] + 1;
  g_mouseWheel = g_mouseWheel + 240;
  // Both contexts use slot 3, so without the hooks the new thread would be given the old one's
  // unseen press and a wheel of 240.
  RunSlotStartedHooks(3);
  g_currentContext = &new_thread;
  Point(&state);
  EXPECT_EQ(state.bits & 0xFFFF0000u, 0u);
  EXPECT_EQ(state.wheel, 0);
  g_mouseDoubleClicks[0] = g_mouseDoubleClicks[0] + 1;
  Point(&state);
  EXPECT_EQ(state.bits & 0xFFFF0000u, 1u << 24);
  // The contexts are locals, so the global must not keep pointing at one after the test.
  g_currentContext = nullptr;
}

TEST_F(Cursor, LetterboxMapping) {
  // The Direct3D form: a 1280 x 720 screen drawn at (100, 50) with half its size.
  g_screenWidth = 1280;
  g_screenHeight = 720;
  // Each letterbox pixel covers two screen pixels: client x 421 gives (421 - 100) * 1280 / 640 =
  // 642. Positions outside the box are not clamped, so the bars give values below 0 or beyond the
  // screen size.
  g_letterboxRect = {100, 50, 640, 360};
  const struct {
    int px, py;
    int x, y;
  } cases[] = {
      {100, 50, 0, 0},      // the letterbox's corner
      {50, 50, -100, 0},    // in the black bar on the left
      {740, 410, 1280, 720},
      {421, 231, 642, 362},
      {99, 49, -2, -2},     // truncated toward zero
  };
  for (const auto& c : cases) {
    POINT p;
    ASSERT_TRUE(MapClientToScreenPlane(c.px, c.py, &p));
    EXPECT_EQ(p.x, c.x) << c.px;
    EXPECT_EQ(p.y, c.y) << c.py;
  }
  POINT back;
  // The way back: 100 + 640 * 640 / 1280 = 420 and 50 + 360 * 360 / 720 = 230.
  ASSERT_TRUE(MapScreenPlaneToClient(640, 360, &back));
  EXPECT_EQ(back.x, 420);
  EXPECT_EQ(back.y, 230);

  const POINT at = ScreenOf(frame_, 50, 410);
  SetCursorPos(at.x, at.y);
  CursorState state;
  Point(&state);
  EXPECT_EQ(state.x, -100);
  EXPECT_EQ(state.y, 720);

  uint32_t args[2] = {640, 360};
  Builtin_cur_setpos(args);
  POINT now;
  GetCursorPos(&now);
  const POINT expected = ScreenOf(frame_, 420, 230);
  EXPECT_EQ(now.x, expected.x);
  EXPECT_EQ(now.y, expected.y);
}

TEST_F(Cursor, EmptyLetterboxReadsAsInactive) {
  // A minimised Direct3D window has a letterbox of no size.
  for (const LetterboxRect box : {LetterboxRect{0, 0, 0, 0}, LetterboxRect{0, 0, 640, 0}}) {
    // Either side being 0 leaves no scale to map with, so the position reads as -1, -1 and the
    // press is withheld. It still counts as seen, and the usable box set below must not bring it
    // back.
    g_letterboxRect = box;
    g_mousePresses[0] = g_mousePresses[0] + 1;
    CursorState state;
    EXPECT_EQ(Point(&state), 1);
    EXPECT_EQ(state.x, -1);
    EXPECT_EQ(state.y, -1);
    EXPECT_EQ(state.bits, 0u);
    g_letterboxRect = {0, 0, 320, 240};
    Point(&state);
    EXPECT_EQ(state.bits & 0xFFFF0000u, 0u) << "the press was taken as seen";
  }
}

TEST_F(Cursor, ClipToTheScreenPlane) {
  const POINT view = ScreenOf(view_, 0, 0);
  const POINT frame = ScreenOf(frame_, 0, 0);
  // These are in screen plane coordinates, with the plane 320 x 240 from SetUp. The second reaches
  // over three edges and is cut to them, the third lies wholly beyond the plane, and the last has
  // no width.
  const RECT inside = {10, 20, 100, 80}, across = {-50, 200, 400, 300}, outside = {400, 300, 500, 400},
             empty = {10, 10, 10, 50};
  struct Case {
    const char* what;
    bool view_window;
    LetterboxRect box;
    const RECT* rect;
    bool confines;
    RECT expected;  // relative to the client origin
  };
  // The letterbox row has a scale of 2: left is 100 + 10 * 2 = 120 and bottom is 50 + 80 * 2 =
  // 210.
  const Case cases[] = {
      {"view", true, {}, &inside, true, {10, 20, 100, 80}},
      {"view, cut to the screen plane", true, {}, &across, true, {0, 200, 320, 240}},
      {"view, outside", true, {}, &outside, false, {}},
      {"view, empty", true, {}, &empty, false, {}},
      {"view, null", true, {}, nullptr, false, {}},
      {"letterbox", false, {100, 50, 640, 480}, &inside, true, {120, 90, 300, 210}},
      {"letterbox of no size", false, {0, 0, 0, 0}, &inside, false, {}},
  };
  for (const Case& c : cases) {
    g_viewWindow = c.view_window ? view_ : nullptr;
    g_letterboxRect = c.box;
    RECT clip;
    ASSERT_EQ(ComputeCursorClip(c.rect, &clip), c.confines) << c.what;
    // Without confinement there is no rectangle to compare, and the builtin itself is called only
    // for the rows that confine.
    if (!c.confines) continue;
    const POINT origin = c.view_window ? view : frame;
    EXPECT_EQ(clip.left, origin.x + c.expected.left) << c.what;
    EXPECT_EQ(clip.top, origin.y + c.expected.top) << c.what;
    EXPECT_EQ(clip.right, origin.x + c.expected.right) << c.what;
    EXPECT_EQ(clip.bottom, origin.y + c.expected.bottom) << c.what;
    uint32_t args[1] = {reinterpret_cast<uintptr_t>(c.rect)};
    EXPECT_EQ(Builtin_cur_clip(args), 1);
  }
}

TEST_F(Cursor, CursorShape) {
  uint32_t hide[1] = {0}, arrow[1] = {1}, other[1] = {2};
  EXPECT_EQ(Builtin_cur_set(hide), 1);
  EXPECT_EQ(g_cursor, nullptr);
  // A value other than 0 or 1 fails and leaves the shape as it was, here still hidden.
  EXPECT_EQ(Builtin_cur_set(other), 0);
  EXPECT_EQ(g_cursor, nullptr);
  EXPECT_EQ(Builtin_cur_set(arrow), 1);
  EXPECT_EQ(g_cursor, LoadCursorA(nullptr, IDC_ARROW));
  MSG msg;
  // PeekMessage returns posted messages, so this shows that cur_set queues a WM_SETCURSOR for the
  // frame window. The filter lets other messages stay in the queue.
  ASSERT_TRUE(PeekMessageA(&msg, g_frameWindow, WM_SETCURSOR, WM_SETCURSOR, PM_REMOVE));
  EXPECT_EQ(msg.lParam, HTCLIENT);
}
}  // namespace
