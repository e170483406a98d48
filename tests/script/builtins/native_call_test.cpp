#include "script/builtins/native_call.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "host/dll_table.h"
#include "script/builtins/builtin.h"
#include "tests/script/builtins/builtin_call.h"

namespace {
// The tag word of the x87 unit: 0xFFFF when its register stack is empty.
uint16_t X87Tags() {
  uint8_t environment[28];
  __asm__ volatile("fnstenv %0\n\tfldenv %0" : "=m"(environment));
  uint16_t tags;
  std::memcpy(&tags, environment + 8, 2);
  return tags;
}

class NativeCall : public testing::Test {
 protected:
  static void SetUpTestSuite() { slot_ = LoadDll("test_plugin.dll"); }
  static void TearDownTestSuite() { FreeDll(slot_); }
  void SetUp() override { ASSERT_GE(slot_, 0); }
  static uint32_t Export(const char* name) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(GetDllProc(slot_, name)));
  }
  static int slot_;
};
int NativeCall::slot_ = -1;

TEST_F(NativeCall, CallingConventions) {
  char out[8] = {};
  const uint32_t o = reinterpret_cast<uintptr_t>(out);
  const struct {
    const char* name;
    std::vector<uint32_t> args;
    int32_t result;
  } cases[] = {
      {"weighted_sum", {1, 2, 3, 4}, 4321},                 // cdecl
      {"answer", {}, 42},                                    // no arguments
      {"difference", {10, 0xFFFFFFFD}, 13},                  // stdcall
      {"fill", {o, 5, 'a', 6, 7}, 42},                       // stdcall, five words
      {"first_word", {0x12345678, 1, 2, 3, 4, 5, 6, 7}, 0x12345678},
  };
  for (const auto& c : cases) {
    std::vector<uint32_t> words = {Export(c.name)};
    ASSERT_NE(words[0], 0u) << c.name;
    words.insert(words.end(), c.args.begin(), c.args.end());
    // Called many times in a row: a stack that drifts by the callee's arguments would
    // be noticed by the frame of this function.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(ScriptCall(words).Run(Builtin_dll_call), c.result) << c.name;
  }
  EXPECT_STREQ(out, "abcde");
}

TEST_F(NativeCall, FloatResultsLeaveTheX87StackEmpty) {
  ASSERT_EQ(X87Tags(), 0xFFFF);
  for (int i = 0; i < 12; ++i) {
    ScriptCall({Export("halve"), 9}).Run(Builtin_dll_call);
    ScriptCall({Export("third"), 9}).Run(Builtin_dll_call);
  }
  EXPECT_EQ(X87Tags(), 0xFFFF);
  // x87 arithmetic still works (eight values left behind would make it NaN).
  long double x = 2.0L;
  volatile long double y = x * 1.5L;
  EXPECT_EQ(static_cast<double>(y), 3.0);
  EXPECT_DOUBLE_EQ(std::sqrt(static_cast<double>(y)), 1.7320508075688772);
}

TEST_F(NativeCall, CountFromTheCallSite) {
  const uint32_t sum = Export("weighted_sum");
  // The clean-up says how many words the caller pushed; the function word is one of them.
  EXPECT_EQ(ScriptCall({sum, 1, 2, 3, 4, 9, 9}, 5 * 4).Run(Builtin_dll_call), 4321);
  EXPECT_EQ(ScriptCall({Export("answer"), 7}, 4).Run(Builtin_dll_call), 42) << "the function word alone";
  const struct {
    const char* what;
    int32_t bytes;
    uint16_t opcode;
  } refused[] = {
      {"no clean-up instruction (a call without arguments)", 20, 0x9090},
      {"clean-up of no words", 0, 0x773B},
      {"a negative clean-up", -8, 0x773B},
  };
  for (const auto& r : refused)
    EXPECT_EQ(ScriptCall({Export("answer")}, r.bytes, r.opcode).Run(Builtin_dll_call), 0) << r.what;
  EXPECT_EQ(ScriptCall({0, 1, 2}).Run(Builtin_dll_call), 0) << "a null function";
  // A thread started at the builtin's stub: its return address ends the program.
  uint32_t thread_stack[3] = {0xFFFFFFFFu, Export("answer"), 0};
  EXPECT_EQ(Builtin_dll_call(thread_stack + 1), 0);
}
}  // namespace
