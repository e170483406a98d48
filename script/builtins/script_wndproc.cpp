// ScriptWndProc, the GUI thread's side of the requests: it performs each request that a
// builtin of this process is sending (gui_requests.cpp) with the call of its row, and
// passes everything else on to the frame procedure.
#include <cstring>

#include "host/frame_window.h"
#include "host/settings.h"
#include "host/startup.h"
#include "media/cd_audio.h"
#include "media/input.h"
#include "media/midi.h"
#include "media/movie.h"
#include "media/sound.h"
#include "script/builtins/gui_requests.h"
#include "script/builtins/input_records.h"
#include "script/vm/interpreter.h"

WNDPROC g_prevFrameProc;
int32_t (*g_performGuiRequest)(UINT message, WPARAM wparam, LPARAM lparam) = PerformGuiRequest;

namespace {
bool IsRequest(UINT message) {
  switch (message) {
#define GUI_REQUEST_CASE(n, constant, form, builtin, wparam, lparam, call) case constant:
    GUI_REQUEST_TABLE(GUI_REQUEST_CASE)
#undef GUI_REQUEST_CASE
    return true;
  }
  return false;
}

int ReadKeyboard(uint8_t* keys, int size) {
  return g_useDirectInput ? ReadDirectInputKeyboard(keys, size) : ReadWin32Keyboard(keys);
}

int ReadJoystick(int joystick, void* state) {
  return g_useDirectInput ? ReadDirectInputJoystick(joystick, state) : ReadWinmmJoystick(joystick, state);
}

// Without DirectInput only the three buttons are known, and there is no motion.
int ReadMouse(MouseState* state) {
  if (g_useDirectInput) return ReadDirectInputMouse(state);
  if (!state) return 0;
  std::memset(state, 0, sizeof *state);
  if (GetAsyncKeyState(VK_LBUTTON) & 0x8000) state->buttons |= 1;
  if (GetAsyncKeyState(VK_RBUTTON) & 0x8000) state->buttons |= 2;
  if (GetAsyncKeyState(VK_MBUTTON) & 0x8000) state->buttons |= 4;
  return 1;
}

int FillRuntimeInfo(RuntimeInfo* info) {
  if (!info) return 0;
  info->stop_scripts = &g_stopScripts;
  info->game_active = &g_gameActive;
  info->instance = g_instance;
  info->frame_window = g_frameWindow;
  info->screen_width = g_screenWidth;
  info->screen_height = g_screenHeight;
  info->screen_depth = g_screenDepth;
  return 0;
}

template <typename T>
T* P(uintptr_t word) {
  return reinterpret_cast<T*>(word);
}
inline const char* S(uintptr_t word) { return reinterpret_cast<const char*>(word); }
inline int I(uintptr_t word) { return static_cast<int>(word); }
}  // namespace

int32_t PerformGuiRequest(UINT message, WPARAM w, LPARAM lparam) {
  const uintptr_t l = static_cast<uintptr_t>(lparam);
  switch (message) {
#define GUI_REQUEST_CALL(n, constant, form, builtin, wparam, lparam, call) \
  case constant:                                                          \
    return call;
    GUI_REQUEST_TABLE(GUI_REQUEST_CALL)
#undef GUI_REQUEST_CALL
  }
  return 0;
}

LRESULT CALLBACK ScriptWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_GET_RUNTIME_INFO ||
      (IsRequest(message) && TakePendingRequest(message, wparam, lparam)))
    return g_performGuiRequest(message, wparam, lparam);
  if (!g_prevFrameProc) return DefWindowProcA(window, message, wparam, lparam);
  return CallWindowProcA(g_prevFrameProc, window, message, wparam, lparam);
}

void InstallScriptWndProc() {
  if (g_prevFrameProc || !g_frameWindow) return;
  g_prevFrameProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(g_frameWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ScriptWndProc)));
}

void RemoveScriptWndProc() {
  if (!g_prevFrameProc) return;
  if (g_frameWindow)
    SetWindowLongPtrA(g_frameWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_prevFrameProc));
  g_prevFrameProc = nullptr;
}
