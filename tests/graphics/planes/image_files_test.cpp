// Image files through the file layer and gload, under Wine: the choice of reader, loose
// files and archives, the plane-number rule, and the message read from the real box.
#include <windows.h>
#include <png.h>

#include <functional>
#include <string>

#include "graphics/planes/image_files.h"
#include "host/files/archive_builder.h"
#include "tests/graphics/planes/image_test_support.h"
#include "tests/support/box_answerer.h"

namespace {
const char LOAD_TEXT[] = "LoadPlane : 画像ファイルの読み込みに失敗しました。\nFile : ";
constexpr int32_t kWidth = 11, kHeight = 6;

void Put32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// A 24-bit BMP of the pattern, built byte by byte.
Bytes PatternBmp() {
  Bytes b = {'B', 'M'};
  Put32(b, 0);
  Put32(b, 0);
  Put32(b, 54);
  Put32(b, 40);
  Put32(b, kWidth);
  Put32(b, kHeight);
  Put32(b, 1 | 24 << 16);
  for (int i = 0; i < 6; ++i) Put32(b, 0);
  const int32_t stride = (kWidth * 3 + 3) / 4 * 4;
  for (int32_t k = 0; k < kHeight; ++k) {
    Bytes row(stride, 0);
    for (int32_t x = 0; x < kWidth; ++x)
      for (int c = 0; c < 3; ++c) row[3 * x + c] = static_cast<uint8_t>(PatternValue(24, x, kHeight - 1 - k) >> (8 * c));
    b.insert(b.end(), row.begin(), row.end());
  }
  return b;
}
// The same pixels as a PNG, written by libpng.
Bytes PatternPng() {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = kWidth;
  image.height = kHeight;
  image.format = PNG_FORMAT_BGR;
  Bytes pixels;
  for (int32_t y = 0; y < kHeight; ++y)
    for (int32_t x = 0; x < kWidth; ++x)
      for (int c = 0; c < 3; ++c) pixels.push_back(static_cast<uint8_t>(PatternValue(24, x, y) >> (8 * c)));
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
  Bytes out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr)) return {};
  out.resize(size);
  return out;
}

class ImageFiles : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    g_fileSystem = 3;
    CreateDirectoryA("images_test", nullptr);
    WriteWholeFile("images_test\\a.bmp", PatternBmp());
    WriteWholeFile("images_test\\a.png", PatternPng());
  }
  void TearDown() override {
    g_errorLevel = 0;
    GraphicsTest::TearDown();
  }
  // Runs the call while a box is answered; the box's text.
  static std::string Shown(const std::function<int32_t()>& call, int32_t expected_result) {
    g_errorLevel = 1;
    BoxAnswerer answer("ERROR : Error", IDOK);
    EXPECT_EQ(call(), expected_result);
    answer.Join();
    g_errorLevel = 0;
    return answer.answered() ? answer.text() : "";
  }
  static void ExpectPattern(uint32_t n) {
    Plane* plane = GetPlane(n);
    ASSERT_NE(plane, nullptr);
    ASSERT_EQ(GetPlaneBitCount(plane), 24);
    ASSERT_EQ(GetPlaneWidth(plane), kWidth);
    ASSERT_EQ(GetPlaneHeight(plane), kHeight);
    for (int32_t y = 0; y < kHeight; ++y)
      for (int32_t x = 0; x < kWidth; ++x) ASSERT_EQ(RawPixel(plane, x, y), PatternValue(24, x, y));
  }
};

TEST_F(ImageFiles, TheReaderIsChosenByTheLastFourCharacters) {
  CopyFileA("images_test\\a.png", "images_test\\b.PNG", FALSE);
  CopyFileA("images_test\\a.png", "images_test\\c.jpeg", FALSE);
  CopyFileA("images_test\\a.bmp", "images_test\\e", FALSE);
  EXPECT_EQ(Call(Builtin_gload, 3, "images_test\\a.bmp"), 1);
  ExpectPattern(3);
  EXPECT_STREQ(GetPlane(3)->name, "images_test\\a.bmp");
  EXPECT_EQ(Call(Builtin_gload, 4, "images_test\\b.PNG"), 1);
  ExpectPattern(4);
  EXPECT_STREQ(GetPlane(4)->name, "");  // only the BMP reader names its plane
  EXPECT_EQ(Call(Builtin_gload, 6, "images_test\\e"), 1);
  ExpectPattern(6);
  // A PNG named .jpeg goes to the BMP reader and fails; the slot is left empty.
  EXPECT_EQ(Shown([] { return Call(Builtin_gload, 3, "images_test\\c.jpeg"); }, 0),
            std::string(LOAD_TEXT) + "images_test\\c.jpeg");
  EXPECT_EQ(GetPlane(3), nullptr);
  EXPECT_EQ(Call(Builtin_gload, 3, nullptr), 0);
}

TEST_F(ImageFiles, AnAddressTargetReceivesTheHighestFreeSlot) {
  int32_t slot = -1;
  EXPECT_EQ(Call(Builtin_gload, &slot, "images_test\\a.png"), 1);
  EXPECT_EQ(slot, 1023);
  ExpectPattern(1023);
}

TEST_F(ImageFiles, ImagesLoadFromArchives) {
  const Bytes png = ReadWholeFile("images_test\\a.png"), bmp = ReadWholeFile("images_test\\a.bmp");
  std::vector<uint8_t> archive;
  std::string error;
  ASSERT_TRUE(MakeArchive({{"img\\p.png", std::string(png.begin(), png.end())},
                           {"img\\q.bmp", std::string(bmp.begin(), bmp.end())}},
                          5, &archive, &error)) << error;
  WriteWholeFile("images_test\\pack.bin", archive);
  g_fileSystem = 1;
  EXPECT_EQ(Call(Builtin_gload, 7, "images_test\\pack\\img\\p.png"), 1);
  ExpectPattern(7);
  EXPECT_EQ(Call(Builtin_gload, 8, "images_test\\pack\\img\\q.bmp"), 1);
  ExpectPattern(8);
}

TEST_F(ImageFiles, TheMessageNamesThePathAsItStands) {
  const std::string percent = "images_test\\100%d%s%n.png";
  EXPECT_EQ(Shown([&] { return Call(Builtin_gload, 3, percent.c_str()); }, 0),
            LOAD_TEXT + percent);
  const std::string long_path = "images_test\\" + std::string(300, 'x') + ".bmp";
  EXPECT_EQ(Shown([&] { return Call(Builtin_gload, 3, long_path.c_str()); }, 0),
            (LOAD_TEXT + long_path).substr(0, 255));
}
}  // namespace
