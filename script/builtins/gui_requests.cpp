// The GUI-thread requests: the sending side (SendGuiRequest, on script threads) and the
// handshake by which ScriptWndProc (script_wndproc.cpp) takes each request once.
//
// The request messages carry raw addresses, and any program on the desktop can send a
// WM_USER + n message to the frame window. So a request is performed only when it is the
// one that a builtin of this process is sending right now: the sender records it before
// SendMessage and clears it afterwards, and ScriptWndProc takes it once. Everything else
// goes on to the previous frame procedure. Only WM_GET_RUNTIME_INFO stays open to every
// sender: it is how plug-in modules find the runtime.
#include "script/builtins/gui_requests.h"

#include "host/frame_window.h"

namespace {
// The request being sent, written by the sender before SendMessage; g_pendingArmed is 1
// from then until ScriptWndProc takes it or the sender clears it.
UINT g_pendingMessage;
WPARAM g_pendingWParam;
LPARAM g_pendingLParam;
volatile LONG g_pendingArmed;
}  // namespace

bool TakePendingRequest(UINT message, WPARAM wparam, LPARAM lparam) {
  if (message != g_pendingMessage || wparam != g_pendingWParam || lparam != g_pendingLParam)
    return false;
  return InterlockedExchange(&g_pendingArmed, 0) == 1;
}

int32_t SendGuiRequest(UINT message, WPARAM wparam, LPARAM lparam) {
  g_pendingMessage = message;
  g_pendingWParam = wparam;
  g_pendingLParam = lparam;
  InterlockedExchange(&g_pendingArmed, 1);
  const LRESULT result = SendMessageA(g_frameWindow, message, wparam, lparam);
  InterlockedExchange(&g_pendingArmed, 0);
  return static_cast<int32_t>(result);
}
