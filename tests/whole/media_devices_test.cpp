// game.exe with the media devices on and off: MIDI through Wine's DirectMusic, the CD
// player without a drive, the joysticks, and keys and buttons typed by xdotool into the
// frame window. Scripts report through a settings file that the test reads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/game_runner.h"

namespace {
const char kReport[] =
    "#include \"builtins.h\"\n"
    "int report(char *key, int value) { return ini_seti(\"R\", key, value, \".\\\\result.ini\"); }\n";

class DeviceGame {
 public:
  DeviceGame(const std::string& name, const std::string& settings, const std::string& script) : folder_(name) {
    folder_.Write("configure.cfg", TestSettings("FileSystem=3\r\nTitle=" + name + "\r\n", settings));
    folder_.Write("game\\builtins.h", ReadWholeFile(HostPath(GAME_SCRIPT_HEADER)));
    folder_.Write("game\\main.c", kReport + script);
  }
  GameFolder& folder() { return folder_; }
  GameProcess& process() { return process_; }
  int Result(const std::string& key) const {
    return ::Result(folder_, key);
  }
  bool WaitFor(const std::string& key, DWORD timeout_ms = 10000) const {
    for (DWORD start = GetTickCount(); GetTickCount() - start < timeout_ms; Sleep(20))
      if (Result(key) != -1) return true;
    return false;
  }

 private:
  GameFolder folder_;
  GameProcess process_;
};

// A standard MIDI file: one track with a channel volume, a note and its end.
std::string MidiFile() {
  const std::string track = std::string("\x00\xB0\x07\x64", 4) + std::string("\x00\x90\x3C\x40", 4) +
                            std::string("\x60\x80\x3C\x00", 4) + std::string("\x00\xFF\x2F\x00", 4);
  std::string file = std::string("MThd\0\0\0\x06\0\0\0\x01\0\x60", 14) + "MTrk";
  const size_t n = track.size();
  file += std::string(1, '\0') + std::string(1, '\0') + static_cast<char>(n >> 8) + static_cast<char>(n);
  return file + track;
}

TEST(MediaDevices, MidiLoadsFreesAndReloadsAndTheGameEndsClean) {
  DeviceGame game("MediaDevices.Midi", "[System]\r\nDirectMusic=1\r\n", R"(
int main()
{
	report("volume_before", midi_getvol());
	report("load", midi_load("a.mid"));
	report("volume", midi_getvol());
	report("play", midi_play(0));
	report("setvol", midi_setvol(150));
	report("volume_after", midi_getvol());
	report("pause", midi_pause());
	report("replay", midi_replay());
	report("stop", midi_stop(0));
	report("free", midi_free());
	report("reload", midi_load("a.mid"));
	report("missing", midi_load("none.mid"));
	report("done", 1);
	exit();
	return 0;
}
)");
  game.folder().Write("a.mid", MidiFile());
  ASSERT_TRUE(game.process().Start(game.folder()));
  EXPECT_EQ(game.process().WaitForExit(), 0);
  EXPECT_EQ(game.Result("volume_before"), 0);
  EXPECT_EQ(game.Result("load"), 1);
  EXPECT_EQ(game.Result("volume"), 100);
  EXPECT_EQ(game.Result("play"), 1);
  EXPECT_EQ(game.Result("setvol"), 1);
  EXPECT_EQ(game.Result("volume_after"), 100);
  EXPECT_EQ(game.Result("pause"), 1);
  EXPECT_EQ(game.Result("replay"), 1);
  EXPECT_EQ(game.Result("stop"), 1);
  EXPECT_EQ(game.Result("free"), 1);
  EXPECT_EQ(game.Result("reload"), 1);
  EXPECT_EQ(game.Result("missing"), 0);
  EXPECT_EQ(game.Result("done"), 1);
}

const char kCdScript[] = R"(
int main()
{
	int joy[3];
	joy[0] = 7; joy[1] = 7; joy[2] = 7;
	report("joy", getjoy(0, joy));
	report("joy_zeroed", joy[0] == 0 && joy[1] == 0 && joy[2] == 0);
	report("play", cd_play(1, 0));
	report("stop", cd_stop(0));
	report("pause", cd_pause());
	report("replay", cd_replay());
	report("volume", cd_getvol());
	report("setvol", cd_setvol(40));
	report("volume_set", cd_getvol());
	report("isplay", cd_isplay());
	report("getpos", cd_getpos(0));
	report("getlen", cd_getlen(0));
	report("eject", cd_eject());
	report("repeat", cd_repeat(2));
	report("repeat_again", cd_repeat(0));
	exit();
	return 0;
}
)";

TEST(MediaDevices, WithoutACdDriveTheCdPlayerAnswersWithItsFailures) {
  struct Case {
    const char* cd;
    int play, stop, pause, volume;
  };
  for (const Case& c : {Case{"1", 0, 1, 1, 100}, Case{"0", 0, 0, 0, 0}}) {
    SCOPED_TRACE(c.cd);
    DeviceGame game(std::string("MediaDevices.Cd") + c.cd, std::string("[Drive]\r\nCD=") + c.cd + "\r\n", kCdScript);
    ASSERT_TRUE(game.process().Start(game.folder()));
    EXPECT_EQ(game.process().WaitForExit(), 0);
    EXPECT_EQ(game.Result("joy"), 0);
    EXPECT_EQ(game.Result("joy_zeroed"), 1);
    EXPECT_EQ(game.Result("play"), c.play);
    EXPECT_EQ(game.Result("stop"), c.stop);
    EXPECT_EQ(game.Result("pause"), c.pause);
    EXPECT_EQ(game.Result("replay"), c.pause);
    EXPECT_EQ(game.Result("volume"), c.volume);
    EXPECT_EQ(game.Result("setvol"), 1);
    EXPECT_EQ(game.Result("volume_set"), 40);
    EXPECT_EQ(game.Result("isplay"), 0);
    EXPECT_EQ(game.Result("getpos"), 0);
    EXPECT_EQ(game.Result("getlen"), 0);
    EXPECT_EQ(game.Result("eject"), 0);
    EXPECT_EQ(game.Result("repeat"), 0);
    EXPECT_EQ(game.Result("repeat_again"), 2);
  }
}

// Runs xdotool on the build machine's display; Wine cannot wait for it, so give it time.
void XdoTool(const std::string& arguments) {
  STARTUPINFOA startup = {sizeof startup};
  PROCESS_INFORMATION process = {};
  std::string line = "/usr/bin/xdotool " + arguments;
  ASSERT_TRUE(CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
  WaitForSingleObject(process.hProcess, 10000);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
}

// Sends an input until the script reports what it read: on a loaded machine the first
// events can reach the frame window before it takes the focus.
bool SendUntilReported(const DeviceGame& game, const std::string& send, const std::string& undo,
                       const std::string& key) {
  for (int attempt = 0; attempt < 5; ++attempt) {
    XdoTool(send);
    if (game.WaitFor(key, 3000)) return true;
    if (!undo.empty()) XdoTool(undo);
  }
  return false;
}

const char kInputScript[] = R"(
int wait_key(int index)
{
	char keys[256];
	int n;
	for (n = 0; n < 3000; n++) {
		if (getkey(keys) && (keys[index] & 0x80)) return 1;
		sleep(10);
	}
	return 0;
}
int wait_button()
{
	int mouse[4];
	int n;
	int moved = 0;
	for (n = 0; n < 3000; n++) {
		if (getmouse(mouse)) {
			if (mouse[0] != 0 || mouse[1] != 0) moved = 1;
			if (mouse[3] & 1) return 1 + moved;
		}
		sleep(10);
	}
	return 0;
}
int main()
{
	report("ready", 1);
	report("key", wait_key(KEY));
	report("button", wait_button());
	exit();
	return 0;
}
)";

TEST(MediaDevices, KeysAndButtonsTypedIntoTheFrameWindowAreRead) {
  struct Case {
    const char* direct_input;
    int key_index;  // of the A key: its virtual-key code, or its DirectInput scan code
    int button;     // 2 when motion was read before the button
  };
  for (const Case& c : {Case{"0", 0x41, 1}, Case{"1", 0x1E, 2}}) {
    SCOPED_TRACE(c.direct_input);
    const std::string title = std::string("MediaDevices.Input") + c.direct_input;
    std::string script = kInputScript;
    script.replace(script.find("KEY"), 3, std::to_string(c.key_index));
    // Without Direct3D: on a loaded machine, with the frame presented through Wine's
    // software OpenGL, the motion before the button was now and then never read.
    DeviceGame game(title,
                    std::string("[System]\r\nDirect3D=0\r\nDirectInput=") + c.direct_input + "\r\n",
                    script);
    ASSERT_TRUE(game.process().Start(game.folder()));
    ASSERT_TRUE(game.WaitFor("ready"));
    const std::string window = "search --name " + title + " ";
    ASSERT_TRUE(SendUntilReported(game, window + "windowfocus mousemove --window %1 40 40 keydown a",
                                  "keyup a", "key"));
    ASSERT_TRUE(SendUntilReported(game, window + "windowfocus keyup a mousemove_relative 5 5 mousedown 1",
                                  "mouseup 1", "button"));
    XdoTool("mouseup 1");
    EXPECT_EQ(game.process().WaitForExit(), 0);
    EXPECT_EQ(game.Result("key"), 1);
    EXPECT_EQ(game.Result("button"), c.button);
  }
}
}  // namespace
