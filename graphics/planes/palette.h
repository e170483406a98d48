// Colour tables and the GDI palette.
#pragma once

#include <windows.h>

// The GDI palette realised by the frame and view windows; null until a script sets one.
extern HPALETTE g_gdiPalette;

int BuildColorDistanceTables();
