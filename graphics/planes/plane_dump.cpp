// Plane dumps for whole-program tests.
#include "graphics/planes/plane_dump.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "graphics/planes/plane_table.h"

namespace {
// Writes chosen planes to disk: the slot list is parsed from the environment, and each occupied
// slot goes through WritePlaneDump, which emits the header words, the palette and the rows in that
// order.
bool WriteWord(FILE* file, uint32_t word) {
  const uint8_t bytes[4] = {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8),
                            static_cast<uint8_t>(word >> 16), static_cast<uint8_t>(word >> 24)};
  return fwrite(bytes, 1, 4, file) == 4;
}
}  // namespace

int WritePlaneDump(const Plane* plane, const char* path) {
  if (!plane) return 0;
  FILE* file = fopen(path, "wb");
  if (!file) return 0;
  const int32_t width = GetPlaneWidth(plane), height = GetPlaneHeight(plane);
  const int32_t bit_count = GetPlaneBitCount(plane);
  const uint32_t entries = bit_count <= 8 ? CountPlaneColors(plane) : 0;
  // Rounds a row up to whole bytes: 10 pixels at 1 bit take 17 / 8 = 2 bytes.
  const size_t row_bytes = (static_cast<size_t>(width) * bit_count + 7) / 8;
  bool ok = fwrite("PLNDUMP1", 1, 8, file) == 8 && WriteWord(file, width) &&
            WriteWord(file, height) && WriteWord(file, bit_count) && WriteWord(file, entries);
  const RgbQuad* palette = GetPlanePaletteEntries(plane);
  for (uint32_t i = 0; ok && i < entries; ++i) ok = fwrite(&palette[i], 4, 1, file) == 1;
  for (int32_t y = 0; ok && y < height; ++y)
    ok = fwrite(GetPlanePixelAddress(plane, 0, y), 1, row_bytes, file) == row_bytes;
  // fclose stands first so that the file is closed even after a failed write; its own failure
  // counts too, since buffered bytes may be written only then.
  return fclose(file) == 0 && ok ? 1 : 0;
}

void DumpPlanesForTests() {
  const char* list = getenv("GAME_PLANE_DUMP");
  if (!list) return;
  while (*list) {
    char* end;
    const unsigned long n = strtoul(list, &end, 10);
    // No digits were read, so list would not advance and the loop would never end.
    if (end == list) break;
    // The range is tested before n narrows to 32 bits.
    if (n < PLANE_SLOTS && GetPlane(n)) {
      char path[32];
      snprintf(path, sizeof path, "plane_%lu.dump", n);
      WritePlaneDump(GetPlane(n), path);
    }
    list = *end == ',' ? end + 1 : end;
  }
}
