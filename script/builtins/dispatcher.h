// The builtin table and the dispatcher that OP_TRAP reaches through the trap handler.
#pragma once

#include <windows.h>

#include <cstdint>

#include "script/builtins/builtin.h"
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
int CallBuiltin(uint32_t number, ScriptContext* context);
// The slice-end handler that goes with CallBuiltin: gives back a lock kept by the thread.
void EndBuiltinSlice();

// CallBuiltin over another table (tests give their own handlers).
int DispatchBuiltinInSlice(const BuiltinEntry* table, uint32_t count, uint32_t number,
                           ScriptContext* context);
// The same for a call from outside a slice: the lock is always given back.
int DispatchBuiltin(const BuiltinEntry* table, uint32_t count, uint32_t number,
                    ScriptContext* context);
