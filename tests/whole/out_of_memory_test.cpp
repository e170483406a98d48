// game.exe when a script has taken all the memory there is: the scripts go on, and closing
// still ends the game and writes the system file and the settings.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/game_runner.h"

namespace {

// Allocates until even 16 bytes cannot be had. Then it calls another script, whose compile
// fails for want of memory (or runs): either way the call returns.
constexpr char kTakesAllMemory[] = "#include \"builtins.h\"\n" R"(
int main()
{
	char *save;
	int size;
	save = malloc(4096);
	memset(save, 0, 4096);
	sysfile("save.dat", save, 4096);
	strcpy(save, "abc");
	size = 0x4000000;
	while (size >= 16) {
		if (malloc(size) == 0) size = size / 2;
	}
	call("other.c");
	caption("full");
	while (1) sleep(10);
	return 0;
}
)";

// Closing with and without the question: the box, too, has to appear with nothing left.
TEST(OutOfMemory, ClosingStillEndsTheGameAndSaves) {
  for (const int confirmation : {0, 1}) {
    SCOPED_TRACE(confirmation);
    GameFolder folder("OutOfMemory.Close" + std::to_string(confirmation));
    // The GDI presenter: Wine's software OpenGL behind Direct3D needs memory of its own
    // to present and to release its device, and with none left it never returns.
    folder.Write("configure.cfg",
                 "[General]\r\nError=0\r\nMultiInstance=1\r\nInheritance=0\r\nFileSystem=3\r\n"
                 "[Option]\r\nConfirmation=" + std::to_string(confirmation) + "\r\n"
                 "[System]\r\nDirect3D=0\r\n");
    folder.Write("game\\builtins.h", ReadWholeFile(HostPath(GAME_SCRIPT_HEADER)));
    folder.Write("game\\main.c", kTakesAllMemory);
    folder.Write("game\\other.c", "int main()\n{\n\treturn 5;\n}\n");
    GameProcess game;
    ASSERT_TRUE(game.Start(folder));
    HWND frame = game.WaitForWindow("TORVEL_GAMES_FRAME", "full", 60000);
    ASSERT_NE(frame, nullptr);
    PostMessageA(frame, WM_CLOSE, 0, 0);
    if (confirmation) {
      HWND box = game.WaitForWindow("#32770", "終了確認");
      ASSERT_NE(box, nullptr);
      PressButton(box, IDOK);
    }
    EXPECT_EQ(game.WaitForExit(20000), 0);
    EXPECT_EQ(folder.Read("save.dat"), std::string("abc") + std::string(4093, '\0'));
    EXPECT_NE(folder.Read("configure.cfg").find("FullScreen=0"), std::string::npos);
  }
}

}  // namespace
