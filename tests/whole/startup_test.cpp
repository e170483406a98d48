// game.exe as a whole: its frame, the single instance and the close path.
#include <gtest/gtest.h>

#include "tests/support/game_runner.h"

namespace {
// The settings of a test game without the single-instance exemption.
std::string Settings(int confirmation, int multi_instance) {
  // Settings(1, 1) asks before closing and may run beside other instances; Settings(0, 0) closes
  // at once and allows no second one.
  return "[General]\r\nError=0\r\nInheritance=0\r\nMultiInstance=" +
         std::to_string(multi_instance) + "\r\n[Option]\r\nConfirmation=" +
         std::to_string(confirmation) + "\r\n";
}

TEST(Startup, OpensItsFrameWithTheTitleAndClosesWithExitCode0) {
  GameFolder folder("Startup.OpensItsFrame");
  folder.Write("configure.cfg", TestSettings("Title=テスト\r\n"));
  GameProcess game;
  ASSERT_TRUE(game.Start(folder));
  HWND frame = game.WaitForWindow("TORVEL_GAMES_FRAME");
  ASSERT_NE(frame, nullptr);
  char caption[64];
  GetWindowTextA(frame, caption, sizeof caption);
  EXPECT_STREQ(caption, "テスト");
  // Direct3D is on by default: no view window.
  EXPECT_EQ(FindWindowExA(frame, nullptr, "TORVEL_GAMES_VIEW", nullptr), nullptr);
  PostMessageA(frame, WM_CLOSE, 0, 0);
  EXPECT_EQ(game.WaitForExit(), 0);
}

TEST(Startup, TheViewWindowExistsWithoutDirect3D) {
  GameFolder folder("Startup.ViewWindow");
  folder.Write("configure.cfg", TestSettings("", "[System]\r\nDirect3D=0\r\n[Screen]\r\nWidth=320\r\nHeight=200\r\n"));
  GameProcess game;
  ASSERT_TRUE(game.Start(folder));
  HWND frame = game.WaitForWindow("TORVEL_GAMES_FRAME");
  ASSERT_NE(frame, nullptr);
  HWND view = WaitForChildWindow(frame, "TORVEL_GAMES_VIEW");
  ASSERT_NE(view, nullptr);
  RECT rect;
  GetClientRect(view, &rect);
  // A client rectangle starts at (0, 0), so right and bottom are the width and height from the
  // settings.
  EXPECT_EQ(rect.right, 320);
  EXPECT_EQ(rect.bottom, 200);
  PostMessageA(frame, WM_CLOSE, 0, 0);
  EXPECT_EQ(game.WaitForExit(), 0);
}

TEST(Startup, ASecondInstanceBringsTheFirstForwardAndEnds) {
  GameFolder first_folder("Startup.SingleInstance.First");
  first_folder.Write("configure.cfg", Settings(0, 0));
  // The two instances run from different folders, so the second has to find the first without
  // sharing its folder.
  GameFolder second_folder("Startup.SingleInstance.Second");
  second_folder.Write("configure.cfg", Settings(0, 0));
  GameProcess first;
  ASSERT_TRUE(first.Start(first_folder));
  HWND frame = first.WaitForWindow("TORVEL_GAMES_FRAME");
  ASSERT_NE(frame, nullptr);
  // Minimizing first makes the effect visible: the frame can only stop being iconic if something
  // restores it.
  ShowWindow(frame, SW_MINIMIZE);
  ASSERT_TRUE(IsIconic(frame));

  GameProcess second;
  ASSERT_TRUE(second.Start(second_folder));
  // Nobody posts a close to the second instance; it has to end by itself, and with exit code 0.
  // Waiting for that also puts the checks below after its work on the first frame.
  EXPECT_EQ(second.WaitForExit(), 0);
  EXPECT_TRUE(second.Windows("TORVEL_GAMES_FRAME").empty());
  EXPECT_FALSE(IsIconic(frame));

  // With MultiInstance in its settings, another instance runs beside the first.
  GameFolder third_folder("Startup.SingleInstance.Third");
  third_folder.Write("configure.cfg", TestSettings());
  GameProcess third;
  ASSERT_TRUE(third.Start(third_folder));
  HWND third_frame = third.WaitForWindow("TORVEL_GAMES_FRAME");
  ASSERT_NE(third_frame, nullptr);
  PostMessageA(third_frame, WM_CLOSE, 0, 0);
  EXPECT_EQ(third.WaitForExit(), 0);
  // The first instance is closed last, so it was still running while the third opened its frame
  // and ended.
  PostMessageA(frame, WM_CLOSE, 0, 0);
  EXPECT_EQ(first.WaitForExit(), 0);
}

TEST(Startup, CloseAsksWhenConfirmationIsSet) {
  GameFolder folder("Startup.CloseAsks");
  folder.Write("configure.cfg", Settings(1, 1));
  GameProcess game;
  ASSERT_TRUE(game.Start(folder));
  HWND frame = game.WaitForWindow("TORVEL_GAMES_FRAME");
  ASSERT_NE(frame, nullptr);

  // Posting returns at once. A sent WM_CLOSE would not return while the handler waits in the
  // message box, and the test could never press its button.
  PostMessageA(frame, WM_CLOSE, 0, 0);
  HWND box = game.WaitForWindow("#32770", "終了確認");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(MessageBoxText(box), "終了しますか？");
  // The box has to be owned by the frame, which keeps it above the frame.
  EXPECT_EQ(GetWindow(box, GW_OWNER), frame);
  PressButton(box, IDCANCEL);
  // A cancelled close must leave the game alive, so here the wait has to run out: -1 after 500 ms
  // instead of an exit code.
  EXPECT_EQ(game.WaitForExit(500), -1);  // still running
  ASSERT_TRUE(IsWindow(frame));

  // Cancelling must not use up the question: the second close has to ask again, in a new box, and
  // only OK ends the game.
  PostMessageA(frame, WM_CLOSE, 0, 0);
  box = game.WaitForWindow("#32770", "終了確認");
  ASSERT_NE(box, nullptr);
  PressButton(box, IDOK);
  EXPECT_EQ(game.WaitForExit(), 0);
}
}  // namespace
