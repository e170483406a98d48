// The inverse palette flood over any palette: it ends, stays inside its queue, fills
// every cell with an entry from 1 to 255, and ignores entry 0.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "graphics/planes/color.h"
#include "graphics/planes/plane.h"
#include "host/settings.h"

// The plane table linked beside the flood reads these; nothing here starts graphics.
int32_t g_screenWidth, g_screenHeight, g_screenDepth;
int ShowErrorMessage(uint32_t, const char*, ...) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const int tables = BuildColorDistanceTables();
  (void)tables;
  RgbQuad palette[256] = {};
  std::memcpy(palette, data, size < sizeof palette ? size : sizeof palette);
  static uint8_t table[32768], again[32768];
  if (BuildInversePalette(table, palette) != 1) std::abort();
  for (uint8_t cell : table)
    if (cell == 0) std::abort();
  palette[0] = RgbQuad{static_cast<uint8_t>(~palette[0].blue), 0x5A, 0xA5, 0};
  BuildInversePalette(again, palette);
  if (std::memcmp(table, again, sizeof table) != 0) std::abort();
  return 0;
}
