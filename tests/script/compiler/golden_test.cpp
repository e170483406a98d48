// Golden bytes of small units: the image start, a builtin stub, a call with its clean-up
// bytes, conditions, the operand order of binary operators, frames, returns and a switch.
// A pattern is hex bytes and "@n": the 4-byte address of image offset n.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "tests/script/compiler/compiler_test_support.h"

namespace {

std::vector<uint8_t> Expand(const std::string& pattern, uint32_t base) {
  std::vector<uint8_t> bytes;
  std::istringstream in(pattern);
  std::string token;
  while (in >> token) {
    if (token[0] == '@') {
      const uint32_t address = base + static_cast<uint32_t>(std::stoul(token.substr(1)));
      for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(address >> (8 * i)));
    } else {
      bytes.push_back(static_cast<uint8_t>(std::stoul(token, nullptr, 16)));
    }
  }
  return bytes;
}

std::string Hex(const std::vector<uint8_t>& bytes) {
  std::string s;
  char b[4];
  for (uint8_t v : bytes) {
    std::snprintf(b, sizeof b, "%02X ", v);
    s += b;
  }
  return s;
}

struct GoldenCase {
  const char* source;
  uint32_t size;        // code and data
  uint32_t offset;      // where the pattern starts
  const char* pattern;  // the bytes from there
};

TEST(Golden, Units) {
  const GoldenCase cases[] = {
      // The image starts with a jump to main; a builtin stub is trap n and ret.
      {"#trap\nint out(int x);\nmain() { }", 20, 0,
       "49 @9 01 00 00 26 22 00 00 00 00 23 00 00 00 00 26"},
      {"#trap\nint a();\n#trap\nint b();\nmain() { }", 24, 5, "01 00 00 26 01 01 00 26 22"},
      // f(1, x): x loaded and pushed, 1 pushed as a constant, the call, 3B 77 and 4 x 2.
      {"int x;\nint f(int a, int b) { return 0; }\nmain() { f(1, x); }", 61, 22,
       "22 00 00 00 00 0A 00 @57 1F 07 20 01 00 00 00 24 @5 3B 77 08 00 00 00 23 00 00 00 00 26"},
      // if (x) tests the global in place and jumps over the then-part.
      {"int x; int y;\nmain() { if (x) y = 1; }", 46, 5,
       "22 00 00 00 00 33 @42 4A @32 04 00 01 00 00 00 18 00 @38 23 00 00 00 00 26"},
      // a = b < c: the flags of b - c, then 0 or 1 through two jumps.
      {"int a; int b; int c;\nmain() { a = b < c; }", 72, 5,
       "22 00 00 00 00 0A 00 @60 0A 22 @64 3C 02 4E @40 04 22 00 00 00 00 49 @46 04 22 01 00 00 00"
       " 18 22 @68 02 20 23 00 00 00 00 26"},
      // x = y * (z + 1): y is loaded first, then the constant 1, then z.
      {"int x; int y; int z;\nmain() { x = y * (z + 1); }", 58, 5,
       "22 00 00 00 00 0A 00 @50 04 22 01 00 00 00 0A 33 @46 3A 23 3E 03 18 33 @54 02 30 23 00 00 00 00 26"},
      // A frame: the argument at +8, the first local at -24.
      {"int f(int a) { int b; b = a; return b; }\nmain() { }", 45, 5,
       "22 04 00 00 00 10 60 08 00 00 00 1B 06 E8 FF FF FF 10 60 E8 FF FF FF 23 04 00 00 00 26"},
      // A return before the end jumps to the epilogue; the last one falls into it.
      {"int f(int a) { if (a) return 1; return 2; }\nmain() { }", 54, 5,
       "22 00 00 00 00 36 08 00 00 00 4A @31 04 00 01 00 00 00 49 @37 04 00 02 00 00 00"
       " 23 00 00 00 00 26"},
      // A switch: comparisons in the order of the cases, the default reached from the last.
      {"int x; int y;\nmain() { switch (x) { case 1: y = 1; break; default: y = 2; } }", 80, 5,
       "22 00 00 00 00 0A 00 @76 38 00 01 00 00 00 4B @61 04 00 01 00 00 00 18 00 @72 49 @66"
       " 04 00 02 00 00 00 18 00 @72 49 @66 49 @44 23 00 00 00 00 26"},
      // A string literal lies in the data area; the code takes its address.
      {"char *s;\nmain() { s = \"ab\"; }", 35, 5,
       "22 00 00 00 00 05 00 @28 18 00 @31 23 00 00 00 00 26"},
  };
  ctest::ScriptFolder folder("golden_units");
  for (const GoldenCase& c : cases) {
    folder.Write("main.c", std::string(c.source) + "\n");
    const ctest::Build build = ctest::BuildUnit("main.c");
    ASSERT_TRUE(build.ok) << c.source << "\n" << build.Messages();
    EXPECT_EQ(build.image.size(), c.size) << c.source;
    const std::vector<uint8_t> expected = Expand(c.pattern, build.base);
    ASSERT_GE(build.image.size(), c.offset + expected.size()) << c.source;
    const std::vector<uint8_t> actual(build.image.begin() + c.offset,
                                      build.image.begin() + c.offset + expected.size());
    EXPECT_EQ(Hex(actual), Hex(expected)) << c.source;
  }
}

TEST(Golden, DataInitializers) {
  ctest::ScriptFolder folder("golden_data");
  folder.Write("main.c",
               "int i = -2; char c = 0x1FF; short h = 0x12345; float f = 2; int *p = &i;\n"
               "char *s = \"hi\"; int f2(); int (*fp)() = f2;\nmain() { }\nint f2() { }\n");
  const ctest::Build build = ctest::BuildUnit("main.c");
  ASSERT_TRUE(build.ok) << build.Messages();
  // Code: the jump, main (11 bytes) and f2 (11 bytes); then the data from the end downwards.
  const uint32_t code = 27;
  ASSERT_EQ(build.image.size(), code + 26u);
  const std::vector<uint8_t> data(build.image.begin() + code, build.image.end());
  // fp, the string, s, p, f, h, c, i: each lower than the one declared before it.
  EXPECT_EQ(Hex(data), Hex(Expand("@16 68 69 00 @31 @49 00 00 00 40 45 23 FF FE FF FF FF",
                                  build.base)));
}

}  // namespace
