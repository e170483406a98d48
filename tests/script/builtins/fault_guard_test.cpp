// A fault inside a builtin: the dispatcher abandons the handler, releases the builtin
// lock, shows the error and stops the scripts, and the process goes on. Faults that the
// handler's callees catch themselves stay theirs.
#include "script/builtins/fault_guard.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <functional>
#include <string>

#include "host/settings.h"
#include "script/builtins/dispatcher.h"
#include "script/vm/interpreter.h"
#include "tests/script/builtins/builtin_call.h"
#include "tests/script/builtins/lock_probe.h"
#include "tests/script/vm/error_box.h"

namespace {

volatile uintptr_t g_badAddress = 0x10;
volatile int32_t g_zero = 0;
volatile uint32_t* BadAddress() { return reinterpret_cast<volatile uint32_t*>(g_badAddress); }

int32_t WritesToABadAddress(uint32_t*) {
  *BadAddress() = 1;
  return 5;
}
int32_t DividesByZero(uint32_t*) { return 7 / g_zero; }
int32_t FaultsHoldingTheLockTwice(uint32_t*) {
  TakeBuiltinLock();
  TakeBuiltinLock();
  return static_cast<int32_t>(*BadAddress());
}
// The platform's address probe catches the fault itself.
int32_t ProbesABadAddress(uint32_t*) {
  return IsBadReadPtr(const_cast<uint32_t*>(BadAddress()), 4) ? 11 : 12;
}
// A float after a fault: the x87 and SSE state are as before it.
int32_t Halves(uint32_t* args) { return FloatResult(ArgFloat(args, 0) * 0.5f); }

// Another x87 control word and SSE state, then a fault.
int32_t FaultsInAnotherFloatState(uint32_t*) {
  const uint16_t control = 0x037F;
  const uint32_t mxcsr = 0x1F80;
  __asm__ volatile("fldcw %0\n\tldmxcsr %1" : : "m"(control), "m"(mxcsr));
  *BadAddress() = 1;
  return 5;
}

// The thread's last error as the handler finds it.
int32_t ReadsTheLastError(uint32_t*) { return static_cast<int32_t>(GetLastError()); }
int32_t CallsInner(uint32_t* args);

const BuiltinEntry kTable[] = {
    {1, "bad_write", WritesToABadAddress, 0}, {1, "divide", DividesByZero, 0},
    {1, "locked", FaultsHoldingTheLockTwice, 0}, {1, "probe", ProbesABadAddress, 0},
    {1, "halves", Halves, 1}, {1, "last_error", ReadsTheLastError, 0},
    {1, "outer", CallsInner, 2}, {1, "float_state", FaultsInAnotherFloatState, 0},
};
constexpr uint32_t kEntries = sizeof kTable / sizeof kTable[0];

// Calls entry args[0] of the table from inside a handler (a guard inside a guard), then
// faults itself when args[1] is nonzero; else returns what the inner call left in r0.
int32_t CallsInner(uint32_t* args) {
  uint32_t inner_stack[2] = {0, 0};
  ScriptContext inner{};
  inner.r[7] = ScriptAddress(inner_stack);
  ScriptContext* outer = g_currentContext;
  DispatchBuiltin(kTable, kEntries, args[0], &inner);
  g_currentContext = outer;
  if (args[1]) *BadAddress() = 1;
  return static_cast<int32_t>(inner.r[0]) + 100;
}

class FaultGuard : public testing::Test {
 protected:
  void SetUp() override {
    CreateBuiltinLock();
    saved_level_ = g_errorLevel;
    g_errorLevel = 1;
    g_stopScripts = 0;
  }
  void TearDown() override {
    g_errorLevel = saved_level_;
    g_stopScripts = 0;
    g_currentContext = nullptr;
  }
  // Calls entry n of the table as a script would; the context afterwards.
  static ScriptContext Dispatch(uint32_t n, std::vector<uint32_t> words = {}) {
    ScriptCall call(std::move(words));
    ScriptContext context{};
    context.r[7] = ScriptAddress(call.args() - 1);
    DispatchBuiltin(kTable, kEntries, n, &context);
    return context;
  }
  int32_t saved_level_ = 1;
};

TEST_F(FaultGuard, AFaultStopsTheScriptsWithAnErrorAndFreesTheLock) {
  for (uint32_t n : {0u, 1u, 2u}) {
    g_stopScripts = 0;
    ScriptContext context{};
    const std::vector<std::string> texts = vmtest::AnswerErrorBoxes([&] { context = Dispatch(n); });
    ASSERT_EQ(texts.size(), 1u) << kTable[n].name;
    EXPECT_EQ(texts[0], std::string(kTable[n].name) + " - 実行中に例外が発生しました。");
    EXPECT_EQ(context.state, SCRIPT_STATE_EXIT) << kTable[n].name;
    EXPECT_EQ(context.r[0], 0u) << kTable[n].name << ": nothing is stored";
    EXPECT_EQ(g_stopScripts, 1);
    EXPECT_TRUE(LockIsFreeElsewhere()) << kTable[n].name;
  }
  // Calls go on as before after a fault.
  g_stopScripts = 0;
  const ScriptContext halves = Dispatch(4, {ArgumentWord(3.0f)});
  EXPECT_EQ(halves.state, SCRIPT_STATE_RUNNING);
  EXPECT_EQ(AsFloat(static_cast<int32_t>(halves.r[0])), 1.5f);
}

TEST_F(FaultGuard, FaultsThatCalleesCatchStayTheirs) {
  const ScriptContext context = Dispatch(3);
  EXPECT_EQ(context.state, SCRIPT_STATE_RUNNING);
  EXPECT_EQ(context.r[0], 11u);
  EXPECT_EQ(g_stopScripts, 0);
}

TEST_F(FaultGuard, ARealBuiltinWithABadAddress) {
  ScriptContext context{};
  const std::vector<std::string> texts = vmtest::AnswerErrorBoxes([&] {
    ScriptCall call({0x10, ScriptAddress("text")});
    context.r[7] = ScriptAddress(call.args() - 1);
    for (uint32_t n = 0; n < kBuiltinCount; ++n)
      if (std::strcmp(g_builtinTable[n].name, "strcpy") == 0) CallBuiltin(n, &context);
  });
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], "strcpy - 実行中に例外が発生しました。");
  EXPECT_EQ(context.state, SCRIPT_STATE_EXIT);
  EXPECT_TRUE(LockIsFreeElsewhere());
}

TEST_F(FaultGuard, TheHandlerFindsTheLastErrorCleared) {
  SetLastError(1234);
  const ScriptContext context = Dispatch(5);
  EXPECT_EQ(context.r[0], 0u);
  EXPECT_EQ(context.state, SCRIPT_STATE_RUNNING);
}

// Each guard gives the thread's fault back to the one it is nested in once it ends, by a
// return or by a fault, and the inner fault gives back only the inner call's level.
TEST_F(FaultGuard, AGuardInsideAGuardHandsFaultsBackOutward) {
  struct Case {
    uint32_t inner;  // entry called from inside the outer handler
    uint32_t outer_faults;
    int inner_errors;
    bool outer_ends;
  };
  for (const Case& c : {Case{4, 0, 0, false}, Case{4, 1, 0, true}, Case{0, 0, 1, false},
                        Case{0, 1, 1, true}, Case{2, 1, 1, true}}) {
    SCOPED_TRACE(testing::Message() << kTable[c.inner].name << ", outer faults " << c.outer_faults);
    g_stopScripts = 0;
    ScriptContext context{};
    const std::vector<std::string> texts =
        vmtest::AnswerErrorBoxes([&] { context = Dispatch(6, {c.inner, c.outer_faults}); });
    ASSERT_EQ(texts.size(), static_cast<size_t>(c.inner_errors + (c.outer_ends ? 1 : 0)));
    if (c.inner_errors) {
      EXPECT_EQ(texts[0], std::string(kTable[c.inner].name) + " - 実行中に例外が発生しました。");
    }
    if (c.outer_ends) {
      EXPECT_EQ(texts.back(), "outer - 実行中に例外が発生しました。");
      EXPECT_EQ(context.state, SCRIPT_STATE_EXIT);
    } else {
      EXPECT_EQ(context.state, SCRIPT_STATE_RUNNING);
      EXPECT_EQ(context.r[0], 100u);  // the inner call stored nothing of its own
    }
    EXPECT_TRUE(LockIsFreeElsewhere());
  }
  g_stopScripts = 0;
}

// Whichever way the guard is reached, a fault gives the caller back its own x87 control
// word and SSE state, the status flags included, and the thread's next fault is caught.
TEST_F(FaultGuard, AFaultGivesBackTheCallersFloatState) {
  g_errorLevel = 0;  // no box: nothing runs between the call and the reading
  const uint16_t control = 0x0E7F;       // rounding toward zero, double precision
  const uint32_t mxcsr = 0x5F80 | 0x21;  // rounding up, two status flags
  const std::function<void()> ways[] = {
      [] {
        bool faulted = false;
        CallHandlerGuarded(FaultsInAnotherFloatState, nullptr, &faulted);
        EXPECT_TRUE(faulted);
      },
      [] { Dispatch(7); },
      [] {
        ScriptCall call({});
        ScriptContext context{};
        context.r[7] = ScriptAddress(call.args() - 1);
        DispatchBuiltinInSlice(kTable, kEntries, 7, &context);
        EXPECT_EQ(context.state, SCRIPT_STATE_EXIT);
      },
  };
  for (int way = 0; way < 3; ++way) {
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(testing::Message() << "way " << way << ", round " << round);
      g_stopScripts = 0;
      uint16_t saved_control, control_after;
      uint32_t saved_mxcsr, mxcsr_after;
      __asm__ volatile("fnstcw %0\n\tstmxcsr %1" : "=m"(saved_control), "=m"(saved_mxcsr));
      __asm__ volatile("fldcw %0\n\tldmxcsr %1" : : "m"(control), "m"(mxcsr));
      ways[way]();
      __asm__ volatile("fnstcw %0\n\tstmxcsr %1" : "=m"(control_after), "=m"(mxcsr_after));
      __asm__ volatile("fldcw %0\n\tldmxcsr %1" : : "m"(saved_control), "m"(saved_mxcsr));
      EXPECT_EQ(control_after, control);
      EXPECT_EQ(mxcsr_after, mxcsr);
      EXPECT_EQ(g_stopScripts, way ? 1 : 0);
      EXPECT_TRUE(LockIsFreeElsewhere());
    }
  }
}

}  // namespace
