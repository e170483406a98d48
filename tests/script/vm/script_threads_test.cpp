// Script threads running small assembled programs under the real dispatcher: starting,
// ending, suspending and sleeping threads, jump buffers, exit and runtime errors.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "host/frame_window.h"
#include "host/settings.h"
#include "host/startup.h"
#include "script/builtins/dispatcher.h"
#include "script/vm/interpreter.h"
#include "script/vm/program.h"
#include "script/vm/script_host.h"
#include "tests/script/vm/assembler.h"

namespace {
constexpr uint32_t kImageSize = 8192;
constexpr uint32_t kDataOffset = 6144;  // 64 words the programs and the test share
constexpr uint32_t kStackSize = 4096;

// The builtin stubs a program may call: label, trap number.
const char kStubs[] =
    "JMP main\n"
    "thd_begin: TRAP 5; RET\n"
    "thd_end: TRAP 6; RET\n"
    "thd_suspend: TRAP 7; RET\n"
    "thd_resume: TRAP 8; RET\n"
    "sleep: TRAP 9; RET\n"
    "setjmp: TRAP 3; RET\n"
    "longjmp: TRAP 4; RET\n"
    "exit: TRAP 2; RET\n";

// Waits until the condition holds, keeping the test thread's messages answered (it plays
// the GUI thread); false after the timeout.
template <typename F>
bool WaitFor(F condition, DWORD timeout_ms = 5000) {
  const DWORD start = GetTickCount();
  while (!condition()) {
    if (GetTickCount() - start > timeout_ms) return false;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    Sleep(1);
  }
  return true;
}

class ScriptThreads : public testing::Test {
 protected:
  void SetUp() override {
    g_errorLevel = 0;
    g_debugMode = 1;
    g_gameActive = 1;
    InitScript();
    ClearScriptThreads();
  }
  void TearDown() override {
    StopScriptThreads();
    UninitScript();
    g_errorLevel = 1;
    g_debugMode = 0;
  }
  // A program from assembly text (after the stubs); `data` names its shared words.
  ScriptContext* Program(const std::string& text) {
    ScriptContext* context = CreateProgram(kImageSize, kStackSize);
    vmtest::Assembler assembler;
    assembler.symbols["data"] = context->imageBase + kDataOffset;
    const auto code = assembler.Assemble(kStubs + text, context->imageBase);
    std::memcpy(ScriptPointer(context->imageBase), code.data(), code.size());
    data_ = reinterpret_cast<volatile uint32_t*>(ScriptPointer(context->imageBase + kDataOffset));
    return context;
  }
  int Start(const std::string& text) { return CreateScriptThread(Program(text), 0); }
  // The shared word at a byte offset of the data area.
  uint32_t Data(uint32_t offset) const { return data_[offset / 4]; }
  volatile uint32_t* data_ = nullptr;
};

TEST_F(ScriptThreads, AThreadFunctionGetsItsArgumentAndStackAndEndsAtItsReturn) {
  const int main_slot = Start(R"(
    main: ENTER 0
      PUSH_IMM 100; PUSH_IMM 0; PUSH_IMM 21; PUSH_IMM worker; CALL thd_begin; ADD_IMM r7, 16
      STORE_32_ABS r0, data
      PUSH_IMM 0; PUSH_IMM 0; PUSH_IMM 0; PUSH_IMM 0; CALL thd_begin; ADD_IMM r7, 16
      STORE_32_ABS r0, data+12
    idle: PUSH_IMM 1; CALL sleep; ADD_IMM r7, 4; JMP idle
    worker: ENTER 0
      LOAD_32_FRAME r0, 8; ADD r0, r0; STORE_32_ABS r0, data+4
      MOV_IMM r1, 1; STORE_32_ABS r1, data+8
      LEAVE 0; RET
  )");
  ASSERT_EQ(main_slot, 0);
  ASSERT_TRUE(WaitFor([&] { return Data(8) == 1; }));
  EXPECT_EQ(Data(0), 1u);  // the new thread's slot
  EXPECT_EQ(Data(4), 42u);
  // A thread with a null function is refused.
  ASSERT_TRUE(WaitFor([&] { return Data(12) != 0; }));
  EXPECT_EQ(Data(12), 0xFFFFFFFFu);
  // The worker returned: its loop ends and frees its program; the slot is reused.
  ASSERT_TRUE(WaitFor([] { return WaitForSingleObject(g_scriptThreads[1].thread, 0) == WAIT_OBJECT_0; }));
  EXPECT_EQ(g_scriptThreads[1].programs[0], nullptr);
  EXPECT_EQ(g_scriptThreadCount, 1);
}

TEST_F(ScriptThreads, StackSizesOfNewThreads) {
  Start(R"(
    main: ENTER 0
      PUSH_IMM 100; PUSH_IMM 1; PUSH_IMM 0; PUSH_IMM worker; CALL thd_begin; ADD_IMM r7, 16
      PUSH_IMM -5; PUSH_IMM 1; PUSH_IMM 0; PUSH_IMM worker; CALL thd_begin; ADD_IMM r7, 16
      PUSH_IMM 2000; PUSH_IMM 1; PUSH_IMM 0; PUSH_IMM worker; CALL thd_begin; ADD_IMM r7, 16
      MOV_IMM r1, 1; STORE_32_ABS r1, data
    idle: PUSH_IMM 1; CALL sleep; ADD_IMM r7, 4; JMP idle
    worker: ENTER 0; LEAVE 0; RET
  )");
  ASSERT_TRUE(WaitFor([&] { return Data(0) == 1; }));
  // Started suspended, they stay at their first program.
  EXPECT_EQ(g_scriptThreads[1].programs[0]->stackSize, 1024u);
  EXPECT_EQ(g_scriptThreads[2].programs[0]->stackSize, kStackSize);
  EXPECT_EQ(g_scriptThreads[3].programs[0]->stackSize, 2000u);
}

TEST_F(ScriptThreads, SuspendAndResumeCount) {
  Start(R"(
    main: ENTER 0
      PUSH_IMM 0; PUSH_IMM 1; PUSH_IMM 0; PUSH_IMM counter; CALL thd_begin; ADD_IMM r7, 16
    idle: PUSH_IMM 1; CALL sleep; ADD_IMM r7, 4; JMP idle
    counter: ENTER 0
    again: LOAD_32_ABS r0, data; ADD_IMM r0, 1; STORE_32_ABS r0, data; JMP again
  )");
  ASSERT_TRUE(WaitFor([] { return g_scriptThreads[1].thread != nullptr; }));
  Sleep(50);
  EXPECT_EQ(Data(0), 0u);  // started suspended
  EXPECT_EQ(ResumeScriptThread(1), 0);
  EXPECT_EQ(ResumeScriptThread(1), 0);  // it was not suspended any more
  ASSERT_TRUE(WaitFor([&] { return Data(0) > 100; }));
  EXPECT_EQ(SuspendScriptThread(1), 1);
  EXPECT_EQ(SuspendScriptThread(1), 2);
  Sleep(20);
  const uint32_t held = Data(0);
  EXPECT_EQ(ResumeScriptThread(1), 1);
  Sleep(50);
  EXPECT_EQ(Data(0), held);  // still suspended once
  EXPECT_EQ(ResumeScriptThread(1), 0);
  ASSERT_TRUE(WaitFor([&] { return Data(0) > held; }));
  for (int bad : {-1, 32, 5}) {
    EXPECT_EQ(SuspendScriptThread(bad), -1) << bad;
    EXPECT_EQ(ResumeScriptThread(bad), -1) << bad;
    EXPECT_EQ(SleepScriptThread(bad, 10), 0) << bad;
  }
}

TEST_F(ScriptThreads, EndingABusyThreadDoesNotDeadlock) {
  // Both threads call builtins all the time, so the ending one is often waiting for the
  // builtin lock that the caller of thd_end holds.
  Start(R"(
    main: ENTER 0
      PUSH_IMM 0; PUSH_IMM 0; PUSH_IMM 0; PUSH_IMM busy; CALL thd_begin; ADD_IMM r7, 16
      MOV r0, r3
      MOV_IMM r1, 200
    spin: PUSH_IMM 0; CALL sleep; ADD_IMM r7, 4; SUB_IMM r1, 1; JNE spin
      PUSH r3; CALL thd_end; ADD_IMM r7, 4
      STORE_32_ABS r0, data+4
      PUSH r3; CALL thd_end; ADD_IMM r7, 4
      STORE_32_ABS r0, data+8
      MOV_IMM r1, 1; STORE_32_ABS r1, data
    idle: PUSH_IMM 1; CALL sleep; ADD_IMM r7, 4; JMP idle
    busy: ENTER 0
    loop: PUSH_IMM 0; CALL sleep; ADD_IMM r7, 4; JMP loop
  )");
  ASSERT_TRUE(WaitFor([&] { return Data(0) == 1; }));
  EXPECT_EQ(Data(4), 1u);
  EXPECT_EQ(Data(8), 0u);  // the slot is free now
  EXPECT_EQ(g_scriptThreads[1].thread, nullptr);
}

// Every thread handle that the table opens and closes. Each must be closed exactly once: a
// close of a handle that is not open, or an open of one that is, is a fault.
struct HandleLedger {
  std::mutex lock;
  std::map<HANDLE, bool> open;
  int opened = 0, closed = 0, faults = 0;
  void Trace(HANDLE thread, bool opening) {
    std::lock_guard<std::mutex> hold(lock);
    bool& is_open = open[thread];
    if (is_open == opening) ++faults;
    is_open = opening;
    ++(opening ? opened : closed);
  }
  int StillOpen() {
    std::lock_guard<std::mutex> hold(lock);
    int n = 0;
    for (const auto& entry : open) n += entry.second;
    return n;
  }
};
HandleLedger* g_ledger;

class ThreadHandles : public ScriptThreads {
 protected:
  void SetUp() override {
    g_ledger = &ledger_;
    g_traceThreadHandle = [](HANDLE thread, bool opened) { g_ledger->Trace(thread, opened); };
    ScriptThreads::SetUp();
  }
  void TearDown() override {
    ScriptThreads::TearDown();
    g_traceThreadHandle = nullptr;
    g_ledger = nullptr;
  }
  // Stops every thread and checks that each handle was closed once.
  void ExpectEveryHandleClosedOnce() {
    StopScriptThreads();
    EXPECT_EQ(ledger_.faults, 0);
    EXPECT_EQ(ledger_.StillOpen(), 0);
    EXPECT_EQ(ledger_.opened, ledger_.closed);
  }
  HandleLedger ledger_;
};

TEST_F(ThreadHandles, EndingAThreadWhileAnotherKeepsStartingThreadsReturns) {
  // While main waits in thd_end(1) for the endless thread, the spawner's thd_begin keeps
  // reaping ended threads and filling free slots with threads that never end.
  Start(R"(
    main: ENTER 0
      PUSH_IMM 0; PUSH_IMM 0; PUSH_IMM 0; PUSH_IMM endless; CALL thd_begin; ADD_IMM r7, 16
      STORE_32_ABS r0, data+8
      PUSH_IMM 0; PUSH_IMM 0; PUSH_IMM 0; PUSH_IMM spawner; CALL thd_begin; ADD_IMM r7, 16
      MOV_IMM r1, 100
    wait: PUSH_IMM 0; CALL sleep; ADD_IMM r7, 4; SUB_IMM r1, 1; JNE wait
      LOAD_32_ABS r0, data+8; PUSH r0; CALL thd_end; ADD_IMM r7, 4
      STORE_32_ABS r0, data+4
      MOV_IMM r1, 1; STORE_32_ABS r1, data
    idle: PUSH_IMM 1; CALL sleep; ADD_IMM r7, 4; JMP idle
    endless: ENTER 0
    forever: JMP forever
    spawner: ENTER 0
    again: PUSH_IMM 0; PUSH_IMM 0; PUSH_IMM 0; PUSH_IMM sleeper; CALL thd_begin; ADD_IMM r7, 16
      JMP again
    sleeper: ENTER 0
    nap: PUSH_IMM 1000; CALL sleep; ADD_IMM r7, 4; JMP nap
  )");
  ASSERT_TRUE(WaitFor([&] { return Data(0) == 1; }, 5000)) << "thd_end(1) did not return";
  EXPECT_EQ(Data(8), 1u);
  EXPECT_EQ(Data(4), 1u);
  ExpectEveryHandleClosedOnce();
}

TEST_F(ThreadHandles, EveryHandleIsClosedOnceUnderManySpawnersAndEnders) {
  Start(R"(
    main: ENTER 0
      PUSH_IMM 0; PUSH_IMM 0; PUSH_IMM 0; PUSH_IMM spawner; CALL thd_begin; ADD_IMM r7, 16
      PUSH_IMM 0; PUSH_IMM 0; PUSH_IMM 0; PUSH_IMM spawner; CALL thd_begin; ADD_IMM r7, 16
      PUSH_IMM 0; PUSH_IMM 0; PUSH_IMM 0; PUSH_IMM spawner; CALL thd_begin; ADD_IMM r7, 16
      MOV_IMM r1, 40
    round: PUSH_IMM 0; PUSH_IMM 0; PUSH_IMM 0; PUSH_IMM endless; CALL thd_begin; ADD_IMM r7, 16
      CMP_IMM r0, 0; JL round
      PUSH r0; CALL thd_end; ADD_IMM r7, 4
      LOAD_32_ABS r2, data+4; ADD r0, r2; STORE_32_ABS r2, data+4
      SUB_IMM r1, 1; JNE round
      MOV_IMM r1, 1; STORE_32_ABS r1, data
    idle: PUSH_IMM 1; CALL sleep; ADD_IMM r7, 4; JMP idle
    endless: ENTER 0
    forever: JMP forever
    spawner: ENTER 0
    again: PUSH_IMM 0; PUSH_IMM 0; PUSH_IMM 0; PUSH_IMM quick; CALL thd_begin; ADD_IMM r7, 16
      PUSH_IMM 1; CALL sleep; ADD_IMM r7, 4; JMP again
    quick: ENTER 0; LEAVE 0; RET
  )");
  ASSERT_TRUE(WaitFor([&] { return Data(0) == 1; }, 10000)) << "the rounds of thd_end did not finish";
  EXPECT_EQ(Data(4), 40u);
  EXPECT_GT(ledger_.opened, 100);
  ExpectEveryHandleClosedOnce();
}

TEST_F(ThreadHandles, TwoThreadsEndingEachOtherBothEnd) {
  // Started suspended so that each knows the other's slot before it runs. Whichever order
  // the two calls take, neither waits for ever.
  Start(R"(
    main: ENTER 0
      PUSH_IMM 0; PUSH_IMM 1; PUSH_IMM 0; PUSH_IMM a; CALL thd_begin; ADD_IMM r7, 16
      STORE_32_ABS r0, data+4
      PUSH_IMM 0; PUSH_IMM 1; PUSH_IMM 0; PUSH_IMM b; CALL thd_begin; ADD_IMM r7, 16
      STORE_32_ABS r0, data+8
      LOAD_32_ABS r0, data+4; PUSH r0; CALL thd_resume; ADD_IMM r7, 4
      LOAD_32_ABS r0, data+8; PUSH r0; CALL thd_resume; ADD_IMM r7, 4
      MOV_IMM r1, 1; STORE_32_ABS r1, data
    idle: PUSH_IMM 1; CALL sleep; ADD_IMM r7, 4; JMP idle
    a: ENTER 0
      LOAD_32_ABS r0, data+8; PUSH r0; CALL thd_end; ADD_IMM r7, 4
      LEAVE 0; RET
    b: ENTER 0
      LOAD_32_ABS r0, data+4; PUSH r0; CALL thd_end; ADD_IMM r7, 4
      LEAVE 0; RET
  )");
  ASSERT_TRUE(WaitFor([&] { return Data(0) == 1; }));
  EXPECT_EQ(Data(4), 1u);
  EXPECT_EQ(Data(8), 2u);
  ASSERT_TRUE(WaitFor([] { return g_scriptThreadCount == 1; })) << "a thread did not end";
  ExpectEveryHandleClosedOnce();
}

TEST_F(ScriptThreads, AThreadEndingItselfStopsAfterTheCall) {
  Start(R"(
    main: ENTER 0
      PUSH_IMM 0; PUSH_IMM 1; PUSH_IMM 0; PUSH_IMM self; CALL thd_begin; ADD_IMM r7, 16
      STORE_32_ABS r0, data
      PUSH r0; CALL thd_resume; ADD_IMM r7, 4
    idle: PUSH_IMM 1; CALL sleep; ADD_IMM r7, 4; JMP idle
    self: ENTER 0
      LOAD_32_ABS r0, data; PUSH r0; CALL thd_end; ADD_IMM r7, 4
      MOV_IMM r1, 1; STORE_32_ABS r1, data+4
    forever: JMP forever
  )");
  ASSERT_TRUE(WaitFor([] { return g_scriptThreads[1].thread &&
                                  WaitForSingleObject(g_scriptThreads[1].thread, 0) == WAIT_OBJECT_0; }));
  EXPECT_EQ(Data(4), 0u);
}

TEST_F(ScriptThreads, SleepHoldsTheThreadBack) {
  Start(R"(
    main: ENTER 0
      MOV_IMM r1, 1; STORE_32_ABS r1, data
      PUSH_IMM 300; CALL sleep; ADD_IMM r7, 4
      MOV_IMM r1, 2; STORE_32_ABS r1, data
    idle: PUSH_IMM 1; CALL sleep; ADD_IMM r7, 4; JMP idle
  )");
  ASSERT_TRUE(WaitFor([&] { return Data(0) == 1; }));
  const DWORD start = GetTickCount();
  ASSERT_TRUE(WaitFor([&] { return Data(0) == 2; }));
  EXPECT_GE(GetTickCount() - start, 280u);
}

TEST_F(ScriptThreads, JumpBuffersReturnToTheirSetjmp) {
  Start(R"(
    main: ENTER 0
      PUSH_IMM buffer; CALL setjmp; ADD_IMM r7, 4
      LOAD_32_ABS r1, data; ADD_IMM r1, 1; STORE_32_ABS r1, data
      STORE_32_ABS r0, data+4
      CMP_IMM r0, 0; JNE second
      CALL thrower
    second: CMP_IMM r0, 5; JNE third
      PUSH_IMM 0; PUSH_IMM buffer; CALL longjmp; ADD_IMM r7, 8
    third:
      CALL keeper
      PUSH_IMM 9; PUSH_IMM inner; CALL longjmp; ADD_IMM r7, 8
      STORE_32_ABS r0, data+8
      MOV_IMM r1, 1; STORE_32_ABS r1, data+12
    idle: PUSH_IMM 1; CALL sleep; ADD_IMM r7, 4; JMP idle
    thrower: ENTER 0
      PUSH_IMM 5; PUSH_IMM buffer; CALL longjmp; ADD_IMM r7, 8
      LEAVE 0; RET
    keeper: ENTER 0
      PUSH_IMM inner; CALL setjmp; ADD_IMM r7, 4
      LEAVE 0; RET
    buffer: .word 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0
    inner: .word 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0
  )");
  ASSERT_TRUE(WaitFor([&] { return Data(12) == 1; }));
  // setjmp returned three times: 0, then 5 from the function, then 1 for a value of 0.
  EXPECT_EQ(Data(0), 3u);
  EXPECT_EQ(Data(4), 1u);
  // A buffer whose function has returned is refused.
  EXPECT_EQ(Data(8), 0u);
}

TEST_F(ScriptThreads, ARuntimeErrorStopsEveryThreadAndLeavesTheGameOpen) {
  g_confirmation = 1;
  Start(R"(
    main: ENTER 0
      PUSH_IMM 0; PUSH_IMM 0; PUSH_IMM 0; PUSH_IMM divider; CALL thd_begin; ADD_IMM r7, 16
    idle: PUSH_IMM 1; CALL sleep; ADD_IMM r7, 4; JMP idle
    divider: ENTER 0
      MOV_IMM r0, 1; MOV_IMM r1, 0; DIV r1, r0
    forever: JMP forever
  )");
  ASSERT_TRUE(WaitFor([] { return g_stopScripts != 0 && g_scriptThreadCount == 0; }));
  EXPECT_EQ(g_confirmation, 1);  // no close was asked for
}

volatile bool g_closeAsked;
LRESULT CALLBACK CloseRecorder(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message != WM_CLOSE) return DefWindowProcA(window, message, wparam, lparam);
  g_closeAsked = true;
  return 0;
}

TEST_F(ScriptThreads, ExitStopsTheThreadsAndClosesWithoutAsking) {
  // A window in the frame's place receives the close request (WaitFor dispatches it).
  WNDCLASSA wc = {};
  wc.lpfnWndProc = CloseRecorder;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "ExitTestFrame";
  RegisterClassA(&wc);
  g_closeAsked = false;
  HWND frame = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                               wc.hInstance, nullptr);
  HWND saved = g_frameWindow;
  g_frameWindow = frame;
  g_confirmation = 1;
  Start(R"(
    main: ENTER 0
      PUSH_IMM 0; PUSH_IMM 0; PUSH_IMM 0; PUSH_IMM worker; CALL thd_begin; ADD_IMM r7, 16
      PUSH_IMM 20; CALL sleep; ADD_IMM r7, 4
      CALL exit
    forever: JMP forever
    worker: ENTER 0
    loop: PUSH_IMM 0; CALL sleep; ADD_IMM r7, 4; JMP loop
  )");
  ASSERT_TRUE(WaitFor([] { return g_closeAsked; }));
  EXPECT_EQ(g_confirmation, 0);
  EXPECT_TRUE(WaitFor([] { return g_scriptThreadCount == 0; }));
  g_frameWindow = saved;
  DestroyWindow(frame);
  g_confirmation = 1;
}
}  // namespace
