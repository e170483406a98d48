// Pixel reading, the palette copies and their limits, the palette in force and
// pal_change, colour values and the HSV conversions.
#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "tests/graphics/planes/planes_fixture.h"

namespace {
// Each case writes raw bytes into row 1 of a three-row plane and reads one pixel back directly and
// through getpixel. Row 0 is never written, so it must still read as index 0 or black.
TEST_F(GraphicsTest, PixelsReadAsColoursInEveryFormat) {
  struct PixelCase {
    int32_t bits;
    std::vector<uint8_t> row;  // the first bytes of the row
    int32_t x;
    uint32_t expected;  // a colour, or for indexed formats TestEntry of the index
    bool indexed;
  };
  // Multi-byte pixels are little-endian. Bytes {0x00, 0x7C} form the word 0x7C00, whose red is 31,
  // widened to (31 << 3) | (31 >> 2) = 255. In 24 bits, pixel 1 starts at byte 3, and 0x11, 0x22,
  // 0x33 are its blue, green and red.
  const PixelCase cases[] = {
      {1, {0x80, 0x01}, 0, TestEntry(1), true},  // most significant bit first
      {1, {0x80, 0x01}, 1, TestEntry(0), true},
      {1, {0x80, 0x01}, 15, TestEntry(1), true},
      {1, {0x80, 0x01}, 14, TestEntry(0), true},
      {4, {0xA5, 0x3C}, 0, TestEntry(10), true},  // high nibble first
      {4, {0xA5, 0x3C}, 1, TestEntry(5), true},
      {4, {0xA5, 0x3C}, 2, TestEntry(3), true},
      {4, {0xA5, 0x3C}, 3, TestEntry(12), true},
      {8, {7, 200}, 1, TestEntry(200), true},
      {16, {0xFF, 0x7F}, 0, 0xFFFFFF, false},
      {16, {0xFF, 0xFF}, 0, 0xFFFFFF, false},  // bit 15 ignored
      {16, {0x00, 0x80}, 0, 0x000000, false},
      {16, {0x01, 0x00}, 0, 0x000008, false},  // (1 << 3) | (1 >> 2)
      {16, {0x00, 0x7C}, 0, 0xFF0000, false},
      {16, {0x10, 0x02}, 0, 0x008484, false},  // green and blue 16: 128 | 4
      {16, {0, 0, 0x15, 0x00}, 1, 0x0000AD, false},  // blue 21: 168 | 5
      {24, {1, 2, 3, 0x11, 0x22, 0x33}, 1, 0x332211, false},
      {32, {1, 2, 3, 4, 0x11, 0x22, 0x33, 0x44}, 1, 0x332211, false},  // alpha dropped
  };
  for (const PixelCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bits << " bits, x " << c.x);
    // Indexed planes get a full palette of 1 << bits entries. For the others the comma operator
    // drops galloc's result, so a failed creation shows only in the null check below.
    Plane* p = c.indexed ? PlaceShortPalettePlane(2, 17, 3, c.bits, 1u << c.bits)
                         : (Call(Builtin_galloc, 2, 17, 3, c.bits), GetPlane(2));
    ASSERT_NE(p, nullptr);
    std::memcpy(TopDownRow(p, 1), c.row.data(), c.row.size());
    EXPECT_EQ(GetPlanePixel(p, c.x, 1), c.expected);
    EXPECT_EQ(Call(Builtin_getpixel, 2, c.x, 1), static_cast<int32_t>(c.expected));
    EXPECT_EQ(GetPlanePixel(p, c.x, 0), c.indexed ? TestEntry(0) : 0u);  // other rows untouched
  }
  ASSERT_EQ(Call(Builtin_galloc, 2, 4, 4, 24), 1);
  // The plane is filled with ones so that a read landing on a real pixel would give white, not the
  // 0 expected outside the edges.
  std::memset(GetPlane(2)->bits, 0xFF, GetPlane(2)->stride * 4);
  const int32_t outside[][2] = {{-1, 0}, {0, -1}, {4, 0}, {0, 4}};
  for (const auto& xy : outside) EXPECT_EQ(GetPlanePixel(GetPlane(2), xy[0], xy[1]), 0u);
  EXPECT_EQ(GetPlanePixel(nullptr, 0, 0), 0u);
  EXPECT_EQ(Call(Builtin_getpixel, 9, 0, 0), 0);
  EXPECT_EQ(Call(Builtin_getpixel, 5000, 0, 0), 0);
}

// Where a palette copy goes: the table, a plane's palette, or a script buffer.
enum class Target { TABLE, PLANE, BUFFER };

struct CopyCase {
  const char* what;
  // One signature for every wrapper lets builtins with different argument lists share a table;
  // each wrapper ignores what its builtin does not take.
  int32_t (*call)(uint32_t plane, uint32_t first, int32_t count, uint32_t* buffer);
  Target target;
  uint32_t plane, first;
  int32_t count;
  // pal_sets and pal_gets return 1 on success even when the copy is cut short, while gsetpal,
  // ggetpal and pal_load return the number of entries copied.
  int32_t result;
  // The start is an index into the target, so for copies into the buffer it is 0 whatever `first`
  // is.
  int32_t written_from, written;  // the entries of the target that change
};

// Viewing entries as whole words makes the comparisons cover the reserved byte as well as the
// colour.
uint32_t* Entries(Plane* p) { return reinterpret_cast<uint32_t*>(GetPlanePaletteEntries(p)); }

// Planes for the copies: 3 an 8-bit plane, 4 an 8-bit plane with 16 entries, 5 a 24-bit plane.
int32_t PalSets(uint32_t, uint32_t first, int32_t n, uint32_t* in) {
  return Call(Builtin_pal_sets, first, n, in);
}
int32_t PalGets(uint32_t, uint32_t first, int32_t n, uint32_t* out) {
  return Call(Builtin_pal_gets, first, n, out);
}
int32_t GSetPal(uint32_t plane, uint32_t first, int32_t n, uint32_t* in) {
  return Call(Builtin_gsetpal, plane, first, n, in);
}
int32_t GGetPal(uint32_t plane, uint32_t first, int32_t n, uint32_t* out) {
  return Call(Builtin_ggetpal, plane, first, n, out);
}
// pal_load copies plane 3's or 4's entries from entry 10 into the table from `first`;
// the case's plane field carries the plane.
int32_t PalLoadFrom10(uint32_t plane, uint32_t first, int32_t n, uint32_t*) {
  return Call(Builtin_pal_load, plane, first, 10, n);
}
int32_t PalLoadFromMinus1(uint32_t plane, uint32_t first, int32_t n, uint32_t*) {
  return Call(Builtin_pal_load, plane, first, -1, n);
}

// As a plane number, -1 makes gsetpal and ggetpal work on the table instead of a plane.
const uint32_t TABLE = 0xFFFFFFFF;
// A copy is cut to what both ends have left. From entry 250, ten entries become 256 - 250 = 6. For
// pal_load from plane 4, a count of 100 becomes 16 - 10 = 6, because the source runs out first. A
// start outside the palette copies nothing.
const CopyCase COPIES[] = {
    {"pal_sets to the end", PalSets, Target::TABLE, 0, 250, 10, 1, 250, 6},
    {"pal_sets first 256", PalSets, Target::TABLE, 0, 256, 1, 0, 0, 0},
    {"pal_sets first -1", PalSets, Target::TABLE, 0, 0xFFFFFFFF, 1, 0, 0, 0},
    {"pal_sets count 0", PalSets, Target::TABLE, 0, 0, 0, 0, 0, 0},
    {"pal_sets count -1", PalSets, Target::TABLE, 0, 0, -1, 0, 0, 0},
    {"pal_gets to the end", PalGets, Target::BUFFER, 0, 250, 10, 1, 0, 6},
    {"pal_gets first 256", PalGets, Target::BUFFER, 0, 256, 10, 0, 0, 0},
    {"gsetpal -1 to the end", GSetPal, Target::TABLE, TABLE, 250, 10, 6, 250, 6},
    {"gsetpal -1 all", GSetPal, Target::TABLE, TABLE, 0, 300, 256, 0, 256},
    {"gsetpal -1 count -5", GSetPal, Target::TABLE, TABLE, 0, -5, 0, 0, 0},
    {"ggetpal -1 to the end", GGetPal, Target::BUFFER, TABLE, 255, 300, 1, 0, 1},
    {"gsetpal short plane", GSetPal, Target::PLANE, 4, 10, 100, 6, 10, 6},
    {"gsetpal short plane past", GSetPal, Target::PLANE, 4, 16, 1, 0, 0, 0},
    {"gsetpal 8-bit plane", GSetPal, Target::PLANE, 3, 200, 100, 56, 200, 56},
    {"gsetpal first 300", GSetPal, Target::PLANE, 3, 300, 1, 0, 0, 0},
    {"ggetpal short plane", GGetPal, Target::BUFFER, 4, 0, 256, 16, 0, 16},
    {"ggetpal 24-bit plane", GGetPal, Target::BUFFER, 5, 0, 10, 0, 0, 0},
    {"ggetpal empty slot", GGetPal, Target::BUFFER, 9, 0, 10, 0, 0, 0},
    {"ggetpal plane 2000", GGetPal, Target::BUFFER, 2000, 0, 10, 0, 0, 0},
    {"pal_load to the end", PalLoadFrom10, Target::TABLE, 3, 250, 10, 6, 250, 6},
    {"pal_load short plane", PalLoadFrom10, Target::TABLE, 4, 0, 100, 6, 0, 6},
    {"pal_load first -1", PalLoadFrom10, Target::TABLE, 3, 0xFFFFFFFF, 10, 0, 0, 0},
    {"pal_load first 256", PalLoadFrom10, Target::TABLE, 3, 256, 10, 0, 0, 0},
    {"pal_load count 0", PalLoadFrom10, Target::TABLE, 3, 0, 0, 0, 0, 0},
    {"pal_load 24-bit plane", PalLoadFrom10, Target::TABLE, 5, 0, 10, 0, 0, 0},
    {"pal_load plane 1024", PalLoadFrom10, Target::TABLE, 1024, 0, 10, 0, 0, 0},
    {"pal_load plane entry -1", PalLoadFromMinus1, Target::TABLE, 3, 0, 10, 0, 0, 0},
};

TEST_F(GraphicsTest, PaletteCopiesStopAtTheEndsOfTheirPalettes) {
  for (const CopyCase& c : COPIES) {
    SCOPED_TRACE(c.what);
    // The planes are made again for each case, so palette writes do not carry over. The table is
    // not reset between cases, which is why expectations rest on a snapshot and not on the default
    // colours.
    ASSERT_EQ(Call(Builtin_galloc, 3, 2, 2, 8), 1);
    ASSERT_NE(PlaceShortPalettePlane(4, 2, 2, 8, 16), nullptr);
    ASSERT_EQ(Call(Builtin_galloc, 5, 2, 2, 24), 1);
    // Source words that differ from every target word.
    std::vector<uint32_t> buffer(300);
    // The high bits mark a word as coming from the buffer and the low bits say which one, so a
    // shifted copy is caught as well as a missing one.
    for (uint32_t i = 0; i < buffer.size(); ++i) buffer[i] = 0xC0000000u | i;
    const bool reads_plane = c.call == PalLoadFrom10 || c.call == PalLoadFromMinus1;
    // Only plane 3 gets these marks; plane 4 keeps the entries it was placed with. The expected
    // values are read from the plane itself, so both work.
    if (reads_plane && GetPlane(c.plane) && c.plane == 3)
      for (uint32_t i = 0; i < 256; ++i) Entries(GetPlane(3))[i] = 0xB0000000u | i;

    uint32_t* target = c.target == Target::TABLE   ? g_paletteTable
                       : c.target == Target::PLANE ? Entries(GetPlane(c.plane))
                                                   : buffer.data();
    // A plane target is compared over 256 words even for plane 4, so a write beyond its 16 counted
    // entries would show.
    const size_t size = c.target == Target::TABLE ? 256 : c.target == Target::PLANE ? 256 : 300;
    const std::vector<uint32_t> before(target, target + size);
    EXPECT_EQ(c.call(c.plane, c.first, c.count, buffer.data()), c.result);

    for (size_t i = 0; i < size; ++i) {
      // With `written` at 0 the range is empty, and the whole target must equal the snapshot.
      const bool written = static_cast<int32_t>(i) >= c.written_from &&
                           static_cast<int32_t>(i) < c.written_from + c.written;
      if (!written) {
        EXPECT_EQ(target[i], before[i]) << i;
        continue;
      }
      const uint32_t k = i - c.written_from;
      uint32_t expected;
      if (reads_plane) {
        // The source offset is fixed at 10 and does not depend on `first`: in "pal_load to the
        // end", table entry 255 has k = 5 and must hold plane entry 15.
        expected = Entries(GetPlane(c.plane))[10 + k];
      } else if (c.target == Target::BUFFER) {
        // Reads take their source from `first` on but fill the buffer from 0, so ggetpal of the
        // table from 255 puts entry 255 into word 0.
        expected = c.plane == TABLE || c.plane == 0 ? g_paletteTable[c.first + k]
                                                    : Entries(GetPlane(c.plane))[c.first + k];
      } else {
        // Writes use the buffer from word 0, whatever entry they start at.
        expected = 0xC0000000u | k;
      }
      EXPECT_EQ(target[i], expected) << i;
    }
  }
}

// Scripts edit g_paletteTable, while the colour conversions use g_activePalette. The test changes
// the first, shows that the second has not moved, then calls pal_change and checks that the
// conversions and, in the native build, the GDI palette follow.
TEST_F(GraphicsTest, TheTableReachesThePaletteInForceOnlyThroughPalChange) {
  // Graphics start: the 3:3:2 palette in the table, in force and in the GDI palette.
  const uint32_t entry_0x92 = 0x9191AA;
  // Index 0x92 is 100 100 10 in binary: red and green 4 * 255 / 7 = 145 (0x91), blue 2 * 85 = 170
  // (0xAA).
  EXPECT_EQ(Call(Builtin_pal_get, 0x92), static_cast<int32_t>(entry_0x92));
  EXPECT_EQ(ConvertColorToRgb(COLOR_INDEX_FLAG | 0x92), entry_0x92);
  EXPECT_EQ(ConvertColorToIndex(0xFFFFFF), 255u);
  EXPECT_EQ(ConvertColorToIndex(0x919100), 0x90u);
  // A value that already carries the index flag passes through whole, even with an index above
  // 255.
  EXPECT_EQ(ConvertColorToIndex(COLOR_INDEX_FLAG | 0x1234), COLOR_INDEX_FLAG | 0x1234);
  EXPECT_EQ(ConvertColorToRgb(0xAA123456), 0x123456u);  // bit 24 clear
#ifdef GAME_NATIVE_BUILD
  GdiPaletteEntry gdi[256];
  ReadGdiPalette(gdi);
  for (uint32_t i = 0; i < 256; ++i) {
    // Entries 236 to 255 carry no flag. The same split is checked again after pal_change, which
    // must not lose it.
    EXPECT_EQ(gdi[i].flags, i < 236 ? GDI_PALETTE_RESERVED : 0) << i;
    const RgbQuad d = DefaultPaletteEntry(i);
    EXPECT_TRUE(gdi[i].red == d.red && gdi[i].green == d.green && gdi[i].blue == d.blue) << i;
  }
#endif

  EXPECT_EQ(Call(Builtin_pal_set, 5, 0x123456), 1);
  EXPECT_EQ(Call(Builtin_pal_set, 256, 0x123456), 0);
  EXPECT_EQ(Call(Builtin_pal_get, 256), 0);
  EXPECT_EQ(Call(Builtin_pal_get, 5), 0x123456);
  // Index 5 is 000 001 01 in binary, so the entry from graphics start has green 36 (0x24) and blue
  // 85 (0x55).
  EXPECT_EQ(ConvertColorToRgb(COLOR_INDEX_FLAG | 5), 0x002455u);  // still the old entry
  // Set directly in the palette in force, so that the checks after pal_change can tell a colour
  // update from a copy of the whole entry.
  g_activePalette[5].reserved = 7;

#ifdef GAME_NATIVE_BUILD
  const int32_t repaints = CountNativeRepaints();
#endif
  EXPECT_EQ(Call(Builtin_pal_change), 1);
  // For an indexed colour the result includes the reserved byte in its top 8 bits, so callers
  // cannot assume a plain 24-bit value.
  EXPECT_EQ(ConvertColorToRgb(COLOR_INDEX_FLAG | 5), 0x07123456u);  // reserved byte kept
  EXPECT_EQ(g_activePalette[5].reserved, 7);
  EXPECT_EQ(ConvertColorToIndex(0x123456), 5u);
#ifdef GAME_NATIVE_BUILD
  EXPECT_EQ(CountNativeRepaints(), repaints + 1);  // the view page is 8-bit
  ReadGdiPalette(gdi);
  EXPECT_TRUE(gdi[5].red == 0x12 && gdi[5].green == 0x34 && gdi[5].blue == 0x56);
  for (uint32_t i = 0; i < 256; ++i)
    EXPECT_EQ(gdi[i].flags, i < 236 ? GDI_PALETTE_RESERVED : 0) << i;
  // A view page of another depth is not painted again.
  ASSERT_EQ(Call(Builtin_galloc, 0, 4, 4, 24), 1);
  EXPECT_EQ(Call(Builtin_pal_change), 1);
  EXPECT_EQ(CountNativeRepaints(), repaints + 1);
#endif
}

// The weighted distance written out plainly, and the nearest entry by trying them all.
uint32_t ReferenceNearest(const RgbQuad* palette, uint32_t r, uint32_t g, uint32_t b) {
  // -1 means that nothing has been tried yet; real distances are never negative, so entry 0 is
  // always taken first.
  int64_t best = -1;
  uint32_t best_index = 0;
  for (uint32_t i = 0; i < 256; ++i) {
    // Both sides drop to 6 bits before subtracting, and the signed type keeps negative differences
    // correct.
    const int64_t dr = (palette[i].red >> 2) - static_cast<int64_t>(r >> 2);
    const int64_t dg = (palette[i].green >> 2) - static_cast<int64_t>(g >> 2);
    const int64_t db = (palette[i].blue >> 2) - static_cast<int64_t>(b >> 2);
    // The weights are the squares of 30, 59 and 11, so green differences count most and blue
    // least.
    const int64_t d = 900 * dr * dr + 3481 * dg * dg + 121 * db * db;
    // The strict comparison keeps the lowest index on a tie, the rule FindNearestPaletteIndex must
    // match.
    if (best < 0 || d < best) {
      best = d;
      best_index = i;
    }
  }
  return best_index;
}

TEST_F(GraphicsTest, NearestEntryMatchesATrialOfEveryEntry) {
  // The fixed seed gives the same palettes and colours on every run, so a failure can be repeated.
  std::mt19937 random(1234);
  RgbQuad palette[256];
  for (int round = 0; round < 40; ++round) {
    // Few distinct colours on odd rounds, so that ties and duplicates are common.
    const uint32_t spread = round % 2 ? 8 : 256;
    std::vector<RgbQuad> colours(spread);
    for (RgbQuad& q : colours)
      q = RgbQuad{static_cast<uint8_t>(random()), static_cast<uint8_t>(random()),
                  static_cast<uint8_t>(random()), 0};
    for (RgbQuad& q : palette) q = colours[random() % spread];
    for (int k = 0; k < 500; ++k) {
      const uint32_t r = random() & 255, g = random() & 255, b = random() & 255;
      ASSERT_EQ(FindNearestPaletteIndex(palette, r, g, b), ReferenceNearest(palette, r, g, b))
          << "round " << round << " colour " << r << "," << g << "," << b;
    }
  }
  // Equal entries: the lower index; entry 0 may win.
  for (RgbQuad& q : palette) q = RgbQuad{0, 0, 0, 0};
  // RgbQuad lists blue first: this is blue 40, green 50, red 60, which the search below receives
  // as r 60, g 50, b 40.
  palette[3] = palette[7] = RgbQuad{40, 50, 60, 0};
  EXPECT_EQ(FindNearestPaletteIndex(palette, 60, 50, 40), 3u);
  EXPECT_EQ(FindNearestPaletteIndex(palette, 0, 0, 0), 0u);
  EXPECT_EQ(FindNearestPaletteIndex(palette, 3, 3, 3), 0u);  // same 6-bit levels as black
}

TEST(Hsv, HandWorkedConversions) {
  struct HsvCase {
    uint32_t rgb, hsv;
  };
  // rgbtohsv: hue 0 to 2047 in bits 16 up, saturation in bits 8 to 15, value in 0 to 7.
  const HsvCase to_hsv[] = {
      {0xFF0000, 0x0000FFFF}, {0x00FF00, 0x02AAFFFF}, {0x0000FF, 0x0555FFFF},
      {0x808080, 0x00000080}, {0x000000, 0x00000000}, {0xFFFFFF, 0x000000FF},
      {0xFFFF00, 0x0154FFFF},  // red and green equal: the red branch
      {0x00FFFF, 0x03FEFFFF},  // green and blue equal: the green branch
      {0xFF00FF, 0x06ACFFFF},  // red and blue equal: red branch, hue wraps
      {0xFF0080, 0x0755FFFF}, {0x804020, 0x0071BF80},
      {0xAB804020, 0x0071BF80},  // the top byte is not read
  };
  // For 0x804020 the channels are 128, 64 and 32: value 128, saturation (128 - 32) * 255 / 128 =
  // 191 (0xBF), and hue 113 (0x71), about a third of the way from red to yellow.
  for (const HsvCase& c : to_hsv) {
    EXPECT_EQ(ConvertRgbToHsv(c.rgb), c.hsv) << std::hex << c.rgb;
    EXPECT_EQ(Call(Builtin_rgbtohsv, c.rgb), static_cast<int32_t>(c.hsv));
  }
  // The way back has its own table because it must also accept words that rgbtohsv does not
  // produce, such as a hue with saturation 0 or set bits above the hue.
  const HsvCase to_rgb[] = {
      {0xFF0000, 0x0000FFFF}, {0x00FF00, 0x02AAFFFF}, {0x0000FF, 0x0555FFFF},
      {0x777777, 0x01230077},  // saturation 0: the value in every channel
      {0x00C8C8, 0x0400FFC8}, {0xFF7F7F, 0x07FF80FF}, {0xFFFF00, 0x0155FFFF},
      {0xFF0000, 0xF800FFFF},  // only 11 bits of hue are read
  };
  for (const HsvCase& c : to_rgb) {
    EXPECT_EQ(ConvertHsvToRgb(c.hsv), c.rgb) << std::hex << c.hsv;
    EXPECT_EQ(Call(Builtin_hsvtorgb, c.hsv), static_cast<int32_t>(c.rgb));
  }
}

TEST(Hsv, ResultsStayInRange) {
  std::mt19937 random(99);
  for (int k = 0; k < 20000; ++k) {
    const uint32_t rgb = random() & 0xFFFFFF;
    const uint32_t hsv = ConvertRgbToHsv(rgb);
    const uint32_t r = rgb >> 16, g = (rgb >> 8) & 255, b = rgb & 255;
    const uint32_t max = std::max(r, std::max(g, b));
    ASSERT_LT(hsv >> 16, 2048u) << std::hex << rgb;
    ASSERT_EQ(hsv & 255, max) << std::hex << rgb;
    // Saturation is 0 exactly for greys. Truncation must not flatten a near-grey: a difference of
    // 1 at maximum 255 still gives 1 * 255 / 255 = 1.
    ASSERT_EQ((hsv >> 8 & 255) == 0, max == std::min(r, std::min(g, b))) << std::hex << rgb;

    // All 32 bits are random, so the unused bits above the hue are exercised too.
    const uint32_t any = random();
    const uint32_t back = ConvertHsvToRgb(any);
    const uint32_t v = any & 255;
    ASSERT_LE(back, 0xFFFFFFu) << std::hex << any;
    // The largest channel must equal the value for any hue and saturation. The range check before
    // it ensures that back >> 16 is red alone.
    ASSERT_EQ(std::max(back >> 16, std::max(back >> 8 & 255, back & 255)), v) << std::hex << any;
  }
}
}  // namespace
