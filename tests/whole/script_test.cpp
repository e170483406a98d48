// game.exe running real scripts: the main script, call and jump, threads, exit, and the
// compile and runtime errors. Scripts report through a settings file that the test reads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/game_runner.h"

namespace {
// Scripts are loose files of the game folder.
const char kLoose[] = "FileSystem=3\r\n";

// The settings of a test whose error boxes are shown (and answered by the test).
const char kShowErrors[] =
    "[General]\r\nError=1\r\nMultiInstance=1\r\nInheritance=0\r\nFileSystem=3\r\n"
    "[Option]\r\nConfirmation=0\r\n";

// A game folder whose main script (and further files) lie in the default script folder
// game\, with the builtin header beside them.
class ScriptGame {
 public:
  ScriptGame(const std::string& name, const std::string& settings = TestSettings(kLoose))
      : folder_(name) {
    folder_.Write("configure.cfg", settings);
    folder_.Write("game\\builtins.h", ReadWholeFile(HostPath(GAME_SCRIPT_HEADER)));
  }
  void Script(const std::string& name, const std::string& text) {
    folder_.Write("game\\" + name, "#include \"builtins.h\"\n" + text);
  }
  bool Start() { return process_.Start(folder_); }
  GameProcess& process() { return process_; }
  // A value the script wrote with ini_seti(section "R", key, value, "result.ini"); the file
  // is parsed here directly, so that no cached copy is read. -1 when it is missing.
  int Result(const std::string& key) const { return ::Result(folder_, key); }
  std::string Read(const std::string& name) const { return folder_.Read(name); }

 private:
  GameFolder folder_;
  GameProcess process_;
};

// The line that scripts use to report.
const char kReport[] = "int report(char *key, int value) { return ini_seti(\"R\", key, value, \".\\\\result.ini\"); }\n";

TEST(Scripts, TheMainScriptRunsAndExitClosesWithoutAsking) {
  ScriptGame game("Scripts.MainAndExit",
                  "[General]\r\nError=0\r\nMultiInstance=1\r\nInheritance=0\r\nFileSystem=3\r\n"
                  "[Option]\r\nConfirmation=1\r\n");
  game.Script("main.c", std::string(kReport) + R"(
int fib(int n) { if (n < 2) return n; return fib(n - 1) + fib(n - 2); }
int main()
{
	char text[64];
	sprintf(text, "%d-%s", 12, "ab");
	report("fib", fib(15));
	report("length", strlen(text));
	report("done", 1);
	exit();
	report("after", 1);
	return 0;
}
)");
  ASSERT_TRUE(game.Start());
  EXPECT_EQ(game.process().WaitForExit(), 0);
  EXPECT_EQ(game.Result("fib"), 610);
  EXPECT_EQ(game.Result("length"), 5);
  EXPECT_EQ(game.Result("done"), 1);
  EXPECT_EQ(game.Result("after"), -1);
}

TEST(Scripts, CallReturnsTheResultAndNestsThirtyOneLevels) {
  ScriptGame game("Scripts.Call");
  game.Script("main.c", std::string(kReport) + R"(
extern int depth;
int main()
{
	report("seven", call("seven.c"));
	report("wrong", call("seven.txt"));
	depth = 0;
	call("deeper.c");
	report("depth", depth);
	exit();
	return 0;
}
)");
  game.Script("seven.c", "int main() { return 7; }\n");
  game.Script("deeper.c", std::string(kReport) + R"(
extern int depth;
int main()
{
	depth = depth + 1;
	if (call("deeper.c") == 0) report("refused_at", depth);
	return 0;
}
)");
  ASSERT_TRUE(game.Start());
  EXPECT_EQ(game.process().WaitForExit(), 0);
  EXPECT_EQ(game.Result("seven"), 7);
  EXPECT_EQ(game.Result("wrong"), 0);
  // main is level 0: levels 1 to 31 are accepted, the next call is refused.
  EXPECT_EQ(game.Result("refused_at"), 31);
  EXPECT_EQ(game.Result("depth"), 31);
}

TEST(Scripts, LongjmpReturnsAcrossProgramLevels) {
  ScriptGame game("Scripts.LongjmpAcrossLevels");
  // The jump buffer is an extern variable: both programs see it at the same place.
  game.Script("main.c", std::string(kReport) + R"(
extern char buffer[64];
void other(int n) { report("other_thread", longjmp(buffer, 3)); }
int main()
{
	char name[300];
	int r;
	r = setjmp(buffer);
	if (r == 0) {
		call("thrower.c");
		report("not_reached", 1);
	}
	report("across", r);
	thd_begin(other, 0, 0, 0);
	sleep(300);
	memset(name, 'a', 298);
	strcpy(name + 298 - 2, ".c");
	report("long_name", call(name));
	exit();
	return 0;
}
)");
  game.Script("thrower.c", R"(
extern char buffer[64];
int main()
{
	longjmp(buffer, 5);
	return 9;
}
)");
  ASSERT_TRUE(game.Start());
  EXPECT_EQ(game.process().WaitForExit(), 0);
  EXPECT_EQ(game.Result("across"), 5);
  EXPECT_EQ(game.Result("not_reached"), -1);
  // A buffer of another thread is refused, and so is a path that does not fit.
  EXPECT_EQ(game.Result("other_thread"), 0);
  EXPECT_EQ(game.Result("long_name"), 0);
}

TEST(Scripts, JumpReplacesTheRunningProgramAndItsExportsStayCallable) {
  ScriptGame game("Scripts.Jump");
  game.Script("main.c", std::string(kReport) + R"(
extern int twice(int x) { return x * 2; }
int main()
{
	report("first", 1);
	jump("next.c");
	report("after_jump", 1);
	return 0;
}
)");
  game.Script("next.c", std::string(kReport) + R"(
int main()
{
	report("next", 2);
	report("twice", twice(21));
	exit();
	return 0;
}
)");
  ASSERT_TRUE(game.Start());
  EXPECT_EQ(game.process().WaitForExit(), 0);
  EXPECT_EQ(game.Result("first"), 1);
  EXPECT_EQ(game.Result("next"), 2);
  EXPECT_EQ(game.Result("after_jump"), -1);
  // main's program was freed by the jump; the function it exported still runs.
  EXPECT_EQ(game.Result("twice"), 42);
}

// Waits for the error box of the game, returns its text and answers it.
std::string AnswerErrorBox(GameProcess& process) {
  HWND box = process.WaitForWindow("#32770", "ERROR : Error");
  if (!box) return "";
  const std::string text = MessageBoxText(box);
  PressButton(box, IDOK);
  for (int i = 0; i < 500 && IsWindow(box); ++i) Sleep(10);
  return text;
}

TEST(Scripts, ACompileErrorIsShownOnceAndTheFrameStaysOpen) {
  ScriptGame game("Scripts.CompileError", kShowErrors);
  game.Script("main.c", "int main()\n{\n\treturn 1 +;\n}\n");
  ASSERT_TRUE(game.Start());
  const std::string text = AnswerErrorBox(game.process());
  EXPECT_NE(text.find("game\\main.c(4) : "), std::string::npos) << text;
  HWND frame = game.process().WaitForWindow("TORVEL_GAMES_FRAME");
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(game.process().WaitForWindow("#32770", "ERROR : Error", 1000), nullptr);
  PostMessageA(frame, WM_CLOSE, 0, 0);
  EXPECT_EQ(game.process().WaitForExit(), 0);
}

TEST(Scripts, ARuntimeErrorStopsTheScriptAndTheFrameStaysOpen) {
  ScriptGame game("Scripts.RuntimeError", kShowErrors);
  game.Script("main.c", std::string(kReport) + R"(
int zero;
int main()
{
	report("before", 1);
	report("quotient", 5 / zero);
	report("after", 1);
	return 0;
}
)");
  ASSERT_TRUE(game.Start());
  EXPECT_EQ(AnswerErrorBox(game.process()), "０で除算しました");
  HWND frame = game.process().WaitForWindow("TORVEL_GAMES_FRAME");
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(game.process().WaitForExit(500), -1);
  EXPECT_EQ(game.Result("before"), 1);
  EXPECT_EQ(game.Result("after"), -1);
  PostMessageA(frame, WM_CLOSE, 0, 0);
  EXPECT_EQ(game.process().WaitForExit(), 0);
}

TEST(Scripts, ABadAddressInABuiltinStopsTheScriptsAndTheExitStillSaves) {
  ScriptGame game("Scripts.BadAddress", kShowErrors);
  game.Script("main.c", std::string(kReport) + R"(
int main()
{
	char *save;
	save = malloc(4);
	sysfile("save.dat", save, 4);
	strcpy(save, "abc");
	report("before", 1);
	strcpy(16, "x");
	report("after", 1);
	return 0;
}
)");
  ASSERT_TRUE(game.Start());
  EXPECT_EQ(AnswerErrorBox(game.process()), "strcpy - 実行中に例外が発生しました。");
  HWND frame = game.process().WaitForWindow("TORVEL_GAMES_FRAME");
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(game.process().WaitForExit(500), -1);
  EXPECT_EQ(game.Result("before"), 1);
  EXPECT_EQ(game.Result("after"), -1);
  PostMessageA(frame, WM_CLOSE, 0, 0);
  EXPECT_EQ(game.process().WaitForExit(), 0);
  EXPECT_EQ(game.Read("save.dat"), std::string("abc", 4));
  EXPECT_NE(game.Read("configure.cfg").find("FullScreen=0"), std::string::npos);
}

TEST(Scripts, ClosingEndsBusyThreadsAndOneWaitingForTheGuiThread) {
  ScriptGame game("Scripts.CloseWithThreads");
  game.Script("main.c", std::string(kReport) + R"(
void busy(int n) { while (1) sleep(0); }
void device(int n) { while (1) midi_getvol(); }
int main()
{
	thd_begin(busy, 0, 0, 0);
	thd_begin(busy, 1, 0, 0);
	report("device", thd_begin(device, 0, 0, 0));
	while (1) sleep(1);
	return 0;
}
)");
  ASSERT_TRUE(game.Start());
  HWND frame = game.process().WaitForWindow("TORVEL_GAMES_FRAME");
  ASSERT_NE(frame, nullptr);
  for (int i = 0; i < 200 && game.Result("device") < 0; ++i) Sleep(20);
  EXPECT_EQ(game.Result("device"), 3);
  Sleep(200);
  PostMessageA(frame, WM_CLOSE, 0, 0);
  EXPECT_EQ(game.process().WaitForExit(10000), 0);
}

TEST(Scripts, DeactivationSuspendsThreadsWithoutGlobalFocus) {
  ScriptGame game("Scripts.Deactivation", TestSettings(kLoose, "GlobalFocus=0\r\n"));
  game.Script("main.c", std::string(kReport) + R"(
int main()
{
	int n;
	n = 0;
	while (1) {
		n = n + 1;
		report("n", n);
		sleep(20);
	}
	return 0;
}
)");
  ASSERT_TRUE(game.Start());
  HWND frame = game.process().WaitForWindow("TORVEL_GAMES_FRAME");
  ASSERT_NE(frame, nullptr);
  for (int i = 0; i < 200 && game.Result("n") < 3; ++i) Sleep(20);
  SendMessageA(frame, WM_ACTIVATEAPP, FALSE, 0);
  Sleep(200);
  const int paused = game.Result("n");
  Sleep(500);
  EXPECT_EQ(game.Result("n"), paused);
  SendMessageA(frame, WM_ACTIVATEAPP, TRUE, 0);
  for (int i = 0; i < 200 && game.Result("n") <= paused; ++i) Sleep(20);
  EXPECT_GT(game.Result("n"), paused);
  PostMessageA(frame, WM_CLOSE, 0, 0);
  EXPECT_EQ(game.process().WaitForExit(), 0);
}
}  // namespace
