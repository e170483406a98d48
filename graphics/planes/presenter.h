// The screen presenters: Direct3D, or GDI with DirectDraw for full screen.
#pragma once

#include <windows.h>

#include <cstdint>

struct Plane;

// The rectangle (x, y, width, height) of the frame's client area that the Direct3D
// presenter draws the screen plane into; the mouse builtins map through it.
struct LetterboxRect {
  int32_t x, y, width, height;
};
extern LetterboxRect g_letterboxRect;
// The display mode that the GDI presenter chose for full screen (0 when none was found).
extern int32_t g_displayModeWidth;
extern int32_t g_displayModeHeight;

int InitDirect3D();
int ReleaseDirect3D();
int ResetDirect3D();
void PresentDirect3D();
int SetDirect3DFullScreen(int on);

int InitDirectDraw();
int ReleaseDirectDraw();
int SetDirectDrawFullScreen(int on);
int PaintPlaneGdi(HDC dc, Plane* plane, const RECT* paint_rect);
