#include "host/text.h"

#include <cstring>

#include <gtest/gtest.h>

namespace {
// "表" is 95 5C and "ソ" is 83 5C in code page 932: their trail byte is a backslash.
const char kHyou[] = "\x95\x5c";
const char kSo[] = "\x83\x5c";

TEST(Text, LeadBytes) {
  for (int c = 0; c < 256; ++c) {
    const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
    EXPECT_EQ(IsLeadByte(static_cast<unsigned char>(c)), lead) << c;
  }
}

TEST(Text, LastSeparatorSkipsTrailBytes) {
  struct Case {
    std::string path;
    int expected;  // index of the separator found, -1 for none
  };
  const Case cases[] = {
      {"scenario\\main.c", 8},
      {"start.c", -1},
      {std::string("a\\") + kHyou + "b", 1},
      {std::string(kHyou) + kSo, -1},
      {std::string("x/") + kSo + "\\y", 4},
      {"", -1},
  };
  for (const Case& c : cases) {
    const char* found = FindLastSeparator(c.path.c_str());
    EXPECT_EQ(found ? found - c.path.c_str() : -1, c.expected) << c.path;
  }
  EXPECT_TRUE(EndsWithSeparator("data\\"));
  EXPECT_FALSE(EndsWithSeparator((std::string("data\\") + kHyou).c_str()));
  EXPECT_FALSE(EndsWithSeparator(""));
}

TEST(Text, CutsNeverSplitACharacter) {
  char out[4];
  EXPECT_EQ(CopyText(out, sizeof out, (std::string("ab") + kHyou).c_str()), 2u);
  EXPECT_STREQ(out, "ab");
  EXPECT_EQ(CopyText(out, sizeof out, "abcdef"), 3u);
  EXPECT_STREQ(out, "abc");
  // A lead byte right before the terminator stands alone.
  EXPECT_EQ(CharLength("\x95"), 1u);
  char formatted[6];
  EXPECT_EQ(FormatText(formatted, sizeof formatted, "%s%s", "abc", kSo), 5u);
  EXPECT_EQ(FormatText(formatted, sizeof formatted, "%s%s", "abcd", kSo), 4u);
  EXPECT_STREQ(formatted, "abcd");
}
}  // namespace

#include "host/crt_format.h"

namespace {
TEST(ScriptFormat, UsesTheRuntimeLibraryFormatter) {
  // A double takes two argument words; msvcrt writes three exponent digits.
  double value = 1.5;
  uint32_t args[4];
  std::memcpy(args, &value, 8);
  args[2] = 42;
  args[3] = reinterpret_cast<uintptr_t>("x");
  char out[64];
  EXPECT_EQ(FormatScriptText(out, sizeof out, "%e %d %s", args, 4), 18u);
  EXPECT_STREQ(out, "1.500000e+000 42 x");
  EXPECT_EQ(FormatScriptText(out, 8, "%e %d %s", args, 4), 7u);
  EXPECT_STREQ(out, "1.50000");
  // Past the caller's words the values are 0, and %n stores nothing.
  EXPECT_EQ(FormatScriptText(out, sizeof out, "%e %d %s", args, 2), 22u);
  EXPECT_STREQ(out, "1.500000e+000 0 (null)");
  int32_t count = 5;
  const uint32_t counted[] = {7, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&count)), 8};
  EXPECT_EQ(FormatScriptText(out, sizeof out, "%d%n|%d", counted, 3), 3u);
  EXPECT_STREQ(out, "7|8");
  EXPECT_EQ(count, 5);
  EXPECT_EQ(FormatScriptText(out, sizeof out, nullptr, args, 4), 0u);
  EXPECT_STREQ(out, "");
}
}  // namespace
