// Builtins called from a script with null, stale or missing arguments, through the real
// dispatcher: each gives its failure result and changes nothing, and none ends the process.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "host/settings.h"
#include "script/builtins/dispatcher.h"
#include "script/vm/interpreter.h"
#include "tests/script/builtins/bad_argument_cases.h"
#include "tests/script/builtins/builtin_call.h"

namespace {

// Looks the name up in the table by position, since a builtin's trap number is its index. A name
// that isn't found fails the test without ending it, and the result is then one past the last
// number.
uint32_t NumberOf(const char* name) {
  for (uint32_t n = 0; n < kBuiltinCount; ++n)
    if (std::strcmp(g_builtinTable[n].name, name) == 0) return n;
  ADD_FAILURE() << "no builtin " << name;
  return kBuiltinCount;
}

class BadArguments : public testing::Test {
 protected:
  void SetUp() override {
    CreateBuiltinLock();
    saved_debug_mode_ = g_debugMode;
    g_debugMode = 1;  // the words pushed must also pass the count check
  }
  // A refused call sets the stop flag and the dispatcher sets the current context, which here is a
  // local of Dispatch, so both are reset for the next test.
  void TearDown() override {
    g_debugMode = saved_debug_mode_;
    g_stopScripts = 0;
    g_currentContext = nullptr;
  }
  // A script's call of the builtin with these words, through the dispatcher: r0 after it.
  static int32_t Dispatch(const char* name, const std::vector<uint32_t>& words) {
    ScriptCall call(words);
    ScriptContext context{};
    // r7 points at the return address, one word below the first argument. The count check follows
    // that address to the clean-up instruction in the ScriptCall, so call must live until
    // CallBuiltin returns. Three words give a clean-up of 12 bytes.
    context.r[7] = ScriptAddress(call.args() - 1);
    CallBuiltin(NumberOf(name), &context);
    // A refused call never reaches its handler and leaves r0 at its initial 0, which many rows
    // expect, so the state must be checked as well.
    EXPECT_EQ(context.state, SCRIPT_STATE_RUNNING) << name << ": the call was refused";
    return static_cast<int32_t>(context.r[0]);
  }
  int32_t saved_debug_mode_ = 0;
};

TEST_F(BadArguments, NullAndStaleArgumentsGiveTheFailureResult) {
  BadArgumentBuffers buffers;
  std::vector<BadArgumentCase> cases = PortableBadArgumentCases(buffers);
  WIN32_FIND_DATAA record;
  const uint32_t r = CaseWord(&record), t = CaseWord(buffers.text), d = CaseWord(buffers.target);
  // A real search gives the rows below a live handle. The row that expects find_next to give 1
  // needs a second entry in the current directory.
  const uint32_t search = static_cast<uint32_t>(Dispatch("find_first", {CaseWord("*"), r}));
  ASSERT_NE(search, 0xFFFFFFFFu);
  const uint32_t never = search + 0x100;  // no handle that find_first gave
  const char* ini = "bad_arguments.ini";
#define ROW(name, ...) BadArgumentCase{#name, Builtin_##name, __VA_ARGS__}
  // The order of the search rows matters: the bad calls come first and must leave the search
  // usable, then one find_next and one find_close succeed, and after that the same handle is stale
  // and both give 0.
  const BadArgumentCase windows_cases[] = {
      ROW(jump, {0}, 0),
      ROW(call, {0}, 0),
      ROW(setjmp, {0}, 0),
      ROW(longjmp, {0, 1}, 0),
      ROW(sprintf, {0, t}, 0),
      ROW(sprintf, {d, 0}, 0),
      ROW(fopen, {0, CaseWord("rb")}, 0),
      ROW(fclose, {0}, -1),
      ROW(fread, {d, 1, 4, 0}, 0),
      ROW(fwrite, {t, 1, 4, 0}, 0),
      ROW(fseek, {0, 0, 0}, -1),
      ROW(ftell, {0}, -1),
      ROW(fgets, {d, 4, 0}, 0),
      ROW(fputs, {t, 0}, -1),
      ROW(mload, {0, 0, 0}, 0),
      ROW(find_first, {CaseWord("*"), 0}, -1),
      ROW(find_first, {0, r}, -1),
      ROW(find_next, {never, r}, 0),
      ROW(find_next, {search, 0}, 0),
      ROW(find_close, {never}, 0),
      ROW(find_close, {0xFFFFFFFFu}, 0),
      ROW(find_next, {search, r}, 1),
      ROW(find_close, {search}, 1),
      ROW(find_close, {search}, 0),
      ROW(find_next, {search, r}, 0),
      ROW(dir_getcur, {0}, 0),
      ROW(dir_setcur, {0}, 0),
      ROW(dir_create, {0}, 0),
      ROW(dir_delete, {0}, 0),
      ROW(dir_getpath, {5, 0}, 0),
      ROW(file_copy, {0, t, 0}, 0),
      ROW(file_move, {t, 0}, 0),
      ROW(file_delete, {0}, 0),
      ROW(file_size, {0}, 0),
      ROW(file_check, {0}, 0),
      ROW(file_getattr, {0}, -1),
      ROW(file_setattr, {0, 0}, 0),
      ROW(file_gettime, {0, d, 0, 0}, 0),
      ROW(file_settime, {0, 0, 0, 0}, 0),
      ROW(shell, {0, 0, 0}, 0),
      ROW(exec, {0}, 0),
      ROW(getkey, {0}, 0),
      ROW(getjoy, {0, 0}, 0),
      ROW(getmouse, {0}, 0),
      ROW(ini_seti, {0, t, 1, CaseWord(ini)}, 0),
      ROW(ini_sets, {0, t, t, CaseWord(ini)}, 0),
      ROW(pack_open, {0}, 0),
      ROW(sysfile, {0, d, 4}, 0),
      ROW(strtok, {0, 0}, 0),
      ROW(reg_new, {0, 0}, 0),
      ROW(match_clear, {0}, 0),
      ROW(dll_call, {0}, 0),
      ROW(dll_load, {0}, -1),
      ROW(dll_proc, {0, 0}, 0),
      ROW(getsystem, {0}, 0),
      ROW(clip_write, {0}, 0),
      ROW(clip_read, {0, 4}, 0),
  };
#undef ROW
  cases.insert(cases.end(), std::begin(windows_cases), std::end(windows_cases));
  for (const BadArgumentCase& c : cases) EXPECT_EQ(Dispatch(c.name, c.args), c.expected) << c.name;
  EXPECT_TRUE(buffers.TargetUntouched());
  EXPECT_STREQ(buffers.text, "text");
}

// The clean-up size tells sprintf how many words it has. Conversions beyond them read as null or
// 0, and the n conversions use up their words but store nothing.
TEST_F(BadArguments, SprintfReadsOnlyTheWordsItWasGivenAndStoresNoCount) {
  char buffer[64];
  int32_t count = 77;
  const uint32_t b = CaseWord(buffer), c = CaseWord(&count);
  struct Case {
    std::vector<uint32_t> words;
    const char* expected;
  };
  // In the second row the words are the buffer, the format and 5, so the first %d prints 5 and the
  // rest find nothing. In the third, %n uses up the address of count, which leaves 2 for the last
  // %d. In the fourth, %*n takes two words, the width 3 and the address.
  const Case cases[] = {
      {{b, CaseWord("%s|%d|%x")}, "(null)|0|0"},
      {{b, CaseWord("%d %s|%d"), 5}, "5 (null)|0"},
      {{b, CaseWord("%d%n%d"), 1, c, 2}, "12"},
      {{b, CaseWord("ab%hn%lln%*n."), c, c, 3, c}, "ab."},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(Dispatch("sprintf", k.words), static_cast<int32_t>(std::strlen(k.expected))) << k.expected;
    EXPECT_STREQ(buffer, k.expected);
  }
  EXPECT_EQ(count, 77);
}

}  // namespace
