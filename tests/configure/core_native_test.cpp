// The portable cores of the settings tool: the Product check, the path joins, the
// check-box rule and the recolouring of the sample. (Texts in code page 932 are written as
// bytes: the native build keeps literals in UTF-8.)
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "configure/layer/check_exchange.h"
#include "configure/sample_recolour.h"
#include "configure/save_path.h"

namespace {
// 表 in code page 932: its trail byte is the byte of '\\'.
#define HYOU "\x95\x5C"

TEST(ConfigurePaths, ProductMustStayOneFolderInsideTorvel) {
  const struct {
    const char* product;
    bool safe;
  } cases[] = {
      {"Sample", true},      {"", false},          {"a\\b", false},
      {"a/b", false},        {"C:x", false},       {"..", false},
      {"a..b", false},       {"..\\x", false},     {HYOU "\x8E\xA6", true},
      {HYOU "\\", false},    {"ab\x81", true},     {"My Game 2", true},
  };
  for (const auto& c : cases) EXPECT_EQ(IsSafeProduct(c.product), c.safe) << c.product;
}

TEST(ConfigurePaths, AppendPathPartJoinsWithOneSeparatorOrLeavesThePath) {
  const struct {
    const char* path;
    const char* name;
    size_t size;
    const char* joined;  // null: does not fit
  } cases[] = {
      {"C:\\docs", "TORVEL", 260, "C:\\docs\\TORVEL"},
      {"C:\\docs\\", "TORVEL", 260, "C:\\docs\\TORVEL"},
      {"C:\\" HYOU, "x", 260, "C:\\" HYOU "\\x"},
      {"C:\\0123456789", "ab", 17, "C:\\0123456789\\ab"},
      {"C:\\0123456789", "abc", 17, nullptr},
      {"C:\\0123456789\\", "ab", 17, "C:\\0123456789\\ab"},
  };
  for (const auto& c : cases) {
    char path[260];
    std::strcpy(path, c.path);
    EXPECT_EQ(AppendPathPart(path, c.size, c.name), c.joined != nullptr) << c.path;
    EXPECT_STREQ(path, c.joined ? c.joined : c.path);
  }
}

TEST(ConfigurePaths, SettingsFileIsNamedAfterTheProgram) {
  const struct {
    const char* program;
    size_t size;
    const char* settings;  // null: does not fit
  } cases[] = {
      {"Z:\\game\\configure.exe", 260, "Z:\\game\\configure.cfg"},
      {"Z:\\game\\setup.exe", 260, "Z:\\game\\setup.cfg"},
      {"Z:\\g\\my.game.exe", 260, "Z:\\g\\my.game.cfg"},
      {"Z:\\a.b\\tool", 260, "Z:\\a.b\\tool.cfg"},
      {"Z:\\" HYOU "\\tool.exe", 260, "Z:\\" HYOU "\\tool.cfg"},
      {"Z:\\a\\tool", 14, "Z:\\a\\tool.cfg"},
      {"Z:\\a\\tool", 13, nullptr},
  };
  for (const auto& c : cases) {
    char out[260] = "unchanged";
    EXPECT_EQ(SettingsPathOf(c.program, out, c.size), c.settings != nullptr) << c.program;
    EXPECT_STREQ(out, c.settings ? c.settings : "unchanged");
  }
}

TEST(ConfigureCheckBoxes, ValuesOutsideZeroToTwoShowUnchecked) {
  const int cases[][2] = {{0, 0}, {1, 1}, {2, 2}, {-1, 0}, {3, 0}, {5, 0}, {INT_MIN, 0}, {INT_MAX, 0}};
  for (const auto& c : cases) EXPECT_EQ(CheckBoxState(c[0]), c[1]) << c[0];
}

TEST(ConfigureSample, RecolourTurnsWhiteOnBlackIntoDarkOnTheFaceColour) {
  // (255 - c) x face / 255, rounded down.
  const int cases[][3] = {{0, 212, 212}, {255, 212, 0},   {128, 212, 105}, {128, 208, 103},
                          {128, 200, 99}, {1, 255, 254},  {254, 255, 1},   {254, 254, 0},
                          {0, 0, 0},      {100, 0, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(RecolourChannel(static_cast<uint8_t>(c[0]), static_cast<uint8_t>(c[1])), c[2])
        << c[0] << " " << c[1];

  const FaceColour face = {212, 208, 200};  // red, green, blue
  const uint8_t row24[] = {0, 128, 255, 255, 0, 10};  // blue, green, red per pixel
  uint8_t out24[6] = {};
  RecolourRow(row24, out24, 2, 3, face);
  const uint8_t want24[] = {200, 103, 0, 0, 208, 203};
  EXPECT_EQ(std::memcmp(out24, want24, 6), 0);

  const uint8_t row32[] = {0, 0, 0, 77, 255, 255, 255, 77};
  uint8_t out32[8] = {9, 9, 9, 9, 9, 9, 9, 9};
  RecolourRow(row32, out32, 2, 4, face);
  const uint8_t want32[] = {200, 208, 212, 9, 0, 0, 0, 9};
  EXPECT_EQ(std::memcmp(out32, want32, 8), 0);
}
}  // namespace
