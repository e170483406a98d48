// The builtin dispatcher: the trap handler that the script runtime installs.
#include "script/builtins/dispatcher.h"

#include <cstring>

#include "host/error_message.h"
#include "host/settings.h"
#include "script/vm/interpreter.h"
#include "script/vm/opcodes.h"
#include "script/vm/script_host.h"

CRITICAL_SECTION g_builtinLock;

namespace {
bool g_builtinLockExists;

// A thread function that waits for another script thread lets the lock go meanwhile.
void ReleaseBuiltinLock() { LeaveCriticalSection(&g_builtinLock); }
void RetakeBuiltinLock() { EnterCriticalSection(&g_builtinLock); }
const bool kLendsTheLock = SetCallerLock(ReleaseBuiltinLock, RetakeBuiltinLock);

uint32_t ReadWord(uint32_t address) {
  uint32_t v;
  std::memcpy(&v, ScriptPointer(address), sizeof v);
  return v;
}

// The argument count of the call that led to this trap: the caller's clean-up after the
// call of the stub (add $4n to r7) at the return address on top of the stack, else 0. A
// thread started at a stub returns to the end-of-program address, where no code lies.
int32_t CallerArgumentCount(const ScriptContext* context) {
  const uint32_t return_address = ReadWord(context->r[kStackRegister]);
  if (return_address == kEndOfProgramAddress) return 0;
  uint16_t cleanup;
  std::memcpy(&cleanup, ScriptPointer(return_address), sizeof cleanup);
  if (cleanup != kArgumentCleanupWord) return 0;
  return static_cast<int32_t>(ReadWord(return_address + 2)) / 4;
}

int RejectCall(ScriptContext* context) {
  context->state = SCRIPT_STATE_EXIT;
  g_stopScripts = 1;
  return 1;
}
}  // namespace

void CreateBuiltinLock() {
  if (g_builtinLockExists) return;
  InitializeCriticalSection(&g_builtinLock);
  g_builtinLockExists = true;
}

void DeleteBuiltinLock() {
  if (!g_builtinLockExists) return;
  DeleteCriticalSection(&g_builtinLock);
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
  EnterCriticalSection(&g_builtinLock);
  g_currentContext = context;
  const int32_t result = entry.handler(
      reinterpret_cast<uint32_t*>(ScriptPointer(context->r[kStackRegister] + 4)));
  g_currentContext->r[kResultRegister] = static_cast<uint32_t>(result);
  LeaveCriticalSection(&g_builtinLock);
  return entry.yield;
}
