// The GDI palette, for the Windows code that selects and realises it (the frame and view
// windows, the GDI presenter). The plane core reaches it only through dib_seam.h.
#pragma once

#include <windows.h>

// The logical palette of 256 entries made by graphics start; null before and after.
extern HPALETTE g_gdiPalette;
