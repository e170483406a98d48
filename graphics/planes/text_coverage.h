// Anti-aliased text: the text is drawn eight times as large on a 1-bit scratch bitmap, and
// each 8 x 8 block of it becomes the coverage of one pixel, which is written into the
// plane by the plane's depth. No Windows header, so that the arithmetic is tested natively
// on synthetic bitmaps.
#pragma once

#include <cstdint>

#include "graphics/planes/plane.h"

// 4 x the set bits of a byte; the capped table is the same but for 255, which gives 31, so
// that a fully set block sums to 7 x 32 + 31 = 255.
extern uint8_t g_popCount4[256];
extern uint8_t g_popCount4Capped[256];
void BuildCoverageTables();

// The coverage (0 to 255) of the 8 x 8 block whose first row's byte is at block, rows
// row_step bytes apart: its first seven rows through g_popCount4, the eighth through
// g_popCount4Capped.
inline uint32_t BlockCoverage(const uint8_t* block, int32_t row_step) {
  uint32_t a = 0;
  for (int row = 0; row < 7; ++row, block += row_step) a += g_popCount4[*block];
  return a + g_popCount4Capped[*block];
}

// Bits of the text colour word.
constexpr uint32_t TEXT_OPAQUE = 0x40000000;
constexpr uint32_t TEXT_WRITE_ALPHA = 0x80000000;

// Pixels of a plane, top row first: rows row_step bytes apart.
struct PixelRows {
  uint8_t* top;
  int32_t rowStep;
  int32_t bitCount;
};
// The 1-bit scratch, top row first.
struct ScratchRows {
  const uint8_t* top;
  int32_t rowStep;
};
// What the coverage is written with.
struct TextInk {
  uint32_t rgb;              // the text colour, 0x00RRGGBB
  bool writeAlpha;           // TEXT_WRITE_ALPHA: store colour and coverage on 24 and 32 bits
  const uint8_t* multiply;   // g_multiplyTable, [u][v] at u x 256 + v
};

// Writes the coverage of text drawn at (x, y) into the pixels of dest (a non-empty
// rectangle of the plane, with dest.left >= x and dest.top >= y): pixel (px, py) takes the
// block at subpixel column 8 (px - x) and row 8 (py - y) of the scratch; pixels of
// coverage 0 are left alone. With `reversed` the coverage goes into dest from its last
// pixel backwards (rows bottom to top, each right to left), for text drawn turned by half
// a turn. By depth, a the coverage and T the text colour:
//   32 bits, writeAlpha: a << 24 | T;
//   24 bits, writeAlpha: T as 5:5:5 in the first two bytes, a in the third;
//   24 and 32 bits: a = 255 gives T, else each of blue, green and red is
//     M[255 - a][old] + M[a][T]; a fourth byte is left alone;
//   16 bits: a = 255 gives T as 5:5:5, else each 5-bit channel is M[255 - a][old] + M[a][T's];
//   8 bits: the index a itself, which makes the plane a coverage mask.
// Other depths are left alone. The rows run in parallel when `parallel` is set.
void WriteTextCoverage(const PixelRows& plane, const Rect& dest, const ScratchRows& scratch,
                       int32_t x, int32_t y, const TextInk& ink, bool reversed, bool parallel);
