// The builtin dispatcher: the trap handler that the script runtime installs.
#include "script/builtins/dispatcher.h"

#include <cstring>

#include "host/error_message.h"
#include "host/settings.h"
#include "script/builtins/fault_guard.h"
#include "script/vm/interpreter.h"
#include "script/vm/opcodes.h"
#include "script/vm/script_host.h"

CRITICAL_SECTION g_builtinLock;

namespace {
bool g_builtinLockExists;

// The lock is taken in the order of arrival. The critical section alone lets a thread that
// releases it and asks again at once overtake the threads woken for it, so one script
// thread calling builtins in a tight loop could keep every other thread out for ever. So
// a thread that finds others waiting queues behind them, and only the thread at the head
// of the queue enters the critical section; it leaves the queue once it holds the section
// and wakes the next one, which then waits in the section's own wait for its turn. A
// thread that holds the lock may take it again (it is recursive).
//
// With no waiter a thread enters the section at once: one try, and one leave to give it
// back. A thread that counted itself in before the releaser's leave always finds the
// releaser behind it in the queue when it asks again. The only overtaking left: a thread
// that saw no waiter just before the first one counted itself in enters once ahead of it.
constexpr int kMaxWaiters = 64;  // more than the script threads and the GUI thread
CRITICAL_SECTION g_turnGuard;   // guards the queue and the spare events
HANDLE g_waiters[kMaxWaiters];  // each waiter's event, set when it reaches the head
int g_firstWaiter;
HANDLE g_spareTurns[kMaxWaiters];
int g_spareTurnCount;
}  // namespace

// Inside a slice, a thread that nobody waits for keeps the lock after a builtin that does
// not end the slice, until its next builtin or the slice's end, which gives it back (as
// does a runtime error, before its message). A slice is at most 255 instructions, so the
// lock is kept for a few microseconds at most, and a thread that asks for the lock
// meanwhile gets it before the keeper's next builtin: the keeper finds it waiting, gives the
// lock back and asks again in turn. Only the owner sets or clears `keeper`.
builtin_dispatch::LockWords builtin_dispatch::g_lock;

using namespace builtin_dispatch;

// The slow path, out of line: queues behind the waiters.
void builtin_dispatch::TakeLockInTurn(DWORD self) {
  for (;;) {
    EnterCriticalSection(&g_turnGuard);
    const bool head = g_lock.waiterCount == 0;
    HANDLE turn = nullptr;
    if (!head) {
      turn = g_spareTurnCount ? g_spareTurns[--g_spareTurnCount]
                              : CreateEventA(nullptr, FALSE, FALSE, nullptr);
    }
    if ((!head && !turn) || g_lock.waiterCount == kMaxWaiters) {
      // No room in the queue: ask again shortly.
      if (turn) g_spareTurns[g_spareTurnCount++] = turn;
      LeaveCriticalSection(&g_turnGuard);
      Sleep(1);
      continue;
    }
    g_waiters[(g_firstWaiter + g_lock.waiterCount) % kMaxWaiters] = turn;
    InterlockedIncrement(&g_lock.waiterCount);
    LeaveCriticalSection(&g_turnGuard);
    // The waiter ahead sets the event when it holds the section and leaves the queue.
    if (!head) WaitForSingleObject(turn, INFINITE);
    EnterCriticalSection(&g_builtinLock);
    EnterCriticalSection(&g_turnGuard);
    g_firstWaiter = (g_firstWaiter + 1) % kMaxWaiters;
    InterlockedDecrement(&g_lock.waiterCount);
    if (g_lock.waiterCount) SetEvent(g_waiters[g_firstWaiter]);
    if (turn) g_spareTurns[g_spareTurnCount++] = turn;
    LeaveCriticalSection(&g_turnGuard);
    break;
  }
  g_lock.owner = self;
  g_lock.depth = 1;
}

namespace {
// The slice's end, and any way out of it (a rejected call, a runtime error).
void GiveKeptLock() {
  if (g_lock.keeper == CurrentThreadId()) {
    g_lock.keeper = 0;
    GiveLock();
  }
}
}  // namespace

void TakeBuiltinLock() { TakeLock(); }
void GiveBuiltinLock() { GiveLock(); }

namespace {
// A thread function that waits for another script thread lets the lock go meanwhile.
const bool kLendsTheLock = SetCallerLock(GiveBuiltinLock, TakeBuiltinLock);

int RejectCall(ScriptContext* context) {
  context->state = SCRIPT_STATE_EXIT;
  g_stopScripts = 1;
  return 1;
}

// After a fault abandoned a handler: the levels of the lock that the handler took (or
// those of the call, unless the handler had let it go) are given back. Only the owner of
// the lock changes its depth, so the owner reads both without the guard.
void GiveBuiltinLockAfterFault(LONG held) {
  while (g_lock.owner == CurrentThreadId() && g_lock.depth >= held) GiveBuiltinLock();
}
}  // namespace

void CreateBuiltinLock() {
  if (g_builtinLockExists) return;
  InitializeCriticalSection(&g_builtinLock);
  InitializeCriticalSection(&g_turnGuard);
  g_lock = LockWords{};
  g_firstWaiter = 0;
  g_builtinLockExists = true;
}

void DeleteBuiltinLock() {
  if (!g_builtinLockExists) return;
  DeleteCriticalSection(&g_builtinLock);
  DeleteCriticalSection(&g_turnGuard);
  while (g_spareTurnCount) CloseHandle(g_spareTurns[--g_spareTurnCount]);
  g_builtinLockExists = false;
}

int builtin_dispatch::RejectNumber(uint32_t number, ScriptContext* context, bool in_slice) {
  if (in_slice) GiveKeptLock();
  ShowErrorMessage(1, "不正な命令コード - #%d", number);
  return RejectCall(context);
}

int builtin_dispatch::RejectArgumentCount(const BuiltinEntry& entry, ScriptContext* context,
                                          bool in_slice) {
  if (in_slice) GiveKeptLock();
  ShowErrorMessage(1, "%s - 引数の数が違います。", entry.name);
  return RejectCall(context);
}

int builtin_dispatch::AfterFault(const BuiltinEntry& entry, LONG held) {
  // The scripts stop as on a runtime error; the window stays, and the exit still saves.
  ScriptContext* current = g_currentContext;
  GiveBuiltinLockAfterFault(held);
  g_stopScripts = 1;
  ShowErrorMessage(1, "%s - 実行中に例外が発生しました。", entry.name);
  return RejectCall(current);
}

int DispatchBuiltin(const BuiltinEntry* table, uint32_t count, uint32_t number,
                    ScriptContext* context) {
  return Dispatch<false, GivenTable>(number, context, table, count);
}

int DispatchBuiltinInSlice(const BuiltinEntry* table, uint32_t count, uint32_t number,
                           ScriptContext* context) {
  return Dispatch<true, GivenTable>(number, context, table, count);
}

void EndBuiltinSlice() { GiveKeptLock(); }
