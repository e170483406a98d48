// The mouse and cursor services of the device builtins: the per-thread snapshots of
// getpoint, the cursor confinement and the screen-plane mapping.
#pragma once

#include <windows.h>

#include <cstdint>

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
