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
// thread calling builtins in a tight loop could keep every other thread out for ever. A
// releasing thread hands its turn to the longest waiter; a thread that holds the turn may
// take the lock again (it is recursive).
//
// The turn's owner is one interlocked word, so that a thread finding no owner and no
// waiter takes the turn with one exchange, and gives it back with one when no one waits.
// A waiter first counts itself in and then tries the turn once more, while a releasing
// thread first gives up the turn and then looks at the count (both are full barriers): so
// either the waiter sees the turn free, or the releaser sees the waiter and hands the turn
// over. The queue itself is guarded.
constexpr int kMaxWaiters = 64;  // more than the script threads and the GUI thread
struct Waiter {
  DWORD thread;
  HANDLE turn;  // set when the turn is handed over
};
CRITICAL_SECTION g_turnGuard;   // guards the queue and the spare events
volatile LONG g_turnOwner;      // the thread that holds the turn, 0 = none (interlocked)
LONG g_turnDepth;               // written by the owner only
volatile LONG g_waiterCount;    // changed under the guard, read without it
Waiter g_waiters[kMaxWaiters];
int g_firstWaiter;
HANDLE g_spareTurns[kMaxWaiters];
int g_spareTurnCount;
}  // namespace

// Hands the free turn to the longest waiter, if there is one and no one took the turn
// meanwhile. Under the guard.
void HandOverTurn() {
  if (g_waiterCount == 0) return;
  const Waiter next = g_waiters[g_firstWaiter];
  if (InterlockedCompareExchange(&g_turnOwner, static_cast<LONG>(next.thread), 0) != 0) return;
  g_firstWaiter = (g_firstWaiter + 1) % kMaxWaiters;
  InterlockedDecrement(&g_waiterCount);
  g_turnDepth = 1;
  SetEvent(next.turn);
}

void TakeBuiltinLock() {
  const LONG self = static_cast<LONG>(GetCurrentThreadId());
  if (g_turnOwner == self) {
    ++g_turnDepth;
  } else if (g_waiterCount == 0 && InterlockedCompareExchange(&g_turnOwner, self, 0) == 0) {
    g_turnDepth = 1;
  } else {
    for (;;) {
      EnterCriticalSection(&g_turnGuard);
      HANDLE turn = g_spareTurnCount ? g_spareTurns[--g_spareTurnCount]
                                     : CreateEventA(nullptr, FALSE, FALSE, nullptr);
      if (!turn || g_waiterCount == kMaxWaiters) {
        // No room in the queue: ask again shortly.
        if (turn) g_spareTurns[g_spareTurnCount++] = turn;
        LeaveCriticalSection(&g_turnGuard);
        Sleep(1);
        continue;
      }
      const int place = (g_firstWaiter + g_waiterCount) % kMaxWaiters;
      g_waiters[place] = {static_cast<DWORD>(self), turn};
      InterlockedIncrement(&g_waiterCount);
      if (InterlockedCompareExchange(&g_turnOwner, self, 0) == 0) {
        // The turn came free meanwhile: this thread, the last in the queue, takes it.
        InterlockedDecrement(&g_waiterCount);
        g_turnDepth = 1;
        g_spareTurns[g_spareTurnCount++] = turn;
        LeaveCriticalSection(&g_turnGuard);
        break;
      }
      LeaveCriticalSection(&g_turnGuard);
      // The releasing thread makes this one the owner before it sets the event.
      WaitForSingleObject(turn, INFINITE);
      EnterCriticalSection(&g_turnGuard);
      g_spareTurns[g_spareTurnCount++] = turn;
      LeaveCriticalSection(&g_turnGuard);
      break;
    }
  }
  EnterCriticalSection(&g_builtinLock);
}

void GiveBuiltinLock() {
  LeaveCriticalSection(&g_builtinLock);
  if (--g_turnDepth > 0) return;
  InterlockedExchange(&g_turnOwner, 0);
  if (g_waiterCount == 0) return;
  EnterCriticalSection(&g_turnGuard);
  HandOverTurn();
  LeaveCriticalSection(&g_turnGuard);
}

namespace {
// A thread function that waits for another script thread lets the lock go meanwhile.
const bool kLendsTheLock = SetCallerLock(GiveBuiltinLock, TakeBuiltinLock);

int32_t CallerArgumentCount(const ScriptContext* context) {
  return CallerArgumentWords(reinterpret_cast<const uint32_t*>(
      ScriptPointer(context->r[kStackRegister] + 4)));
}

int RejectCall(ScriptContext* context) {
  context->state = SCRIPT_STATE_EXIT;
  g_stopScripts = 1;
  return 1;
}

// After a fault abandoned a handler: the levels of the lock that the handler took (or
// those of the call, unless the handler had let it go) are given back. Only the owner of
// the turn changes its depth, so the owner reads both without the guard.
void GiveBuiltinLockAfterFault(LONG held) {
  while (g_turnOwner == GetCurrentThreadId() && g_turnDepth >= held) GiveBuiltinLock();
}
}  // namespace

void CreateBuiltinLock() {
  if (g_builtinLockExists) return;
  InitializeCriticalSection(&g_builtinLock);
  InitializeCriticalSection(&g_turnGuard);
  g_turnOwner = 0;
  g_turnDepth = 0;
  g_firstWaiter = 0;
  g_waiterCount = 0;
  g_builtinLockExists = true;
}

void DeleteBuiltinLock() {
  if (!g_builtinLockExists) return;
  DeleteCriticalSection(&g_builtinLock);
  DeleteCriticalSection(&g_turnGuard);
  while (g_spareTurnCount) CloseHandle(g_spareTurns[--g_spareTurnCount]);
  g_builtinLockExists = false;
}

int DispatchBuiltin(const BuiltinEntry* table, uint32_t count, uint32_t number,
                    ScriptContext* context) {
  if (number >= count) {
    ShowErrorMessage(1, "不正な命令コード - #%d", number);
    return RejectCall(context);
  }
  const BuiltinEntry& entry = table[number];
  // Before the lock: reads only the calling thread's own stack and code.
  if (g_debugMode && entry.argumentCount >= 0 &&
      CallerArgumentCount(context) != entry.argumentCount) {
    ShowErrorMessage(1, "%s - 引数の数が違います。", entry.name);
    return RejectCall(context);
  }
  TakeBuiltinLock();
  const LONG held = g_turnDepth;
  g_currentContext = context;
  bool faulted;
  const int32_t result = CallHandlerGuarded(
      entry.handler, reinterpret_cast<uint32_t*>(ScriptPointer(context->r[kStackRegister] + 4)),
      &faulted);
  if (faulted) {
    // The scripts stop as on a runtime error; the window stays, and the exit still saves.
    ScriptContext* current = g_currentContext;
    GiveBuiltinLockAfterFault(held);
    g_stopScripts = 1;
    ShowErrorMessage(1, "%s - 実行中に例外が発生しました。", entry.name);
    return RejectCall(current);
  }
  g_currentContext->r[kResultRegister] = static_cast<uint32_t>(result);
  GiveBuiltinLock();
  return entry.yield;
}
