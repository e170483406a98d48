// Image files through the file layer and the builtins, under Wine: the choice of reader,
// loose files and archives, the plane-number rule, both messages read from the real box,
// saves that cannot succeed, and difference images from files.
#include <windows.h>

#include <functional>
#include <string>

#include "graphics/planes/image_files.h"
#include "host/files/archive_builder.h"
#include "tests/graphics/planes/image_test_support.h"
#include "tests/support/box_answerer.h"

namespace {
const char LOAD_TEXT[] = "LoadPlane : 画像ファイルの読み込みに失敗しました。\nFile : ";
const char SAVE_TEXT[] = "SavePlane : 画像ファイルの書き込みに失敗しました。\nFile : ";

class ImageFiles : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    g_fileSystem = 3;
    // The call fails when an earlier test has already made the folder, so its result is ignored;
    // files stay there from test to test.
    CreateDirectoryA("images_test", nullptr);
  }
  void TearDown() override {
    g_errorLevel = 0;
    GraphicsTest::TearDown();
  }
  // Runs the call while a box is answered; the box's text.
  static std::string Shown(const std::function<int32_t()>& call, int32_t expected_result) {
    // Boxes are wanted only during the call: failing calls made outside this helper run at level
    // 0, with nobody to press OK.
    g_errorLevel = 1;
    // Started before the call, since a modal box holds this thread inside the call until it is
    // answered; the text is read only after Join, when the answerer has finished.
    BoxAnswerer answer("ERROR : Error", IDOK);
    EXPECT_EQ(call(), expected_result);
    answer.Join();
    g_errorLevel = 0;
    return answer.answered() ? answer.text() : "";
  }
  // A pattern plane of slot 9 saved by the core writers under each format's name.
  static void WriteFixtures(int32_t bits) {
    // Eleven pixels end a row inside a byte at 1 and 4 bits, and at 24 bits give 33 bytes, which
    // BMP pads to 36, so a mistake in row sizes shows up as wrong pixels.
    Plane* plane = PatternPlane(9, 11, 6, bits);
    uint32_t size = 0;
    uint8_t* bmp = EncodeBmpFile(plane, nullptr, &size);
    WriteWholeFile("images_test\\a.bmp", Bytes(bmp, bmp + size));
    FreeGlobalMemory(bmp);
    ASSERT_EQ(SavePngPlane("images_test\\a.png", plane, nullptr), 1);
    ASSERT_EQ(SaveJpegPlane("images_test\\a.jpg", plane, nullptr, 100), 1);
  }
  static void ExpectPattern(uint32_t n, int32_t bits) {
    Plane* plane = GetPlane(n);
    ASSERT_NE(plane, nullptr);
    ASSERT_EQ(GetPlaneBitCount(plane), bits);
    ASSERT_EQ(GetPlaneWidth(plane), 11);
    for (int32_t y = 0; y < 6; ++y)
      for (int32_t x = 0; x < 11; ++x) ASSERT_EQ(RawPixel(plane, x, y), PatternValue(bits, x, y));
  }
};

TEST_F(ImageFiles, TheReaderIsChosenByTheLastFourCharacters) {
  WriteFixtures(8);
  CopyFileA("images_test\\a.png", "images_test\\b.PNG", FALSE);
  CopyFileA("images_test\\a.png", "images_test\\c.jpeg", FALSE);
  CopyFileA("images_test\\a.jpg", "images_test\\d.JpG", FALSE);
  // With neither .png nor .jpg at the end of the path, the BMP reader takes the file.
  CopyFileA("images_test\\a.bmp", "images_test\\e", FALSE);
  EXPECT_EQ(Call(Builtin_gload, 3, "images_test\\a.bmp"), 1);
  ExpectPattern(3, 8);
  EXPECT_STREQ(GetPlane(3)->name, "images_test\\a.bmp");
  EXPECT_EQ(Call(Builtin_gload, 4, "images_test\\b.PNG"), 1);
  ExpectPattern(4, 8);
  EXPECT_STREQ(GetPlane(4)->name, "");  // only the BMP reader names its plane
  EXPECT_EQ(Call(Builtin_gload, 5, "images_test\\d.JpG"), 1);
  // Only the depth is compared, as JPEG is lossy; the 8-bit picture comes back in 24-bit colour.
  EXPECT_EQ(GetPlaneBitCount(GetPlane(5)), 24);
  EXPECT_EQ(Call(Builtin_gload, 6, "images_test\\e"), 1);
  ExpectPattern(6, 8);
  // A PNG named .jpeg goes to the BMP reader and fails; the slot is left empty.
  EXPECT_EQ(Shown([] { return Call(Builtin_gload, 3, "images_test\\c.jpeg"); }, 0),
            std::string(LOAD_TEXT) + "images_test\\c.jpeg");
  // Slot 3 held the plane of a.bmp until now, so the failed load also removed the old plane.
  EXPECT_EQ(GetPlane(3), nullptr);
  EXPECT_EQ(Call(Builtin_gload, 3, nullptr), 0);
}

TEST_F(ImageFiles, AnAddressTargetReceivesTheHighestFreeSlot) {
  WriteFixtures(24);
  // Given an address instead of a slot number, the load picks the slot itself and writes its
  // number back here.
  int32_t slot = -1;
  EXPECT_EQ(Call(Builtin_gload, &slot, "images_test\\a.png"), 1);
  EXPECT_EQ(slot, 1023);
  ExpectPattern(1023, 24);
}

TEST_F(ImageFiles, ImagesLoadFromArchives) {
  WriteFixtures(4);
  const Bytes png = ReadWholeFile("images_test\\a.png"), bmp = ReadWholeFile("images_test\\a.bmp");
  std::vector<uint8_t> archive;
  std::string error;
  ASSERT_TRUE(MakeArchive({{"img\\p.png", std::string(png.begin(), png.end())},
                           {"img\\q.bmp", std::string(bmp.begin(), bmp.end())}},
                          5, &archive, &error)) << error;
  WriteWholeFile("images_test\\pack.bin", archive);
  // Paths can now lead into the archive: pack.bin is named without its ending, followed by the
  // entry's own name, img\p.png. The test makes no loose folder called pack, so the picture has to
  // come from the archive.
  g_fileSystem = 1;
  EXPECT_EQ(Call(Builtin_gload, 7, "images_test\\pack\\img\\p.png"), 1);
  EXPECT_EQ(GetPlaneBitCount(GetPlane(7)), 8);  // 4-bit planes come back as 8-bit PNG
  EXPECT_EQ(Call(Builtin_gload, 8, "images_test\\pack\\img\\q.bmp"), 1);
  ExpectPattern(8, 4);
}

TEST_F(ImageFiles, MessagesNameThePathAsItStands) {
  // If the path were used as a printf format, %d, %s and %n would be acted on; the box must show
  // them unchanged.
  const std::string percent = "images_test\\100%d%s%n.png";
  EXPECT_EQ(Shown([&] { return Call(Builtin_gload, 3, percent.c_str()); }, 0),
            LOAD_TEXT + percent);
  // The path alone is 12 + 300 + 4 = 316 characters, so the message is cut at 255 bytes, within
  // the run of x.
  const std::string long_path = "images_test\\" + std::string(300, 'x') + ".bmp";
  EXPECT_EQ(Shown([&] { return Call(Builtin_gload, 3, long_path.c_str()); }, 0),
            (LOAD_TEXT + long_path).substr(0, 255));
  // Slot 3 needs a plane here, as an empty slot is refused before the path is tried.
  Call(Builtin_galloc, 3, 4, 4, 8);
  EXPECT_EQ(Shown([] { return Call(Builtin_gsave, "no_such_folder\\x.bmp", 3, nullptr); }, 0),
            std::string(SAVE_TEXT) + "no_such_folder\\x.bmp");
  // An empty slot or a number past the table fails at once, writing nothing.
  EXPECT_EQ(Call(Builtin_gsave, "images_test\\y.bmp", 12, nullptr), 0);
  EXPECT_EQ(Call(Builtin_gsave, "images_test\\y.bmp", 5000, nullptr), 0);
  EXPECT_EQ(GetFileAttributesA("images_test\\y.bmp"), INVALID_FILE_ATTRIBUTES);
}

TEST_F(ImageFiles, SavesRoundTripThroughTheBuiltins) {
  for (int32_t bits : {1, 4, 8, 16, 24, 32}) {
    SCOPED_TRACE(testing::Message() << bits << " bits");
    PatternPlane(9, 11, 6, bits);
    EXPECT_EQ(Call(Builtin_gsave, "images_test\\r.bmp", 9, nullptr), 1);
    EXPECT_EQ(Call(Builtin_gload, 10, "images_test\\r.bmp"), 1);
    ExpectPattern(10, bits);
    // PNG and JPEG are only checked to save and load: a PNG can return at another depth (4 bits
    // become 8), and JPEG changes values.
    EXPECT_EQ(Call(Builtin_gsave, "images_test\\r.png", 9, nullptr), 1);
    EXPECT_EQ(Call(Builtin_gload, 10, "images_test\\r.png"), 1);
    EXPECT_EQ(Call(Builtin_gsave, "images_test\\r.jpg", 9, nullptr), 1);
    EXPECT_EQ(Call(Builtin_gload, 10, "images_test\\r.jpg"), 1);
  }
}

TEST_F(ImageFiles, ASaveThatCannotSucceedLeavesAnExistingFile) {
  PatternPlane(9, 11, 6, 1);
  const Bytes kept = {'k', 'e', 'e', 'p'};
  const Rect outside{20, 20, 30, 30};
  for (const char* path : {"images_test\\k.bmp", "images_test\\k.png", "images_test\\k.jpg"}) {
    SCOPED_TRACE(path);
    WriteWholeFile(path, kept);
    EXPECT_EQ(Shown([&] { return Call(Builtin_gsave, path, 9, &outside); }, 0), SAVE_TEXT + std::string(path));
    // A writer that opened the file for writing before it checked the rectangle would have emptied
    // it.
    EXPECT_EQ(ReadWholeFile(path), kept);
  }
}

TEST_F(ImageFiles, DifferenceImagesLoadFromFiles) {
  Call(Builtin_galloc, 3, 8, 4, 8);
  Bytes diff = {'D', 'I', 'F', 'F', 0, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0,
                0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 1, 0, 0, 0};
  // Skip 1, copy 4 - 1 = 3 pixels, end. Started at (2, 1), this writes 7, 8, 9 to columns 3 to 5
  // of row 1.
  const Bytes codes = {1, 0, 4, 7, 8, 9, 0, 1};
  diff.insert(diff.end(), codes.begin(), codes.end());
  WriteWholeFile("images_test\\d.dif", diff);
  Rect rect{};
  EXPECT_EQ(Call(Builtin_dload, 3, 2, 1, "images_test\\d.dif", &rect), 1);
  EXPECT_EQ(rect.right, 4);
  EXPECT_EQ(RawPixel(GetPlane(3), 3, 1), 7u);
  EXPECT_EQ(RawPixel(GetPlane(3), 5, 1), 9u);
  // A file that ends inside a copy: the run stops at the end of its bytes.
  diff.resize(diff.size() - 3);
  // Three bytes fewer drops the 9 and the end code, so the copy announces three pixels and finds
  // two.
  WriteWholeFile("images_test\\cut.dif", diff);
  EXPECT_EQ(Call(Builtin_dload, 3, 2, 1, "images_test\\cut.dif", nullptr), 0);
  EXPECT_EQ(Call(Builtin_dload, 3, 2, 1, "images_test\\none.dif", nullptr), 0);
  EXPECT_EQ(Call(Builtin_dload, 3, 2, 1, nullptr, nullptr), 0);
  // dcopy reads script memory.
  const Bytes whole = ReadWholeFile("images_test\\d.dif");
  // No length is passed, so it is the end code that stops the run; from (0, 2) the skip leads to
  // column 1.
  EXPECT_EQ(Call(Builtin_dcopy, 3, 0, 2, whole.data(), nullptr), 1);
  EXPECT_EQ(RawPixel(GetPlane(3), 1, 2), 7u);
  EXPECT_EQ(Call(Builtin_dcopy, 3, 0, 2, nullptr, nullptr), 0);
}
}  // namespace
