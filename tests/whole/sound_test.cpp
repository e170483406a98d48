// game.exe playing sounds through the snd_ builtins on the ALSA null device, and closing
// while streams play. Scripts report through a settings file that the test reads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/media/sound_fixtures.h"
#include "tests/support/game_runner.h"

namespace {
// The four backslashes become two in the script's source and one in the path it opens.
const char kReport[] =
    "int report(char *key, int value) { return ini_seti(\"R\", key, value, \".\\\\result.ini\"); }\n";

// Prepares a game folder with two sounds, runs a script in it and reads back what the script
// reported. Call Script before Start, and wait for the exit or for a reported value before relying
// on Result, which is negative while a key is missing.
class SoundGame {
 public:
  explicit SoundGame(const std::string& name) : folder_(name) {
    folder_.Write("configure.cfg", TestSettings("FileSystem=3\r\n"));
    folder_.Write("game\\builtins.h", ReadWholeFile(HostPath(GAME_SCRIPT_HEADER)));
    WaveFields tone;
    // 11025 mono samples at 22050 Hz last half a second, hence the 500 expected from snd_getlen.
    // Only the data is set, so the rate comes from the WaveFields defaults, and the tests expect
    // it to read back as 22050.
    tone.data = SampleBytes(SineSamples(22050 / 2, 1, 22050, 440, 6000));
    folder_.Write("se.wav", WaveFile(tone));
    // Three seconds of stereo, hence the stream length of 3000. The comment's value, "demo loop",
    // has the nine characters that the text_length check expects, without the "COMMENT=" in front.
    folder_.Write("bgm.ogg", OggFile(SineSamples(44100 * 3, 2, 44100, 220, 5000), 2, 44100,
                                     {"COMMENT=demo loop"}));
  }
  void Script(const std::string& text) {
    folder_.Write("game\\main.c", "#include \"builtins.h\"\n" + std::string(kReport) + text);
  }
  GameProcess& process() { return process_; }
  bool Start() { return process_.Start(folder_); }
  int Result(const std::string& key) const {
    // The leading :: picks the helper outside the class; a bare Result would find this method
    // instead.
    return ::Result(folder_, key);
  }

 private:
  // Declared before process_, so it is destroyed after it and the folder object outlives the
  // process object that was started from it.
  GameFolder folder_;
  GameProcess process_;
};

TEST(SoundGame, ScriptsPlayStaticAndStreamedSounds) {
  SoundGame game("SoundGame.Builtins");
  game.Script(R"(
int main()
{
	char text[256];
	int gargle[2];
	report("load", snd_load(0, "se.wav"));
	report("loads", snd_loads(1, "bgm.ogg"));
	report("missing", snd_load(2, "none.wav"));
	report("length", snd_getlen(0));
	report("stream_length", snd_getlen(1));
	report("text", snd_gettext(1, text));
	report("text_length", strlen(text));
	snd_setvol(1, 50);
	report("volume", snd_getvol(1));
	report("primary", snd_setvol(-1, 100));
	gargle[0] = 20;
	gargle[1] = 0;
	report("gargle", snd_setgargle(1, gargle));
	report("loop", snd_setloop(1, 1000));
	report("play", snd_play(1, 1));
	report("play_se", snd_play(0, 0));
	sleep(300);
	report("playing", snd_isplay(1));
	report("position", snd_getpos(1) > 0);
	report("free", snd_free(-1));
	report("after", snd_isplay(1));
	report("done", 1);
	exit();
	return 0;
}
)");
  ASSERT_TRUE(game.Start());
  EXPECT_EQ(game.process().WaitForExit(), 0);
  EXPECT_EQ(game.Result("load"), 1);
  EXPECT_EQ(game.Result("loads"), 1);
  // No none.wav is written to the folder: a missing file gives 0 and the script carries on.
  EXPECT_EQ(game.Result("missing"), 0);
  EXPECT_EQ(game.Result("length"), 500);
  EXPECT_EQ(game.Result("stream_length"), 3000);
  EXPECT_EQ(game.Result("text"), 1);
  EXPECT_EQ(game.Result("text_length"), 9);
  EXPECT_EQ(game.Result("volume"), 50);
  EXPECT_EQ(game.Result("primary"), 0);
  EXPECT_EQ(game.Result("gargle"), 1);
  EXPECT_EQ(game.Result("loop"), 1);
  EXPECT_EQ(game.Result("play"), 1);
  EXPECT_EQ(game.Result("play_se"), 1);
  // Asked 300 ms after the start, well inside the three seconds of the stream.
  EXPECT_EQ(game.Result("playing"), 1);
  EXPECT_EQ(game.Result("position"), 1);
  EXPECT_EQ(game.Result("free"), 1);
  EXPECT_EQ(game.Result("after"), 0);
  EXPECT_EQ(game.Result("done"), 1);
}

// The builtins the test above leaves out, each reaching its operation with its arguments:
// -1 as the primary buffer or as every slot, nested pauses, the effect setters.
TEST(SoundGame, EveryOtherBuiltinReachesItsOperation) {
  // Two pauses need two replays: after the first replay snd_isplay still gives 0, after the second
  // it gives 1. The eight effect setters are added up, so 8 means that each returned 1, while the
  // same kind of call on the empty slot 5 adds nothing.
  SoundGame game("SoundGame.OtherBuiltins");
  game.Script(R"(
int main()
{
	int block[7];
	int i;
	for (i = 0; i < 7; i++) block[i] = 0;
	snd_load(0, "se.wav");
	snd_loads(1, "bgm.ogg");
	report("setpan", snd_setpan(0, 100));
	report("getpan", snd_getpan(0));
	report("setpan_primary", snd_setpan(-1, -50));
	report("getpan_primary", snd_getpan(-1));
	snd_setpan(-1, 0);
	report("setfreq", snd_setfreq(0, 50));
	report("getfreq", snd_getfreq(0));
	report("setfreq_all", snd_setfreq(-1, 0));
	report("getfreq_file", snd_getfreq(0));
	snd_play(0, 1);
	report("pause", snd_pause(0) + snd_pause(0));
	report("replay_once", snd_replay(0));
	report("still_paused", snd_isplay(0));
	report("replay_twice", snd_replay(0));
	report("playing_again", snd_isplay(0));
	report("setpos", snd_setpos(0, 100));
	report("stop_all", snd_stop(-1));
	report("stopped", snd_isplay(0));
	report("margin", snd_setmargin(200));
	snd_setmargin(0);
	report("effects", snd_setchorus(1, block) + snd_setcompressor(1, block) +
	       snd_setdistortion(1, block) + snd_setecho(1, block) + snd_setflanger(1, block) +
	       snd_setparameq(1, block) + snd_setreverb(1, block) + snd_setgargle(1, 0));
	report("effects_empty_slot", snd_setchorus(5, block) + snd_setreverb(5, block));
	report("play_with_effects", snd_play(1, 0));
	report("done", snd_free(-1));
	exit();
	return 0;
}
)");
  ASSERT_TRUE(game.Start());
  EXPECT_EQ(game.process().WaitForExit(), 0);
  // A 0 from snd_setpan or snd_setfreq does not mean that the call had no effect: the pan then
  // reads back as 100. Some values come back changed: a frequency of 50 reads as 100, and a
  // primary pan of -50 reads as -49. Setting frequency 0 brings back the file's own 22050.
  const struct {
    const char* key;
    int value;
  } expected[] = {{"setpan", 0},         {"getpan", 100},       {"setpan_primary", 0},
                  {"getpan_primary", -49}, {"setfreq", 0},      {"getfreq", 100},
                  {"setfreq_all", 1},    {"getfreq_file", 22050}, {"pause", 2},
                  {"replay_once", 1},    {"still_paused", 0},   {"replay_twice", 1},
                  {"playing_again", 1},  {"setpos", 1},         {"stop_all", 1},
                  {"stopped", 0},        {"margin", 1},         {"effects", 8},
                  {"effects_empty_slot", 0}, {"play_with_effects", 1}, {"done", 1}};
  for (const auto& e : expected) EXPECT_EQ(game.Result(e.key), e.value) << e.key;
}

// Eight streams and one static sound are started, and the script then loops without ever calling
// exit, so only the window's close message can end the game.
TEST(SoundGame, ClosingWhileStreamsPlayEndsCleanly) {
  SoundGame game("SoundGame.CloseWhilePlaying");
  game.Script(R"(
int main()
{
	int slot;
	for (slot = 0; slot < 8; slot++) {
		snd_loads(slot, "bgm.ogg");
		snd_play(slot, slot % 2);
	}
	snd_load(8, "se.wav");
	snd_play(8, 1);
	report("playing", snd_isplay(0) + snd_isplay(7) + snd_isplay(8));
	while (1) sleep(10);
	return 0;
}
)");
  ASSERT_TRUE(game.Start());
  HWND frame = game.process().WaitForWindow("TORVEL_GAMES_FRAME");
  ASSERT_NE(frame, nullptr);
  // The script reports only after it has started all nine sounds, so the close message cannot
  // arrive before they are set going. The wait is at most 300 * 20 ms, about six seconds.
  for (int i = 0; i < 300 && game.Result("playing") < 0; ++i) Sleep(20);
  // Slots 0, 7 and 8 add 1 each: a stream played with 0, a stream played with 1, and the static
  // sound.
  EXPECT_EQ(game.Result("playing"), 3);
  PostMessageA(frame, WM_CLOSE, 0, 0);
  // Exit code 0 within ten seconds is the point of the test; a stream thread that kept the process
  // alive would fail it here.
  EXPECT_EQ(game.process().WaitForExit(10000), 0);
}
}  // namespace
