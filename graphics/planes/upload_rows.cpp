#include "graphics/planes/upload_rows.h"

#include <cstring>

namespace {
// Below this many pixels a rectangle is converted on one thread: the fork would cost more
// than it gains.
constexpr int64_t kParallelPixels = 16384;

inline void StoreTexel(uint8_t* texel, uint32_t value) { std::memcpy(texel, &value, 4); }

// One rule per source format: the texel of the pixel at p.
struct From32 {};
struct From24 {
  static uint32_t Texel(const uint8_t* p, const UploadTables&) {
    return static_cast<uint32_t>(p[2]) << 16 | p[1] << 8 | p[0];
  }
};
struct From16 {
  static constexpr int kBytes = 2;
  static uint32_t Texel(const uint8_t* p, const UploadTables& tables) {
    return tables.rgb555ToRgb[(p[1] << 8 | p[0]) & 0x7FFF];
  }
};
struct From8 {
  static constexpr int kBytes = 1;
  static uint32_t Texel(const uint8_t* p, const UploadTables& tables) {
    return RgbQuadWord(tables.palette[*p]);
  }
};

template <typename Format>
inline void UploadRow(const uint8_t* source, uint8_t* texels, int32_t width,
                      const UploadTables& tables) {
  for (int32_t x = 0; x < width; ++x, source += Format::kBytes, texels += 4)
    StoreTexel(texels, Format::Texel(source, tables));
}
template <>
inline void UploadRow<From32>(const uint8_t* source, uint8_t* texels, int32_t width,
                              const UploadTables&) {
  std::memcpy(texels, source, static_cast<size_t>(width) * 4);
}

// Small rectangles never enter the parallel region: even with a false if clause, entering
// it costs more than converting a few thousand pixels.
// Four 24-bit pixels are three words: B0 G0 R0 B1 | G1 R1 B2 G2 | R2 B3 G3 R3.
template <>
inline void UploadRow<From24>(const uint8_t* source, uint8_t* texels, int32_t width,
                              const UploadTables& tables) {
  int32_t x = 0;
  for (; x + 4 <= width; x += 4, source += 12, texels += 16) {
    uint32_t a, b, c;
    std::memcpy(&a, source, 4);
    std::memcpy(&b, source + 4, 4);
    std::memcpy(&c, source + 8, 4);
    StoreTexel(texels, a & 0xFFFFFF);
    StoreTexel(texels + 4, a >> 24 | (b & 0xFFFF) << 8);
    StoreTexel(texels + 8, b >> 16 | (c & 0xFF) << 16);
    StoreTexel(texels + 12, c >> 8);
  }
  for (; x < width; ++x, source += 3, texels += 4) StoreTexel(texels, From24::Texel(source, tables));
}

template <typename Format>
void UploadRowsOf(const uint8_t* source, int32_t source_step, uint8_t* texels,
                  int32_t texel_pitch, int32_t width, int32_t height,
                  const UploadTables& tables, bool parallel) {
  auto row = [&](int32_t y) {
    UploadRow<Format>(source + static_cast<intptr_t>(y) * source_step,
                      texels + static_cast<intptr_t>(y) * texel_pitch, width, tables);
  };
  if (!parallel) {
    for (int32_t y = 0; y < height; ++y) row(y);
    return;
  }
#pragma omp parallel for schedule(static)
  for (int32_t y = 0; y < height; ++y) row(y);
}

using RowsKernel = void (*)(const uint8_t*, int32_t, uint8_t*, int32_t, int32_t, int32_t,
                           const UploadTables&, bool);
constexpr RowsKernel kRowsByBytes[5] = {nullptr, UploadRowsOf<From8>, UploadRowsOf<From16>,
                                        UploadRowsOf<From24>, UploadRowsOf<From32>};
}  // namespace

void UploadRows(const uint8_t* source, int32_t source_step, uint8_t* texels, int32_t texel_pitch,
                int32_t width, int32_t height, int32_t bytes_per_pixel,
                const UploadTables& tables, bool parallel) {
  if (width <= 0 || height <= 0 || bytes_per_pixel < 1 || bytes_per_pixel > 4) return;
  parallel = parallel && static_cast<int64_t>(width) * height >= kParallelPixels;
  kRowsByBytes[bytes_per_pixel](source, source_step, texels, texel_pitch, width, height, tables,
                                parallel);
}
