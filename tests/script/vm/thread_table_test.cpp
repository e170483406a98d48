// The thread table of the script machine on its own, without the builtins: threads of
// small assembled programs started and ended from the test thread.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>

#include "host/startup.h"
#include "script/vm/program.h"
#include "script/vm/script_host.h"
#include "tests/script/vm/assembler.h"

namespace {
class ThreadTable : public testing::Test {
 protected:
  void SetUp() override {
    g_gameActive = 1;
    ClearScriptThreads();
  }
  void TearDown() override { StopScriptThreads(); }
  static ScriptContext* Program(const std::string& text) {
    ScriptContext* context = CreateProgram(4096, 1024);
    vmtest::Assembler assembler;
    const auto code = assembler.Assemble(text, context->imageBase);
    std::memcpy(ScriptPointer(context->imageBase), code.data(), code.size());
    return context;
  }
};

// The slots that the slot-started hook saw, in order.
int g_startedSlots[4];
volatile LONG g_startedCount;
void RecordStartedSlot(int slot) { g_startedSlots[InterlockedIncrement(&g_startedCount) % 4] = slot; }

TEST_F(ThreadTable, EachThreadStartRunsTheSlotStartedHooksOnce) {
  g_startedCount = 0;
  EXPECT_TRUE(AddSlotStartedHook(RecordStartedSlot));
  EXPECT_TRUE(AddSlotStartedHook(RecordStartedSlot));  // already there: counted once
  ASSERT_EQ(CreateScriptThread(Program("main: JMP main"), 0), 0);
  ASSERT_EQ(CreateScriptThread(Program("main: JMP main"), 1), 1);
  EXPECT_EQ(g_startedCount, 2);
  EXPECT_EQ(g_startedSlots[1], 0);
  EXPECT_EQ(g_startedSlots[2], 1);
}

TEST_F(ThreadTable, EndingAThreadFreesItsSlot) {
  ASSERT_EQ(CreateScriptThread(Program("main: JMP main"), 0), 0);
  EXPECT_EQ(EndScriptThread(0), 1);
  EXPECT_EQ(g_scriptThreads[0].thread, nullptr);
  EXPECT_EQ(EndScriptThread(0), 0);
  EXPECT_EQ(CreateScriptThread(Program("main: JMP main"), 0), 0);
}
}  // namespace
