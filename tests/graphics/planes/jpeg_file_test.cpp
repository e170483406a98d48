// The JPEG reader against libjpeg's own floating-point decode of files that libjpeg writes
// here (colour, grey, progressive, CMYK), files that end early or hold nothing, and the
// writer's files read back.
#include <cstdio>
#include <cstdlib>

// clang-format off
#include <jpeglib.h>
// clang-format on

#include "tests/graphics/planes/image_test_support.h"

namespace {
// A smooth picture, so that a JPEG keeps it closely: channel c of pixel (x, y).
uint8_t Smooth(int32_t x, int32_t y, int c) {
  return static_cast<uint8_t>((x * (c + 1) * 3 + y * (3 - c) * 2 + c * 60) & 0xFF);
}

struct Fixture {
  J_COLOR_SPACE space;  // of the samples given
  int components;
  bool progressive;
};

Bytes WriteJpeg(const Fixture& f, int32_t width, int32_t height, int quality = 90) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr errors;
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &out, &size);
  cinfo.image_width = width;
  cinfo.image_height = height;
  cinfo.input_components = f.components;
  cinfo.in_color_space = f.space;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  if (f.progressive) jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  Bytes row(static_cast<size_t>(width) * f.components);
  while (cinfo.next_scanline < cinfo.image_height) {
    for (int32_t x = 0; x < width; ++x)
      for (int c = 0; c < f.components; ++c) row[x * f.components + c] = Smooth(x, cinfo.next_scanline, c);
    JSAMPROW p = row.data();
    jpeg_write_scanlines(&cinfo, &p, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  Bytes bytes(out, out + size);
  std::free(out);
  return bytes;
}

// libjpeg's decode of the bytes with the floating-point DCT, rows from the top, in the
// file's own components (RGB, grey or CMYK). A file that ends early is completed as the
// library's memory source completes it.
Bytes ReferenceDecode(const Bytes& file, int* components) {
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr errors;
  cinfo.err = jpeg_std_error(&errors);
  errors.emit_message = [](j_common_ptr, int) {};
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, file.data(), file.size());
  jpeg_read_header(&cinfo, TRUE);
  cinfo.dct_method = JDCT_FLOAT;
  jpeg_start_decompress(&cinfo);
  *components = cinfo.output_components;
  Bytes pixels(static_cast<size_t>(cinfo.output_width) * cinfo.output_height * cinfo.output_components);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW p = pixels.data() + static_cast<size_t>(cinfo.output_scanline) * cinfo.output_width * cinfo.output_components;
    jpeg_read_scanlines(&cinfo, &p, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return pixels;
}

// The plane against the reference: grey as the index of the grey palette, RGB as B, G, R,
// CMYK as red = C x K / 255 and so on (the inks are stored inverted).
void ExpectMatchesReference(const Plane* plane, const Bytes& file, int tolerance) {
  int components = 0;
  const Bytes reference = ReferenceDecode(file, &components);
  const int32_t width = GetPlaneWidth(plane), height = GetPlaneHeight(plane);
  ASSERT_EQ(GetPlaneBitCount(plane), components == 1 ? 8 : 24);
  int worst = 0;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const uint8_t* r = reference.data() + (static_cast<size_t>(y) * width + x) * components;
      uint32_t want;
      if (components == 1) {
        want = r[0];
      } else if (components == 3) {
        want = r[2] | r[1] << 8 | r[0] << 16;
      } else {
        const auto ink = [&](int c) { return static_cast<uint32_t>(r[c] * r[3] / 255.0 + 0.5); };
        want = ink(2) | ink(1) << 8 | ink(0) << 16;
      }
      const uint32_t got = RawPixel(plane, x, y);
      for (int shift = 0; shift < (components == 1 ? 8 : 24); shift += 8) {
        const int d = std::abs(static_cast<int>((got >> shift) & 0xFF) - static_cast<int>((want >> shift) & 0xFF));
        if (d > worst) worst = d;
      }
    }
  }
  EXPECT_LE(worst, tolerance);
}

TEST_F(GraphicsTest, JpegFilesMatchTheLibrarysFloatDecode) {
  const struct {
    const char* what;
    Fixture fixture;
  } cases[] = {
      {"colour", {JCS_RGB, 3, false}},
      {"grey", {JCS_GRAYSCALE, 1, false}},
      {"progressive colour", {JCS_RGB, 3, true}},
      {"CMYK", {JCS_CMYK, 4, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes file = WriteJpeg(c.fixture, 37, 21);
    VectorSource source(file);
    Plane* plane = ReadJpegPlane(&source.source);
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(GetPlaneWidth(plane), 37);
    EXPECT_EQ(GetPlaneHeight(plane), 21);
    ExpectMatchesReference(plane, file, 1);
    if (c.fixture.components == 1) {
      ASSERT_EQ(CountPlaneColors(plane), 256u);
      for (uint32_t i = 0; i < 256; ++i) ASSERT_EQ(RgbQuadWord(GetPlanePaletteEntries(plane)[i]), i * 0x010101);
    }
    // CMYK against the inks themselves, loosely: what the file was written from.
    if (c.fixture.components == 4) {
      const uint32_t got = RawPixel(plane, 20, 10);
      const uint32_t red = Smooth(20, 10, 0) * Smooth(20, 10, 3) / 255;
      EXPECT_NEAR(static_cast<int>(got >> 16 & 0xFF), static_cast<int>(red), 8);
    }
    DeletePlane(plane);
  }
}

TEST_F(GraphicsTest, AJpegCutAfterItsFirstBufferIsCompletedAndAnEmptyOneFails) {
  Bytes file = WriteJpeg({JCS_RGB, 3, false}, 256, 128, 98);
  ASSERT_GT(file.size(), 8192u);
  file.resize(4096);
  VectorSource source(file);
  Plane* plane = ReadJpegPlane(&source.source);
  ASSERT_NE(plane, nullptr);
  EXPECT_EQ(GetPlaneWidth(plane), 256);
  ExpectMatchesReference(plane, file, 1);
  DeletePlane(plane);

  const Bytes empty;
  VectorSource nothing(empty);
  EXPECT_EQ(ReadJpegPlane(&nothing.source), nullptr);
  const Bytes junk(300, 0x42);
  VectorSource not_jpeg(junk);
  const int32_t dibs = LiveDibs();
  EXPECT_EQ(ReadJpegPlane(&not_jpeg.source), nullptr);
  EXPECT_EQ(LiveDibs(), dibs);
}

// Saved at quality 100 from planes of every depth, filled with one colour each: the file
// reads back as that colour, grey planes included.
TEST_F(GraphicsTest, SavedJpegFilesKeepTheirColours) {
  const std::string path = testing::TempDir() + "jpeg_file_test.jpg";
  const uint32_t red = 0xE01010;
  for (int32_t bits : {1, 4, 8, 16, 24, 32}) {
    SCOPED_TRACE(testing::Message() << bits << " bits");
    Plane* plane = PlaceShortPalettePlane(3, 24, 17, bits, bits <= 8 ? 1u << bits : 0);
    const uint32_t raw = bits <= 8 ? 1 : bits == 16 ? (0xE0 >> 3) << 10 | (0x10 >> 3) << 5 | 0x10 >> 3 : red;
    for (int32_t y = 0; y < 17; ++y)
      for (int32_t x = 0; x < 24; ++x) SetRawPixel(plane, x, y, raw);
    const uint32_t want = GetPlanePixel(plane, 0, 0);
    const Rect rect{2, 3, 20, 15};
    ASSERT_EQ(SaveJpegPlane(path.c_str(), plane, &rect, 100), 1);
    const Bytes file = ReadWholeFile(path);
    VectorSource source(file);
    Plane* back = ReadJpegPlane(&source.source);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(GetPlaneWidth(back), 18);
    EXPECT_EQ(GetPlaneHeight(back), 12);
    for (int32_t y = 0; y < 12; ++y) {
      for (int32_t x = 0; x < 18; ++x) {
        const uint32_t got = GetPlanePixel(back, x, y);
        for (int shift = 0; shift < 24; shift += 8)
          ASSERT_NEAR(static_cast<int>(got >> shift & 0xFF), static_cast<int>(want >> shift & 0xFF), 3);
      }
    }
    DeletePlane(back);
  }
  // A grey JPEG saved again writes greys.
  const Bytes grey = WriteJpeg({JCS_GRAYSCALE, 1, false}, 16, 16);
  VectorSource source(grey);
  Plane* plane = ReadJpegPlane(&source.source);
  ASSERT_NE(plane, nullptr);
  ASSERT_EQ(SaveJpegPlane(path.c_str(), plane, nullptr, 100), 1);
  const Bytes file = ReadWholeFile(path);
  VectorSource again(file);
  Plane* back = ReadJpegPlane(&again.source);
  ASSERT_NE(back, nullptr);
  const uint32_t pixel = GetPlanePixel(back, 5, 5);
  EXPECT_NEAR(static_cast<int>(pixel & 0xFF), static_cast<int>(pixel >> 16 & 0xFF), 2);
  EXPECT_NEAR(static_cast<int>(pixel & 0xFF), static_cast<int>(GetPlanePixel(plane, 5, 5) & 0xFF), 3);
  DeletePlane(plane);
  DeletePlane(back);
  std::remove(path.c_str());
}
}  // namespace
