// The plane table, colour tables and presenters are not built yet: no plane exists,
// no presenter starts, and painting draws nothing.
#include "graphics/planes/palette.h"
#include "graphics/planes/plane.h"
#include "graphics/planes/presenter.h"

HPALETTE g_gdiPalette;
LetterboxRect g_letterboxRect;

Plane* GetPlane(uint32_t) { return nullptr; }
uint32_t GetViewPage() { return 0; }

int BuildColorDistanceTables() { return 1; }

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

int InitGraphics() { return 1; }
int ShutdownGraphics() { return 1; }

int InitFonts() { return 1; }
int FreeFonts() { return 1; }
int InitSprites(int32_t) { return 1; }
int FreeAllSprites() { return 1; }
int CountSprites() { return 0; }
