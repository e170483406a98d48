/*
 * Checks the game clock on a tick moved by hand, so that every elapsed time is an exact number.
 * The fixture installs the fake tick and starts the clock on it; the tests then advance the tick
 * and read the clock, the script counters and the frame rate. A second fixture adds a real window
 * and sends it activation messages, which pause and resume the same clock through the frame
 * procedure.
 */
#include "host/clock.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "host/frame_window.h"
#include "script/builtins/builtin.h"
#include "host/settings.h"
#include "host/startup.h"

namespace {
uint32_t g_fakeTick;
uint32_t FakeTick() { return g_fakeTick; }

// The clock on a tick that the test moves by hand.
class Clock : public testing::Test {
 protected:
  void SetUp() override {
    g_fakeTick = 100000;
    // Must come before InitClock, so that the clock starts from the fake tick.
    g_clockTickSource = FakeTick;
    InitClock();
  }
  void TearDown() override {
    // PauseClock(0) returns 0 once no pause is left, so this undoes whatever a failed test left
    // nested.
    while (PauseClock(0)) {
    }
    ShutdownClock();
    g_clockTickSource = nullptr;
  }
};

TEST_F(Clock, StandsStillWhilePausedAndNests) {
  const int32_t start = GetClock();
  g_fakeTick += 300;
  EXPECT_EQ(GetClock(), start + 300);
  EXPECT_EQ(PauseClock(1), 1);
  EXPECT_EQ(PauseClock(1), 1);
  g_fakeTick += 5000;
  EXPECT_EQ(GetClock(), start + 300);
  EXPECT_EQ(PauseClock(0), 1);
  g_fakeTick += 1000;
  EXPECT_EQ(GetClock(), start + 300) << "still paused once";
  EXPECT_EQ(PauseClock(0), 1);
  g_fakeTick += 200;
  // Only 300 + 200 count; the 5000 and 1000 passed while paused.
  EXPECT_EQ(GetClock(), start + 500);
  EXPECT_EQ(PauseClock(0), 0) << "a resumption without a pause";
  EXPECT_EQ(GetClock(), start + 500);
}

TEST_F(Clock, RunsAcrossTheTickWrap) {
  g_fakeTick = 0xFFFFFF00u;
  InitClock();
  const int32_t start = GetClock();
  // The tick wraps to 0x100, yet the unsigned difference is still 0x200.
  g_fakeTick += 0x200;
  EXPECT_EQ(GetClock() - start, 0x200);
}

TEST_F(Clock, Counters) {
  // The first word is the counter's index, the second its new value, which getcount ignores.
  uint32_t args[2] = {3, 500};
  EXPECT_EQ(Builtin_setcount(args), 1);
  EXPECT_EQ(Builtin_getcount(args), 500);
  g_fakeTick += 200;
  EXPECT_EQ(Builtin_getcount(args), 700);
  PauseClock(1);
  g_fakeTick += 10000;
  PauseClock(0);
  EXPECT_EQ(Builtin_getcount(args), 700) << "paused time does not count";

  const uint32_t outside[][2] = {{256, 0}, {0xFFFFFFFFu, 0}};
  for (const auto& bad : outside) {
    uint32_t words[2] = {bad[0], bad[1]};
    EXPECT_EQ(Builtin_getcount(words), 0);
    EXPECT_EQ(Builtin_setcount(words), 0);
  }
}

TEST_F(Clock, FramesPerSecond) {
  struct Case {
    uint32_t start;
    const char* what;
  };
  // The second case wraps 512 ms into its second.
  const Case cases[] = {{100000, "an ordinary second"}, {0xFFFFFE00u, "a second across the wrap"}};
  for (const Case& c : cases) {
    g_fakeTick = c.start;
    CountFps();  // closes whatever second was open
    // 60 calls a second: the call that closes the second is not counted.
    for (uint32_t k = 1; k < 60; ++k) {
      g_fakeTick = c.start + k * 1000 / 60;
      CountFps();
    }
    g_fakeTick = c.start + 1000;
    EXPECT_EQ(Builtin_fps(nullptr), 59) << c.what;
    // The next second is still open: the count stays.
    for (uint32_t k = 1; k < 30; ++k) {
      g_fakeTick = c.start + 1000 + k * 1000 / 60;
      EXPECT_EQ(CountFps(), 59) << c.what;
    }
  }
}

// The frame procedure pauses the clock when the game is deactivated with GlobalFocus 0.
class ClockActivation : public Clock {
 protected:
  void SetUp() override {
    Clock::SetUp();
    WNDCLASSA wc = {};
    wc.lpfnWndProc = FrameWndProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ClockActivationFrame";
    RegisterClassA(&wc);
    // Set before the window exists, because creating it already sends messages to the procedure.
    g_globalFocus = 0;
    g_gameActive = 1;
    g_devicesStopping = 0;
    window_ = CreateWindowExA(0, wc.lpszClassName, "", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr,
                              wc.hInstance, nullptr);
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override {
    // Ends a pause left by deactivation while the window can still receive the message.
    SendMessageA(window_, WM_ACTIVATEAPP, TRUE, 0);
    DestroyWindow(window_);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    g_frameWindow = nullptr;
    g_globalFocus = 1;
    Clock::TearDown();
  }
  HWND window_ = nullptr;
};

TEST_F(ClockActivation, PausedWhileInactive) {
  uint32_t args[2] = {7, 0};
  Builtin_setcount(args);
  g_fakeTick += 100;
  SendMessageA(window_, WM_ACTIVATEAPP, FALSE, 0);
  EXPECT_EQ(g_gameActive, 0);
  EXPECT_EQ(g_windowActive, 0);
  g_fakeTick += 60000;
  // The 60000 passed while inactive and are left out; the later 50 bring the counter to 150.
  EXPECT_EQ(Builtin_getcount(args), 100);
  SendMessageA(window_, WM_ACTIVATEAPP, TRUE, 0);
  g_fakeTick += 50;
  EXPECT_EQ(Builtin_getcount(args), 150);

  // With GlobalFocus set the game runs on in the background.
  g_globalFocus = 1;
  SendMessageA(window_, WM_ACTIVATEAPP, FALSE, 0);
  g_fakeTick += 1000;
  EXPECT_EQ(Builtin_getcount(args), 1150);
  SendMessageA(window_, WM_ACTIVATEAPP, TRUE, 0);
}
}  // namespace
