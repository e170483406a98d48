// The PNG reader over a table of files that libpng writes here, every colour type, bit
// depth, transparency and interlacing; and the writer's files read back.
#include <png.h>

#include <cstdio>

#include "tests/graphics/planes/image_test_support.h"

namespace {
// Builds PNG files in memory with libpng, feeds them to ReadPngPlane, and compares the plane's
// size, depth, palette and pixels with values computed apart from the reader. Sample is a pure
// function of the spec and position, so WritePng and ExpectedPixel agree on each sample without
// storing the image. A PngSpec drives both sides: WritePng packs the samples into a file, while
// ExpectedPlane and ExpectedPixel say what must come out. Further tests damage a good file and
// expect a null plane, or send planes through SavePngPlane and a scratch file and read them back.
struct PngSpec {
  int color_type, depth;
  bool transparency, interlaced;
};

int Channels(int color_type) {
  switch (color_type) {
    case PNG_COLOR_TYPE_GRAY: case PNG_COLOR_TYPE_PALETTE: return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB: return 3;
    default: return 4;
  }
}
// At depth 8 the palette has 200 entries, not 256, so a reader that took the count from the depth
// and not from the PLTE chunk would fail the entry check. Smaller depths are full: 2, 4 and 16
// entries.
uint32_t PaletteSize(int depth) { return depth == 8 ? 200 : 1u << depth; }
uint32_t MaxSample(const PngSpec& s) { return (1u << s.depth) - 1; }

// Sample c of pixel (x, y), in the file's depth (an index below the palette's size).
uint32_t Sample(const PngSpec& s, int32_t x, int32_t y, int c) {
  // The multiplications wrap in unsigned arithmetic, and the shift below drops the weakly mixed
  // low bits. For (0, 1), channel 0: 131 * 40503 = 5305893, and >> 9 gives 10363. That is sample
  // 123 at depth 8, 10363 at depth 16, and index 163 in a palette of 200.
  const uint32_t v = (static_cast<uint32_t>(x) * 2654435761u ^ static_cast<uint32_t>(y * 131 + c * 977)) * 40503u;
  // Modulo and not a mask, because 200 is no power of two: a mask of 255 could yield an index past
  // the last entry.
  if (s.color_type == PNG_COLOR_TYPE_PALETTE) return (v >> 9) % PaletteSize(s.depth);
  return (v >> 9) & MaxSample(s);
}
// The casts keep the low byte, so red and blue wrap: entry 199 is red 114, green 56, blue 240.
// Green falls by one per entry, so no two entries are equal and a wrong index shows up as a wrong
// colour.
png_color PaletteColor(uint32_t i) {
  return png_color{static_cast<png_byte>(i * 7 + 1), static_cast<png_byte>(255 - i),
                   static_cast<png_byte>(i * 3 ^ 0xA5)};
}
// The pixel whose samples are the transparent colour (with all others like it).
constexpr int32_t KEY_X = 2, KEY_Y = 1;
uint8_t PaletteAlpha(uint32_t i) { return static_cast<uint8_t>(i * 40 + 7); }
// Entries 0 to 4 get alphas 7, 47, 87, 127 and 167. A tRNS chunk may be shorter than the palette,
// and entries past its end are opaque.
constexpr int PALETTE_ALPHAS = 5;

// libpng calls this for each piece of output. The vector arrives through the io pointer set in
// WritePng, so it must live until png_write_end has returned.
void WriteToVector(png_structp png, png_bytep data, size_t length) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// Returns the whole file as bytes, or an empty vector with a test failure recorded if libpng
// reports an error.
Bytes WritePng(const PngSpec& s, int32_t width, int32_t height) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // With no error handler given, libpng reports an error by jumping back here, where setjmp then
  // returns nonzero.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    ADD_FAILURE() << "libpng could not write the fixture";
    return {};
  }
  png_set_write_fn(png, &out, WriteToVector, nullptr);
  png_set_IHDR(png, info, width, height, s.depth, s.color_type,
               s.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (s.color_type == PNG_COLOR_TYPE_PALETTE) {
    png_color colors[256];
    for (uint32_t i = 0; i < PaletteSize(s.depth); ++i) colors[i] = PaletteColor(i);
    png_set_PLTE(png, info, colors, static_cast<int>(PaletteSize(s.depth)));
  }
  if (s.transparency) {
    if (s.color_type == PNG_COLOR_TYPE_PALETTE) {
      png_byte alphas[PALETTE_ALPHAS];
      for (int i = 0; i < PALETTE_ALPHAS; ++i) alphas[i] = PaletteAlpha(i);
      // tRNS may not hold more entries than the palette: depth 1 gives 2 alphas, depth 2 gives 4,
      // and depths 4 and 8 give all 5.
      const int n = PaletteSize(s.depth) < PALETTE_ALPHAS ? static_cast<int>(PaletteSize(s.depth)) : PALETTE_ALPHAS;
      png_set_tRNS(png, info, alphas, n, nullptr);
    } else {
      // Grey files use the gray field and RGB files the other three, so both can be filled. Taking
      // the key from a real pixel guarantees at least one transparent pixel in the image.
      png_color_16 key{};
      key.gray = static_cast<png_uint_16>(Sample(s, KEY_X, KEY_Y, 0));
      key.red = static_cast<png_uint_16>(Sample(s, KEY_X, KEY_Y, 0));
      key.green = static_cast<png_uint_16>(Sample(s, KEY_X, KEY_Y, 1));
      key.blue = static_cast<png_uint_16>(Sample(s, KEY_X, KEY_Y, 2));
      png_set_tRNS(png, info, nullptr, 0, &key);
    }
  }
  png_write_info(png, info);
  const int channels = Channels(s.color_type);
  // Bits are rounded up to whole bytes, plus one spare: 13 one-bit pixels take 2 bytes and get 3.
  // The zero fill matters, because samples below 16 bits are ORed in.
  std::vector<Bytes> rows(height, Bytes((width * channels * s.depth + 7) / 8 + 1, 0));
  std::vector<png_bytep> pointers;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      for (int c = 0; c < channels; ++c) {
        const uint32_t v = Sample(s, x, y, c);
        // The sample's offset in bits from the start of the row.
        const int32_t at = (x * channels + c) * s.depth;
        if (s.depth == 16) {
          // PNG stores 16-bit samples high byte first.
          rows[y][at / 8] = static_cast<uint8_t>(v >> 8);
          rows[y][at / 8 + 1] = static_cast<uint8_t>(v);
        } else {
          // The leftmost sample takes the highest bits of a byte. At depth 2, pixel 5 starts at
          // bit 10: byte 1, shift 8 - 2 - 2 = 4. At depth 8 the shift is 0.
          rows[y][at / 8] |= static_cast<uint8_t>(v << (8 - s.depth - at % 8));
        }
      }
    }
    pointers.push_back(rows[y].data());
  }
  // Takes all rows at once and runs the Adam7 passes itself, so interlaced files need no loop of
  // their own here.
  png_write_image(png, pointers.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

// A sample as 8 bits: 16-bit samples keep their high byte, 1- to 4-bit grey is scaled.
uint32_t To8(const PngSpec& s, uint32_t v) {
  if (s.depth == 16) return v >> 8;
  // Exact at each depth, since 1, 3, 15 and 255 all divide 255: a 2-bit sample 2 becomes 170, a
  // 4-bit 7 becomes 119.
  return v * 255 / MaxSample(s);
}

// The depth the plane must have and its number of palette entries, 0 where it has no palette.
struct Expected {
  int32_t bits;
  uint32_t entries;
};
// Grey and palette files stay indexed unless they carry transparency, which forces 32 bits. Depth
// 1 stays at 1 bit and other depths become 8. A 2-bit palette file gives {8, 4}, a 16-bit grey one
// {8, 256}.
Expected ExpectedPlane(const PngSpec& s) {
  const bool indexed = !s.transparency && (s.color_type == PNG_COLOR_TYPE_PALETTE || s.color_type == PNG_COLOR_TYPE_GRAY);
  if (indexed) {
    const int32_t bits = s.depth == 1 ? 1 : 8;
    if (s.color_type == PNG_COLOR_TYPE_PALETTE) return {bits, PaletteSize(s.depth)};
    return {bits, 1u << bits};
  }
  if (s.color_type == PNG_COLOR_TYPE_RGB && !s.transparency) return {24, 0};
  return {32, 0};
}

// The raw plane value of pixel (x, y) by the expansion rules.
uint32_t ExpectedPixel(const PngSpec& s, int32_t x, int32_t y) {
  const Expected e = ExpectedPlane(s);
  const uint32_t s0 = Sample(s, x, y, 0);
  if (e.bits <= 8) {
    if (s.color_type == PNG_COLOR_TYPE_PALETTE) return s0;
    return e.bits == 1 ? s0 : To8(s, s0);
  }
  uint32_t r, g, b, a = 255;
  // Every pixel whose samples are the key's is transparent.
  bool key = s.transparency;
  // Compared at the file's own depth, before To8: two 16-bit samples that share a high byte must
  // not both count as the key.
  for (int c = 0; c < (s.color_type == PNG_COLOR_TYPE_RGB ? 3 : 1); ++c)
    key = key && Sample(s, x, y, c) == Sample(s, KEY_X, KEY_Y, c);
  switch (s.color_type) {
    case PNG_COLOR_TYPE_PALETTE: {
      const png_color c = PaletteColor(s0);
      r = c.red, g = c.green, b = c.blue;
      a = s0 < PALETTE_ALPHAS ? PaletteAlpha(s0) : 255;
      break;
    }
    case PNG_COLOR_TYPE_GRAY:
      r = g = b = To8(s, s0);
      if (key) a = 0;
      break;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      r = g = b = To8(s, s0);
      a = To8(s, Sample(s, x, y, 1));
      break;
    default:
      r = To8(s, s0), g = To8(s, Sample(s, x, y, 1)), b = To8(s, Sample(s, x, y, 2));
      if (s.color_type == PNG_COLOR_TYPE_RGB_ALPHA) a = To8(s, Sample(s, x, y, 3));
      else if (key) a = 0;
  }
  // Blue is the lowest byte. Palette entry 0 with transparency is red 1, green 255, blue 0xA5,
  // alpha 7, hence 0x0701FFA5.
  const uint32_t rgb = b | g << 8 | r << 16;
  return e.bits == 24 ? rgb : rgb | a << 24;
}

// Gives 52 specs: 20 grey, 16 palette, 8 RGB and 4 for each type with an alpha channel. PNG
// forbids tRNS in those last two.
std::vector<PngSpec> AllPngSpecs() {
  std::vector<PngSpec> specs;
  const struct {
    int type;
    std::vector<int> depths;
    bool may_have_transparency;
  } types[] = {
      {PNG_COLOR_TYPE_GRAY, {1, 2, 4, 8, 16}, true},
      {PNG_COLOR_TYPE_PALETTE, {1, 2, 4, 8}, true},
      {PNG_COLOR_TYPE_RGB, {8, 16}, true},
      {PNG_COLOR_TYPE_GRAY_ALPHA, {8, 16}, false},
      {PNG_COLOR_TYPE_RGB_ALPHA, {8, 16}, false},
  };
  for (const auto& t : types)
    for (int depth : t.depths)
      for (int trns = 0; trns <= (t.may_have_transparency ? 1 : 0); ++trns)
        for (int interlaced = 0; interlaced <= 1; ++interlaced)
          specs.push_back({t.type, depth, trns == 1, interlaced == 1});
  return specs;
}

TEST_F(GraphicsTest, PngFilesOfEveryKindLoadByTheExpansionRules) {
  // A width of 13 leaves a part-filled last byte in rows of 1- and 2-bit samples and half a byte
  // at 4 bits.
  constexpr int32_t W = 13, H = 7;
  for (const PngSpec& s : AllPngSpecs()) {
    SCOPED_TRACE(testing::Message() << "colour type " << s.color_type << ", depth " << s.depth
                                    << (s.transparency ? ", tRNS" : "") << (s.interlaced ? ", interlaced" : ""));
    const Bytes file = WritePng(s, W, H);
    VectorSource source(file);
    Plane* plane = ReadPngPlane(&source.source);
    ASSERT_NE(plane, nullptr);
    const Expected e = ExpectedPlane(s);
    EXPECT_EQ(GetPlaneWidth(plane), W);
    EXPECT_EQ(GetPlaneHeight(plane), H);
    ASSERT_EQ(GetPlaneBitCount(plane), e.bits);
    EXPECT_EQ(CountPlaneColors(plane), e.entries);
    const RgbQuad* palette = GetPlanePaletteEntries(plane);
    for (uint32_t i = 0; i < e.entries; ++i) {
      uint32_t want;
      if (s.color_type == PNG_COLOR_TYPE_PALETTE) {
        const png_color c = PaletteColor(i);
        want = c.blue | c.green << 8 | c.red << 16;
      } else {
        // Two entries give 0 and 255; 256 entries give level i. Planes without a palette have 0
        // entries and never reach this division.
        const uint32_t level = 255 * i / (e.entries - 1);
        want = level * 0x010101;
      }
      EXPECT_EQ(RgbQuadWord(palette[i]), want) << "entry " << i;
    }
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W; ++x)
        ASSERT_EQ(RawPixel(plane, x, y), ExpectedPixel(s, x, y)) << "pixel " << x << ", " << y;
    DeletePlane(plane);
  }
}

TEST_F(GraphicsTest, DamagedPngFilesAreRefused) {
  const PngSpec s{PNG_COLOR_TYPE_RGB, 8, false, false};
  const Bytes good = WritePng(s, 40, 30);
  struct Damage {
    const char* what;
    Bytes bytes;
  };
  Bytes bad_signature = good;
  bad_signature[1] = 'Q';
  Bytes bad_crc = good;
  // The signature takes bytes 0 to 7, and IHDR's length, type and data bytes 8 to 28, so byte 30
  // belongs to its checksum. The header fields stay valid and just the CRC is wrong.
  bad_crc[30] ^= 0xFF;  // inside IHDR
  // The end chunk is 12 bytes long: length, type and checksum with no data. Cutting it leaves the
  // image data complete, yet the file must still be refused.
  std::vector<Damage> damages = {
      {"an empty file", {}},
      {"the signature only", Bytes(good.begin(), good.begin() + 8)},
      {"a wrong signature", bad_signature},
      {"a damaged header chunk", bad_crc},
      {"cut inside the image data", Bytes(good.begin(), good.begin() + good.size() / 2)},
      {"cut before the end chunk", Bytes(good.begin(), good.end() - 12)},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    VectorSource source(d.bytes);
    // Taken before the read, so that a refused file which left a bitmap behind would raise the
    // count.
    const int32_t dibs = LiveDibs();
    EXPECT_EQ(ReadPngPlane(&source.source), nullptr);
    EXPECT_EQ(LiveDibs(), dibs);
  }
  // This file is well formed; its width of 16385 alone must get it refused.
  const PngSpec huge{PNG_COLOR_TYPE_GRAY, 1, false, false};
  const Bytes wide = WritePng(huge, 16385, 1);
  VectorSource source(wide);
  EXPECT_EQ(ReadPngPlane(&source.source), nullptr);
}

std::string ScratchPath(const char* name) {
  return testing::TempDir() + "png_file_test_" + name;
}

TEST_F(GraphicsTest, SavedPngFilesReadBackInTheirColours) {
  struct SaveCase {
    int32_t bits;
    Rect rect;
    int32_t read_bits;
  };
  const SaveCase cases[] = {
      {1, {0, 0, 15, 7}, 8},  {1, {3, 1, 12, 6}, 8}, {4, {1, 0, 10, 7}, 8}, {8, {0, 0, 15, 7}, 8},
      {8, {2, 3, 9, 7}, 8},   {16, {1, 1, 14, 6}, 24}, {24, {0, 0, 15, 7}, 24}, {24, {4, 2, 40, 40}, 24},
      {32, {0, 0, 15, 7}, 32}, {32, {7, 0, 8, 1}, 32},
  };
  const std::string path = ScratchPath("saved.png");
  for (const SaveCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bits << " bits, left " << c.rect.left);
    Plane* plane = PatternPlane(3, 15, 7, c.bits);
    ASSERT_EQ(SavePngPlane(path.c_str(), plane, &c.rect), 1);
    const Bytes file = ReadWholeFile(path);
    VectorSource source(file);
    Plane* back = ReadPngPlane(&source.source);
    ASSERT_NE(back, nullptr);
    Rect r;
    // The case {4, 2, 40, 40} reaches past the 15 by 7 plane, so the size to expect comes from the
    // clipped rectangle.
    ASSERT_TRUE(ClipSaveRect(plane, &c.rect, &r));
    ASSERT_EQ(GetPlaneWidth(back), r.right - r.left);
    ASSERT_EQ(GetPlaneHeight(back), r.bottom - r.top);
    ASSERT_EQ(GetPlaneBitCount(back), c.read_bits);
    if (c.bits <= 8) EXPECT_EQ(CountPlaneColors(back), 1u << c.bits);
    for (uint32_t i = 0; c.bits <= 8 && i < (1u << c.bits); ++i)
      EXPECT_EQ(RgbQuadWord(GetPlanePaletteEntries(back)[i]), TestEntry(i));
    for (int32_t y = r.top; y < r.bottom; ++y) {
      for (int32_t x = r.left; x < r.right; ++x) {
        // The pattern is taken at the source plane's coordinates, while the saved image starts at
        // (0, 0): with left 3 and top 1, its first pixel is source pixel (3, 1).
        const uint32_t v = PatternValue(c.bits, x, y);
        const uint32_t want = c.bits == 16 ? g_rgb555ToRgb[v] : v;
        ASSERT_EQ(RawPixel(back, x - r.left, y - r.top), want) << x << ", " << y;
      }
    }
    DeletePlane(back);
  }
  std::remove(path.c_str());
}

// The entry count must follow the palette's real length and not 1 << 8. Entry 15 is the last one,
// 0x0FF05A.
TEST_F(GraphicsTest, AnEightBitPlaneWithSixteenEntriesSavesSixteen) {
  Plane* plane = PlaceShortPalettePlane(3, 4, 4, 8, 16);
  const std::string path = ScratchPath("short.png");
  ASSERT_EQ(SavePngPlane(path.c_str(), plane, nullptr), 1);
  const Bytes file = ReadWholeFile(path);
  VectorSource source(file);
  Plane* back = ReadPngPlane(&source.source);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(CountPlaneColors(back), 16u);
  EXPECT_EQ(RgbQuadWord(GetPlanePaletteEntries(back)[15]), TestEntry(15));
  DeletePlane(back);
  std::remove(path.c_str());
}
}  // namespace
