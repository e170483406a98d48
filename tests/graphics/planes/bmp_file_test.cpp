// The BMP reader over a table of files built here, and the writer's files read back.
#include <cstring>

#include "graphics/blend/host_seam.h"
#include "tests/graphics/planes/image_test_support.h"

namespace {
// Low byte first, the byte order of BMP files. The casts drop the higher bits, so Put32 can pass
// its whole value on for the low half.
void Put16(Bytes& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(Bytes& b, uint32_t v) {
  Put16(b, v);
  Put16(b, v >> 16);
}
// The top byte is cast before the shift: as a promoted int, a byte of 128 or more shifted by 24
// would not fit in the signed type.
uint32_t Get32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

// Green differs for every index below 256, so no two entries are equal, and the channels follow
// different rules, so swapped channels show up. Entry 0 is blue 0, green 255, red 90; blue wraps,
// so entry 100 has 300 - 256 = 44.
RgbQuad FileEntry(uint32_t i) {
  return RgbQuad{static_cast<uint8_t>(i * 3), static_cast<uint8_t>(255 - i),
                 static_cast<uint8_t>(i ^ 0x5A), 0};
}

// The defaults describe a valid file: 8 bits, 5 x 3, bottom-up, with a file header and a 40-byte
// info header. A case changes only the fields it is about.
struct BmpCase {
  const char* what;
  bool loads = true;
  bool file_header = true;
  bool core = false;
  int32_t bits = 8, width = 5, height = 3;  // a negative height is top-down
  uint32_t used_colors = 0;
  uint32_t image_size = 0;
  uint32_t compression = 0;
  uint32_t masks[3] = {};
  uint32_t header_size = 0;  // 0: 40, or 12 for a core header
  uint32_t gap = 0;          // bytes between the palette and the rows
  int64_t cut = -1;          // the file is cut to this many bytes
};

// Rows are padded to whole 4-byte units: 5 pixels of 8 bits are 40 bits, (40 + 31) / 32 = 2 units,
// so 8 bytes.
int64_t Stride(int64_t width, int64_t bits) { return (width * bits + 31) / 32 * 4; }
// The number of entries actually written. A stated count above 256 goes to the header but not to
// the palette, so the case with 0x3FFFFFFF colours still builds a small file. A core header has no
// count field, so its palette is always full.
uint32_t FileEntries(const BmpCase& c) {
  if (!c.core && c.used_colors != 0 && c.used_colors <= 256) return c.used_colors;
  return c.bits <= 8 && c.bits > 0 ? 1u << c.bits : 0;
}

// The file, and where its rows start.
Bytes BuildBmp(const BmpCase& c, size_t* rows_at) {
  Bytes b;
  const uint32_t entries = FileEntries(c);
  const uint32_t entry_bytes = c.core ? 3 : 4;
  const uint32_t header = c.header_size ? c.header_size : c.core ? 12 : 40;
  // With bit fields, three 4-byte masks stand between the header and the palette, and the row
  // offset must count them.
  const uint32_t masks = c.compression == 3 ? 12 : 0;
  const uint32_t offset = (c.file_header ? 14 : 0) + header + masks + entries * entry_bytes + c.gap;
  // The negation is done in 64 bits, so even the lowest 32-bit height has a positive counterpart.
  const int64_t height = c.height < 0 ? -static_cast<int64_t>(c.height) : c.height;
  // A width of zero or less gives stride 0, which makes the row loop below write nothing; such
  // files end after the palette and the gap.
  const int64_t stride = c.width > 0 ? Stride(c.width, c.bits) : 0;
  if (c.file_header) {
    b.push_back('B');
    b.push_back('M');
    // The file size field is left at 0, so the cases that load also require the reader to manage
    // without it.
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, offset);
  }
  Put32(b, header);
  if (c.core) {
    // A core header stores width and height in 16 bits each, and ends after the bit count.
    Put16(b, static_cast<uint32_t>(c.width));
    Put16(b, static_cast<uint32_t>(c.height));
    Put16(b, 1);
    Put16(b, static_cast<uint32_t>(c.bits));
  } else {
    Put32(b, static_cast<uint32_t>(c.width));
    Put32(b, static_cast<uint32_t>(c.height));
    Put16(b, 1);
    Put16(b, static_cast<uint32_t>(c.bits));
    Put32(b, c.compression);
    Put32(b, c.image_size);
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, c.used_colors);
    Put32(b, 0);
    // A header stated to be longer than 40 bytes is filled up with zeros, so the 108-byte case has
    // as many bytes as it claims.
    for (uint32_t i = 40; i < header; ++i) b.push_back(0);
  }
  for (uint32_t i = 0; i < masks / 4; ++i) Put32(b, c.masks[i]);
  for (uint32_t i = 0; i < entries; ++i) {
    const RgbQuad q = FileEntry(i);
    b.push_back(q.blue);
    b.push_back(q.green);
    b.push_back(q.red);
    // Core palettes have three bytes an entry, without the reserved one.
    if (!c.core) b.push_back(0);
  }
  // The filler is not zero, so a reader that took the rows straight after the palette, and not at
  // the data offset, would get wrong pixels.
  b.resize(b.size() + c.gap, 0xCC);
  *rows_at = b.size();
  // Rows are left out when they would come to 16 MB or more, which keeps the built files small.
  for (int64_t k = 0; k < height && stride > 0 && stride * height < (1 << 24); ++k) {
    Bytes row(static_cast<size_t>(stride), 0);
    // Files run bottom-up unless the height is negative: with height 3, the first row in the file
    // is y = 2.
    const int32_t y = static_cast<int32_t>(c.height < 0 ? k : height - 1 - k);
    for (int32_t x = 0; x < c.width; ++x) {
      const uint32_t v = PatternValue(c.bits, x, y);
      if (c.bits < 8) {
        // The leftmost pixel takes the highest bits of its byte: at 4 bits, x = 0 is shifted by 4
        // and x = 1 by 0. The pattern value must fit in the pixel's bits, as the OR would
        // otherwise spill into its neighbours.
        row[x * c.bits / 8] |= static_cast<uint8_t>(v << (8 - c.bits - x * c.bits % 8));
      } else {
        for (int32_t i = 0; i < c.bits / 8; ++i) row[x * c.bits / 8 + i] = static_cast<uint8_t>(v >> (8 * i));
      }
    }
    b.insert(b.end(), row.begin(), row.end());
  }
  // The cut comes last, so the header and the returned row position still describe the whole file.
  // A cut beyond the end changes nothing.
  if (c.cut >= 0 && static_cast<size_t>(c.cut) < b.size()) b.resize(static_cast<size_t>(c.cut));
  return b;
}

BmpCase Case(const char* what) {
  BmpCase c;
  c.what = what;
  return c;
}
template <typename F>
BmpCase Case(const char* what, F change) {
  BmpCase c = Case(what);
  change(c);
  return c;
}

// The cases that load come first, then the refused ones. In the file cut short, 1078 bytes precede
// the rows and 11 bytes of rows remain: the whole bottom row with its padding, and three pixels of
// the row above it.
std::vector<BmpCase> BmpCases() {
  return {
      Case("an info header after the file header, 8 bits"),
      Case("no file header, 24 bits", [](BmpCase& c) { c.file_header = false; c.bits = 24; }),
      Case("a core header, 8 bits", [](BmpCase& c) { c.core = true; }),
      Case("a core header, 24 bits, no file header",
           [](BmpCase& c) { c.core = true; c.file_header = false; c.bits = 24; c.width = 7; }),
      Case("a core header, 1 bit", [](BmpCase& c) { c.core = true; c.bits = 1; c.width = 11; }),
      Case("rows at the data offset past a gap", [](BmpCase& c) { c.gap = 10; }),
      Case("a stated image size larger than the rows", [](BmpCase& c) { c.image_size = 100000; }),
      Case("1 bit, 10 wide", [](BmpCase& c) { c.bits = 1; c.width = 10; c.height = 4; }),
      Case("4 bits, 5 wide", [](BmpCase& c) { c.bits = 4; }),
      Case("16 bits", [](BmpCase& c) { c.bits = 16; c.width = 3; }),
      Case("32 bits", [](BmpCase& c) { c.bits = 32; }),
      Case("top-down, 24 bits", [](BmpCase& c) { c.bits = 24; c.height = -3; }),
      Case("top-down, 4 bits", [](BmpCase& c) { c.bits = 4; c.height = -4; c.width = 3; }),
      Case("16 used colours on 8 bits", [](BmpCase& c) { c.used_colors = 16; }),
      Case("10 palette entries before 24-bit rows", [](BmpCase& c) { c.bits = 24; c.used_colors = 10; c.file_header = false; }),
      Case("5:5:5 bit fields", [](BmpCase& c) {
        // These masks name the layout a plain 16-bit file already has, so the pixels load
        // unchanged. The 5:6:5 masks further down do not, and that file is refused.
        c.bits = 16; c.compression = 3; c.masks[0] = 0x7C00; c.masks[1] = 0x3E0; c.masks[2] = 0x1F;
      }),
      Case("8:8:8 bit fields", [](BmpCase& c) {
        c.bits = 32; c.compression = 3; c.masks[0] = 0xFF0000; c.masks[1] = 0xFF00; c.masks[2] = 0xFF;
      }),
      Case("rows cut short: the rest is zero", [](BmpCase& c) { c.height = 4; c.cut = 14 + 40 + 1024 + 8 + 3; }),
      // Refused.
      Case("5:6:5 bit fields", [](BmpCase& c) {
        c.loads = false; c.bits = 16; c.compression = 3; c.masks[0] = 0xF800; c.masks[1] = 0x7E0; c.masks[2] = 0x1F;
      }),
      Case("a 108-byte header", [](BmpCase& c) { c.loads = false; c.header_size = 108; }),
      Case("0x3FFFFFFF used colours", [](BmpCase& c) { c.loads = false; c.used_colors = 0x3FFFFFFF; }),
      Case("257 used colours on 8 bits", [](BmpCase& c) { c.loads = false; c.used_colors = 257; }),
      Case("3 used colours on 1 bit", [](BmpCase& c) { c.loads = false; c.bits = 1; c.used_colors = 3; }),
      Case("257 used colours on 24 bits", [](BmpCase& c) { c.loads = false; c.bits = 24; c.used_colors = 257; }),
      Case("zero height", [](BmpCase& c) { c.loads = false; c.height = 0; }),
      Case("zero width", [](BmpCase& c) { c.loads = false; c.width = 0; }),
      Case("negative width", [](BmpCase& c) { c.loads = false; c.width = -5; }),
      Case("run-length compression", [](BmpCase& c) { c.loads = false; c.compression = 1; }),
      Case("2 bits a pixel", [](BmpCase& c) { c.loads = false; c.bits = 2; }),
      Case("wider than 16384", [](BmpCase& c) { c.loads = false; c.width = 16385; c.height = 1; c.bits = 1; }),
      Case("top-down, taller than 16384", [](BmpCase& c) { c.loads = false; c.height = -16385; c.width = 1; c.bits = 1; }),
      Case("cut inside the header", [](BmpCase& c) { c.loads = false; c.cut = 30; }),
      Case("cut inside the palette", [](BmpCase& c) { c.loads = false; c.cut = 14 + 40 + 100; }),
      Case("an empty file", [](BmpCase& c) { c.loads = false; c.cut = 0; }),
  };
}

TEST_F(GraphicsTest, BmpFilesLoadAsTheirHeadersSayOrAreRefused) {
  for (const BmpCase& c : BmpCases()) {
    SCOPED_TRACE(c.what);
    size_t rows_at = 0;
    const Bytes file = BuildBmp(c, &rows_at);
    VectorSource source(file);
    // The count is taken before the read, so a refused file must have released whatever the reader
    // had allocated by then.
    const int32_t dibs = LiveDibs();
    Plane* plane = ReadBmpPlane(&source.source, "img\\a.bmp");
    if (!c.loads) {
      EXPECT_EQ(plane, nullptr);
      EXPECT_EQ(LiveDibs(), dibs);
      // The pointer is null when the check above holds; if it does not, this keeps the unexpected
      // plane from leaking into the later cases.
      DeletePlane(plane);
      continue;
    }
    ASSERT_NE(plane, nullptr);
    const int32_t height = c.height < 0 ? -c.height : c.height;
    EXPECT_EQ(GetPlaneWidth(plane), c.width);
    EXPECT_EQ(GetPlaneHeight(plane), height);
    EXPECT_EQ(GetPlaneBitCount(plane), c.bits);
    EXPECT_STREQ(plane->name, "img\\a.bmp");
    const uint32_t entries = FileEntries(c);
    // The stated count is kept even at 24 bits, where 10 palette entries precede the rows. The
    // entries themselves are compared only up to 8 bits.
    EXPECT_EQ(CountPlaneColors(plane), entries);
    const RgbQuad* palette = GetPlanePaletteEntries(plane);
    for (uint32_t i = 0; i < entries && c.bits <= 8; ++i) {
      const RgbQuad want = FileEntry(i);
      // The reserved byte must be 0 also for core files, which have no such byte to read.
      EXPECT_TRUE(palette[i].blue == want.blue && palette[i].green == want.green &&
                  palette[i].red == want.red && palette[i].reserved == 0) << "entry " << i;
    }
    // A pixel is there when all of its bytes are in the file.
    const int64_t stride = Stride(c.width, c.bits);
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < c.width; ++x) {
        const int64_t file_row = c.height < 0 ? y : height - 1 - y;
        // One past the last byte the pixel needs. In the file cut to 1089 bytes, pixel (2, 2) ends
        // at 1078 + 8 + 2 + 1 = 1089 and is there; pixel (3, 2) ends at 1090 and must read as
        // zero.
        const int64_t end = static_cast<int64_t>(rows_at) + file_row * stride + (x * c.bits) / 8 +
                            (c.bits < 8 ? 1 : c.bits / 8);
        const uint32_t want = end <= static_cast<int64_t>(file.size()) ? PatternValue(c.bits, x, y) : 0;
        ASSERT_EQ(RawPixel(plane, x, y), want) << "pixel " << x << ", " << y;
      }
    }
    DeletePlane(plane);
  }
}

// Rectangles saved from planes of every depth: the file's header fields, and the pixels
// read back.
TEST_F(GraphicsTest, SavedBmpFilesHoldTheRectangleAndReadBack) {
  struct SaveCase {
    int32_t bits;
    Rect rect;
    bool whole;
  };
  // At 1 and 4 bits some rectangles start inside a byte, such as left = 3 at 1 bit, so the encoder
  // has to shift the bits and cannot copy whole bytes. Others reach outside the 15 x 7 plane and
  // must be cut to it.
  const SaveCase cases[] = {
      {1, {}, true},           {1, {3, 1, 13, 4}, false}, {1, {0, 0, 10, 2}, false},
      {4, {}, true},           {4, {1, 2, 6, 5}, false},  {8, {}, true},
      {8, {-5, -5, 4, 3}, false}, {16, {2, 1, 9, 6}, false}, {24, {}, true},
      {24, {1, 0, 4, 7}, false},  {32, {5, 5, 100, 100}, false},
  };
  for (const SaveCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bits << " bits, rect " << c.rect.left << " " << c.rect.top
                                    << " " << c.rect.right << " " << c.rect.bottom);
    Plane* source = PatternPlane(3, 15, 7, c.bits);
    Rect r = c.whole ? Rect{0, 0, 15, 7} : c.rect;
    // The expected rectangle is cut here by hand, while the encoder gets the uncut one: {5, 5,
    // 100, 100} must give a file of 10 x 2 pixels.
    if (r.left < 0) r.left = 0;
    if (r.top < 0) r.top = 0;
    if (r.right > 15) r.right = 15;
    if (r.bottom > 7) r.bottom = 7;
    const int32_t width = r.right - r.left, height = r.bottom - r.top;
    uint32_t size = 0;
    uint8_t* file = EncodeBmpFile(source, c.whole ? nullptr : &c.rect, &size);
    ASSERT_NE(file, nullptr);
    const uint32_t entries = c.bits <= 8 ? 1u << c.bits : 0;
    const uint32_t image_size = static_cast<uint32_t>(height * Stride(width, c.bits));
    // 54 is the 14-byte file header plus the 40-byte info header. For {3, 1, 13, 4} at 1 bit, the
    // rows are 10 pixels wide and 4 bytes long, so the size is 54 + 8 + 12 = 74.
    EXPECT_EQ(size, 54 + 4 * entries + image_size);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(Get32(file + 2), size);
    EXPECT_EQ(Get32(file + 10), 54 + 4 * entries);
    EXPECT_EQ(Get32(file + 14), 40u);
    EXPECT_EQ(Get32(file + 18), static_cast<uint32_t>(width));
    // The stored height is positive, so the rows are saved bottom-up.
    EXPECT_EQ(Get32(file + 22), static_cast<uint32_t>(height));
    EXPECT_EQ(file[26] | file[27] << 8, 1);
    EXPECT_EQ(file[28] | file[29] << 8, c.bits);
    EXPECT_EQ(Get32(file + 30), 0u);
    EXPECT_EQ(Get32(file + 34), image_size);
    // Both colour counts, used and important, are written out in full and not left at 0.
    EXPECT_EQ(Get32(file + 46), entries);
    EXPECT_EQ(Get32(file + 50), entries);
    for (uint32_t i = 0; i < entries; ++i) EXPECT_EQ(Get32(file + 54 + 4 * i), TestEntry(i));
    // The bits past the width of each row are zero.
    const uint32_t used_bits = static_cast<uint32_t>(width * c.bits);
    const uint8_t* rows = file + 54 + 4 * entries;
    for (int32_t k = 0; k < height; ++k) {
      const uint8_t* row = rows + k * Stride(width, c.bits);
      // Bit 0 is the highest bit of the first byte, the order the pixels are packed in. For a
      // 10-pixel row at 1 bit, bits 10 to 31 are checked, which includes the unused end of the
      // last pixel byte.
      for (uint32_t bit = used_bits; bit < static_cast<uint32_t>(Stride(width, c.bits) * 8); ++bit)
        ASSERT_EQ((row[bit / 8] >> (7 - bit % 8)) & 1, 0) << "row " << k << " bit " << bit;
    }
    // The bytes are copied first, because the encoder's buffer is released on the next line and
    // the reader works from the copy.
    const Bytes bytes(file, file + size);
    FreeGlobalMemory(file);
    VectorSource in(bytes);
    Plane* back = ReadBmpPlane(&in.source, "");
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(GetPlaneWidth(back), width);
    ASSERT_EQ(GetPlaneHeight(back), height);
    for (int32_t y = 0; y < height; ++y)
      for (int32_t x = 0; x < width; ++x)
        ASSERT_EQ(RawPixel(back, x, y), PatternValue(c.bits, r.left + x, r.top + y)) << x << ", " << y;
    DeletePlane(back);
  }
}

TEST_F(GraphicsTest, NothingIsEncodedForAnEmptyIntersection) {
  Plane* plane = PatternPlane(3, 8, 8, 8);
  uint32_t size = 0;
  // Right and bottom are exclusive, so a rectangle starting at x = 8 only touches the 8-pixel
  // plane and shares no pixel with it. The inverted one has its right edge left of its left edge.
  const Rect outside{8, 0, 20, 8}, inverted{5, 5, 2, 7};
  EXPECT_EQ(EncodeBmpFile(plane, &outside, &size), nullptr);
  EXPECT_EQ(EncodeBmpFile(plane, &inverted, &size), nullptr);
  EXPECT_EQ(EncodeBmpFile(nullptr, nullptr, &size), nullptr);
}
}  // namespace
