// The platform seam under Windows: DIB sections on the screen's device context, and the
// GDI logical palette that the frame and view windows realise.
#include <windows.h>

#include <cstddef>

#include "graphics/planes/dib_seam.h"
#include "graphics/planes/gdi_palette.h"
#include "graphics/planes/plane.h"
#include "host/frame_window.h"

// The plane core's own types must stay layout-equal to the platform's.
static_assert(sizeof(Rect) == sizeof(RECT) && offsetof(Rect, bottom) == offsetof(RECT, bottom),
              "Rect is laid out as RECT");
static_assert(sizeof(RgbQuad) == sizeof(RGBQUAD) &&
                  offsetof(RgbQuad, blue) == offsetof(RGBQUAD, rgbBlue) &&
                  offsetof(RgbQuad, red) == offsetof(RGBQUAD, rgbRed),
              "RgbQuad is laid out as RGBQUAD");
// CreateDibMemory casts the header pointer straight to BITMAPINFO, so a shifted field would hand
// GDI a wrong size or depth.
static_assert(sizeof(BitmapInfoHeader) == sizeof(BITMAPINFOHEADER) &&
                  offsetof(BitmapInfoHeader, biBitCount) ==
                      offsetof(BITMAPINFOHEADER, biBitCount) &&
                  offsetof(BitmapInfoHeader, biSizeImage) ==
                      offsetof(BITMAPINFOHEADER, biSizeImage) &&
                  offsetof(BitmapInfoHeader, biClrImportant) ==
                      offsetof(BITMAPINFOHEADER, biClrImportant),
              "BitmapInfoHeader is laid out as BITMAPINFOHEADER");
// Entries are copied bytewise or cast to PALETTEENTRY below, never converted field by field.
static_assert(sizeof(GdiPaletteEntry) == sizeof(PALETTEENTRY) &&
                  offsetof(GdiPaletteEntry, flags) == offsetof(PALETTEENTRY, peFlags),
              "GdiPaletteEntry is laid out as PALETTEENTRY");
static_assert(GDI_PALETTE_RESERVED == PC_RESERVED, "the reserved flag is PC_RESERVED");

// Null means no palette exists; reading and writing then do nothing.
HPALETTE g_gdiPalette;

void* CreateDibMemory(const BitmapInfoHeader* header, uint8_t** bits) {
  *bits = nullptr;
  HDC screen = GetDC(nullptr);
  void* pixels = nullptr;
  // With no file mapping given, the system allocates the pixels and the bitmap owns them.
  HBITMAP dib = CreateDIBSection(screen, reinterpret_cast<const BITMAPINFO*>(header),
                                 DIB_RGB_COLORS, &pixels, nullptr, 0);
  // Released before the result is tested, so the failure path does not leak the device context.
  if (screen) ReleaseDC(nullptr, screen);
  if (!dib) return nullptr;
  *bits = static_cast<uint8_t*>(pixels);
  // The result is the bitmap handle, not the pixel address; DeleteDibMemory needs this handle.
  return dib;
}

void DeleteDibMemory(void* dib) {
  // Deleting the bitmap frees its pixels too, so the address given through bits is dead
  // afterwards.
  if (dib) DeleteObject(static_cast<HBITMAP>(dib));
}

int CreateGdiPalette(const GdiPaletteEntry entries[256]) {
  // The old palette goes first, so a failure below leaves none rather than the previous one.
  DeleteGdiPalette();
  // LOGPALETTE declares a single entry, so the size is counted from the array's offset: 4 + 256 *
  // 4 = 1028 bytes.
  const size_t size = offsetof(LOGPALETTE, palPalEntry) + 256 * sizeof(PALETTEENTRY);
  auto* logical = static_cast<LOGPALETTE*>(GlobalAlloc(GPTR, size));
  if (!logical) return 0;
  logical->palVersion = 0x300;
  logical->palNumEntries = 256;
  CopyMemory(logical->palPalEntry, entries, 256 * sizeof(PALETTEENTRY));
  g_gdiPalette = CreatePalette(logical);
  // CreatePalette keeps its own copy of the entries, so the block is freed whether or not it
  // succeeded.
  GlobalFree(logical);
  return g_gdiPalette ? 1 : 0;
}

void ReadGdiPalette(GdiPaletteEntry entries[256]) {
  if (g_gdiPalette)
    GetPaletteEntries(g_gdiPalette, 0, 256, reinterpret_cast<PALETTEENTRY*>(entries));
}

void WriteGdiPalette(const GdiPaletteEntry entries[256]) {
  // This changes the logical palette only; the colours reach a palette device when a window
  // realises it again.
  if (g_gdiPalette)
    SetPaletteEntries(g_gdiPalette, 0, 256, reinterpret_cast<const PALETTEENTRY*>(entries));
}

void DeleteGdiPalette() {
  if (g_gdiPalette) DeleteObject(g_gdiPalette);
  // Clearing the handle makes a repeated call harmless and keeps the null tests above truthful.
  g_gdiPalette = nullptr;
}

void RepaintForPalette() {
  if (g_viewWindow) {
    // Only marks the window for a later paint message; nothing is drawn here, and with neither
    // window the call does nothing.
    InvalidateRect(g_viewWindow, nullptr, FALSE);
  } else if (g_frameWindow) {
    InvalidateRect(g_frameWindow, nullptr, FALSE);
  }
}
