// The Direct3D upload's row bodies natively, on one thread, beside pixman's SRC composite
// of the same format pair into x8r8g8b8 (a8r8g8b8 copies, r8g8b8 and x1r5g5b5 convert), in
// the same process. bench/upload_native_bench.sh builds and runs it. Megapixels per second.
#include <pixman.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "graphics/planes/upload_rows.h"

namespace {
// Runs f five times and keeps the shortest time, so a run slowed by other work on the machine does
// not count.
template <typename F>
double BestSeconds(F&& f) {
  double best = 1e300;
  for (int i = 0; i < 5; ++i) {
    const auto start = std::chrono::steady_clock::now();
    f();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (s < best) best = s;
  }
  return best;
}

void Run(int32_t width, int32_t height, int32_t bytes, pixman_format_code_t format,
         const UploadTables& tables) {
  // The row is rounded up to whole 32-bit words, as pixman requires of a stride: 5 pixels of 3
  // bytes take (15 + 3) / 4 * 4 = 16 bytes.
  const int32_t stride = (width * bytes + 3) / 4 * 4, pitch = width * 4;
  std::vector<uint32_t> source(static_cast<size_t>(stride) * height / 4), texels(static_cast<size_t>(width) * height);
  auto* src = reinterpret_cast<uint8_t*>(source.data());
  for (size_t i = 0; i < source.size() * 4; ++i) src[i] = static_cast<uint8_t>(i * 7 + i / 13);
  // Small images get more rounds, which keeps the work per timing similar: 1280x720 is 921600
  // pixels, 20 times about 18.4 million; 64x64 is 4096 pixels, 4000 times about 16.4 million.
  const int rounds = width * height > 100000 ? 20 : 4000;
  const double ours = BestSeconds([&] {
    for (int k = 0; k < rounds; ++k)
      UploadRows(src, stride, reinterpret_cast<uint8_t*>(texels.data()), pitch, width, height, bytes,
                 tables, false);
  });
  // The images wrap the vectors' memory without owning it, so the vectors must outlive them.
  pixman_image_t* from = pixman_image_create_bits(format, width, height, source.data(), stride);
  pixman_image_t* to = pixman_image_create_bits(PIXMAN_x8r8g8b8, width, height, texels.data(), pitch);
  const double theirs = BestSeconds([&] {
    for (int k = 0; k < rounds; ++k)
      pixman_image_composite32(PIXMAN_OP_SRC, from, nullptr, to, 0, 0, 0, 0, 0, 0, width, height);
  });
  pixman_image_unref(from);
  pixman_image_unref(to);
  const double pixels = static_cast<double>(width) * height * rounds / 1e6;
  char subject[64];
  std::snprintf(subject, sizeof subject, "upload %d bits %dx%d", bytes * 8, width, height);
  // The ratio is pixman's time over that of UploadRows: above 1, UploadRows was faster.
  std::printf("%-32s %10.1f Mpx/s | pixman SRC %10.1f Mpx/s | ratio %.3f\n", subject, pixels / ours,
              pixels / theirs, theirs / ours);
}
}  // namespace

int main() {
  std::vector<uint32_t> table(0x8000);
  // Each 5-bit channel is widened to 8 bits by repeating its top bits below, so both ends of the
  // range are reached: 0 stays 0, 16 gives 128 | 4 = 132 and 31 gives 248 | 7 = 255.
  for (uint32_t c = 0; c < 0x8000; ++c) {
    const uint32_t r = c >> 10, g = c >> 5 & 31, b = c & 31;
    table[c] = (r << 3 | r >> 2) << 16 | (g << 3 | g >> 2) << 8 | (b << 3 | b >> 2);
  }
  const UploadTables tables = {table.data(), nullptr};
  for (const auto& size : {std::pair<int32_t, int32_t>{1280, 720}, {64, 64}}) {
    Run(size.first, size.second, 4, PIXMAN_a8r8g8b8, tables);
    Run(size.first, size.second, 3, PIXMAN_r8g8b8, tables);
    Run(size.first, size.second, 2, PIXMAN_x1r5g5b5, tables);
  }
  return 0;
}
