// The builtin table and the dispatcher that OP_TRAP reaches through the trap handler.
#pragma once

#include <windows.h>

#include <cstdint>

#include "host/settings.h"
#include "script/builtins/builtin.h"
#include "script/builtins/fault_guard.h"
#include "script/vm/context.h"
#include "script/vm/interpreter.h"

struct BuiltinEntry {
  int32_t yield;          // 1: the caller's time slice ends after the call
  const char* name;       // the script's name, for the argument-count message
  BuiltinHandler handler;
  int32_t argumentCount;  // 32-bit argument words, -1 for a variable count
};

inline constexpr uint32_t kBuiltinCount = 324;
using BuiltinTable = BuiltinEntry[kBuiltinCount];
// Indexed by trap number, in the order of builtin_list.h. Constant.
extern const BuiltinTable g_builtinTable;

// Held around every handler call, so that no two builtins ever run at once. Recursive.
// Threads get it in the order in which they asked for it. The script runtime's start
// creates it and its stop deletes it.
extern CRITICAL_SECTION g_builtinLock;
void CreateBuiltinLock();  // nothing when it exists
void DeleteBuiltinLock();  // nothing when it does not exist
// Takes the lock in turn (again, when the calling thread holds it) and gives one level back.
void TakeBuiltinLock();
void GiveBuiltinLock();

// The trap handler of the script runtime: checks the number and, in debug mode, the
// caller's argument count, then runs the handler under the builtin lock with the
// arguments above the return address at r7, stores its result in r0 of g_currentContext
// and returns the entry's yield flag. A rejected call shows its message, ends the context
// with SCRIPT_STATE_EXIT, stops every script thread and returns 1; so does a fault inside
// the handler, after the lock is released. Installed with EndBuiltinSlice as the
// slice-end handler, a call that keeps the slice keeps the lock too while no other thread
// waits for it, until the thread's next builtin or the end of the slice (see
// dispatcher.cpp); so it is called from slices only.
extern const TrapHandler CallBuiltin;
// The slice-end handler that goes with CallBuiltin: gives back a lock kept by the thread.
void EndBuiltinSlice();

// CallBuiltin over another table (tests give their own handlers).
int DispatchBuiltinInSlice(const BuiltinEntry* table, uint32_t count, uint32_t number,
                           ScriptContext* context);
// The same for a call from outside a slice: the lock is always given back.
int DispatchBuiltin(const BuiltinEntry* table, uint32_t count, uint32_t number,
                    ScriptContext* context);

// The dispatcher, written once: CallBuiltin is its instance over the builtin table, and the
// two functions above run it over the table they are given. Its rare paths (a rejected
// call, a fault, a lock that others wait for) are out of line in dispatcher.cpp, which
// also says what the lock's words below mean.
namespace builtin_dispatch {
struct LockWords {
  volatile DWORD owner;       // the thread that holds the lock, 0 = none; owner-written
  LONG depth;                 // written by the owner only
  volatile LONG waiterCount;  // changed under the queue's guard, read without it
  DWORD keeper;               // the owner, while it keeps the lock for the rest of its slice
};
extern LockWords g_lock;

// The calling thread's id, from its information block (as GetCurrentThreadId reads it).
inline DWORD CurrentThreadId() {
  DWORD id;
  __asm__("movl %%fs:0x24, %0" : "=r"(id));
  return id;
}

void TakeLockInTurn(DWORD self);  // queues behind the waiters
int RejectNumber(uint32_t number, ScriptContext* context, bool in_slice);
int RejectArgumentCount(const BuiltinEntry& entry, ScriptContext* context, bool in_slice);
int AfterFault(const BuiltinEntry& entry, LONG held);

inline void TakeLock() {
  const DWORD self = CurrentThreadId();
  if (g_lock.owner == self) {
    EnterCriticalSection(&g_builtinLock);
    ++g_lock.depth;
  } else if (g_lock.waiterCount == 0 && TryEnterCriticalSection(&g_builtinLock)) {
    g_lock.owner = self;
    g_lock.depth = 1;
  } else {
    TakeLockInTurn(self);
  }
}

inline void GiveLock() {
  if (--g_lock.depth == 0) g_lock.owner = 0;
  LeaveCriticalSection(&g_builtinLock);
}

// The first half of TakeLock for a call inside a slice: the kept lock is the call's own.
inline void TakeLockInSlice() {
  if (g_lock.keeper == CurrentThreadId()) {
    g_lock.keeper = 0;
    if (g_lock.waiterCount == 0) return;
    GiveLock();
  }
  TakeLock();
}

inline int32_t CallerArgumentCount(const ScriptContext* context) {
  return CallerArgumentWords(reinterpret_cast<const uint32_t*>(
      ScriptPointer(context->r[kStackRegister] + 4)));
}

// Where the dispatcher finds its table: the builtin list's own (in CallBuiltin), or one given
// with the call, as here.
struct GivenTable {
  static const BuiltinEntry* Entries(const BuiltinEntry* table, uint32_t) { return table; }
  static uint32_t Count(const BuiltinEntry*, uint32_t count) { return count; }
};

// The dispatcher, a trap handler when Table needs nothing `given`. Inside a slice
// (`in_slice`) the lock may be kept for the rest of it, when the interpreter gives it back
// at the slice's end. The handler runs under the fault guard, written out here so that the
// call has a frame of its own only.
template <bool in_slice, typename Table, typename... Given>
int Dispatch(uint32_t number, ScriptContext* context, Given... given) {
  if (__builtin_expect(number >= Table::Count(given...), 0)) {
    return RejectNumber(number, context, in_slice);
  }
  const BuiltinEntry& entry = Table::Entries(given...)[number];
  // Before the lock: reads only the calling thread's own stack and code.
  if (__builtin_expect(g_debugMode != 0, 0) && entry.argumentCount >= 0 &&
      CallerArgumentCount(context) != entry.argumentCount) {
    return RejectArgumentCount(entry, context, in_slice);
  }
  if (in_slice) {
    TakeLockInSlice();
  } else {
    TakeLock();
  }
  volatile LONG held = g_lock.depth;  // read only after a fault
  g_currentContext = context;
  const BuiltinHandler handler = entry.handler;
  uint32_t* const args =
      reinterpret_cast<uint32_t*>(ScriptPointer(context->r[kStackRegister] + 4));
  int32_t result;
  if (__builtin_expect(GuardInline(), 1)) {
    GuardFrame frame;
    BeginGuard(frame);
    if (__builtin_setjmp(frame.jump)) {
      RecoverGuard(frame);
      return AfterFault(entry, held);
    }
    EnterGuard(frame);
    result = handler(args);
    LeaveGuard(frame);
  } else {
    bool faulted;
    result = CallHandlerGuarded(handler, args, &faulted);
    if (faulted) return AfterFault(entry, held);
  }
  g_currentContext->r[kResultRegister] = static_cast<uint32_t>(result);
  if (in_slice && !entry.yield && g_lock.depth == 1 && g_lock.waiterCount == 0 &&
      g_sliceEndHandler == EndBuiltinSlice) {
    g_lock.keeper = g_lock.owner;
  } else {
    GiveLock();
  }
  return entry.yield;
}
}  // namespace builtin_dispatch
