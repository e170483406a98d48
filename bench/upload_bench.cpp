// The Direct3D upload's row bodies beside memcpy of the same bytes, in the same run: 32,
// 24, 16 and 8-bit sources into X8R8G8B8 rows, on a 1280 x 720 page and on a 64 x 64
// rectangle, on one thread and with the rows forked. Rates are megapixels per second.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/bench.h"
#include "graphics/blend/tables.h"
#include "graphics/planes/palette.h"
#include "graphics/planes/upload_rows.h"

namespace {
void Run(int32_t width, int32_t height, int32_t bytes, bool parallel, const UploadTables& tables) {
  const int32_t stride = (width * bytes + 3) / 4 * 4, pitch = width * 4;
  std::vector<uint8_t> source(static_cast<size_t>(stride) * height), texels(static_cast<size_t>(pitch) * height);
  for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint8_t>(i * 7 + i / 13);
  const int rounds = width * height > 100000 ? 20 : 4000;
  const double upload = bench::BestSeconds([&] {
    for (int k = 0; k < rounds; ++k)
      UploadRows(source.data() + static_cast<size_t>(height - 1) * stride, -stride, texels.data(),
                 pitch, width, height, bytes, tables, parallel);
  });
  // memcpy of the source's row bytes into the texture's rows, row by row.
  const double copy = bench::BestSeconds([&] {
    for (int k = 0; k < rounds; ++k)
      for (int32_t y = 0; y < height; ++y)
        std::memcpy(texels.data() + static_cast<size_t>(y) * pitch,
                    source.data() + static_cast<size_t>(height - 1 - y) * stride,
                    static_cast<size_t>(width) * bytes);
  });
  const double pixels = static_cast<double>(width) * height * rounds / 1e6;
  char subject[80];
  std::snprintf(subject, sizeof subject, "upload %d bits %dx%d%s", bytes * 8, width, height,
                parallel ? " forked" : "");
  bench::Report(subject, pixels / upload, "memcpy of the same bytes", pixels / copy, "Mpx/s");
}
}  // namespace

int main() {
  if (!InitTables()) return 1;
  RgbQuad palette[256];
  for (uint32_t i = 0; i < 256; ++i) palette[i] = DefaultPaletteEntry(i);
  const UploadTables tables = {g_rgb555ToRgb, palette};
  for (const auto& size : {std::pair<int32_t, int32_t>{1280, 720}, {64, 64}})
    for (int32_t bytes : {4, 3, 2, 1})
      for (bool parallel : {false, true}) Run(size.first, size.second, bytes, parallel, tables);
  return 0;
}
