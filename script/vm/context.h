// The execution record of one running program activation. Scripts see its layout byte for
// byte: setjmp copies the whole record into a 64-byte buffer in script memory and longjmp
// copies it back. Address fields are 32-bit process addresses.
#pragma once

#include <cstddef>
#include <cstdint>

static_assert(sizeof(void*) == 4, "script addresses are 32-bit process addresses");

enum ScriptState : uint8_t {
  SCRIPT_STATE_RUNNING = 0,
  SCRIPT_STATE_ENDED = 1,  // the outermost leave, or a ret to the end-of-program address
  SCRIPT_STATE_EXIT = 2,   // a runtime error, a rejected builtin call, or the exit builtin
};

struct ScriptContext {
  uint32_t slot;       // thread slot of the script thread that runs the context
  uint8_t state;       // ScriptState
  uint8_t flagZ;       // equal / zero, 0 or 1
  uint8_t flagL;       // less (signed), 0 or 1
  uint8_t flagB;       // below (unsigned), 0 or 1
  uint32_t pc;         // address of the next instruction byte
  uint32_t refCount;   // address of the image's reference count (image base + image size)
  uint32_t imageBase;  // first byte of the program image
  uint32_t stackBase;  // lowest byte of this context's stack block
  uint32_t imageSize;  // bytes of code and data, without the count
  uint32_t stackSize;  // bytes of the stack block
  uint32_t r[8];       // registers r0 .. r7
};

static_assert(sizeof(ScriptContext) == 64, "the context is 64 bytes");
static_assert(offsetof(ScriptContext, slot) == 0 && offsetof(ScriptContext, state) == 4 &&
                  offsetof(ScriptContext, flagZ) == 5 && offsetof(ScriptContext, flagL) == 6 &&
                  offsetof(ScriptContext, flagB) == 7 && offsetof(ScriptContext, pc) == 8 &&
                  offsetof(ScriptContext, refCount) == 12 &&
                  offsetof(ScriptContext, imageBase) == 16 &&
                  offsetof(ScriptContext, stackBase) == 20 &&
                  offsetof(ScriptContext, imageSize) == 24 &&
                  offsetof(ScriptContext, stackSize) == 28 && offsetof(ScriptContext, r) == 32,
              "scripts see the context's layout");

// Conversions between script addresses and pointers.
inline uint8_t* ScriptPointer(uint32_t address) {
  return reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(address));
}
inline uint32_t ScriptAddress(const void* p) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p));
}
