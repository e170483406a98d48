// The worked cases of the compositing rules as one table: a 1 x 1 source turned at angle 0
// onto a 1 x 1 destination, the bytes given raw (so each pixel layout is read as it is
// stored), through RotateBlitPlane and the reference alike. Composite results one low,
// the word copy with its bit 15, beneath and atop at the alpha edges, the luminance and the
// index arithmetic of monotone, coverage at its edges, the band and the ramp, and the
// attached plane's first byte at 1 and 32 bits.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "graphics/rotate/rotate_blit.h"
#include "tests/graphics/blend/blit_test_support.h"
#include "tests/graphics/rotate/rotate_reference.h"

namespace {

// Runs a table of hand-worked single-pixel blits and checks each result byte for byte. Every row
// supplies a blend record, raw source and destination bytes and the wanted bytes, and may add an
// attached plane. The loop builds fresh planes for the row, draws once with RotateBlitPlane and
// once with ReferenceRotateBlit into separate destinations, and compares both with the wanted
// bytes, so the table checks the reference as well as the blit. The colour mapping switch is a
// global, set for each row and put back to 0 at the end.
struct Bytes {
  int n;
  uint8_t b[4];
};

// The byte counts also choose the depths: src.n and dst.n times 8 are the bits per pixel of the
// planes. The comparison length comes from dst.n, so want must list as many bytes as dst. Rows
// that leave out the trailing fields get no attached plane and colour mapping 1.
struct Example {
  const char* name;
  BlendParams record;
  Bytes src, dst, want;
  int attached_bits = 0;  // an attached plane of this depth whose first byte is `mask`
  uint8_t mask = 0;
  // Stored in g_colorMapping before the row is drawn. Just the monotone 2>1 row sets it to 0,
  // which is why that row spells out the two attached plane fields before it.
  int color_mapping = 1;
};

// A 1 x 1 plane of `bits` whose first bytes are `raw`.
Plane* OnePixel(int bits, const uint8_t* raw, int n) {
  // Depths up to 8 bits ask for a full palette, 2 entries at 1 bit and 256 at 8 bits; deeper
  // planes ask for none.
  BitmapInfoHeader* h = AllocatePlaneHeader(bits, bits <= 8 ? 1u << bits : 0u);
  h->biSize = 40;
  h->biWidth = 1;
  h->biHeight = 1;
  h->biPlanes = 1;
  h->biBitCount = static_cast<uint16_t>(bits);
  Plane* p = CreatePlaneFromHeader(h);
  // Copies n bytes with no check against the plane's size, so n must not exceed what the single
  // row holds.
  std::memcpy(p->bits, raw, n);
  return p;
}

// Writes the bytes as decimal numbers separated by spaces, so {16, 32, 48} becomes "16 32 48".
// Comparing text makes a failed check print all bytes of the pixel at once.
std::string Hex(const uint8_t* p, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += (i ? " " : "") + std::to_string(p[i]);
  return s;
}

TEST(RotateExamples, WorkedCasesOfTheCompositingRules) {
  PrepareBlitTables(5);
  const uint32_t white = 0xffffff;
  // A 3-byte source in these rows is a 5:5:5 word, low byte first, followed by an alpha byte. The
  // bytes 0x34, 0x92 form 0x9234, whose bit 15 is set, and a copied word must keep it; 0xff, 0x7f
  // form 0x7fff, three fields of 31 that widen to 255 each. Coverage colours are words with the
  // first stored byte lowest, so 0x302010 is wanted as 0x10, 0x20, 0x30. Two values after the
  // wanted bytes are the attached plane's depth and its first byte.
  const Example examples[] = {
      {"over 4>4, one low over alpha 0", {BLEND_OVER, 0, 255, 0, 0, 0},
       {4, {200, 100, 50, 200}}, {4, {9, 9, 9, 0}}, {4, {199, 99, 49, 200}}},
      {"over 4>4, white of alpha 1 over opaque white", {BLEND_OVER, 0, 255, 0, 0, 0},
       {4, {255, 255, 255, 1}}, {4, {255, 255, 255, 255}}, {4, {254, 254, 254, 255}}},
      {"over 4>4, exact at sample alpha 128", {BLEND_OVER, 0, 255, 0, 0, 0},
       {4, {255, 128, 1, 128}}, {4, {0, 0, 0, 0}}, {4, {255, 128, 1, 128}}},
      {"over 4>4, one low at sample alpha 50", {BLEND_OVER, 0, 255, 0, 0, 0},
       {4, {255, 128, 1, 50}}, {4, {0, 0, 0, 0}}, {4, {254, 127, 1, 50}}},
      {"over 4>4, full weight copies four bytes", {BLEND_OVER, 0, 255, 0, 0, 0},
       {4, {1, 2, 3, 255}}, {4, {9, 9, 9, 9}}, {4, {1, 2, 3, 255}}},
      {"over 4>4, sample alpha 0 leaves it", {BLEND_OVER, 0, 255, 0, 0, 0},
       {4, {1, 2, 3, 0}}, {4, {9, 9, 9, 9}}, {4, {9, 9, 9, 9}}},
      {"over 4>3 at alpha 128, white over black", {BLEND_OVER, 0, 128, 0, 0, 0},
       {4, {255, 255, 255, 255}}, {3, {0, 0, 0}}, {3, {128, 128, 128}}},
      {"over 4>3 at alpha 128, black over white", {BLEND_OVER, 0, 128, 0, 0, 0},
       {4, {0, 0, 0, 255}}, {3, {255, 255, 255}}, {3, {126, 126, 126}}},
      {"over 3>2 copies the word with bit 15", {BLEND_OVER, 0, 255, 0, 0, 0},
       {3, {0x34, 0x92, 255}}, {2, {0, 0}}, {2, {0x34, 0x92}}},
      {"over 3>4 reads 5:5:5 and alpha, byte 3 kept", {BLEND_OVER, 0, 255, 0, 0, 0},
       {3, {0xff, 0x7f, 255}}, {4, {0, 0, 0, 7}}, {4, {255, 255, 255, 7}}},
      {"over-tint 3>2 packs the tinted colour", {BLEND_OVER_TINT, 0, 255, 255, 0, 0},
       {3, {0x34, 0x92, 255}}, {2, {0xff, 0xff}}, {2, {0, 0}}},
      {"beneath 4>4 at destination alpha 0", {BLEND_BENEATH, 0, 255, 0, 0, 0},
       {4, {10, 20, 30, 77}}, {4, {200, 200, 200, 0}}, {4, {10, 20, 30, 0}}},
      {"beneath 4>4 at destination alpha 255", {BLEND_BENEATH, 0, 255, 0, 0, 0},
       {4, {10, 20, 30, 77}}, {4, {200, 201, 202, 255}}, {4, {200, 201, 202, 255}}},
      {"beneath 2>3 copies the word", {BLEND_BENEATH, 0, 255, 0, 0, 0},
       {2, {0x34, 0x92}}, {3, {0, 0, 0}}, {3, {0x34, 0x92, 0}}},
      {"atop 4>4 at destination alpha 0", {BLEND_ATOP, 0, 1, 0, 0, 0},
       {4, {10, 20, 30, 255}}, {4, {200, 200, 200, 0}}, {4, {200, 200, 200, 0}}},
      {"atop 4>4, an opaque sample replaces the colour", {BLEND_ATOP, 0, 1, 0, 0, 0},
       {4, {10, 20, 30, 255}}, {4, {200, 200, 200, 9}}, {4, {10, 20, 30, 9}}},
      {"atop 3>3 copies the word", {BLEND_ATOP, 0, 1, 0, 0, 0},
       {3, {0x34, 0x92, 255}}, {3, {1, 2, 9}}, {3, {0x34, 0x92, 9}}},
      {"monotone 4>3, red at level 0 is grey 76", {BLEND_MONOTONE, 0, 255, 0, 0, 0},
       {4, {0, 0, 255, 255}}, {3, {5, 5, 5}}, {3, {76, 76, 76}}},
      {"monotone 2>1 without colour mapping", {BLEND_MONOTONE, 0, 255, 127, 0,
                                                COLOR_INDEX_FLAG | 200},
       {2, {100, 255}}, {1, {7}}, {1, {150}}, 0, 0, 0},
      {"coverage 1>4 full", {BLEND_COVERAGE, 0, 255, 0, 0, 0x302010},
       {1, {255}}, {4, {1, 2, 3, 4}}, {4, {0x10, 0x20, 0x30, 255}}},
      {"coverage 1>4 at alpha 254", {BLEND_COVERAGE, 0, 254, 0, 0, white},
       {1, {255}}, {4, {0, 0, 0, 0}}, {4, {254, 254, 254, 254}}},
      {"coverage 1 at alpha 1 draws nothing", {BLEND_COVERAGE, 0, 1, 0, 0, white},
       {1, {1}}, {4, {1, 2, 3, 4}}, {4, {1, 2, 3, 4}}},
      {"band, alpha exactly 100", {BLEND_BAND_MASK, 0, 100, 0, 0, 0},
       {4, {1, 2, 3, 100}}, {3, {9, 9, 9}}, {3, {1, 2, 3}}},
      {"band, alpha 101 outside", {BLEND_BAND_MASK, 0, 100, 0, 0, 0},
       {4, {1, 2, 3, 101}}, {3, {9, 9, 9}}, {3, {9, 9, 9}}},
      {"soft, ramp 128 weighs 129", {BLEND_SOFT_MASK, 0, 1, 254, 0, 0},
       {4, {255, 255, 255, 128}}, {3, {0, 0, 0}}, {3, {128, 128, 128}}},
      {"soft, alpha 0 drawn whole", {BLEND_SOFT_MASK, 0, 1, 254, 0, 0},
       {4, {7, 8, 9, 0}}, {3, {0, 0, 0}}, {3, {7, 8, 9}}},
      {"soft, alpha 255 untouched", {BLEND_SOFT_MASK, 0, 1, 254, 0, 0},
       {4, {7, 8, 9, 255}}, {3, {0, 0, 0}}, {3, {0, 0, 0}}},
      {"masked over, a 32-bit attached plane gives its blue byte", {BLEND_OVER, 0, 255, 0, 0, 0},
       {4, {1, 2, 3, 0}}, {3, {9, 9, 9}}, {3, {1, 2, 3}}, 32, 255},
      {"masked over, mask 0 leaves it", {BLEND_OVER, 0, 255, 0, 0, 0},
       {4, {1, 2, 3, 255}}, {4, {9, 9, 9, 0}}, {4, {9, 9, 9, 0}}, 8, 0},
      {"masked over, a 16-bit source is 5:5:5", {BLEND_OVER, 0, 255, 0, 0, 0},
       {2, {0xff, 0x7f}}, {3, {0, 0, 0}}, {3, {255, 255, 255}}, 8, 255},
      {"masked over, a 1-bit attached plane's byte", {BLEND_OVER, 0, 255, 0, 0, 0},
       {4, {255, 255, 255, 0}}, {3, {0, 0, 0}}, {3, {128, 128, 128}}, 1, 0x80},
      {"masked over from an 8-bit source (an entry the plane lacks is black)",
       {BLEND_OVER, 0, 255, 0, 0, 0}, {1, {3}}, {3, {9, 9, 9}}, {3, {0, 0, 0}}, 8, 255},
  };
  for (const Example& e : examples) {
    SCOPED_TRACE(e.name);
    // Set for every row, so that none inherits the value of the row before it.
    g_colorMapping = e.color_mapping;
    Plane* src = OnePixel(e.src.n * 8, e.src.b, e.src.n);
    Plane* dst = OnePixel(e.dst.n * 8, e.dst.b, e.dst.n);
    // The reference needs its own destination with the same starting bytes, because blending reads
    // what is already there.
    Plane* expected = OnePixel(e.dst.n * 8, e.dst.b, e.dst.n);
    Plane* attached = nullptr;
    if (e.attached_bits) {
      // The bytes after the first are its complement: mask 255 gives {255, 0, 0, 0}. In the 32-bit
      // row, a blit that took its weight from another byte would see 0 instead of 255 and miss the
      // wanted result.
      const uint8_t raw[4] = {e.mask, static_cast<uint8_t>(~e.mask), static_cast<uint8_t>(~e.mask),
                              static_cast<uint8_t>(~e.mask)};
      // Below 8 bits the division would give 0, so one byte is copied: 1 bit copies 1 byte, 32
      // bits copy 4.
      attached = OnePixel(e.attached_bits, raw, e.attached_bits >= 8 ? e.attached_bits / 8 : 1);
    }
    BlendParams b = e.record;
    const uint8_t* table = nullptr;
    // The result is 1 even for rows whose pixel stays as it was, such as sample alpha 0; it
    // doesn't tell whether anything was drawn.
    EXPECT_EQ(RotateBlitPlane(dst, nullptr, src, nullptr, attached, &b, 0), 1);
    EXPECT_EQ(ReferenceRotateBlit(expected, nullptr, src, nullptr, attached, &b, 0, &table), 1);
    // The two comparisons are labelled apart: if just one fails, that implementation departs from
    // the row, and if both fail alike, the row's own numbers are the first thing to check.
    EXPECT_EQ(Hex(dst->bits, e.dst.n), Hex(e.want.b, e.dst.n)) << "blit";
    EXPECT_EQ(Hex(expected->bits, e.dst.n), Hex(e.want.b, e.dst.n)) << "reference";
    // The checks above are EXPECT and not ASSERT, so a failed row still reaches this cleanup and
    // the remaining rows still run.
    for (Plane* p : {src, dst, expected, attached}) DeletePlane(p);
  }
  // The switch is global to the process, so the value of the last row would otherwise carry over
  // into tests that run later.
  g_colorMapping = 0;
}

}  // namespace
