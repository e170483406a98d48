/*
 * Turns the eight-times scratch bitmap into pixels of a plane. WriteTextCoverage picks a rule type
 * from the plane's depth, and WriteRows is instantiated for that rule, so the depth is tested once
 * per call and not per pixel. BuildCoverageTables must run first: the tables start zeroed, and
 * with them every block would count as uncovered and nothing would be drawn.
 */
#include "graphics/planes/text_coverage.h"

#include <cstring>

uint8_t g_popCount4[256];
uint8_t g_popCount4Capped[256];

void BuildCoverageTables() {
  for (uint32_t b = 0; b < 256; ++b) {
    uint32_t bits = 0;
    for (uint32_t v = b; v; v >>= 1) bits += v & 1;
    g_popCount4[b] = static_cast<uint8_t>(4 * bits);
    // With 32 here a full block would sum to 256, which wraps to 0 when a rule stores it in one
    // byte.
    g_popCount4Capped[b] = b == 255 ? 31 : g_popCount4[b];
  }
}

namespace {
// Below this many pixels the coverage is written on one thread.
constexpr int64_t kParallelPixels = 16384;

inline uint32_t Multiply(const TextInk& ink, uint32_t u, uint32_t v) {
  return ink.multiply[u * 256 + v];
}
inline uint32_t Blend(const TextInk& ink, uint32_t a, uint32_t old, uint32_t text) {
  return Multiply(ink, 255 - a, old) + Multiply(ink, a, text);
}
// Keeps the top five bits of each channel and leaves bit 15 clear: 0xFF8040 becomes 31, 16, 8, the
// word 0x7E08.
inline uint16_t To555(uint32_t rgb) {
  return static_cast<uint16_t>((rgb >> 19 & 0x1F) << 10 | (rgb >> 11 & 0x1F) << 5 |
                               (rgb >> 3 & 0x1F));
}

// One rule per depth: pixel p takes coverage a (1 to 255).
struct AlphaInto32 {
  static constexpr int kBytes = 4;
  static void Write(uint8_t* p, uint32_t a, const TextInk& ink) {
    // The mask keeps stray high bits of the colour out of the coverage byte.
    const uint32_t pixel = a << 24 | (ink.rgb & 0xFFFFFF);
    std::memcpy(p, &pixel, 4);
  }
};
struct AlphaInto24 {
  static constexpr int kBytes = 3;
  static void Write(uint8_t* p, uint32_t a, const TextInk& ink) {
    const uint16_t word = To555(ink.rgb);
    p[0] = static_cast<uint8_t>(word);
    p[1] = static_cast<uint8_t>(word >> 8);
    p[2] = static_cast<uint8_t>(a);
  }
};
template <int Bytes>
struct BlendIntoRgb {
  static constexpr int kBytes = Bytes;
  static void Write(uint8_t* p, uint32_t a, const TextInk& ink) {
    for (int c = 0; c < 3; ++c) {
      // Byte 0 of the pixel is blue, the lowest byte of rgb, so the same index serves both.
      const uint32_t text = ink.rgb >> (8 * c) & 0xFF;
      p[c] = static_cast<uint8_t>(a == 255 ? text : Blend(ink, a, p[c], text));
    }
  }
};
struct BlendInto16 {
  static constexpr int kBytes = 2;
  static void Write(uint8_t* p, uint32_t a, const TextInk& ink) {
    const uint32_t text = To555(ink.rgb);
    uint32_t word = text;
    if (a != 255) {
      const uint32_t old = static_cast<uint32_t>(p[1] << 8 | p[0]);
      word = 0;
      // Blue, green and red in turn, as 5-bit values while the coverage keeps its 0 to 255 range.
      // Bit 15 of the old pixel is not carried over.
      for (int shift = 0; shift <= 10; shift += 5)
        word |= Blend(ink, a, old >> shift & 0x1F, text >> shift & 0x1F) << shift;
    }
    p[0] = static_cast<uint8_t>(word);
    p[1] = static_cast<uint8_t>(word >> 8);
  }
};
struct CoverageInto8 {
  static constexpr int kBytes = 1;
  static void Write(uint8_t* p, uint32_t a, const TextInk&) { *p = static_cast<uint8_t>(a); }
};

template <typename Rule>
void WriteRows(const PixelRows& plane, const Rect& dest, const ScratchRows& scratch, int32_t x,
               int32_t y, const TextInk& ink, bool reversed, bool parallel) {
  const int32_t width = dest.right - dest.left, height = dest.bottom - dest.top;
  auto write_row = [&](int32_t j) {
    const int32_t row = dest.top + j;
    // One pixel is eight scratch rows down but one byte across, since a byte holds eight
    // subpixels. With y = 10, row 12 starts at scratch row 16.
    const uint8_t* blocks = scratch.top + static_cast<intptr_t>(8 * (row - y)) * scratch.rowStep +
                            (dest.left - x);
    // Only the output position is reversed; the scratch is still read forwards. Each j has an
    // output row of its own, so the rows can run in parallel without a lock.
    const int32_t out_row = reversed ? dest.bottom - 1 - j : row;
    uint8_t* pixels = plane.top + static_cast<intptr_t>(out_row) * plane.rowStep;
    for (int32_t i = 0; i < width; ++i) {
      const uint32_t a = BlockCoverage(blocks + i, scratch.rowStep);
      if (a == 0) continue;
      const int32_t column = reversed ? dest.right - 1 - i : dest.left + i;
      Rule::Write(pixels + static_cast<intptr_t>(column) * Rule::kBytes, a, ink);
    }
  };
  // Text of a few thousand pixels never enters the parallel region, which costs more.
  if (!parallel) {
    for (int32_t j = 0; j < height; ++j) write_row(j);
    return;
  }
#pragma omp parallel for schedule(static)
  for (int32_t j = 0; j < height; ++j) write_row(j);
}
}  // namespace

void WriteTextCoverage(const PixelRows& plane, const Rect& dest, const ScratchRows& scratch,
                       int32_t x, int32_t y, const TextInk& ink, bool reversed, bool parallel) {
  // Widened before multiplying so that a large rectangle cannot overflow; 128 x 128 is just enough
  // for threads.
  parallel = parallel && static_cast<int64_t>(dest.right - dest.left) * (dest.bottom - dest.top) >=
                             kParallelPixels;
  // The rule argument is an empty object; only its type matters, as it selects the WriteRows
  // instance.
  auto write = [&](auto rule) {
    WriteRows<decltype(rule)>(plane, dest, scratch, x, y, ink, reversed, parallel);
  };
  switch (plane.bitCount) {
    case 32: return ink.writeAlpha ? write(AlphaInto32{}) : write(BlendIntoRgb<4>{});
    case 24: return ink.writeAlpha ? write(AlphaInto24{}) : write(BlendIntoRgb<3>{});
    case 16: return write(BlendInto16{});
    case 8: return write(CoverageInto8{});
  }
}
