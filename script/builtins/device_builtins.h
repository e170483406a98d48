// The device builtins: MIDI, sound, CD audio, media, keyboard, joystick, mouse and cursor.
// All but the cursor builtins are GUI-thread requests.
#pragma once

#include <cstdint>

#include "script/builtins/gui_requests.h"

#define GUI_REQUEST_HANDLER_DECLARATION(n, constant, form, builtin, wparam, lparam, call) \
  GUI_REQUEST_DECLARE_##form(builtin)
#define GUI_REQUEST_DECLARE_SEND(builtin) int32_t Builtin_##builtin(uint32_t* args);
#define GUI_REQUEST_DECLARE_OWN(builtin) int32_t Builtin_##builtin(uint32_t* args);
#define GUI_REQUEST_DECLARE_NONE(builtin)
GUI_REQUEST_TABLE(GUI_REQUEST_HANDLER_DECLARATION)
#undef GUI_REQUEST_HANDLER_DECLARATION
#undef GUI_REQUEST_DECLARE_SEND
#undef GUI_REQUEST_DECLARE_OWN
#undef GUI_REQUEST_DECLARE_NONE

int32_t Builtin_getpoint(uint32_t* args);
int32_t Builtin_cur_set(uint32_t* args);
int32_t Builtin_cur_clip(uint32_t* args);
int32_t Builtin_cur_setpos(uint32_t* args);

// The script runtime's start: every thread's getpoint snapshot back to zero.
void ResetInputSnapshots();
// The script runtime's stop: a cursor confined by cur_clip is let go (the confinement is
// system-wide and would outlast the game).
void ReleaseCursorClip();

// The screen-plane mapping of the Direct3D presenter, through the letterbox: a point of
// the frame's client area to the screen plane, and back. False when the letterbox or the
// screen has no size.
bool MapClientToScreenPlane(int32_t px, int32_t py, POINT* out);
bool MapScreenPlaneToClient(int32_t x, int32_t y, POINT* out);
// The screen rectangle that cur_clip confines the cursor to: the rectangle of the screen
// plane cut to the screen plane and mapped to the screen. False when the cursor is to be
// let go (null, or nothing of it on the screen plane).
bool ComputeCursorClip(const RECT* rect, RECT* out);
