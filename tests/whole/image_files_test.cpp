// game.exe loading a PNG and a BMP from loose files and a PNG from an archive into planes,
// saving them in the other formats, its planes dumped at graphics stop: the dumps and the
// saved files are compared with the fixtures' pixels.
#include <png.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/files/archive_builder.h"
#include "tests/support/game_runner.h"
#include "tests/support/plane_dump_reader.h"

namespace {
// Builds a PNG and a BMP in memory, lets a script load, save and reload them, and checks both the
// plane dumps and the saved files against the colour formulas below. The formulas are the single
// source of truth: fixtures are written from them and results are compared with them, so no image
// files are kept. Sizes matter to the checks: 5 pixels of 3 bytes make 15, so a 24-bit BMP row
// needs a padding byte, and the 8-bit rows of 6 need two.
constexpr int32_t kPngWidth = 5, kPngHeight = 4, kBmpWidth = 6, kBmpHeight = 3;
// The PNG fixture's red, green and blue at (x, y).
uint32_t PngColor(int32_t x, int32_t y) { return (x * 40) << 16 | (y * 60) << 8 | (x ^ y) * 30; }
// The BMP fixture: 8 bits, 16 palette entries, index (x + 2 y) % 16.
uint32_t BmpIndex(int32_t x, int32_t y) { return (x + 2 * y) % 16; }
// The largest entry, 15, gives 0xE12D0F. No channel carries into the next and the top byte stays
// 0, as a BMP palette entry needs.
uint32_t BmpEntry(uint32_t i) { return i * 0x0F0301; }

void AppendToString(png_structp png, png_bytep data, size_t length) {
  // libpng hands over the file in pieces, so each is appended to the string registered with
  // png_set_write_fn.
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), length);
}
// Written by libpng itself: RGB, 8 bits.
std::string PngFixture() {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back here. The empty string is what the test's ASSERT_FALSE
  // catches.
  if (setjmp(png_jmpbuf(png))) return "";
  png_set_write_fn(png, &out, AppendToString, nullptr);
  png_set_IHDR(png, info, kPngWidth, kPngHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int32_t y = 0; y < kPngHeight; ++y) {
    png_byte row[3 * kPngWidth];
    for (int32_t x = 0; x < kPngWidth; ++x) {
      const uint32_t c = PngColor(x, y);
      row[3 * x] = static_cast<png_byte>(c >> 16);
      row[3 * x + 1] = static_cast<png_byte>(c >> 8);
      row[3 * x + 2] = static_cast<png_byte>(c);
    }
    png_write_row(png, row);
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

void Put32(std::string& s, uint32_t v) {
  // Lowest byte first, as BMP stores its numbers: 118 becomes 76 00 00 00 in hex.
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
}
// Built byte by byte: file header, info header, 16 entries, bottom-up rows of 8 bytes.
std::string BmpFixture() {
  std::string b = "BM";
  Put32(b, 0);
  Put32(b, 0);
  // Offset of the pixels: both headers and 16 palette entries of 4 bytes, 118 in all.
  Put32(b, 14 + 40 + 64);
  Put32(b, 40);
  Put32(b, kBmpWidth);
  Put32(b, kBmpHeight);
  // Two 16-bit fields in one write: 1 plane in the low half, 8 bits per pixel in the high half.
  Put32(b, 1 | 8 << 16);
  // The fifth value is the number of palette entries in use. Left at 0 it would mean 256, and the
  // pixels would no longer start where the palette ends.
  for (uint32_t v : {0u, 0u, 0u, 0u, 16u, 0u}) Put32(b, v);
  for (uint32_t i = 0; i < 16; ++i) Put32(b, BmpEntry(i));
  for (int32_t k = 0; k < kBmpHeight; ++k) {
    // The height above is positive, so the bottom row comes first: k = 0 writes y = 2.
    for (int32_t x = 0; x < 8; ++x) b.push_back(static_cast<char>(x < kBmpWidth ? BmpIndex(x, kBmpHeight - 1 - k) : 0));
  }
  return b;
}

const char kScript[] = R"(#include "builtins.h"
int report(char *key, int value) { return ini_seti("R", key, value, ".\\result.ini"); }
int main()
{
	int rect[4];
	report("png", gload(0, "img\\a.png"));
	report("bmp", gload(1, "img\\b.bmp"));
	report("archived", gload(2, "data\\img\\c.png"));
	report("png_saved", gsave("out_a.bmp", 0, 0));
	rect[0] = 1; rect[1] = 1; rect[2] = 5; rect[3] = 3;
	report("bmp_saved", gsave("out_b.png", 1, rect));
	report("jpg_saved", gsave("out_c.jpg", 2, 0));
	report("jpg_loaded", gload(3, "out_c.jpg"));
	exit();
}
)";

TEST(ImageFiles, AScriptLoadsImagesFromFoldersAndArchivesAndSavesThem) {
  GameFolder folder("ImageFiles.LoadAndSave");
  folder.Write("configure.cfg",
               TestSettings("FileSystem=3\r\n", "[Screen]\r\nWidth=40\r\nHeight=30\r\nDepth=24\r\n"));
  folder.Write("game\\builtins.h", ReadWholeFile(HostPath(GAME_SCRIPT_HEADER)));
  folder.Write("game\\main.c", kScript);
  const std::string png = PngFixture(), bmp = BmpFixture();
  ASSERT_FALSE(png.empty());
  folder.Write("img\\a.png", png);
  folder.Write("img\\b.bmp", bmp);
  std::vector<uint8_t> archive;
  std::string error;
  ASSERT_TRUE(MakeArchive({{"img\\c.png", png}}, 11, &archive, &error)) << error;
  // Copied by range, because the archive may contain zero bytes that would cut short a C string.
  folder.Write("data.bin", std::string(archive.begin(), archive.end()));
  SetEnvironmentVariableA("GAME_PLANE_DUMP", "0,1,2,3");
  GameProcess game;
  const bool started = game.Start(folder);
  SetEnvironmentVariableA("GAME_PLANE_DUMP", nullptr);
  ASSERT_TRUE(started);
  ASSERT_EQ(game.WaitForExit(), 0);
  for (const char* key : {"png", "bmp", "archived", "png_saved", "bmp_saved", "jpg_saved", "jpg_loaded"})
    EXPECT_EQ(Result(folder, key), 1) << key;

  // Planes 0 and 2 come from the same PNG, one loose and one out of data.bin, so the same pixels
  // are expected.
  for (const char* name : {"plane_0.dump", "plane_2.dump"}) {
    SCOPED_TRACE(name);
    PlaneDump dump;
    ASSERT_TRUE(ReadPlaneDump(folder.File(name), &dump));
    ASSERT_EQ(dump.bitCount, 24);
    ASSERT_EQ(dump.width, kPngWidth);
    ASSERT_EQ(dump.height, kPngHeight);
    for (int32_t y = 0; y < kPngHeight; ++y)
      for (int32_t x = 0; x < kPngWidth; ++x) ASSERT_EQ(dump.Pixel(x, y), PngColor(x, y)) << x << "," << y;
  }
  PlaneDump indexed;
  ASSERT_TRUE(ReadPlaneDump(folder.File("plane_1.dump"), &indexed));
  ASSERT_EQ(indexed.bitCount, 8);
  ASSERT_EQ(indexed.palette.size(), 16u);
  for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(indexed.palette[i], BmpEntry(i));
  for (int32_t y = 0; y < kBmpHeight; ++y)
    for (int32_t x = 0; x < kBmpWidth; ++x) ASSERT_EQ(indexed.Pixel(x, y), BmpIndex(x, y));
  PlaneDump jpeg;
  ASSERT_TRUE(ReadPlaneDump(folder.File("plane_3.dump"), &jpeg));
  // JPEG is lossy, so the reloaded picture is checked by its shape and not by its colours.
  EXPECT_EQ(jpeg.width, kPngWidth);
  EXPECT_EQ(jpeg.bitCount, 24);

  // The saved BMP holds the PNG's pixels, bottom row first.
  const std::string saved_bmp = folder.Read("out_a.bmp");
  // 54 bytes of headers without a palette, then 4 rows padded from 15 to 16 bytes.
  ASSERT_EQ(saved_bmp.size(), 54u + kPngHeight * 16);
  for (int32_t y = 0; y < kPngHeight; ++y)
    for (int32_t x = 0; x < kPngWidth; ++x) {
      // Row y = 0 is the last in the file, at 54 + 3 * 16 = 102. Bytes run blue, green, red.
      const uint8_t* p = reinterpret_cast<const uint8_t*>(saved_bmp.data()) + 54 + (kPngHeight - 1 - y) * 16 + 3 * x;
      ASSERT_EQ(static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16), PngColor(x, y));
    }
  // The saved PNG holds the BMP's rectangle as a 16-entry palette image, read by libpng.
  const std::string saved_png = folder.Read("out_b.png");
  png_image image{};
  // libpng refuses the structure unless the version is filled in before the read begins.
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&image, saved_png.data(), saved_png.size()));
  EXPECT_EQ(image.width, 4u);
  EXPECT_EQ(image.height, 2u);
  EXPECT_EQ(image.colormap_entries, 16u);
  // Set after the header is read and before the size is computed, since PNG_IMAGE_SIZE depends on
  // it. libpng then expands palette indices to colours, 4 * 2 * 3 = 24 bytes.
  image.format = PNG_FORMAT_BGR;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 4; ++x) {
      const uint8_t* p = pixels.data() + (y * 4 + x) * 3;
      // The saved rectangle began at (1, 1), with right and bottom exclusive. Its first pixel is
      // therefore index 1 + 2 * 1 = 3, colour 0x2D0903.
      ASSERT_EQ(static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16), BmpEntry(BmpIndex(x + 1, y + 1)));
    }
}
}  // namespace
