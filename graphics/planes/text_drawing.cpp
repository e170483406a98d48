// Text drawn into planes: plain text by GDI straight into the plane's DIB section, and
// anti-aliased text through the eight-times scratch plane and its block coverage.
#include <cstring>

#include "graphics/blend/tables.h"
#include "graphics/planes/fonts.h"
#include "graphics/planes/palette.h"
#include "graphics/planes/plane.h"
#include "graphics/planes/plane_table.h"
#include "graphics/planes/presenter.h"
#include "graphics/planes/text_coverage.h"
#include "graphics/planes/text_layout.h"
#include "host/crt_format.h"
#include "host/settings.h"
#include "host/startup.h"
#include "script/builtins/builtin.h"

namespace {
// The 1-bit scratch of anti-aliased text, kept between calls; it only grows.
Plane* g_textScratchPlane;
int32_t g_textScratchWidth, g_textScratchHeight;

// The largest size asked for so far, at least width x height; null when it cannot be had.
Plane* TextScratch(int32_t width, int32_t height) {
  if (g_textScratchPlane && width <= g_textScratchWidth && height <= g_textScratchHeight)
    return g_textScratchPlane;
  if (width < g_textScratchWidth) width = g_textScratchWidth;
  if (height < g_textScratchHeight) height = g_textScratchHeight;
  DeletePlane(g_textScratchPlane);
  g_textScratchPlane = CreateDibPlane(width, height, 1);
  g_textScratchWidth = g_textScratchPlane ? width : 0;
  g_textScratchHeight = g_textScratchPlane ? height : 0;
  return g_textScratchPlane;
}

// The system variable os_platform: the non-NT systems draw large anti-aliased text turned.
bool RunsOnNt() { return g_osVersion.dwPlatformId == VER_PLATFORM_WIN32_NT; }

// a - b, wrapping as the 32-bit words do.
int32_t Wrap(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

COLORREF ColorOfEntry(const RgbQuad& entry) { return RGB(entry.red, entry.green, entry.blue); }

// The colour table of a DIB section selected into dc.
void SetColorTable(HDC dc, const RGBQUAD* entries, UINT count) {
  SetDIBColorTable(dc, 0, count, entries);
}

// Plain text: GDI draws into the plane itself. The plane's DIB section is selected only
// under the graphics lock, since the GDI paint of the view page selects it too.
int DrawPlainText(Plane* plane, int32_t x, int32_t y, const char* text, uint32_t slot,
                  uint32_t colour) {
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return 0;
  const uint32_t text_index = colour & 0xFF, back_index = colour >> 8 & 0xFF;
  LockGraphics();
  HGDIOBJ old_bitmap = SelectObject(dc, static_cast<HBITMAP>(plane->dib));
  HGDIOBJ old_font = SelectObject(dc, g_fontSlots[slot].font);
  SetBkMode(dc, colour & TEXT_OPAQUE ? OPAQUE : TRANSPARENT);
  if (GetPlaneBitCount(plane) == 8) {
    // GDI writes exactly the two indexes: the text entry white, the background entry grey,
    // every other entry black. The background is written second, so that when both are
    // one index the white text maps to that grey entry too.
    RGBQUAD table[256];
    std::memset(table, 0, sizeof table);
    table[text_index] = {255, 255, 255, 0};
    table[back_index] = {127, 127, 127, 0};
    SetColorTable(dc, table, 256);
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkColor(dc, RGB(127, 127, 127));
  } else {
    SetTextColor(dc, ColorOfEntry(g_activePalette[text_index]));
    SetBkColor(dc, ColorOfEntry(g_activePalette[back_index]));
  }
  const TextBox box = MeasureRotatedText(dc, text, slot);
  TextOutA(dc, Wrap(x, box.left), Wrap(y, box.top), text, static_cast<int>(std::strlen(text)));
  GdiFlush();
  // The two-index table was only for this text: the DIB section gets its own colours back.
  if (GetPlaneBitCount(plane) == 8)
    SetColorTable(dc, reinterpret_cast<const RGBQUAD*>(GetPlanePaletteEntries(plane)), 256);
  SelectObject(dc, old_font);
  SelectObject(dc, old_bitmap);
  UnlockGraphics();
  DeleteDC(dc);
  return 1;
}

// Anti-aliased text: drawn with the eight-times font on the scratch, each 8 x 8 block of
// it the coverage of one pixel.
int DrawAntialiasedText(Plane* plane, int32_t x, int32_t y, const char* text, uint32_t slot,
                        uint32_t colour, bool reversed) {
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return 0;
  HGDIOBJ old_font = SelectObject(dc, g_fontSlots[slot].font);
  const TextBox box = MeasureRotatedText(dc, text, slot);
  const int32_t width = ScratchWidth(box), height = ScratchHeight(box);
  Plane* scratch = TextScratch(width, height);
  if (!scratch) {
    SelectObject(dc, old_font);
    DeleteDC(dc);
    return 0;
  }
  uint8_t* top = GetPlanePixelAddress(scratch, 0, 0);
  for (int32_t row = 0; row < height; ++row)
    std::memset(top - static_cast<intptr_t>(row) * scratch->stride, 0, width / 8);
  HGDIOBJ old_bitmap = SelectObject(dc, static_cast<HBITMAP>(scratch->dib));
  const RGBQUAD black_white[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
  SetColorTable(dc, black_white, 2);
  SetTextColor(dc, RGB(255, 255, 255));
  SetBkMode(dc, TRANSPARENT);
  TextOutA(dc, -box.left, -box.top, text, static_cast<int>(std::strlen(text)));
  GdiFlush();
  SelectObject(dc, old_bitmap);
  SelectObject(dc, old_font);
  DeleteDC(dc);

  // The destination: one pixel per block but the last, cut by the clip.
  const Rect& clip = plane->clip;
  const int64_t right = static_cast<int64_t>(x) + width / 8 - 1;
  const int64_t bottom = static_cast<int64_t>(y) + height / 8 - 1;
  Rect dest = {x > clip.left ? x : clip.left, y > clip.top ? y : clip.top,
               static_cast<int32_t>(right < clip.right ? right : clip.right),
               static_cast<int32_t>(bottom < clip.bottom ? bottom : clip.bottom)};
  if (dest.left >= dest.right || dest.top >= dest.bottom) return 0;
  if (colour & TEXT_OPAQUE) {
    const uint32_t back = colour >> 8 & 0xFF;
    FillPlane(plane, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top,
              GetPlaneBitCount(plane) == 8 ? back : RgbQuadWord(g_activePalette[back]) & 0xFFFFFF);
  }
  const PixelRows pixels = {GetPlanePixelAddress(plane, 0, 0), -plane->stride,
                            GetPlaneBitCount(plane)};
  const ScratchRows blocks = {top, -scratch->stride};
  const TextInk ink = {RgbQuadWord(g_activePalette[colour & 0xFF]) & 0xFFFFFF,
                       (colour & TEXT_WRITE_ALPHA) != 0, g_multiplyTable};
  WriteTextCoverage(pixels, dest, blocks, x, y, ink, reversed, g_multiThreading != 0);
  return 1;
}
}  // namespace

void FreeTextScratch() {
  DeletePlane(g_textScratchPlane);
  g_textScratchPlane = nullptr;
  g_textScratchWidth = g_textScratchHeight = 0;
}

TextBox MeasureRotatedText(HDC dc, const char* text, uint32_t slot) {
  SIZE extent = {0, 0};
  GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &extent);
  const FontDesc& desc = g_fontSlots[slot].desc;
  if (desc.flags & FONT_ITALIC) extent.cx += extent.cy / 4 + 1;
  return RotatedTextBox(extent.cx, extent.cy, desc.escapement);
}

int DrawPlaneText(Plane* plane, int32_t x, int32_t y, const char* text, uint32_t slot,
                  uint32_t colour) {
  if (!plane || !text || slot >= FONT_SLOTS) return 0;
  FontDesc& desc = g_fontSlots[slot].desc;
  const bool antialias = (desc.flags & FONT_ANTIALIAS) != 0;
  // Large anti-aliased text is made turned by half a turn on the non-NT systems, and its
  // coverage is written back to front.
  const bool turned = antialias && !RunsOnNt() && desc.escapement == 0 && desc.height > 20;
  if (turned) desc.escapement = 1800;
  int result = 0;
  if (RealizeFont(slot))
    result = antialias ? DrawAntialiasedText(plane, x, y, text, slot, colour, turned)
                       : DrawPlainText(plane, x, y, text, slot, colour);
  if (turned) desc.escapement = 0;
  return result;
}

int32_t Builtin_gtext(uint32_t* args) {
  return DrawPlaneText(GetPlane(ArgWord(args, 0)), ArgInt(args, 1), ArgInt(args, 2),
                       ArgPtr<const char>(args, 4), g_threadFont.Current(), ArgWord(args, 3));
}

int32_t Builtin_gtextf(uint32_t* args) {
  const char* format = ArgPtr<const char>(args, 4);
  // The values after the format, as many as the caller pushed.
  const int32_t values = CallerArgumentWords(args) - 5;
  if (!format) return 0;
  char text[1024];
  FormatScriptText(text, sizeof text, format, args + 5, values > 0 ? static_cast<size_t>(values) : 0);
  return DrawPlaneText(GetPlane(ArgWord(args, 0)), ArgInt(args, 1), ArgInt(args, 2), text,
                       g_threadFont.Current(), ArgWord(args, 3));
}
