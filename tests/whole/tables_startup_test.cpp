// A start-up whose lookup tables cannot be built (a copy of game.exe whose block
// allocation fails): one message, no script, then the usual shutdown.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/game_runner.h"

namespace {

TEST(TablesAtStartup, AFailedBuildShowsOneMessageAndShutsDown) {
  GameFolder folder("TablesAtStartup.FailedBuild");
  // Errors shown and the close confirmation on: the failure closes without asking.
  folder.Write("configure.cfg",
               "[General]\r\nError=1\r\nMultiInstance=1\r\nInheritance=0\r\nFileSystem=3\r\n"
               "[Option]\r\nConfirmation=1\r\n");
  folder.Write("game\\main.c", "int main() { return 0; }\n");
  ASSERT_TRUE(CopyFileA((BinDir() + "\\game_failing_tables.exe").c_str(), folder.exe().c_str(),
                        FALSE));
  GameProcess game;
  ASSERT_TRUE(game.Start(folder));
  HWND box = game.WaitForWindow("#32770", "ERROR : Error");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(MessageBoxText(box), "InitTables : ルックアップテーブルの作成に失敗しました。");
  PressButton(box, IDOK);
  // A second box, or a close that asks, would keep the process from ending.
  EXPECT_EQ(game.WaitForExit(), 0);
  // The end of the usual shutdown: the settings were written back.
  EXPECT_NE(folder.Read("configure.cfg").find("FullScreen=0"), std::string::npos);
}

}  // namespace
