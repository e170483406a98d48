// The screen presenters: Direct3D, or GDI with DirectDraw for full screen.
#pragma once

#include <windows.h>

struct Plane;

int InitDirect3D();
int ReleaseDirect3D();
int ResetDirect3D();
void PresentDirect3D();
int SetDirect3DFullScreen(int on);

int InitDirectDraw();
int ReleaseDirectDraw();
int SetDirectDrawFullScreen(int on);
int PaintPlaneGdi(HDC dc, Plane* plane, const RECT* paint_rect);
