// A vectored exception handler sees every fault first. It acts only on a thread that is
// inside CallHandlerGuarded, and only when no exception handler was set up since the
// guard began (the chain of frame-based handlers still starts where it started then);
// it then resumes the thread in RecoverFromFault, which jumps back into the guard.
#include "script/builtins/fault_guard.h"

#include <windows.h>

namespace {
struct GuardFrame {
  void* jump[5];                       // __builtin_setjmp's buffer
  GuardFrame* previous;                // the guard this one is nested in, or null
  EXCEPTION_REGISTRATION_RECORD* seh;  // the head of the handler chain at the start
  uint16_t fpuControl;                 // the x87 control word and SSE state at the start
  uint32_t mxcsr;
};

DWORD g_guardSlot = TLS_OUT_OF_INDEXES;  // thread-local GuardFrame*

// The thread information block (at fs:0) holds the thread's last error at 0x34 and the
// values of the first 64 thread-local slots from 0xE10, which is where TlsGetValue and
// TlsSetValue read and write them. The guard goes there itself on every builtin call;
// it leaves the last error as TlsGetValue leaves it (cleared).
constexpr DWORD kBlockSlots = 64;
constexpr uint32_t kBlockSlotsOffset = 0xE10;
constexpr uint32_t kLastErrorOffset = 0x34;
uint32_t g_guardSlotOffset;  // fs offset of the slot's value, 0 when it is not in the block

GuardFrame* CurrentGuard() {
  if (!g_guardSlotOffset) return static_cast<GuardFrame*>(TlsGetValue(g_guardSlot));
  GuardFrame* frame;
  __asm__ volatile("movl %%fs:(%1), %0" : "=r"(frame) : "r"(g_guardSlotOffset) : "memory");
  __asm__ volatile("movl $0, %%fs:%c0" : : "i"(kLastErrorOffset) : "memory");
  return frame;
}

void SetCurrentGuard(GuardFrame* frame) {
  if (!g_guardSlotOffset) {
    TlsSetValue(g_guardSlot, frame);
    return;
  }
  __asm__ volatile("movl %0, %%fs:(%1)" : : "r"(frame), "r"(g_guardSlotOffset) : "memory");
}

// The head of the thread's chain of frame-based handlers: the first word of its
// information block, at fs:0.
EXCEPTION_REGISTRATION_RECORD* HandlerChain() {
  EXCEPTION_REGISTRATION_RECORD* head;
  __asm__ volatile("movl %%fs:0, %0" : "=r"(head));
  return head;
}

void SetHandlerChain(EXCEPTION_REGISTRATION_RECORD* head) {
  __asm__ volatile("movl %0, %%fs:0" : : "r"(head) : "memory");
}

bool IsFault(DWORD code) {
  switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_IN_PAGE_ERROR:
    case EXCEPTION_DATATYPE_MISALIGNMENT:
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_PRIV_INSTRUCTION:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_INT_OVERFLOW:
      return true;
    default:  // a stack overflow leaves no room to go on with
      return false;
  }
}

[[noreturn]] void RecoverFromFault() {
  auto* frame = static_cast<GuardFrame*>(TlsGetValue(g_guardSlot));
  __builtin_longjmp(frame->jump, 1);
}

LONG CALLBACK OnFault(EXCEPTION_POINTERS* info) {
  if (!IsFault(info->ExceptionRecord->ExceptionCode)) return EXCEPTION_CONTINUE_SEARCH;
  const DWORD error = GetLastError();
  auto* frame = static_cast<GuardFrame*>(TlsGetValue(g_guardSlot));
  SetLastError(error);
  if (!frame || HandlerChain() != frame->seh) return EXCEPTION_CONTINUE_SEARCH;
  CONTEXT* context = info->ContextRecord;
  // Go on in RecoverFromFault as if it had just been called, below the faulting frame,
  // with the direction flag clear as every call expects.
  context->Esp = (context->Esp & ~15u) - 4;
  context->Eip = reinterpret_cast<DWORD>(&RecoverFromFault);
  context->EFlags &= ~0x400u;
  return EXCEPTION_CONTINUE_EXECUTION;
}

bool InstallGuard() {
  static const bool installed = [] {
    g_guardSlot = TlsAlloc();
    if (g_guardSlot < kBlockSlots) g_guardSlotOffset = kBlockSlotsOffset + 4 * g_guardSlot;
    return g_guardSlot != TLS_OUT_OF_INDEXES && AddVectoredExceptionHandler(1, OnFault) != nullptr;
  }();
  return installed;
}
}  // namespace

int32_t CallHandlerGuarded(BuiltinHandler handler, uint32_t* args, bool* faulted) {
  *faulted = false;
  if (!InstallGuard()) return handler(args);
  GuardFrame frame;
  frame.previous = CurrentGuard();
  frame.seh = HandlerChain();
  __asm__ volatile("fnstcw %0" : "=m"(frame.fpuControl));
  __asm__ volatile("stmxcsr %0" : "=m"(frame.mxcsr));
  if (__builtin_setjmp(frame.jump)) {
    // Back from a fault: the handler's frames are gone. Put back what a call preserves.
    SetCurrentGuard(frame.previous);
    SetHandlerChain(frame.seh);
    __asm__ volatile("fninit\n\tfldcw %0" : : "m"(frame.fpuControl));
    __asm__ volatile("ldmxcsr %0" : : "m"(frame.mxcsr));
    *faulted = true;
    return 0;
  }
  SetCurrentGuard(&frame);
  const int32_t result = handler(args);
  SetCurrentGuard(frame.previous);
  return result;
}
