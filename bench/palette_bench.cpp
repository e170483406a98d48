// The inverse palette: pal_map's flood beside a nearest search per cell (the same weighted
// distance and early drop over entries 1 to 255) that fills the same 32768 cells, on a
// random 255-entry palette and on the 3:3:2 default palette. Rates are tables per second.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "bench/bench.h"
#include "graphics/planes/color.h"
#include "graphics/planes/palette.h"
#include "graphics/planes/plane.h"

namespace {
// Each cell takes the nearest entry of 1 to 255 from its own levels (coordinates x 2).
void NearestPerCell(uint8_t* table, const RgbQuad* palette) {
  const int32_t* red = g_colorDistanceTables[CHANNEL_RED];
  const int32_t* green = g_colorDistanceTables[CHANNEL_GREEN];
  const int32_t* blue = g_colorDistanceTables[CHANNEL_BLUE];
  for (uint32_t cell = 0; cell < 32768; ++cell) {
    const uint32_t r = (cell >> 10) * 2, g = ((cell >> 5) & 31) * 2, b = (cell & 31) * 2;
    int32_t best = INT32_MAX;
    uint32_t best_index = 1;
    for (uint32_t i = 1; i < 256; ++i) {
      int32_t d = green[((palette[i].green >> 2) - g) & 127];
      if (d >= best) continue;
      d += red[((palette[i].red >> 2) - r) & 127];
      if (d >= best) continue;
      d += blue[((palette[i].blue >> 2) - b) & 127];
      if (d >= best) continue;
      best = d;
      best_index = i;
      if (d == 0) break;
    }
    table[cell] = static_cast<uint8_t>(best_index);
  }
}

void Run(const char* name, const RgbQuad* palette) {
  std::vector<uint8_t> table(32768);
  const int rounds = 50;
  const double flood = bench::BestSeconds([&] {
    for (int k = 0; k < rounds; ++k) BuildInversePalette(table.data(), palette);
  });
  const double search = bench::BestSeconds([&] {
    for (int k = 0; k < rounds; ++k) NearestPerCell(table.data(), palette);
  });
  char subject[64];
  std::snprintf(subject, sizeof subject, "pal_map flood, %s", name);
  bench::Report(subject, rounds / flood, "nearest search per cell", rounds / search, "tables/s");
}
}  // namespace

int main() {
  BuildColorDistanceTables();
  RgbQuad palette[256];
  uint32_t x = 2463534242u;
  for (RgbQuad& q : palette) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    q = RgbQuad{static_cast<uint8_t>(x), static_cast<uint8_t>(x >> 8),
                static_cast<uint8_t>(x >> 16), 0};
  }
  Run("random palette", palette);
  for (uint32_t i = 0; i < 256; ++i) palette[i] = DefaultPaletteEntry(i);
  Run("default palette", palette);
  return 0;
}
