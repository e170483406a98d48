// The last line of defence of a builtin on a script thread: a fault that still happens
// inside a handler (a bad address from a script, an access violation in the C runtime)
// abandons that handler instead of ending the process, so that the dispatcher can stop
// the scripts with an error box and the game can still close and save.
#pragma once

#include <cstdint>

#include "script/builtins/builtin.h"

// Runs handler(args) and returns its result. When a fault ends the handler, the handler's
// frames are abandoned (whatever they held stays held), 0 is returned and *faulted is set.
// A fault is left to any exception handler that the handler's own callees set up (the
// platform's probes of addresses, a plug-in's handler).
int32_t CallHandlerGuarded(BuiltinHandler handler, uint32_t* args, bool* faulted);

// The same guard written out in its caller (the dispatcher), once CallHandlerGuarded has
// run on the thread's process and found the thread's slot in the thread information block
// (GuardInline()). The caller's own function holds the jump back:
//   GuardFrame frame;
//   BeginGuard(frame);
//   if (__builtin_setjmp(frame.jump)) { RecoverGuard(frame); ... the handler faulted }
//   EnterGuard(frame);
//   result = handler(args);
//   LeaveGuard(frame);
struct GuardFrame {
  void* jump[5];        // __builtin_setjmp's buffer
  GuardFrame* previous;  // the guard this one is nested in, or null
  void* seh;            // the head of the chain of frame-based handlers at the start
  uint16_t fpuControl;  // the x87 control word and SSE state at the start
  uint32_t mxcsr;
};

namespace fault_guard {
// The fs offset of the thread's slot for its innermost GuardFrame*, once the guard is
// installed and when the slot lies in the thread information block; 0 otherwise.
extern uint32_t g_slotOffset;
// The thread information block holds the thread's last error at 0x34: reading the slot
// leaves it cleared, as TlsGetValue does.
inline constexpr uint32_t kLastErrorOffset = 0x34;

inline GuardFrame* ReadSlot() {
  GuardFrame* frame;
  __asm__ volatile("movl %%fs:(%1), %0" : "=r"(frame) : "r"(g_slotOffset) : "memory");
  __asm__ volatile("movl $0, %%fs:%c0" : : "i"(kLastErrorOffset) : "memory");
  return frame;
}

inline void WriteSlot(GuardFrame* frame) {
  __asm__ volatile("movl %0, %%fs:(%1)" : : "r"(frame), "r"(g_slotOffset) : "memory");
}

// The head of the thread's chain of frame-based handlers: the first word of its
// information block, at fs:0.
inline void* HandlerChain() {
  void* head;
  __asm__ volatile("movl %%fs:0, %0" : "=r"(head));
  return head;
}

inline void SetHandlerChain(void* head) {
  __asm__ volatile("movl %0, %%fs:0" : : "r"(head) : "memory");
}

// What a fault gives back: the state at the start, kept in the frame.
inline void SaveState(GuardFrame& frame) {
  frame.seh = HandlerChain();
  __asm__ volatile("fnstcw %0" : "=m"(frame.fpuControl));
  __asm__ volatile("stmxcsr %0" : "=m"(frame.mxcsr));
}

// Back from a fault: the handler's frames are gone. Puts back what a call preserves
// (except the slot, which the caller puts back its own way).
inline void RestoreState(const GuardFrame& frame) {
  SetHandlerChain(frame.seh);
  __asm__ volatile("fninit\n\tfldcw %0" : : "m"(frame.fpuControl));
  __asm__ volatile("ldmxcsr %0" : : "m"(frame.mxcsr));
}
}  // namespace fault_guard

inline bool GuardInline() { return fault_guard::g_slotOffset != 0; }

inline void BeginGuard(GuardFrame& frame) {
  frame.previous = fault_guard::ReadSlot();
  fault_guard::SaveState(frame);
}

inline void RecoverGuard(const GuardFrame& frame) {
  fault_guard::WriteSlot(frame.previous);
  fault_guard::RestoreState(frame);
}

inline void EnterGuard(GuardFrame& frame) { fault_guard::WriteSlot(&frame); }
inline void LeaveGuard(const GuardFrame& frame) { fault_guard::WriteSlot(frame.previous); }
