// The seam between the plane core and the platform's graphics: the DIB sections that hold
// plane pixels, and the GDI palette. Under Windows (dib_seam_windows.cpp) these are
// CreateDIBSection on the screen's device context and a logical palette; in the native
// build (dib_seam_native.cpp) zero-filled heap memory and a plain table, so that the cores,
// their tests and fuzzers run under the sanitizers. Records and header blocks come from
// the global heap through graphics/blend/host_seam.h.
#pragma once

#include <cstddef>
#include <cstdint>

struct BitmapInfoHeader;

// A zero-filled DIB section of the header's size and depth, with the header block (info
// header and palette) as its BITMAPINFO; *bits receives its pixel memory. Null on failure.
void* CreateDibMemory(const BitmapInfoHeader* header, uint8_t** bits);
// Frees a DIB section and its pixels; accepts null.
void DeleteDibMemory(void* dib);

// A GDI palette entry, laid out as PALETTEENTRY.
struct GdiPaletteEntry {
  uint8_t red, green, blue, flags;
};
constexpr uint8_t GDI_PALETTE_RESERVED = 0x01;  // PC_RESERVED

// The GDI palette of 256 entries: created from the entries given (replacing any earlier
// one; 1, or 0 when it cannot be had), read and written whole, deleted.
int CreateGdiPalette(const GdiPaletteEntry entries[256]);
// Fills all 256 entries; leaves them unchanged when there is no palette.
void ReadGdiPalette(GdiPaletteEntry entries[256]);
void WriteGdiPalette(const GdiPaletteEntry entries[256]);
void DeleteGdiPalette();
// Asks for the screen to be painted again with new colours: the view window is
// invalidated without erasing, or the frame window when there is no view window.
void RepaintForPalette();

#ifdef GAME_NATIVE_BUILD
// What the native seam holds, for tests: DIB sections alive, whether a GDI palette
// exists, and how often a repaint was asked for.
int32_t CountNativeDibs();
bool HasNativeGdiPalette();
int32_t CountNativeRepaints();
#endif
