// The screen presenters: Direct3D 9, or GDI with DirectDraw for the full-screen display
// mode, chosen once at start by the Direct3D setting; the update builtin; and the graphics
// lock.
#pragma once

#include <windows.h>

#include <cstdint>

#include "graphics/planes/presenter_rules.h"

struct Plane;

// Where the Direct3D presenter draws the screen plane in the frame's client area; the
// mouse builtins and the movie placement map through it.
extern LetterboxRect g_letterboxRect;
// The display mode that the GDI presenter chose for full screen (0 when none was found).
extern int32_t g_displayModeWidth;
extern int32_t g_displayModeHeight;

// The Direct3D presenter: one screen-sized texture, drawn letterboxed into the frame.
// g_d3dLock (a recursive critical section) is held by upload, present, reset and
// re-creation, which run on script threads (update) and on the GUI thread (paint, size).
int InitDirect3D();
int ReleaseDirect3D();
// Resets the device for the frame's size (re-creating everything when the reset fails)
// and sets g_fullUpload. 1, or 0 without a device.
int ResetDirect3D();
int RecreateDirect3D();
int SetupDirect3DStates();
// Copies the plane's pixels (those of rect, unless null or a full upload is due) into the
// texture. 1, or 0 when nothing could be copied.
int UploadPlaneToTexture(Plane* plane, const RECT* rect);
void PresentDirect3D();
// A borderless pop-up over the whole desktop, without a change of display mode. 1.
int SetDirect3DFullScreen(int on);
void LockDirect3D();
void UnlockDirect3D();
// The desktop size taken when entering full screen.
extern int32_t g_desktopWidth;
extern int32_t g_desktopHeight;
// Set after a reset: the next upload copies the whole view page.
extern volatile int32_t g_fullUpload;

// The GDI presenter: the view page copied 1:1 into the view window; DirectDraw only lists
// and switches display modes.
int InitDirectDraw();
int ReleaseDirectDraw();
// 1 when the requested state holds afterwards; 0 without DirectDraw, and when full screen
// was asked for and could not be entered (the window then stays windowed).
int SetDirectDrawFullScreen(int on);
// The view window's paint: the plane of the page, resolved under g_gdiLock, copied into
// the paint rectangle of dc (black without a plane). 1.
int PaintPlaneGdi(HDC dc, uint32_t page, const RECT* paint_rect);
void LockGdiScreen();
void UnlockGdiScreen();

// update: shows the view page (the rectangle of it, or all of it for null). 1, or 0 for a
// rectangle wholly outside the screen.
int UpdateScreen(const RECT* rect);
// The graphics lock: g_d3dLock with the Direct3D presenter, else g_gdiLock. Sprite drawing
// holds it around its pass, and every replacement of a slot's plane takes it.
void LockGraphics();
void UnlockGraphics();

// Test hooks; nothing in the runtime sets them.
// The Direct3D object's maker (Direct3DCreate9 by default), so that a test can hand out
// an object whose device creation fails.
struct IDirect3D9;
extern IDirect3D9*(WINAPI* g_createDirect3D)(UINT sdk_version);
// When set, the next present reports a lost device, and the cooperative-level test after
// it reports that the device can be reset; later calls get the device's own answers.
extern volatile int32_t g_simulateDeviceLoss;
// When not null, each present copies the back buffer here as 0x00RRGGBB words, top row
// first, before presenting (at most capacity words; the size goes to width and height).
struct BackBufferCopy {
  uint32_t* pixels;
  int32_t capacity;
  int32_t width, height;
  int32_t copies;  // presents that made a copy
};
extern BackBufferCopy* volatile g_backBufferCopy;
