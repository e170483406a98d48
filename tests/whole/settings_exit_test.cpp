// The settings chain of the real program: game.exe reads its own file and configure.cfg
// from its folder, and at exit writes the full-screen state and the window bounds into the
// last file of the chain.
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "tests/support/game_runner.h"

namespace {
int ReadInt(const std::string& path, const char* section, const char* key) {
  return static_cast<int>(GetPrivateProfileIntA(section, key, -99, path.c_str()));
}

TEST(SettingsAtExit, ChainAndWriteBack) {
  struct Case {
    const char* name;
    const char* own;        // play.cfg, the program's own file; null when absent
    const char* second;     // configure.cfg
    const char* caption;    // the Title the frame shows
    const char* written;    // the file written at exit
    bool bounds;            // RestoreBounds in force
  };
  const std::string quiet = TestSettings("Title=own\r\n");
  const std::string quiet_inherit = "[General]\r\nError=0\r\nMultiInstance=1\r\nTitle=own\r\n"
                                    "[Option]\r\nConfirmation=0\r\n";
  const Case cases[] = {
      {"own file stops the chain", quiet.c_str(), "[General]\r\nTitle=second\r\n", "own",
       "play.cfg", true},
      {"own file goes on", quiet_inherit.c_str(), "[General]\r\nTitle=second\r\n", "second",
       "configure.cfg", true},
      {"configure.cfg alone, bounds not kept", nullptr,
       "[General]\r\nError=0\r\nMultiInstance=1\r\nTitle=second\r\n[Option]\r\nConfirmation=0\r\n"
       "[Window]\r\nRestoreBounds=0\r\n",
       "second", "configure.cfg", false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameFolder folder("settings_exit_" + std::to_string(n++), "play.exe");
    if (c.own) folder.Write("play.cfg", c.own);
    folder.Write("configure.cfg", c.second);
    GameProcess game;
    ASSERT_TRUE(game.Start(folder));
    HWND frame = game.WaitForWindow("TORVEL_GAMES_FRAME", c.caption);
    ASSERT_TRUE(frame);
    RECT outer, client;
    GetWindowRect(frame, &outer);
    GetClientRect(frame, &client);
    PostMessageA(frame, WM_CLOSE, 0, 0);
    ASSERT_EQ(game.WaitForExit(), 0);

    const std::string written = folder.File(c.written);
    EXPECT_EQ(ReadInt(written, "Screen", "FullScreen"), 0);
    EXPECT_EQ(ReadInt(written, "Window", "WindowLeft"), c.bounds ? outer.left : 0);
    EXPECT_EQ(ReadInt(written, "Window", "WindowTop"), c.bounds ? outer.top : 0);
    EXPECT_EQ(ReadInt(written, "Window", "WindowWidth"), c.bounds ? client.right : 0);
    EXPECT_EQ(ReadInt(written, "Window", "WindowHeight"), c.bounds ? client.bottom : 0);
    char title[64] = {};  // the rest of the file stays
    GetPrivateProfileStringA("General", "Title", "", title, sizeof title, written.c_str());
    EXPECT_STREQ(title, c.caption);
    const std::string other = folder.File(std::string(c.written) == "play.cfg" ? "configure.cfg"
                                                                                : "play.cfg");
    EXPECT_EQ(ReadInt(other, "Window", "WindowWidth"), -99);
  }
}
}  // namespace
