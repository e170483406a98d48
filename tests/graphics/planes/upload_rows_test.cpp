// The upload row bodies against a plain reference written from the conversion rules, on
// random sizes, pitches (bottom-up sources included), tables and palettes.
#include "graphics/planes/upload_rows.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "tests/graphics/blend/crc32.h"

namespace {
// Compares UploadRows with a slow reference that works out one pixel at a time. The random test
// builds an expected buffer from ReferenceTexel, runs the blit into an equally filled buffer and
// compares checksums of both whole buffers. Two further tests compare the serial and parallel
// paths on a large image and check that unsupported depths and empty sizes write nothing. Buffers
// start as kUntouched where stray writes must show.
constexpr uint8_t kUntouched = 0xA7;

// Assembles the word low byte first, whatever the host's byte order: bytes 0x10, 0x20, 0x30 give
// 0x302010.
uint32_t Read(const uint8_t* p, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
  return v;
}

// The texel of one pixel, straight from the rules.
uint32_t ReferenceTexel(const uint8_t* p, int bytes, const UploadTables& t) {
  switch (bytes) {
    case 4: return Read(p, 4);
    case 3: return Read(p, 3);  // blue, green, red, X 0
    // The mask drops bit 15, so the index stays inside the 0x8000 entries: 0x8001 reads entry 1.
    case 2: return t.rgb555ToRgb[Read(p, 2) & 0x7FFF];
    default: return RgbQuadWord(t.palette[p[0]]);
  }
}

struct Fixture {
  std::vector<uint8_t> source, texels;
  std::vector<uint32_t> table;
  std::vector<RgbQuad> palette;
};

TEST(UploadRows, EveryFormatMatchesTheReferenceOnRandomRectangles) {
  std::mt19937 random(20);
  Fixture f;
  f.table.resize(0x8000);
  f.palette.resize(256);
  for (int round = 0; round < 400; ++round) {
    // Cycles through the four depths, 100 rounds each.
    const int bytes = 1 + round % 4;
    const int32_t width = 1 + random() % 90, height = 1 + random() % 40;
    // Rounds the row up to four bytes, then adds 0, 4 or 8 bytes of padding: 5 pixels of 3 bytes
    // take 15, so the stride is 16, 20 or 24.
    const int32_t stride = (width * bytes + 3) / 4 * 4 + 4 * static_cast<int32_t>(random() % 3);
    const int32_t pitch = width * 4 + 4 * static_cast<int32_t>(random() % 4);
    const bool bottom_up = random() % 2;
    const bool parallel = random() % 2;
    for (uint32_t& v : f.table) v = random();
    for (RgbQuad& q : f.palette) {
      const uint32_t v = random();
      q = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
           static_cast<uint8_t>(v >> 24)};
    }
    f.source.resize(static_cast<size_t>(stride) * height);
    for (uint8_t& b : f.source) b = static_cast<uint8_t>(random());
    // A bottom-up source starts at its last stored row and steps backwards. With stride 16 and
    // height 3 the rows are read at offsets 32, 16 and 0.
    const uint8_t* top = bottom_up ? f.source.data() + static_cast<size_t>(height - 1) * stride
                                   : f.source.data();
    const int32_t step = bottom_up ? -stride : stride;
    const UploadTables tables = {f.table.data(), f.palette.data()};

    std::vector<uint8_t> expected(static_cast<size_t>(pitch) * height, kUntouched);
    for (int32_t y = 0; y < height; ++y)
      for (int32_t x = 0; x < width; ++x) {
        const uint32_t texel = ReferenceTexel(top + y * step + x * bytes, bytes, tables);
        for (int i = 0; i < 4; ++i) expected[y * pitch + x * 4 + i] = static_cast<uint8_t>(texel >> (8 * i));
      }
    // Must use the same fill as the expected buffer, because the checksum also covers the pitch
    // padding; a write past width * 4 in a row then shows as a mismatch.
    f.texels.assign(expected.size(), kUntouched);
    UploadRows(top, step, f.texels.data(), pitch, width, height, bytes, tables, parallel);
    ASSERT_EQ(Crc32(f.texels.data(), f.texels.size()), Crc32(expected.data(), expected.size()))
        << bytes << " bytes, " << width << "x" << height << " stride " << stride << " pitch "
        << pitch << (bottom_up ? " bottom-up" : " top-down");
  }
}

TEST(UploadRows, LargeRectanglesRunInParallelToTheSameResult) {
  // Above the fork threshold, for every format.
  const int32_t width = 300, height = 120, pitch = width * 4;
  std::vector<uint32_t> table(0x8000);
  // The product wraps modulo 2^32, and the odd multiplier keeps all entries distinct, so a wrong
  // index gives a wrong texel.
  for (uint32_t i = 0; i < table.size(); ++i) table[i] = i * 2654435761u;
  std::vector<RgbQuad> palette(256);
  for (uint32_t i = 0; i < 256; ++i) palette[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 7), 0};
  const UploadTables tables = {table.data(), palette.data()};
  for (int bytes = 1; bytes <= 4; ++bytes) {
    std::vector<uint8_t> source(static_cast<size_t>(width) * bytes * height);
    for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint8_t>(i * 31 + i / 7);
    std::vector<uint8_t> one(static_cast<size_t>(pitch) * height), many(one.size());
    UploadRows(source.data(), width * bytes, one.data(), pitch, width, height, bytes, tables, false);
    UploadRows(source.data(), width * bytes, many.data(), pitch, width, height, bytes, tables, true);
    EXPECT_EQ(one, many) << bytes;
    // Equality alone would also hold if both runs drew nothing, so pixel 5 of the first row is
    // checked against the reference too.
    EXPECT_EQ(Read(&one[4 * 5], 4), ReferenceTexel(&source[5 * bytes], bytes, tables)) << bytes;
  }
}

TEST(UploadRows, OtherDepthsAndEmptyRectanglesCopyNothing) {
  std::vector<uint8_t> source(64, 0x55), texels(256, kUntouched);
  // Neither the source bytes, the table words nor the zeroed palette contain 0xA7, so a copied
  // value can't pass for an untouched byte.
  std::vector<uint32_t> table(0x8000, 1);
  std::vector<RgbQuad> palette(256);
  const UploadTables tables = {table.data(), palette.data()};
  // 0 and 5 lie just outside the supported 1 to 4 bytes per pixel.
  for (int bytes : {0, 5}) UploadRows(source.data(), 8, texels.data(), 32, 2, 2, bytes, tables, false);
  UploadRows(source.data(), 8, texels.data(), 32, 0, 2, 4, tables, false);
  UploadRows(source.data(), 8, texels.data(), 32, 2, -1, 4, tables, false);
  for (uint8_t b : texels) ASSERT_EQ(b, kUntouched);
}
}  // namespace
