// The pixel-format traits on their own: each colour form and alpha form loaded into
// channels and stored back with each choice of written channels, and the key values.
// Every other byte of the pixel must stay as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "graphics/blend/pixel_formats.h"
#include "tests/graphics/blend/blit_test_support.h"

namespace {

// The fixture holds what a format needs besides the pixel: a palette for the indexed loads and a
// context giving access to the 5:5:5 table and the inverse palette. The helpers below turn a load
// or a store into a string of four decimal bytes, so one table can compare formats of different
// widths.
class PixelFormats : public testing::Test {
 protected:
  void SetUp() override {
    PrepareBlitTables(11);
    // Entry 5 becomes 5, 5 ^ 0x55 = 80, 250, 15: four different bytes, so swapped channels cannot
    // pass. From i = 86 on, the last product exceeds 255 and the cast keeps its low 8 bits.
    for (int i = 0; i < 256; ++i)
      palette_[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i ^ 0x55),
                     static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 3)};
    context_.rgb555 = g_rgb555ToRgb;
    context_.inverse = g_inversePalette;
  }
  RgbQuad palette_[256];
  BlitContext context_{};
};

std::string Bytes(const uint8_t* p, int n) {
  std::string s;
  // The space follows the last number too, so expectations can be joined from pieces such as inv +
  // "128 153 66 ".
  for (int i = 0; i < n; ++i) s += std::to_string(p[i]) + " ";
  return s;
}

// Stores v into a copy of `before` with the given channels written; the resulting bytes.
template <class F, uint32_t Write, bool KeepBit15 = false>
std::string Stored(const uint8_t (&before)[4], const Channels& v, const BlitContext& c) {
  // The copy lets one constant pixel serve many rows. All four bytes are returned even for a
  // 1-byte format, which exposes a write past the pixel's own bytes.
  uint8_t p[4];
  std::memcpy(p, before, 4);
  F::template Store<Write, KeepBit15>(p, v, c);
  return Bytes(p, 4);
}

template <class F>
std::string Loaded(const uint8_t (&p)[4], const RgbQuad* palette, const BlitContext& c) {
  // The fourth channel is compared as well: 0 for 5:5:5 and 24-bit pixels, the palette entry's
  // last byte for 8-bit colour, the index itself for 8-bit numbers.
  return Bytes(F::Load(p, palette, c).c, 4);
}

TEST_F(PixelFormats, LoadAndStoreEveryForm) {
  const BlitContext& c = context_;
  const uint8_t px[4] = {5, 0x80, 0x99, 0x42};   // index 5; 5:5:5 word 0x8005 with bit 15
  const uint8_t blue[4] = {0x1F, 0x80, 0x99, 0x42};  // 5:5:5 blue 31, bit 15 set
  const Channels v = {{255, 8, 16, 200}};
  // Each channel drops its low 3 bits: red 16 gives 2, green 8 gives 1, blue 255 gives 31, so the
  // word is 2048 + 32 + 31 = 0x083F. Its bytes are 63 and 8, and 8 becomes 136 when bit 15 is
  // kept.
  const uint32_t narrow = 16u >> 3 << 10 | 8u >> 3 << 5 | 255u >> 3;
  const std::string inv = std::to_string(g_inversePalette[narrow]) + " ";
  const std::string lo = std::to_string(narrow & 0xFF) + " ", hi = std::to_string(narrow >> 8) + " ";
  // The word 0x801F has to load as entry 0x1F, since bit 15 is no part of the colour. Blue is the
  // entry's lowest byte.
  const uint32_t wide = g_rgb555ToRgb[0x1F];
  const std::string wide_bgr = std::to_string(wide & 0xFF) + " " + std::to_string(wide >> 8 & 0xFF) +
                               " " + std::to_string(wide >> 16 & 0xFF) + " ";
  struct Case {
    const char* what;
    std::string got, expected;
  };
  const Case cases[] = {
      {"8-bit colour load", Loaded<IndexColor8>(px, palette_, c), "5 80 250 15 "},
      {"8-bit colour store", Stored<IndexColor8, WRITE_COLOR>(px, v, c), inv + "128 153 66 "},
      {"8-bit number load", Loaded<IndexNumber8>(px, palette_, c), "5 5 5 5 "},
      {"8-bit number store", Stored<IndexNumber8, WRITE_COLOR>(px, v, c), "255 128 153 66 "},
      {"8-bit number alpha store", Stored<IndexNumber8, WRITE_ALPHA>(px, v, c), "200 128 153 66 "},
      {"5:5:5 load ignores bit 15", Loaded<Rgb555>(blue, palette_, c), wide_bgr + "0 "},
      {"5:5:5 store clears bit 15", Stored<Rgb555, WRITE_COLOR>(blue, v, c), lo + hi + "153 66 "},
      {"5:5:5 store keeps bit 15", Stored<Rgb555, WRITE_COLOR, true>(blue, v, c),
       lo + std::to_string((narrow >> 8) | 0x80) + " 153 66 "},
      {"5:5:5 alpha store writes nothing", Stored<Rgb555, WRITE_ALPHA>(blue, v, c), "31 128 153 66 "},
      {"24-bit load", Loaded<Rgb24>(px, palette_, c), "5 128 153 0 "},
      {"24-bit store", Stored<Rgb24, WRITE_COLOR>(px, v, c), "255 8 16 66 "},
      {"32-bit load", Loaded<Rgba32>(px, palette_, c), "5 128 153 66 "},
      {"32-bit colour store keeps alpha", Stored<Rgba32, WRITE_COLOR>(px, v, c), "255 8 16 66 "},
      {"32-bit alpha store", Stored<Rgba32, WRITE_ALPHA>(px, v, c), "5 128 153 200 "},
      {"32-bit store", Stored<Rgba32, WRITE_COLOR | WRITE_ALPHA>(px, v, c), "255 8 16 200 "},
      {"index + alpha load", Loaded<IndexAlpha16>(px, palette_, c), "5 80 250 128 "},
      {"index + alpha colour store", Stored<IndexAlpha16, WRITE_COLOR>(px, v, c), inv + "128 153 66 "},
      {"index + alpha alpha store", Stored<IndexAlpha16, WRITE_ALPHA>(px, v, c), "5 200 153 66 "},
      {"index number + alpha load", Loaded<IndexNumberAlpha16>(px, palette_, c), "5 5 5 128 "},
      {"index number + alpha store", Stored<IndexNumberAlpha16, WRITE_COLOR | WRITE_ALPHA>(px, v, c),
       "255 200 153 66 "},
      {"5:5:5 + alpha load ignores bit 15", Loaded<Rgb555Alpha24>(blue, palette_, c), wide_bgr + "153 "},
      {"5:5:5 + alpha colour store", Stored<Rgb555Alpha24, WRITE_COLOR>(blue, v, c), lo + hi + "153 66 "},
      {"5:5:5 + alpha alpha store", Stored<Rgb555Alpha24, WRITE_ALPHA>(blue, v, c), "31 128 200 66 "},
  };
  for (const Case& k : cases) EXPECT_EQ(k.got, k.expected) << k.what;
}

TEST_F(PixelFormats, KeyValues) {
  const uint8_t p[4] = {0x1F, 0x80, 0x99, 0x42};
  EXPECT_EQ(IndexColor8::KeyValue(p, false), 0x1Fu);
  EXPECT_EQ(IndexNumber8::KeyValue(p, false), 0x1Fu);
  // The bytes are read low first, 0x1F + 0x80 * 256 = 0x801F; passing true drops bit 15 from the
  // value.
  EXPECT_EQ(Rgb555::KeyValue(p, false), 0x801Fu);
  EXPECT_EQ(Rgb555::KeyValue(p, true), 0x001Fu);
  EXPECT_EQ(Rgb24::KeyValue(p, false), 0x99801Fu);
  EXPECT_EQ(Rgba32::KeyValue(p, false), 0x99801Fu);  // the alpha takes no part
}

}  // namespace
