/*
 * Builds the planes and lookup tables that the pixel targets hand to the blits, and defines the
 * runtime globals and functions that the linked code refers to. A target calls PrepareBlitTables
 * before its first blit. Planes draw their pixels from the target's own input, so the order of the
 * calls decides which bytes each one gets.
 */
#include "tests/fuzz/pixel_fuzz_support.h"

#include <cstdlib>

#include "graphics/blend/tables.h"
#include "graphics/planes/color.h"
#include "graphics/planes/palette.h"
#include "graphics/planes/plane.h"

// What the pixel code and the plane core read from the runtime; nothing here starts
// graphics.
int32_t g_screenWidth, g_screenHeight, g_screenDepth;
int32_t g_multiThreading;
int CurrentScriptSlot() { return 0; }
int ShowErrorMessage(uint32_t, const char*, ...) { return 0; }

Plane* MakeFuzzPlane(FuzzInput& in, int32_t w, int32_t h, int32_t bits, uint32_t entries) {
  BitmapInfoHeader* header = AllocatePlaneHeader(bits, entries);
  if (!header) return nullptr;
  header->biSize = 40;
  header->biWidth = w;
  header->biHeight = h;
  header->biPlanes = 1;
  header->biBitCount = static_cast<uint16_t>(bits);
  header->biClrUsed = entries;
  uint8_t* palette = reinterpret_cast<uint8_t*>(PlanePaletteEntries(header));
  // The pattern covers the reserved byte of each entry too, and the width shifts it.
  for (uint32_t i = 0; i < entries * 4; ++i) palette[i] = static_cast<uint8_t>(i * 37 + w);
  Plane* plane = CreatePlaneFromHeader(header);
  if (!plane) return nullptr;
  const size_t n = static_cast<size_t>(plane->stride) * h;
  // Once the input has run out, Byte gives 0 and the low byte of i * 13 remains, so a short input
  // still gives varied pixels: byte 20 becomes 260 & 255 = 4.
  for (size_t i = 0; i < n; ++i) plane->bits[i] = static_cast<uint8_t>(in.Byte() ^ i * 13);
  return plane;
}

void PrepareBlitTables() {
  static const bool ready = [] {
    if (InitTables() != 1 || !BuildColorDistanceTables()) std::abort();
    for (int i = 0; i < 0x8000; ++i) g_inversePalette[i] = static_cast<uint8_t>(i * 7 + (i >> 8));
    for (int i = 0; i < 256; ++i)
      g_activePalette[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                            static_cast<uint8_t>(i * 3), 0};
    return true;
  }();
  (void)ready;
}
