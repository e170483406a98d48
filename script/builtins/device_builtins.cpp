// The device builtins that travel to the GUI thread.
#include "script/builtins/gui_requests.h"

#include <cstring>

#include "host/frame_window.h"
#include "script/builtins/builtin.h"
#include "script/builtins/input_records.h"

// Expands to a use of `args`, so a handler generated from the table must keep that parameter name.
#define A(k) ArgWord(args, k)
#define GUI_REQUEST_HANDLER(n, constant, form, builtin, wparam, lparam, call) \
  GUI_REQUEST_HANDLER_##form(builtin, constant, wparam, lparam)
#define GUI_REQUEST_HANDLER_SEND(builtin, constant, wparam, lparam) \
  int32_t Builtin_##builtin(uint32_t* args) { return SendGuiRequest(constant, wparam, lparam); }
#define GUI_REQUEST_HANDLER_OWN(builtin, constant, wparam, lparam)
#define GUI_REQUEST_HANDLER_NONE(builtin, constant, wparam, lparam)
GUI_REQUEST_TABLE(GUI_REQUEST_HANDLER)
#undef GUI_REQUEST_HANDLER
#undef GUI_REQUEST_HANDLER_SEND
#undef GUI_REQUEST_HANDLER_OWN
#undef GUI_REQUEST_HANDLER_NONE
#undef A

// Volume and pan: slot -1 is the primary buffer, any other value a sound slot.
namespace {
// Slot 3 sends slot_message with 3 as its first parameter, while -1 sends primary_message with 0
// there. Other negative values are not filtered and go out as slot numbers.
int32_t SoundLevelRequest(uint32_t* args, UINT primary_message, UINT slot_message, uint32_t value) {
  if (ArgInt(args, 0) == -1) return SendGuiRequest(primary_message, 0, value);
  return SendGuiRequest(slot_message, ArgWord(args, 0), value);
}
}  // namespace

int32_t Builtin_snd_setvol(uint32_t* args) {
  return SoundLevelRequest(args, WM_SND_SETPRIMARYVOL, WM_SND_SETVOL, ArgWord(args, 1));
}
// The getters share the setters' routing and pass 0 as the value; the level comes back as the
// request's result.
int32_t Builtin_snd_getvol(uint32_t* args) {
  return SoundLevelRequest(args, WM_SND_GETPRIMARYVOL, WM_SND_GETVOL, 0);
}
int32_t Builtin_snd_setpan(uint32_t* args) {
  return SoundLevelRequest(args, WM_SND_SETPRIMARYPAN, WM_SND_SETPAN, ArgWord(args, 1));
}
int32_t Builtin_snd_getpan(uint32_t* args) {
  return SoundLevelRequest(args, WM_SND_GETPRIMARYPAN, WM_SND_GETPAN, 0);
}

// Input: while the application is inactive nothing is read, and the record reads as no
// input. A null record reads nothing.
int32_t Builtin_getkey(uint32_t* args) {
  uint8_t* keys = ArgPtr<uint8_t>(args, 0);
  if (!keys) return 0;
  // The && skips the request while the window is inactive. A request that returns 0 also falls
  // through to the clearing, so keys from an earlier call never linger in the caller's buffer.
  if (g_windowActive && SendGuiRequest(WM_GETKEY, ArgWord(args, 0), KEYBOARD_STATE_SIZE)) return 1;
  std::memset(keys, 0, KEYBOARD_STATE_SIZE);
  return 0;
}

// The record is argument 1 here; argument 0 is passed on unchecked. The null test must come first,
// since the failure path writes through the pointer.
int32_t Builtin_getjoy(uint32_t* args) {
  auto* state = ArgPtr<JoystickState>(args, 1);
  if (!state) return 0;
  if (g_windowActive && SendGuiRequest(WM_GETJOY, ArgWord(args, 0), ArgWord(args, 1))) return 1;
  std::memset(state, 0, sizeof *state);
  return 0;
}

int32_t Builtin_getmouse(uint32_t* args) {
  auto* state = ArgPtr<MouseState>(args, 0);
  if (!state) return 0;
  // The record's address travels in the second parameter, unlike getkey, which sends it in the
  // first.
  if (g_windowActive && SendGuiRequest(WM_GETMOUSE, 0, ArgWord(args, 0))) return 1;
  std::memset(state, 0, sizeof *state);
  return 0;
}
