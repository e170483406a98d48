// The palette table, the palette in force and the GDI palette, and the copies between
// them, script memory and the palettes of planes. No copy reads or writes outside a
// palette: each stops at the end of the table or of the plane's entries.
#include "graphics/planes/palette.h"

#include <cstring>

#include "graphics/planes/dib_seam.h"
#include "graphics/planes/plane_table.h"

uint32_t g_paletteTable[256];
RgbQuad g_activePalette[256];

namespace {
constexpr uint32_t PALETTE_SIZE = 256;
constexpr uint32_t RESERVED_GDI_ENTRIES = 236;  // entries 0 to 235 carry PC_RESERVED
constexpr uint32_t TABLE_OF_PLANE = 0xFFFFFFFF;  // plane -1 names the palette table

// Entries that fit from first on, at most n (first <= 255 and n > 0 checked by callers).
int32_t FitInTable(uint32_t first, int32_t n) {
  const int32_t room = static_cast<int32_t>(PALETTE_SIZE - first);
  return n < room ? n : room;
}
}  // namespace

RgbQuad DefaultPaletteEntry(uint32_t i) {
  RgbQuad e{};
  e.red = static_cast<uint8_t>(((i >> 5) & 7) * 255 / 7);
  e.green = static_cast<uint8_t>(((i >> 2) & 7) * 255 / 7);
  e.blue = static_cast<uint8_t>((i & 3) * 85);
  return e;
}

int InitPalettes() {
  GdiPaletteEntry gdi[PALETTE_SIZE];
  for (uint32_t i = 0; i < PALETTE_SIZE; ++i) {
    const RgbQuad e = DefaultPaletteEntry(i);
    g_paletteTable[i] = RgbQuadWord(e);
    g_activePalette[i] = e;
    gdi[i] = GdiPaletteEntry{e.red, e.green, e.blue,
                             i < RESERVED_GDI_ENTRIES ? GDI_PALETTE_RESERVED : uint8_t{0}};
  }
  return CreateGdiPalette(gdi);
}

void FreePalettes() { DeleteGdiPalette(); }

int32_t StorePaletteEntry(uint32_t index, uint32_t color) {
  if (index >= PALETTE_SIZE) return 0;
  g_paletteTable[index] = color;
  return 1;
}

uint32_t FetchPaletteEntry(uint32_t index) {
  return index < PALETTE_SIZE ? g_paletteTable[index] : 0;
}

int32_t StorePaletteRange(uint32_t first, int32_t n, const uint32_t* colors) {
  if (first >= PALETTE_SIZE || n <= 0) return 0;
  std::memcpy(g_paletteTable + first, colors, FitInTable(first, n) * sizeof(uint32_t));
  return 1;
}

int32_t FetchPaletteRange(uint32_t first, int32_t n, uint32_t* out) {
  if (first >= PALETTE_SIZE || n <= 0) return 0;
  std::memcpy(out, g_paletteTable + first, FitInTable(first, n) * sizeof(uint32_t));
  return 1;
}

int32_t LoadPaletteFromPlane(uint32_t plane, uint32_t first, int32_t plane_first, int32_t n) {
  if (first >= PALETTE_SIZE || n <= 0) return 0;
  return GetPlanePalette(GetPlane(plane), plane_first, FitInTable(first, n),
                         g_paletteTable + first);
}

int32_t SetPaletteColors(uint32_t plane, uint32_t first, int32_t n, const uint32_t* colors) {
  if (first >= PALETTE_SIZE || n <= 0) return 0;
  if (plane != TABLE_OF_PLANE)
    return SetPlanePalette(GetPlane(plane), static_cast<int32_t>(first), n, colors);
  const int32_t count = FitInTable(first, n);
  std::memcpy(g_paletteTable + first, colors, count * sizeof(uint32_t));
  return count;
}

int32_t GetPaletteColors(uint32_t plane, uint32_t first, int32_t n, uint32_t* out) {
  if (first >= PALETTE_SIZE || n <= 0) return 0;
  if (plane != TABLE_OF_PLANE)
    return GetPlanePalette(GetPlane(plane), static_cast<int32_t>(first), n, out);
  const int32_t count = FitInTable(first, n);
  std::memcpy(out, g_paletteTable + first, count * sizeof(uint32_t));
  return count;
}

int32_t ApplyPaletteTable() {
  GdiPaletteEntry gdi[PALETTE_SIZE] = {};
  ReadGdiPalette(gdi);  // keeps each entry's flags
  for (uint32_t i = 0; i < PALETTE_SIZE; ++i) {
    const uint32_t word = g_paletteTable[i];
    const uint8_t red = (word >> 16) & 0xFF, green = (word >> 8) & 0xFF, blue = word & 0xFF;
    g_activePalette[i].red = red;
    g_activePalette[i].green = green;
    g_activePalette[i].blue = blue;
    gdi[i].red = red;
    gdi[i].green = green;
    gdi[i].blue = blue;
  }
  WriteGdiPalette(gdi);
  if (GetPlaneBitCount(GetPlane(GetViewPage())) == 8) RepaintForPalette();
  return 1;
}
