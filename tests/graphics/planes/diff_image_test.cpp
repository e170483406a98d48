// Difference images as a table of hand-built code sequences on a small plane: each case
// names the pixels it changes, and every other pixel must keep its value.
#include <cstring>

#include "tests/graphics/planes/image_test_support.h"

namespace {
// The bounds that the cases run up against: columns 0 to 7 and rows 0 to 3.
constexpr int32_t W = 8, H = 4;
// No case writes this value, so a stray write shows; a 4-bit plane keeps only its low half, 0xE.
constexpr uint32_t BACKGROUND = 0xEE;

struct Change {
  int32_t x, y;
  uint32_t value;
};
// The codes as the cases use them: a byte above 0 skips that many pixels; 0 then 0 goes down a row
// and back to column x; 0 then 1 ends; 0 then a larger n copies the n - 1 pixels that follow. So
// {2, 0, 4, 5, 6, 7, 0, 1} at (0, 0) skips to column 2, writes 5, 6, 7 to columns 2 to 4 and ends.
struct DiffCase {
  const char* what;
  int32_t x, y;
  Bytes codes;
  int result;
  // In a failing case these are the pixels written before the failure, which are not undone.
  std::vector<Change> changes;
  Rect rect = {0, 0, 2, 2};
  int32_t bpp = 8;
  const char* magic = "DIFF";
  int32_t plane_bits = 8;
};

Bytes Header(const DiffCase& c) {
  Bytes b(32, 0);
  std::memcpy(b.data(), c.magic, 4);
  // The block is 32 bytes: the magic at 0, zeros at 4 to 11, then these words at 12, 16, 20, 24
  // and 28.
  const int32_t words[5] = {c.bpp, c.rect.left, c.rect.top, c.rect.right, c.rect.bottom};
  std::memcpy(b.data() + 12, words, sizeof words);
  return b;
}

std::vector<DiffCase> DiffCases() {
  // With y = 3 the default rectangle would have its bottom at 3 + 2 = 5, past H, and the header
  // would be refused; a height of 1 gives 4, which fits, so the codes are reached.
  const Rect wide{0, 0, 8, 1};
  return {
      {"the end at once", 1, 1, {0, 1}, 1, {}},
      {"skip, copy, end", 0, 0, {2, 0, 4, 5, 6, 7, 0, 1}, 1, {{2, 0, 5}, {3, 0, 6}, {4, 0, 7}}},
      {"next row returns to column x", 3, 1, {1, 0, 2, 9, 0, 0, 0, 3, 1, 2, 0, 1}, 1,
       {{4, 1, 9}, {3, 2, 1}, {4, 2, 2}}},
      {"a copy that ends at the row's end", 5, 0, {0, 4, 1, 2, 3, 0, 1}, 1, {{5, 0, 1}, {6, 0, 2}, {7, 0, 3}}},
      {"a skip to the row's end, then a next row", 6, 2, {2, 0, 0, 0, 2, 4, 0, 1}, 1, {{6, 3, 4}}},
      {"a next row onto the row below the last, then the end", 0, 3, {0, 0, 0, 1}, 1, {}, wide},
      // Header checks: nothing changes.
      {"a wrong magic", 0, 0, {0, 2, 1, 0, 1}, 0, {}, {0, 0, 2, 2}, 8, "DIFX"},
      {"bits per pixel not the plane's", 0, 0, {0, 2, 1, 0, 1}, 0, {}, {0, 0, 2, 2}, 16},
      {"an empty rectangle", 0, 0, {0, 2, 1, 0, 1}, 0, {}, {1, 1, 1, 3}},
      {"left before the plane", 1, 0, {0, 1}, 0, {}, {-2, 0, 1, 1}},
      {"right past the plane", 1, 0, {0, 1}, 0, {}, {0, 0, 8, 1}},
      {"top above the plane", 0, 1, {0, 1}, 0, {}, {0, -2, 1, 1}},
      {"bottom past the plane", 0, 1, {0, 1}, 0, {}, {0, 0, 1, 4}},
      {"x below 0", -1, 0, {0, 1}, 0, {}},
      {"y below 0", 0, -1, {0, 1}, 0, {}},
      {"4-bit planes", 0, 0, {0, 1}, 0, {}, {0, 0, 2, 2}, 4, "DIFF", 4},
      // The codes are bounded by the plane, not by the rectangle.
      {"a skip past the row's end", 4, 0, {5, 0, 2, 1, 0, 1}, 0, {}},
      {"a copy past the row's end", 6, 0, {0, 4, 1, 2, 3, 0, 1}, 0, {}},
      {"a next row past the plane", 0, 2, {0, 0, 0, 0, 0, 0, 0, 1}, 0, {}},
      {"a copy on the row below the last", 0, 3, {0, 0, 0, 2, 1, 0, 1}, 0, {}, wide},
      {"codes that end without the end code", 0, 0, {1, 1}, 0, {}},
      {"codes that end inside a pair", 0, 0, {0}, 0, {}},
      {"codes that end inside a copy", 0, 0, {0, 4, 1, 2}, 0, {}},
      {"a copy, then a run off the plane: the copy stays", 0, 0, {0, 2, 7, 9}, 0, {{0, 0, 7}}},
  };
}

TEST_F(GraphicsTest, DifferenceImageCodesPatchOnlyWhatTheySay) {
  for (const DiffCase& c : DiffCases()) {
    SCOPED_TRACE(c.what);
    Plane* plane = PlaceShortPalettePlane(3, W, H, c.plane_bits, 0);
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W; ++x) SetRawPixel(plane, x, y, BACKGROUND);
    Bytes data = Header(c);
    // The size passed below ends with the last code, so the cut-off cases run out of bytes exactly
    // there.
    data.insert(data.end(), c.codes.begin(), c.codes.end());
    Rect out{-9, -9, -9, -9};
    EXPECT_EQ(RunDiffImage(plane, c.x, c.y, data.data(), data.size(), &out), c.result);
    // The rectangle is expected even from refused blocks, such as one with a wrong magic; for a
    // negative x or y it is not compared.
    if (c.x >= 0 && c.y >= 0) {
      EXPECT_EQ(out.left, c.rect.left);
      EXPECT_EQ(out.bottom, c.rect.bottom);
    }
    for (int32_t y = 0; y < H; ++y) {
      for (int32_t x = 0; x < W; ++x) {
        uint32_t want = c.plane_bits == 4 ? BACKGROUND & 15 : BACKGROUND;
        for (const Change& change : c.changes)
          if (change.x == x && change.y == y) want = change.value;
        ASSERT_EQ(RawPixel(plane, x, y), want) << "pixel " << x << ", " << y;
      }
    }
  }
}

TEST_F(GraphicsTest, DifferenceImagesCopyWholePixelsOfWiderPlanes) {
  Plane* plane = PlaceShortPalettePlane(3, 4, 2, 24, 0);
  const DiffCase c{"24 bits", 1, 1, {}, 1, {}, {0, 0, 3, 1}, 24};
  Bytes data = Header(c);
  // Skips and copies count pixels, not bytes: skip 1 to column 2, then 3 means 2 pixels of 3 bytes
  // each, blue first.
  const Bytes codes = {1, 0, 3, 1, 2, 3, 4, 5, 6, 0, 1};
  data.insert(data.end(), codes.begin(), codes.end());
  EXPECT_EQ(RunDiffImage(plane, 1, 1, data.data(), data.size(), nullptr), 1);
  EXPECT_EQ(RawPixel(plane, 2, 1), 0x030201u);
  EXPECT_EQ(RawPixel(plane, 3, 1), 0x060504u);
  EXPECT_EQ(RawPixel(plane, 1, 1), 0u);
}

TEST_F(GraphicsTest, TheRectangleIsHandedOutBeforeTheChecksButNotFromAShortBlock) {
  Plane* plane = PlaceShortPalettePlane(3, W, H, 8, 0);
  DiffCase c{"", 0, 0, {}, 0, {}, {1, 2, 3, 4}, 8, "NOPE"};
  const Bytes data = Header(c);
  Rect out{};
  EXPECT_EQ(RunDiffImage(plane, 0, 0, data.data(), data.size(), &out), 0);
  EXPECT_EQ(out.left, 1);
  EXPECT_EQ(out.top, 2);
  EXPECT_EQ(out.right, 3);
  EXPECT_EQ(out.bottom, 4);
  Rect untouched{7, 7, 7, 7};
  // One byte short of the 32-byte header, so no rectangle is handed out.
  EXPECT_EQ(RunDiffImage(plane, 0, 0, data.data(), 31, &untouched), 0);
  EXPECT_EQ(untouched.left, 7);
  EXPECT_EQ(RunDiffImage(nullptr, 0, 0, data.data(), data.size(), &untouched), 0);
  EXPECT_EQ(untouched.left, 7);
}
}  // namespace
