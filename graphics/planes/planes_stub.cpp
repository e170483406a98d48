// The presenters, fonts and sprites are not built yet: no presenter starts, painting
// draws nothing, and no font or sprite exists.
#include "graphics/planes/presenter.h"

LetterboxRect g_letterboxRect;
int32_t g_displayModeWidth;
int32_t g_displayModeHeight;

int InitDirect3D() { return 0; }
int ReleaseDirect3D() { return 1; }
int ResetDirect3D() { return 0; }
void PresentDirect3D() {}
int SetDirect3DFullScreen(int) { return 1; }

int InitDirectDraw() { return 0; }
int ReleaseDirectDraw() { return 1; }
int SetDirectDrawFullScreen(int) { return 0; }
int PaintPlaneGdi(HDC, Plane*, const RECT*) { return 1; }

#include "graphics/planes/fonts.h"
#include "graphics/planes/sprites.h"


int InitFonts() { return 1; }
int FreeFonts() { return 1; }
int InitSprites(int32_t) { return 1; }
int FreeAllSprites() { return 1; }
int CountSprites() { return 0; }
