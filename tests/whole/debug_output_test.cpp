// The "Debug Output" window of the real program: created hidden with DebugMode only, and
// toggled by F8 whether the frame or the dialog has the key.
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "tests/support/game_runner.h"

namespace {
// Waits until the window's visibility is as wanted; false after the timeout.
bool BecomesVisible(HWND window, bool visible) {
  for (int i = 0; i < 500; ++i) {
    if ((IsWindowVisible(window) != FALSE) == visible) return true;
    Sleep(10);
  }
  return false;
}

void PostKey(HWND window, WPARAM key) { PostMessageA(window, WM_KEYDOWN, key, 0x00420001); }

TEST(DebugOutput, F8FromTheFrameAndFromTheDialog) {
  GameFolder folder("debug_output_f8");
  folder.Write("game.cfg", TestSettings("DebugMode=1\r\n"));
  GameProcess game;
  ASSERT_TRUE(game.Start(folder));
  HWND frame = game.WaitForWindow("TORVEL_GAMES_FRAME");
  ASSERT_TRUE(frame);
  HWND dialog = game.WaitForWindow("#32770", "Debug Output");
  ASSERT_TRUE(dialog);
  EXPECT_EQ(GetWindow(dialog, GW_OWNER), frame);
  EXPECT_FALSE(IsWindowVisible(dialog));
  HWND list = GetDlgItem(dialog, 1000);
  ASSERT_TRUE(list);

  PostKey(frame, VK_F8);
  EXPECT_TRUE(BecomesVisible(dialog, true));
  // The dialog takes keys meant for its controls; F8 still reaches the frame.
  PostKey(list, VK_F8);
  EXPECT_TRUE(BecomesVisible(dialog, false));
  PostKey(list, VK_F8);
  EXPECT_TRUE(BecomesVisible(dialog, true));
  // The close button only hides it; F8 brings it back.
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(1002, BN_CLICKED), 0);
  EXPECT_TRUE(BecomesVisible(dialog, false));
  PostKey(frame, VK_F8);
  EXPECT_TRUE(BecomesVisible(dialog, true));
  EXPECT_TRUE(IsWindow(dialog));

  PostMessageA(frame, WM_CLOSE, 0, 0);
  EXPECT_EQ(game.WaitForExit(), 0);
}

TEST(DebugOutput, NoWindowWithoutDebugMode) {
  GameFolder folder("debug_output_none");
  folder.Write("game.cfg", TestSettings());
  GameProcess game;
  ASSERT_TRUE(game.Start(folder));
  HWND frame = game.WaitForWindow("TORVEL_GAMES_FRAME");
  ASSERT_TRUE(frame);
  // The dialog would have been made with the frame.
  EXPECT_TRUE(game.Windows("#32770").empty());
  // F8 does nothing then; the close behind it in the queue still ends the program normally.
  PostKey(frame, VK_F8);
  PostMessageA(frame, WM_CLOSE, 0, 0);
  EXPECT_EQ(game.WaitForExit(), 0);
}
}  // namespace
