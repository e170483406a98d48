// The calling convention of builtin handlers. A handler gets the address of its first
// 32-bit argument word (argument k at args + k, in the order of the script's prototype)
// and returns a 32-bit word that lands in r0; a float result is returned as its bits.
// Script addresses are plain process addresses.
#pragma once

#include <cstdint>
#include <cstring>

#include "script/vm/opcodes.h"

using BuiltinHandler = int32_t (*)(uint32_t* args);

// Argument k as a signed integer, an unsigned integer, a float, or a pointer.
inline int32_t ArgInt(const uint32_t* args, int k) { return static_cast<int32_t>(args[k]); }
inline uint32_t ArgWord(const uint32_t* args, int k) { return args[k]; }
inline float ArgFloat(const uint32_t* args, int k) {
  float f;
  std::memcpy(&f, &args[k], sizeof f);
  return f;
}
template <typename T = char>
inline T* ArgPtr(const uint32_t* args, int k) {
  return reinterpret_cast<T*>(static_cast<uintptr_t>(args[k]));
}
// A float result as the word that goes to r0.
inline int32_t FloatResult(float f) {
  int32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

// CurrentScriptSlot() and per-thread state (SlotState) for handlers.
#include "script/vm/thread_slots.h"

// The number of argument words the script pushed for this call, read from its clean-up
// instruction after the call (0 when there is none: a call without arguments, or a thread
// started right at the builtin). For builtins with a variable count. The caller's
// clean-up (add $4n to r7) lies at the return address below the arguments; a thread
// started at a stub returns to the end-of-program address, where no code lies.
inline int32_t CallerArgumentWords(const uint32_t* args) {
  const uint32_t return_address = args[-1];
  if (return_address == kEndOfProgramAddress) return 0;
  const uint8_t* code = reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(return_address));
  uint16_t cleanup;
  std::memcpy(&cleanup, code, sizeof cleanup);
  if (cleanup != kArgumentCleanupWord) return 0;
  int32_t bytes;
  std::memcpy(&bytes, code + 2, sizeof bytes);
  return bytes > 0 ? bytes / 4 : 0;
}

// Every handler of the builtin table, declared from the one list of builtins, so that
// each handler module that includes this header has its signature checked.
#include "script/builtins/builtin_list.h"
#define BUILTIN_HANDLER_DECLARATION(number, name, count, yield, prototype) \
  int32_t Builtin_##name(uint32_t* args);
BUILTIN_LIST(BUILTIN_HANDLER_DECLARATION)
#undef BUILTIN_HANDLER_DECLARATION
