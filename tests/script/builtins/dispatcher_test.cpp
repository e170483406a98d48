// The builtin table, the script-side header made from the same list, and the dispatcher,
// driven by small programs through OP_TRAP as the compiler emits them: arguments pushed
// last first, a call of the stub "trap n; ret", and the clean-up add $4n to r7.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "host/settings.h"
#include "script/builtins/dispatcher.h"
#include "script/vm/interpreter.h"
#include "script/vm/program.h"
#include "tests/script/builtins/lock_probe.h"
#include "tests/script/vm/assembler.h"
#include "tests/script/vm/error_box.h"
#include "tests/support/game_runner.h"

namespace {

constexpr uint32_t kDataOffset = 2048;

// A program in a fresh image, with text and buffers placed in its data area.
class Program {
 public:
  Program() : context_(CreateProgram(4096, 4096)), data_(context_->imageBase + kDataOffset) {}
  ~Program() { DeleteContext(context_); }
  ScriptContext* context() { return context_; }

  // Puts bytes into the data area under a name that the code can use.
  void Data(const std::string& name, const std::string& bytes) {
    std::memcpy(ScriptPointer(data_ + used_), bytes.data(), bytes.size());
    ScriptPointer(data_ + used_)[bytes.size()] = 0;
    assembler_.symbols[name] = data_ + used_;
    used_ += static_cast<uint32_t>(bytes.size()) + 1;
  }
  char* DataPointer(const std::string& name) {
    return reinterpret_cast<char*>(ScriptPointer(assembler_.symbols.at(name)));
  }

  void Load(const std::string& code) {
    const std::vector<uint8_t> bytes = assembler_.Assemble(code, context_->imageBase);
    ASSERT_LT(bytes.size(), kDataOffset);
    std::memcpy(ScriptPointer(context_->imageBase), bytes.data(), bytes.size());
  }

  // Runs slices until the program is no longer running (at most 1000 slices).
  void Run() {
    for (int i = 0; i < 1000 && context_->state == SCRIPT_STATE_RUNNING && !g_stopScripts; ++i) {
      ExecProgram(context_);
    }
  }

 private:
  ScriptContext* context_;
  uint32_t data_;
  uint32_t used_ = 0;
  vmtest::Assembler assembler_;
};

class DispatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateBuiltinLock();
    saved_handler_ = g_trapHandler;
    saved_debug_mode_ = g_debugMode;
    saved_error_level_ = g_errorLevel;
    g_errorLevel = 1;
    g_debugMode = 0;
    g_stopScripts = 0;
    saved_slice_end_ = g_sliceEndHandler;
    SetTrapHandler(CallBuiltin, EndBuiltinSlice);
  }
  void TearDown() override {
    SetTrapHandler(saved_handler_, saved_slice_end_);
    g_debugMode = saved_debug_mode_;
    g_errorLevel = saved_error_level_;
    g_stopScripts = 0;
    g_currentContext = nullptr;
  }

  // Runs the program on a thread of its own, answering any error box; the texts shown.
  std::vector<std::string> RunAnswering(Program& program) {
    return vmtest::AnswerErrorBoxes([&] { program.Run(); });
  }

  TrapHandler saved_handler_ = nullptr;
  SliceEndHandler saved_slice_end_ = nullptr;
  int32_t saved_debug_mode_ = 0;
  int32_t saved_error_level_ = 0;
};

// ---- The table -------------------------------------------------------------------------

TEST(BuiltinTableTest, YieldFlagsAndVariableCountsAreThoseOfTheInterface) {
  std::set<uint32_t> keep_slice = {57, 60, 62, 63, 64, 65, 67, 68, 70};
  for (uint32_t n = 195; n <= 225; ++n) keep_slice.insert(n);
  for (uint32_t n = 229; n <= 262; ++n) keep_slice.insert(n);
  const std::set<uint32_t> variable = {88, 259, 321, 323};
  std::set<std::string> names;
  for (uint32_t n = 0; n < kBuiltinCount; ++n) {
    const BuiltinEntry& e = g_builtinTable[n];
    SCOPED_TRACE(e.name);
    EXPECT_EQ(e.yield, keep_slice.count(n) ? 0 : 1);
    EXPECT_EQ(e.argumentCount == -1, variable.count(n) == 1);
    EXPECT_GE(e.argumentCount, -1);
    EXPECT_NE(e.handler, nullptr);
    EXPECT_TRUE(names.insert(e.name).second) << "names are unique";
  }
  struct Known {
    uint32_t number;
    const char* name;
    int32_t count;
  };
  for (const Known& k : {Known{0, "jump", 1}, Known{30, "gcopy", 6}, Known{88, "gtextf", -1},
                         Known{165, "reg_search", 7}, Known{239, "strlen", 1},
                         Known{282, "mbox", 3}, Known{323, "log_out", -1}}) {
    EXPECT_STREQ(g_builtinTable[k.number].name, k.name);
    EXPECT_EQ(g_builtinTable[k.number].argumentCount, k.count) << k.name;
  }
}

// The header that scripts include: each prototype on the line after its #trap, in table
// order, declaring the builtin of that number with its argument count.
TEST(BuiltinTableTest, TheScriptHeaderDeclaresTheTableInOrder) {
  std::ifstream in(HostPath(GAME_SCRIPT_HEADER));
  ASSERT_TRUE(in) << GAME_SCRIPT_HEADER;
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  size_t i = 0;
  while (i < lines.size() && lines[i].rfind("//", 0) == 0) ++i;
  const std::regex prototype(R"(^(int|unsigned|float|char|void) \**([a-z0-9_]+)\(([^()]*)\);$)");
  uint32_t n = 0;
  for (; i + 1 < lines.size(); i += 2, ++n) {
    ASSERT_LT(n, kBuiltinCount);
    ASSERT_EQ(lines[i], "#trap") << "line " << i + 1;
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lines[i + 1], m, prototype)) << lines[i + 1];
    EXPECT_EQ(m[2].str(), g_builtinTable[n].name) << "builtin " << n;
    const std::string params = m[3].str();
    const int32_t count =
        params.empty() ? 0 : static_cast<int32_t>(std::count(params.begin(), params.end(), ',')) + 1;
    if (g_builtinTable[n].argumentCount >= 0) {
      EXPECT_EQ(count, g_builtinTable[n].argumentCount) << lines[i + 1];
    }
  }
  EXPECT_EQ(n, kBuiltinCount);
  EXPECT_EQ(i, lines.size()) << "nothing follows the last prototype";
}

TEST(BuiltinTableTest, RowsReachTheirOwnHandlers) {
  uint32_t args[8] = {};
  EXPECT_EQ(g_builtinTable[5].handler(args), -1) << "thd_begin: no slot";
  EXPECT_EQ(g_builtinTable[224].handler(args), -1) << "kf_getindex: no interval";
}

// ---- The dispatcher, with the real table ----------------------------------------------

TEST_F(DispatcherTest, NumbersFrom324AreRejected) {
  Program program;
  program.Load("MOV_IMM r0, 5; TRAP 324; MOV_IMM r0, 6");
  const std::vector<std::string> texts = RunAnswering(program);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], "不正な命令コード - #324");
  EXPECT_EQ(program.context()->state, SCRIPT_STATE_EXIT);
  EXPECT_EQ(g_stopScripts, 1);
  EXPECT_EQ(program.context()->r[0], 5u) << "nothing ran";

  g_stopScripts = 0;
  Program last;
  last.Data("text", "last");
  last.Load("ENTER 0; PUSH_IMM text; CALL stub; ADD_IMM r7, 4; LEAVE 0; stub: TRAP 323; RET");
  EXPECT_TRUE(RunAnswering(last).empty());
  EXPECT_EQ(last.context()->state, SCRIPT_STATE_ENDED) << "log_out is the last builtin";
  EXPECT_EQ(g_stopScripts, 0);
}

TEST_F(DispatcherTest, ResultsLandInR0AndTheYieldFlagEndsTheSlice) {
  Program program;
  program.Data("text", "four");
  program.Data("buffer", std::string(16, 'x'));
  program.Data("format", "%d-%s");
  // strlen keeps the slice; crc32 ends it.
  program.Load(
      "ENTER 0\n"
      "PUSH_IMM text; CALL strlen; ADD_IMM r7, 4; MOV r0, r1\n"
      "PUSH_IMM text; PUSH_IMM 7; PUSH_IMM format; PUSH_IMM buffer; CALL sprintf;"
      "ADD_IMM r7, 16; MOV r0, r2\n"
      "PUSH_IMM 0; PUSH_IMM 0; CALL crc32; ADD_IMM r7, 8; MOV_IMM r3, 1\n"
      "LEAVE 0\n"
      "strlen: TRAP 239; RET\n"
      "sprintf: TRAP 259; RET\n"
      "crc32: TRAP 317; RET");
  ExecProgram(program.context());
  const ScriptContext* c = program.context();
  EXPECT_EQ(c->r[1], 4u);
  EXPECT_EQ(c->r[2], 6u);
  EXPECT_STREQ(program.DataPointer("buffer"), "7-four");
  EXPECT_EQ(c->r[3], 0u) << "the slice ended after crc32";
  ExecProgram(program.context());
  EXPECT_EQ(c->r[3], 1u);
  EXPECT_EQ(c->state, SCRIPT_STATE_ENDED);
}

TEST_F(DispatcherTest, DebugModeRejectsAWrongArgumentCountByName) {
  struct Case {
    const char* call;  // the call site
    bool debug;
    const char* text;  // the message, or null when the call goes through
  };
  const Case kCases[] = {
      // gcopy takes 6 arguments: with 5 it never reaches its handler.
      {"PUSH_IMM 0; PUSH_IMM 0; PUSH_IMM 0; PUSH_IMM 0; PUSH_IMM 0; CALL gcopy; ADD_IMM r7, 20",
       true, "gcopy - 引数の数が違います。"},
      {"PUSH_IMM 0; PUSH_IMM text; PUSH_IMM text; CALL memcmp; ADD_IMM r7, 12", true, nullptr},
      // Without arguments there is no clean-up, which counts as 0.
      {"CALL rand", true, nullptr},
      {"PUSH_IMM 5; CALL rand; ADD_IMM r7, 4", true, "rand - 引数の数が違います。"},
      {"CALL strlen", true, "strlen - 引数の数が違います。"},
      // Variable counts are never tested.
      {"PUSH_IMM text; CALL log_out; ADD_IMM r7, 4", true, nullptr},
      {"PUSH_IMM 1; PUSH_IMM 2; PUSH_IMM 3; PUSH_IMM text; CALL log_out; ADD_IMM r7, 16", true,
       nullptr},
      {"PUSH_IMM text; PUSH_IMM 5; CALL rand; ADD_IMM r7, 8", false, nullptr},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.call);
    g_debugMode = c.debug;
    g_stopScripts = 0;
    Program program;
    program.Data("text", "text");
    program.Load(std::string("ENTER 0; MOV_IMM r1, 1; ") + c.call +
                 "; MOV_IMM r1, 2; LEAVE 0\n"
                 "gcopy: TRAP 30; RET\n"
                 "memcmp: TRAP 193; RET\n"
                 "rand: TRAP 196; RET\n"
                 "strlen: TRAP 239; RET\n"
                 "log_out: TRAP 323; RET");
    const std::vector<std::string> texts = RunAnswering(program);
    if (c.text) {
      ASSERT_EQ(texts.size(), 1u);
      EXPECT_EQ(texts[0], c.text);
      EXPECT_EQ(program.context()->state, SCRIPT_STATE_EXIT);
      EXPECT_EQ(g_stopScripts, 1);
      EXPECT_EQ(program.context()->r[1], 1u);
    } else {
      EXPECT_TRUE(texts.empty());
      EXPECT_EQ(program.context()->state, SCRIPT_STATE_ENDED);
      EXPECT_EQ(program.context()->r[1], 2u);
    }
  }
}

// ---- The dispatcher, with handlers of the test ----------------------------------------

ScriptContext* g_otherContext;
ScriptContext* g_seenContext;
uint32_t g_seenArgs[3];
int g_handlerCalls;
bool g_lockTakenElsewhere;

int32_t RecordingHandler(uint32_t* args) {
  ++g_handlerCalls;
  g_seenContext = g_currentContext;
  std::memcpy(g_seenArgs, args, sizeof g_seenArgs);
  return 0x1234;
}

// Makes another context the one that continues, as jump and longjmp do.
int32_t SwitchingHandler(uint32_t*) {
  g_currentContext = g_otherContext;
  return 77;
}

// Looks from another thread whether the builtin lock can be had meanwhile.
int32_t LockProbingHandler(uint32_t*) {
  g_lockTakenElsewhere = LockIsFreeElsewhere();
  return 1;
}

int32_t StoppingHandler(uint32_t*) {
  g_stopScripts = 1;
  return 0;
}

int32_t FaultingHandler(uint32_t*) {
  *static_cast<volatile int*>(nullptr) = 1;
  return 0;
}

// The slots of the contexts whose builtins ran, in order; the first call of slot 1 can wait
// (g_waitInFirstCall) until another thread waits for the lock.
std::vector<uint32_t> g_callOrder;
std::function<void()> g_waitInFirstCall;
int32_t OrderHandler(uint32_t*) {
  g_callOrder.push_back(g_currentContext->slot);
  if (g_callOrder.size() == 1 && g_waitInFirstCall) g_waitInFirstCall();
  return 0;
}

const BuiltinEntry kTestTable[] = {
    {1, "recording", RecordingHandler, 3},
    {0, "keeps_slice", RecordingHandler, 0},
    {1, "switching", SwitchingHandler, 0},
    {1, "probing", LockProbingHandler, 0},
    {1, "variable", RecordingHandler, -1},
};

int TestTrap(uint32_t number, ScriptContext* context) {
  return DispatchBuiltinInSlice(kTestTable, sizeof kTestTable / sizeof kTestTable[0], number,
                                context);
}

// For the lock kept through a slice.
const BuiltinEntry kSliceTable[] = {
    {1, "recording", RecordingHandler, 3},
    {0, "keeps_slice", RecordingHandler, 0},
    {1, "ends_slice", RecordingHandler, -1},
    {0, "stopping", StoppingHandler, 0},
    {0, "faulting", FaultingHandler, 0},
    {0, "ordered", OrderHandler, 0},
};
constexpr uint32_t kSliceEntries = sizeof kSliceTable / sizeof kSliceTable[0];

// Runs before the next trap is dispatched, once.
std::function<void()> g_beforeNextTrap;

int SliceTrap(uint32_t number, ScriptContext* context) {
  if (g_beforeNextTrap) {
    const std::function<void()> before = std::move(g_beforeNextTrap);
    g_beforeNextTrap = nullptr;
    before();
  }
  return DispatchBuiltinInSlice(kSliceTable, kSliceEntries, number, context);
}

// Waits until a thread is blocked on the builtin lock (its holder and one waiter make the
// count of the critical section 1; a free section has -1).
bool AThreadWaitsForTheLock() {
  for (int i = 0; i < 5000; ++i) {
    if (g_builtinLock.LockCount >= 1) return true;
    Sleep(1);
  }
  return false;
}

class TestTableDispatcherTest : public DispatcherTest {
 protected:
  void SetUp() override {
    DispatcherTest::SetUp();
    SetTrapHandler(TestTrap, EndBuiltinSlice);
    g_handlerCalls = 0;
    g_seenContext = nullptr;
    std::memset(g_seenArgs, 0, sizeof g_seenArgs);
  }
};

TEST_F(TestTableDispatcherTest, TheHandlerGetsTheArgumentsInPrototypeOrder) {
  Program program;
  program.context()->slot = 9;
  program.Load("ENTER 0; PUSH_IMM 3; PUSH_IMM 2; PUSH_IMM 1; CALL f; ADD_IMM r7, 12; LEAVE 0;"
               "f: TRAP 0; RET");
  program.Run();
  EXPECT_EQ(g_handlerCalls, 1);
  EXPECT_EQ(g_seenArgs[0], 1u);
  EXPECT_EQ(g_seenArgs[1], 2u);
  EXPECT_EQ(g_seenArgs[2], 3u);
  EXPECT_EQ(g_seenContext, program.context());
  EXPECT_EQ(program.context()->r[0], 0x1234u);
  EXPECT_EQ(program.context()->state, SCRIPT_STATE_ENDED);
}

TEST_F(TestTableDispatcherTest, AYieldFlagOfZeroKeepsTheSlice) {
  Program program;
  // One word pushed first: the top word of a stack can never be popped.
  program.Load("PUSH_IMM 0; top: CALL f; JMP top; f: TRAP 1; RET");
  ExecProgram(program.context());
  // call, trap, ret, jmp: 4 instructions per builtin call, 254 of them after the push.
  EXPECT_EQ(g_handlerCalls, 64);

  g_handlerCalls = 0;
  Program yielding;
  yielding.Load("PUSH_IMM 0; top: CALL f; JMP top; f: TRAP 0; RET");
  ExecProgram(yielding.context());
  EXPECT_EQ(g_handlerCalls, 1);
}

TEST_F(TestTableDispatcherTest, TheResultGoesToTheContextThatContinues) {
  Program program;
  Program other;
  g_otherContext = other.context();
  program.context()->r[0] = 5;
  other.context()->r[0] = 6;
  program.Load("TRAP 2");
  ExecProgram(program.context());
  EXPECT_EQ(other.context()->r[0], 77u);
  EXPECT_EQ(program.context()->r[0], 5u);
  EXPECT_EQ(g_currentContext, other.context());
}

TEST_F(TestTableDispatcherTest, TheBuiltinLockIsHeldDuringTheHandler) {
  Program program;
  program.Load("TRAP 3");
  g_lockTakenElsewhere = true;
  ExecProgram(program.context());
  EXPECT_FALSE(g_lockTakenElsewhere);
  // And it is free again afterwards.
  EXPECT_TRUE(LockIsFreeElsewhere());
}

// A builtin that keeps the slice keeps the lock for the rest of it, but however the slice
// ends, the lock is free again, and it is free while an error box is up.
class SliceDispatcherTest : public TestTableDispatcherTest {
 protected:
  void SetUp() override {
    TestTableDispatcherTest::SetUp();
    SetTrapHandler(SliceTrap, EndBuiltinSlice);
  }
};

TEST_F(SliceDispatcherTest, TheLockIsFreeWheneverASliceEnds) {
  struct Case {
    const char* name;
    const char* code;  // starts with a builtin that keeps the slice
    bool debug;
    const char* box;   // the text of the error box, or null
  };
  const Case kCases[] = {
      {"the slice's last instruction", "PUSH_IMM 0; top: CALL k; JMP top; k: TRAP 1; RET", false,
       nullptr},
      {"a builtin that ends the slice", "top: TRAP 1; TRAP 1; TRAP 2; JMP top", false, nullptr},
      {"the program's end", "ENTER 0; TRAP 1; LEAVE 0", false, nullptr},
      {"the stop flag, set by a builtin", "top: TRAP 1; TRAP 3; JMP top", false, nullptr},
      {"a runtime error", "TRAP 1; MOV_IMM r1, 0; DIV r1, r2", false, "０で除算しました"},
      {"a number beyond the table", "TRAP 1; TRAP 99", false, "不正な命令コード - #99"},
      {"a wrong argument count", "ENTER 0; CALL k; CALL f; LEAVE 0; k: TRAP 1; RET; f: TRAP 0; RET",
       true, "recording - 引数の数が違います。"},
      {"a fault in a builtin", "TRAP 1; TRAP 4", false, "faulting - 実行中に例外が発生しました。"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    g_stopScripts = 0;
    g_debugMode = c.debug;
    Program program;
    program.Load(c.code);
    std::vector<bool> free_during_box;
    const std::vector<std::string> texts = vmtest::AnswerErrorBoxes(
        [&] { ExecProgram(program.context()); },
        [&] { free_during_box.push_back(LockIsFreeElsewhere()); });
    EXPECT_GE(g_handlerCalls, 1);
    if (c.box) {
      ASSERT_EQ(texts.size(), 1u);
      EXPECT_EQ(texts[0], c.box);
      EXPECT_TRUE(free_during_box[0]);
    } else {
      EXPECT_TRUE(texts.empty());
    }
    EXPECT_TRUE(LockIsFreeElsewhere());
    g_handlerCalls = 0;
  }
}

// A thread that asks for the lock while another keeps it, during a builtin or between two,
// gets it before the keeper's next builtin.
TEST_F(SliceDispatcherTest, AWaitingThreadGoesBeforeTheKeepersNextBuiltin) {
  for (const bool during_builtin : {true, false}) {
    SCOPED_TRACE(during_builtin ? "asks during a builtin" : "asks between two builtins");
    g_callOrder.clear();
    Program keeper;
    Program waiter;
    keeper.context()->slot = 1;
    waiter.context()->slot = 2;
    keeper.Load("TRAP 5; TRAP 5; TRAP 2");
    std::thread asking;
    bool waiting = false;
    auto start_waiter = [&] {
      asking = std::thread([&] { DispatchBuiltin(kSliceTable, kSliceEntries, 5, waiter.context()); });
      waiting = AThreadWaitsForTheLock();
    };
    if (during_builtin) {
      g_waitInFirstCall = start_waiter;
    } else {
      // After the first builtin, which keeps the lock, and before the second.
      g_beforeNextTrap = [&] { g_beforeNextTrap = start_waiter; };
    }
    ExecProgram(keeper.context());
    asking.join();
    g_waitInFirstCall = nullptr;
    g_beforeNextTrap = nullptr;
    EXPECT_TRUE(waiting);
    EXPECT_EQ(g_callOrder, (std::vector<uint32_t>{1, 2, 1}));
    EXPECT_TRUE(LockIsFreeElsewhere());
  }
}

std::atomic<int> g_countedCalls;
int32_t CountingHandler(uint32_t*) {
  ++g_countedCalls;
  return 1;
}
const BuiltinEntry kCountingTable[] = {{1, "counting", CountingHandler, 0}};

// A thread that gives the lock back and takes it again at once, over and over, still lets
// in the threads that wait for it: each gets its turn before the looping thread's next.
TEST_F(DispatcherTest, AThreadTakingTheLockInALoopKeepsNoWaiterOut) {
  constexpr int kWaiters = 3;
  g_countedCalls = 0;
  Program programs[kWaiters];
  std::vector<std::thread> waiters;
  TakeBuiltinLock();
  for (Program& p : programs) {
    waiters.emplace_back([&p] { DispatchBuiltin(kCountingTable, 1, 0, p.context()); });
  }
  while (g_countedCalls < kWaiters) {
    GiveBuiltinLock();
    TakeBuiltinLock();
  }
  GiveBuiltinLock();
  for (std::thread& t : waiters) t.join();
  EXPECT_EQ(g_countedCalls, kWaiters);
}

TEST_F(TestTableDispatcherTest, ARejectedCallRunsNoHandler) {
  g_debugMode = 1;
  Program program;
  program.Load("ENTER 0; PUSH_IMM 1; CALL f; ADD_IMM r7, 4; LEAVE 0; f: TRAP 0; RET");
  const std::vector<std::string> texts = RunAnswering(program);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], "recording - 引数の数が違います。");
  EXPECT_EQ(g_handlerCalls, 0);
  EXPECT_EQ(program.context()->state, SCRIPT_STATE_EXIT);

  g_stopScripts = 0;
  Program beyond;
  beyond.Load("TRAP 5");
  const std::vector<std::string> beyond_texts = RunAnswering(beyond);
  ASSERT_EQ(beyond_texts.size(), 1u);
  EXPECT_EQ(beyond_texts[0], "不正な命令コード - #5");
  EXPECT_EQ(g_handlerCalls, 0);
}

// A thread started directly at a builtin's stub returns to the end-of-program address:
// there is no code there to read a clean-up from.
TEST_F(TestTableDispatcherTest, ACallFromAThreadStartHasNoCleanUp) {
  g_debugMode = 1;
  Program program;
  program.Load("f: TRAP 1; RET");
  ScriptContext* c = program.context();
  c->r[7] -= 8;
  std::memcpy(ScriptPointer(c->r[7]), &kEndOfProgramAddress, 4);
  program.Run();
  EXPECT_EQ(g_handlerCalls, 1);
  EXPECT_EQ(c->state, SCRIPT_STATE_ENDED);
}

TEST_F(DispatcherTest, CurrentScriptSlotIsThatOfTheCallingContext) {
  ScriptContext context = {};
  context.slot = 17;
  g_currentContext = &context;
  EXPECT_EQ(CurrentScriptSlot(), 17);
  g_currentContext = nullptr;
  EXPECT_EQ(CurrentScriptSlot(), 0);
}

}  // namespace
