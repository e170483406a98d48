// Anti-aliased gtext (eight-times scratch and block coverage) beside GDI's own
// anti-aliased TextOut of the same string at 1x into the same plane, in the same run.
// Rates are strings per second.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "bench/bench.h"
#include "graphics/blend/tables.h"
#include "graphics/planes/color.h"
#include "graphics/planes/fonts.h"
#include "graphics/planes/plane.h"
#include "graphics/planes/plane_table.h"
#include "host/settings.h"

int main() {
  g_errorLevel = 0;
  g_screenWidth = 64;
  g_screenHeight = 48;
  g_screenDepth = 24;
  if (!InitTables() || !InitGraphics() || !InitFonts()) return 1;
  BuildColorDistanceTables();
  const char text[] = "ゲームランタイムのデモ 0123 ABC";
  const int32_t height = 24;
  Plane* plane = CreateDibPlane(640, 64, 24);
  ReplaceSlotPlane(1, plane);
  FontDesc& desc = g_fontSlots[0].desc;
  std::strcpy(desc.face, "IPAゴシック");
  desc.height = height;
  desc.flags = FONT_ANTIALIAS;
  // The descriptor was edited in place, so the slot is marked to have its font made anew from the
  // new face, height and flags.
  g_fontSlots[0].dirty = 1;
  const int rounds = 200;
  const double ours = bench::BestSeconds([&] {
    for (int k = 0; k < rounds; ++k) DrawPlaneText(plane, 4, 4, text, 0, 255);
  });
  HFONT font = CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, FIXED_PITCH, "IPAゴシック");
  HDC dc = CreateCompatibleDC(nullptr);
  // Selecting the plane's own bitmap makes TextOut write to the very pixels that DrawPlaneText
  // drew on.
  HGDIOBJ old_bitmap = SelectObject(dc, static_cast<HBITMAP>(plane->dib));
  HGDIOBJ old_font = SelectObject(dc, font);
  // Without this GDI would also fill the background box behind the glyphs.
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  const double gdi = bench::BestSeconds([&] {
    for (int k = 0; k < rounds; ++k) TextOutA(dc, 4, 4, text, static_cast<int>(std::strlen(text)));
    // GDI may batch its calls, so the flush keeps the drawing still pending inside the measured
    // time.
    GdiFlush();
  });
  // The old objects go back first, since GDI does not delete a font while it is selected into a
  // device context, and the plane's bitmap must be free of this one before the graphics shut down.
  SelectObject(dc, old_font);
  SelectObject(dc, old_bitmap);
  DeleteDC(dc);
  DeleteObject(font);
  bench::Report("anti-aliased gtext, 24 px", rounds / ours, "TextOut ANTIALIASED_QUALITY", rounds / gdi,
                "texts/s");
  FreeFonts();
  ShutdownGraphics();
  return 0;
}
