// A vectored exception handler sees every fault first. It acts only on a thread that is
// inside CallHandlerGuarded, and only when no exception handler was set up since the
// guard began (the chain of frame-based handlers still starts where it started then);
// it then resumes the thread in RecoverFromFault, which jumps back into the guard.
#include "script/builtins/fault_guard.h"

#include <windows.h>

uint32_t fault_guard::g_slotOffset;

namespace {
DWORD g_guardSlot = TLS_OUT_OF_INDEXES;  // thread-local GuardFrame*

// The thread information block (at fs:0) holds the values of the first 64 thread-local
// slots from 0xE10, which is where TlsGetValue and TlsSetValue read and write them. The
// guard goes there itself on every builtin call; it leaves the last error as TlsGetValue
// leaves it (cleared).
constexpr DWORD kBlockSlots = 64;
constexpr uint32_t kBlockSlotsOffset = 0xE10;

GuardFrame* CurrentGuard() {
  if (!GuardInline()) return static_cast<GuardFrame*>(TlsGetValue(g_guardSlot));
  return fault_guard::ReadSlot();
}

void SetCurrentGuard(GuardFrame* frame) {
  if (!GuardInline()) {
    TlsSetValue(g_guardSlot, frame);
    return;
  }
  fault_guard::WriteSlot(frame);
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
  if (!frame || fault_guard::HandlerChain() != frame->seh) return EXCEPTION_CONTINUE_SEARCH;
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
    if (g_guardSlot == TLS_OUT_OF_INDEXES || !AddVectoredExceptionHandler(1, OnFault)) return false;
    // From here on the dispatcher writes the guard out itself.
    if (g_guardSlot < kBlockSlots) fault_guard::g_slotOffset = kBlockSlotsOffset + 4 * g_guardSlot;
    return true;
  }();
  return installed;
}
}  // namespace

int32_t CallHandlerGuarded(BuiltinHandler handler, uint32_t* args, bool* faulted) {
  *faulted = false;
  if (!InstallGuard()) return handler(args);
  GuardFrame frame;
  frame.previous = CurrentGuard();
  fault_guard::SaveState(frame);
  if (__builtin_setjmp(frame.jump)) {
    SetCurrentGuard(frame.previous);
    fault_guard::RestoreState(frame);
    *faulted = true;
    return 0;
  }
  SetCurrentGuard(&frame);
  const int32_t result = handler(args);
  SetCurrentGuard(frame.previous);
  return result;
}
