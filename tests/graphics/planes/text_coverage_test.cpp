// Anti-aliased text's coverage and its writes into planes of every depth, on synthetic
// 1-bit scratch bitmaps, against a plain reference written from the rules.
#include "graphics/planes/text_coverage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "tests/graphics/blend/crc32.h"

namespace {
// Checks how an 8 by 8 block of 1-bit scratch becomes one pixel's coverage and how that coverage
// goes into planes. Each test first runs BuildCoverageTables, because the lookup tables are shared
// globals. The randomised test works out every pixel again with ReferenceCoverage and
// ReferenceWrite, then compares whole planes with what WriteTextCoverage made. A set bit counts 4,
// so 64 bits would make 256; a full last row counts 31 instead, and 7 * 32 + 31 = 255 fits a byte.
TEST(TextCoverage, TablesSumAFullBlockTo255) {
  BuildCoverageTables();
  EXPECT_EQ(g_popCount4[0], 0);
  EXPECT_EQ(g_popCount4[0x81], 8);
  EXPECT_EQ(g_popCount4[255], 32);
  EXPECT_EQ(g_popCount4Capped[255], 31);
  EXPECT_EQ(g_popCount4Capped[254], 28);
  const uint8_t full[8] = {255, 255, 255, 255, 255, 255, 255, 255};
  EXPECT_EQ(BlockCoverage(full, 1), 255u);
  const uint8_t one[8] = {0, 0, 0, 0, 0, 0, 0, 1};
  EXPECT_EQ(BlockCoverage(one, 1), 4u);
  const uint8_t last_full[8] = {0, 0, 0, 0, 0, 0, 0, 255};
  EXPECT_EQ(BlockCoverage(last_full, 1), 31u);
}

int Bits(uint8_t b) {
  int n = 0;
  for (; b; b >>= 1) n += b & 1;
  return n;
}
// Product of two 0..255 fractions, rounded by the added 128: M(3, 50) is 278 / 255 = 1, where
// dividing 150 alone would give 0.
uint32_t M(uint32_t u, uint32_t v) { return (u * v + 128) / 255; }

// The reference: coverage of the block under pixel (px, py) for text drawn at (x, y).
uint32_t ReferenceCoverage(const std::vector<uint8_t>& scratch, int32_t bytes_per_row, int32_t px,
                           int32_t py, int32_t x, int32_t y) {
  uint32_t a = 0;
  for (int r = 0; r < 8; ++r) {
    // A scratch byte is eight bits across, so a pixel takes one byte from each of eight rows.
    // Pixel (12, 6) of text at (10, 5) reads byte 2 of rows 8 to 15.
    const uint8_t b = scratch[(8 * (py - y) + r) * bytes_per_row + (px - x)];
    a += r < 7 || b != 255 ? 4 * Bits(b) : 31;
  }
  return a;
}

// With alpha, 32 and 24 bits store the ink unblended with the coverage in the byte after it;
// without alpha, and at 16 bits, the old pixel is mixed in. 8 bits keep the coverage alone.
void ReferenceWrite(uint8_t* p, int32_t bits, uint32_t a, uint32_t rgb, bool write_alpha) {
  const uint32_t r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
  const uint32_t word555 = (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;
  if (bits == 32 && write_alpha) {
    p[0] = b, p[1] = g, p[2] = r, p[3] = a;
  } else if (bits == 24 && write_alpha) {
    p[0] = word555 & 0xFF, p[1] = word555 >> 8, p[2] = a;
  } else if (bits == 24 || bits == 32) {
    const uint32_t text[3] = {b, g, r};
    for (int c = 0; c < 3; ++c) p[c] = a == 255 ? text[c] : M(255 - a, p[c]) + M(a, text[c]);
  } else if (bits == 16) {
    uint32_t old = p[0] | p[1] << 8, out = 0;
    for (int shift = 0; shift <= 10; shift += 5) {
      const uint32_t o = old >> shift & 31, t = word555 >> shift & 31;
      // Coverage stays in 0..255 while the channels are 0..31: coverage 128 of 31 over 0 is (128 *
      // 31 + 128) / 255 = 16.
      out |= (a == 255 ? t : M(255 - a, o) + M(a, t)) << shift;
    }
    p[0] = out & 0xFF, p[1] = out >> 8;
  } else if (bits == 8) {
    p[0] = a;
  }
}

TEST(TextCoverage, WritesMatchTheReferenceAtEveryDepth) {
  BuildCoverageTables();
  std::vector<uint8_t> multiply(256 * 256);
  for (uint32_t u = 0; u < 256; ++u)
    for (uint32_t v = 0; v < 256; ++v) multiply[u * 256 + v] = static_cast<uint8_t>(M(u, v));
  std::mt19937 random(108);
  struct Mode {
    int32_t bits;
    bool writeAlpha;
  };
  const Mode modes[] = {{32, true}, {32, false}, {24, true}, {24, false}, {16, false}, {8, false}};
  for (int round = 0; round < 120; ++round) {
    const Mode mode = modes[round % 6];
    const bool reversed = round / 6 % 2;
    const int32_t width = 8 + random() % 40, height = 5 + random() % 30;  // the plane
    const int32_t bpp = mode.bits / 8, stride = (width * bpp + 3) / 4 * 4;
    // Text at (x, y) with a scratch of blocks_w x blocks_h blocks; x and y may lie
    // outside the plane, and the destination is cut by a clip inside it.
    const int32_t blocks_w = 2 + random() % 20, blocks_h = 2 + random() % 8;
    const int32_t x = static_cast<int32_t>(random() % (width + 8)) - 8;
    const int32_t y = static_cast<int32_t>(random() % (height + 4)) - 4;
    const int32_t clip_left = random() % 4, clip_top = random() % 3;
    // The right and bottom limits leave out the last block column and row: 5 blocks at x = 10 end
    // at 14, not 15.
    Rect dest = {std::max(x, clip_left), std::max(y, clip_top), std::min(x + blocks_w - 1, width),
                 std::min(y + blocks_h - 1, height)};
    if (dest.left >= dest.right || dest.top >= dest.bottom) continue;
    // A scratch with runs of full bytes (strokes) among random ones.
    const int32_t scratch_bytes = blocks_w + static_cast<int32_t>(random() % 3);
    // Rows may be up to two bytes longer than the blocks need, and the padding is filled too, so a
    // wrong row length would change the coverage.
    std::vector<uint8_t> scratch(static_cast<size_t>(scratch_bytes) * blocks_h * 8);
    for (uint8_t& b : scratch) {
      const uint32_t v = random() % 4;
      b = v == 0 ? 0 : v == 1 ? 255 : static_cast<uint8_t>(random());
    }
    std::vector<uint8_t> plane(static_cast<size_t>(stride) * height);
    for (uint8_t& b : plane) b = static_cast<uint8_t>(random());
    const uint32_t rgb = random() & 0xFFFFFF;

    std::vector<uint8_t> expected = plane;
    for (int32_t py = dest.top; py < dest.bottom; ++py)
      for (int32_t px = dest.left; px < dest.right; ++px) {
        const uint32_t a = ReferenceCoverage(scratch, scratch_bytes, px, py, x, y);
        // An uncovered pixel must keep its old bytes; in the storing modes a write would replace
        // them with ink or 0.
        if (a == 0) continue;
        // Reversed output reads the same coverage but starts at the opposite corner: with dest
        // columns 2 to 6, column 2 lands on 5 and column 5 on 2.
        const int32_t ox = reversed ? dest.right - 1 - (px - dest.left) : px;
        const int32_t oy = reversed ? dest.bottom - 1 - (py - dest.top) : py;
        ReferenceWrite(&expected[oy * stride + ox * bpp], mode.bits, a, rgb, mode.writeAlpha);
      }
    // The plane bottom-up as planes are, the scratch top-down.
    std::vector<uint8_t> flipped(plane.size());
    for (int32_t r = 0; r < height; ++r)
      std::copy_n(&plane[r * stride], stride, &flipped[(height - 1 - r) * stride]);
    // Row 0 is the last one in memory and the negative stride goes back from there: 10 rows of 28
    // bytes start at byte 252.
    const PixelRows flipped_rows = {flipped.data() + static_cast<size_t>(height - 1) * stride, -stride,
                                    mode.bits};
    const ScratchRows blocks = {scratch.data(), scratch_bytes};
    const TextInk ink = {rgb, mode.writeAlpha, multiply.data()};
    // The last argument is true every third round, and the expected bytes take no account of it,
    // so it must not change the result.
    WriteTextCoverage(flipped_rows, dest, blocks, x, y, ink, reversed, round % 3 == 0);
    for (int32_t r = 0; r < height; ++r)
      std::copy_n(&flipped[(height - 1 - r) * stride], stride, &plane[r * stride]);
    ASSERT_EQ(Crc32(plane.data(), plane.size()), Crc32(expected.data(), expected.size()))
        << mode.bits << " bits" << (mode.writeAlpha ? " alpha" : "") << (reversed ? " reversed" : "")
        << ", text at " << x << "," << y << ", dest " << dest.left << "," << dest.top << "-"
        << dest.right << "," << dest.bottom;
  }
}

TEST(TextCoverage, AFullBlockWithAlphaOn32BitsGivesAlpha255AndOtherDepthsAreLeftAlone) {
  BuildCoverageTables();
  // The multiply table is all zeros, so a channel mixed through it would become 0 instead of the
  // ink's value.
  std::vector<uint8_t> multiply(256 * 256, 0);
  std::vector<uint8_t> scratch(8 * 2, 255);  // 2 bytes a row, 8 rows: one full block (and a spare)
  uint32_t pixel = 0x11223344;
  const TextInk ink = {0xABCDEF, true, multiply.data()};
  WriteTextCoverage({reinterpret_cast<uint8_t*>(&pixel), 4, 32}, {0, 0, 1, 1}, {scratch.data(), 2},
                    0, 0, ink, false, false);
  EXPECT_EQ(pixel, 0xFFABCDEFu);
  uint8_t four_bit[4] = {0x12, 0x34, 0x56, 0x78};
  WriteTextCoverage({four_bit, 4, 4}, {0, 0, 1, 1}, {scratch.data(), 2}, 0, 0, ink, false, false);
  EXPECT_EQ(four_bit[0], 0x12);
}
}  // namespace
