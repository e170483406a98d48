// The platform seam of the native build: heap memory in place of the global heap and of
// DIB sections, and a plain table in place of the GDI palette. Every block is exactly as
// large as asked, so that the sanitizers catch a read or write past it.
#include <cstdlib>
#include <cstring>

#include "graphics/planes/dib_seam.h"
#include "graphics/planes/plane.h"

namespace {
int32_t g_liveDibs;
bool g_hasPalette;
GdiPaletteEntry g_palette[256];
int32_t g_repaints;
}  // namespace

void* CreateDibMemory(const BitmapInfoHeader* header, uint8_t** bits) {
  *bits = nullptr;
  if (header->biWidth < 1 || header->biHeight < 1) return nullptr;
  const int64_t size = PlaneStride(header->biWidth, header->biBitCount) * header->biHeight;
  if (size < 1 || static_cast<uint64_t>(size) > MAX_PLANE_IMAGE_BYTES) return nullptr;
  void* memory = nullptr;
  if (posix_memalign(&memory, 64, static_cast<size_t>(size)) != 0) return nullptr;
  std::memset(memory, 0, static_cast<size_t>(size));
  ++g_liveDibs;
  *bits = static_cast<uint8_t*>(memory);
  return memory;
}

void DeleteDibMemory(void* dib) {
  if (!dib) return;
  --g_liveDibs;
  std::free(dib);
}

int CreateGdiPalette(const GdiPaletteEntry entries[256]) {
  std::memcpy(g_palette, entries, sizeof g_palette);
  g_hasPalette = true;
  return 1;
}

void ReadGdiPalette(GdiPaletteEntry entries[256]) {
  if (g_hasPalette) std::memcpy(entries, g_palette, sizeof g_palette);
}

void WriteGdiPalette(const GdiPaletteEntry entries[256]) {
  if (g_hasPalette) std::memcpy(g_palette, entries, sizeof g_palette);
}

void DeleteGdiPalette() { g_hasPalette = false; }
void RepaintForPalette() { ++g_repaints; }

int32_t CountNativeDibs() { return g_liveDibs; }
bool HasNativeGdiPalette() { return g_hasPalette; }
int32_t CountNativeRepaints() { return g_repaints; }
