// The arithmetic copies: the word forms against the channel rule, exhaustively, and worked
// examples, one pixel each, from the rules.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "graphics/copy/copy_arith.h"
#include "graphics/copy/copy_plane.h"
#include "tests/graphics/blend/blit_test_support.h"

namespace {

// The full 2 -> 2 add or subtract by channels: min(31, d + s) or max(0, d - s), bit 15
// the XOR of both bits 15.
uint32_t ChannelAddSub555(bool add, uint32_t d, uint32_t s) {
  // Bit 15 belongs to no channel. It is worked out here first, and the loop below fills in bits 0
  // to 14.
  uint32_t out = (d ^ s) & 0x8000;
  for (int shift = 0; shift <= 10; shift += 5) {
    const int dc = d >> shift & 31, sc = s >> shift & 31;
    // Both channels are held as int so that the difference can fall below 0 and be clamped; in
    // unsigned arithmetic 3 - 5 would wrap to a huge value.
    const int v = add ? std::min(31, dc + sc) : std::max(0, dc - sc);
    out |= static_cast<uint32_t>(v) << shift;
  }
  return out;
}

// The word forms handle three channels at once, so the danger is a carry or borrow leaking into a
// neighbour. All 1024 pairs are tried in each channel, with all four settings of the two top bits
// and four random sets of neighbours.
TEST(CopyPlaneArith, WordForms555MatchTheChannelRule) {
  TestRng rng(1);
  for (int shift = 0; shift <= 10; shift += 5)
    for (uint32_t dc = 0; dc < 32; ++dc)
      for (uint32_t sc = 0; sc < 32; ++sc)
        for (uint32_t bits15 = 0; bits15 < 4; ++bits15)
          for (int round = 0; round < 4; ++round) {
            // The other channels random, this one the pair.
            const uint32_t keep = ~(31u << shift) & 0x7FFF;
            // The mask keeps the random bits of the other two channels and clears this channel and
            // bit 15, which are then set from the loops. Bit 0 of bits15 goes to d and bit 1 to s.
            const uint32_t d = (rng.Next() & keep) | dc << shift | (bits15 & 1) << 15;
            const uint32_t s = (rng.Next() & keep) | sc << shift | (bits15 >> 1) << 15;
            ASSERT_EQ(AddWords555(d, s), ChannelAddSub555(true, d, s)) << std::hex << d << " " << s;
            ASSERT_EQ(SubWords555(d, s), ChannelAddSub555(false, d, s)) << std::hex << d << " " << s;
          }
}

// Every byte pair through the 4 -> 4 add and subtract rows (their SSE2 runs and the scalar
// tail) at every alpha: the destination bytes x, the source bytes y, in a 257 x 256 area
// so that each row ends in a tail.
TEST(CopyPlaneArith, QuadAddAndSubtractEveryBytePairAndWeight) {
  ASSERT_EQ(InitTables(), 1);
  // A row of 257 pixels is 1028 bytes, 64 runs of 16 and one pixel over, which sends the last
  // pixel through the tail.
  Plane* src = CreateDibPlane(257, 256, 32);
  Plane* dst = CreateDibPlane(257, 256, 32);
  std::vector<uint8_t> before(static_cast<size_t>(dst->stride) * 256);
  for (int32_t y = 0; y < 256; ++y)
    for (int32_t x = 0; x < 257; ++x) {
      uint8_t* s = GetPlanePixelAddress(src, x, y);
      uint8_t* d = GetPlanePixelAddress(dst, x, y);
      for (int i = 0; i < 4; ++i) {
        // Within a channel, x and y run through all 256 values, which gives every pair. The offset
        // of 64 per channel, wrapping at 256, makes the four bytes of a pixel differ, so a row
        // that mixed up channels would be caught.
        s[i] = static_cast<uint8_t>(y + 64 * i);
        d[i] = static_cast<uint8_t>(x + 64 * i);
      }
    }
  std::memcpy(before.data(), dst->bits, before.size());
  for (int op : {ARITH_ADD, ARITH_SUB})
    for (uint32_t alpha = 1; alpha <= 255; ++alpha) {
      // The copy writes over its own input, so the destination is restored before every round;
      // otherwise the results would pile up and the expected values below would not hold.
      std::memcpy(dst->bits, before.data(), before.size());
      ASSERT_EQ(CopyPlaneArith(dst, 0, 0, src, 0, 0, 257, 256, op, static_cast<int32_t>(alpha)), 1);
      // The weight runs from 2 to 256, and alpha 255 uses the whole source byte.
      const uint32_t w = alpha + 1;
      int wrong = 0;
      for (int32_t y = 0; y < 256 && !wrong; ++y) {
        const uint8_t* row = GetPlanePixelAddress(dst, 0, y);
        for (int32_t k = 0; k < 257 * 4; ++k) {
          const int i = k % 4, dv = (k / 4 + 64 * i) & 255, sv = (y + 64 * i) & 255;
          // The source is scaled and floored first and then added or subtracted with a clamp. With
          // alpha 127, d 200 and s 201, scaled is floor(201 * 128 / 256) = 100, so the add gives
          // 255 and the subtract 100. The cast to int lets the difference go below 0.
          const int scaled = static_cast<int>(sv * w / 256);
          const int want = op == ARITH_ADD ? std::min(255, dv + scaled) : std::max(0, dv - scaled);
          if (row[k] != want) {
            ADD_FAILURE() << "op " << op << " alpha " << alpha << " d " << dv << " s " << sv;
            wrong = 1;
            break;
          }
        }
      }
      // The loops stop at the first wrong byte and this ends the test, so a broken row reports one
      // pair and not thousands. The message above comes first because it names the values.
      ASSERT_FALSE(wrong);
    }
  DeletePlane(src);
  DeletePlane(dst);
}

// Every byte pair through the 3 -> 3 and 4 -> 4 multiply rows (16 bytes at a time, then
// the tail) at every alpha, against M from its definition.
TEST(CopyPlaneArith, MultiplyEveryBytePairAndWeight) {
  ASSERT_EQ(InitTables(), 1);
  // With 255 as one factor this returns the other unchanged, (255 * y + 128) / 255 = y, and with 0
  // it returns 0.
  const auto m = [](uint32_t x, uint32_t y) { return (x * y + 128) / 255; };
  for (int bytes : {3, 4}) {
    // For 3 bytes this is 342 pixels, 1026 bytes, with 2 left after the runs of 16; for 4 bytes it
    // is 257 pixels, 1028 bytes, with 4 left.
    const int32_t width = 256 * 4 / bytes + 1;  // a row holds every destination byte, then a tail
    Plane* src = CreateDibPlane(width, 256, 8 * bytes);
    Plane* dst = CreateDibPlane(width, 256, 8 * bytes);
    std::vector<uint8_t> before(static_cast<size_t>(dst->stride) * 256);
    for (int32_t y = 0; y < 256; ++y)
      for (int32_t k = 0; k < width * bytes; ++k) {
        // The index k counts bytes from the start of the row, across pixels. Each source row holds
        // one value and the destination bytes count up, so row y tests s = y against every d.
        GetPlanePixelAddress(src, 0, y)[k] = static_cast<uint8_t>(y);
        GetPlanePixelAddress(dst, 0, y)[k] = static_cast<uint8_t>(k);
      }
    std::memcpy(before.data(), dst->bits, before.size());
    for (uint32_t alpha = 1; alpha <= 255; ++alpha) {
      std::memcpy(dst->bits, before.data(), before.size());
      ASSERT_EQ(CopyPlaneArith(dst, 0, 0, src, 0, 0, width, 256, ARITH_MUL, static_cast<int32_t>(alpha)), 1);
      int wrong = 0;
      for (int32_t y = 0; y < 256 && !wrong; ++y) {
        const uint8_t* row = GetPlanePixelAddress(dst, 0, y);
        for (int32_t k = 0; k < width * bytes; ++k) {
          const uint32_t dv = k & 255, sv = static_cast<uint32_t>(y);
          // The product and the old destination are weighted and rounded apart, so the sum can end
          // one above d. With alpha 127, s 255 and d 1, m(127, 1) and m(128, 1) are both 1, and
          // the result is 2. A form that rounds once would not match.
          const uint32_t want = m(alpha, m(sv, dv)) + m(255 - alpha, dv);
          if (row[k] != want) {
            ADD_FAILURE() << bytes << " bytes, alpha " << alpha << " d " << dv << " s " << sv;
            wrong = 1;
            break;
          }
        }
      }
      ASSERT_FALSE(wrong);
    }
    DeletePlane(src);
    DeletePlane(dst);
  }
}

TEST(CopyPlaneArith, WorkedExamples) {
  ASSERT_EQ(InitTables(), 1);
  const auto c555 = [](uint32_t r, uint32_t g, uint32_t b) { return r << 10 | g << 5 | b; };
  // Add and subtract at 16 bits use the weight (alpha + 1) >> 3 out of 32, so alpha 6 gives 0 and
  // alpha 7 gives 1. In the first case 0x64 + 0xC8 is 300 and clamps to 0xFF, while 0x64 + 0x64 is
  // 200, 0xC8.
  const struct {
    int sb, db;
    uint32_t s, d;
    int op, alpha;
    uint32_t expected;
    const char* what;
  } cases[] = {
      {4, 4, 0x64646464, 0xC864C864, ARITH_ADD, 255, 0xFFC8FFC8, "bytes saturate, alpha too"},
      {4, 4, 0xC864C864, 0x64C864C8, ARITH_SUB, 255, 0x00640064, "bytes floor at 0"},
      {2, 2, 0x0000, 0x1234, ARITH_SUB, 255, 0x1234, "black subtracts nothing"},
      {2, 2, 0x1234, 0x1234, ARITH_SUB, 255, 0x0000, "itself gives black"},
      {2, 2, c555(5, 10, 20), c555(20, 10, 5), ARITH_SUB, 255, c555(15, 0, 0), "channels apart"},
      {2, 2, c555(1, 1, 16), c555(31, 0, 16), ARITH_ADD, 255, c555(31, 1, 31), "channels apart"},
      {2, 2, 0x8000, 0x0000, ARITH_ADD, 255, 0x8000, "bit 15 the XOR of both"},
      {2, 2, 0x8000, 0x8000, ARITH_SUB, 255, 0x0000, "bit 15 the XOR of both"},
      {2, 2, 0xFFFF, 0x8421, ARITH_ADD, 6, 0x0421, "w5 0 adds nothing; bit 15 cleared"},
      {2, 2, 0x7FFF, 0x0421, ARITH_ADD, 7, 0x0421, "w5 1 adds floor(s / 32) = 0"},
      {3, 3, 0xFFFFFF, 0x123456, ARITH_MUL, 255, 0x123456, "white multiplies by 1"},
      {3, 3, 0x000000, 0x123456, ARITH_MUL, 255, 0x000000, "black multiplies by 0"},
      {2, 2, 0x7FFF, 0x1234, ARITH_MUL, 255, 0x1234, "P5[d][31] = d"},
      {4, 4, 0x89ABCDEF, 0x89ABCDEF, ARITH_XOR, 255, 0x00000000, "XOR with itself, alpha too"},
      {3, 4, 0x0F0F0F, 0x80FFFFFF, ARITH_AND, 255, 0x800F0F0F, "3 -> 4 keeps the alpha"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Plane* src = CreateDibPlane(1, 1, 8 * c.sb);
    Plane* dst = CreateDibPlane(1, 1, 8 * c.db);
    std::memcpy(GetPlanePixelAddress(src, 0, 0), &c.s, c.sb);
    std::memcpy(GetPlanePixelAddress(dst, 0, 0), &c.d, c.db);
    EXPECT_EQ(CopyPlaneArith(dst, 0, 0, src, 0, 0, 1, 1, c.op, c.alpha), 1);
    // Cleared first, since a 16-bit or 24-bit destination fills just its low bytes.
    uint32_t got = 0;
    std::memcpy(&got, GetPlanePixelAddress(dst, 0, 0), c.db);
    EXPECT_EQ(got, c.expected) << std::hex << got;
    DeletePlane(src);
    DeletePlane(dst);
  }
}

TEST(CopyPlaneArith, PaletteSourcesKeepTheDestinationAlpha) {
  PrepareBlitTables(2);
  TestRng rng(3);
  Plane* src = MakeTestPlane(rng, 16, 16, 1);
  Plane* dst = MakeTestPlane(rng, 16, 16, 4);
  // The destination is not restored between the copies below, so each works on the result of the
  // one before. The fourth byte must still equal this first state after every operation and alpha.
  Plane* before = ClonePlane(dst);
  for (int op = ARITH_ADD; op < ARITH_OPERATION_COUNT; ++op)
    for (int alpha : {1, 128, 255}) {
      ASSERT_EQ(CopyPlaneArith(dst, 0, 0, src, 0, 0, 16, 16, op, alpha), 1);
      for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 16; ++x)
          ASSERT_EQ(GetPlanePixelAddress(dst, x, y)[3], GetPlanePixelAddress(before, x, y)[3]);
    }
  DeletePlane(src);
  DeletePlane(dst);
  DeletePlane(before);
}

TEST(CopyPlaneArith, RefusalsAndUnservedPairs) {
  ASSERT_EQ(InitTables(), 1);
  Plane* a = CreateDibPlane(4, 4, 16);
  Plane* b = CreateDibPlane(4, 4, 24);
  EXPECT_EQ(CopyPlaneArith(nullptr, 0, 0, a, 0, 0, 4, 4, ARITH_ADD, 255), 0);
  EXPECT_EQ(CopyPlaneArith(a, 0, 0, nullptr, 0, 0, 4, 4, ARITH_ADD, 255), 0);
  EXPECT_EQ(CopyPlaneArith(a, 9, 0, a, 0, 0, 4, 4, ARITH_ADD, 255), 0);  // clipped away
  std::memset(b->bits, 0x55, static_cast<size_t>(b->stride) * 4);
  // The result does not say whether pixels were written: a rectangle clipped away returns 0, but a
  // pair of widths with no rows returns 1. The fill of 0x55 is there to check that the destination
  // stayed as it was.
  EXPECT_EQ(CopyPlaneArith(b, 0, 0, a, 0, 0, 4, 4, ARITH_ADD, 255), 1);  // 2 -> 3: none
  EXPECT_EQ(GetPlanePixelAddress(b, 2, 2)[0], 0x55);
  DeletePlane(a);
  DeletePlane(b);
}

}  // namespace
