#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/script/builtins/builtin_call.h"

namespace {
TEST(MemoryBuiltins, CompareGivesOnlyTheSign) {
  struct Case {
    const char* a;
    const char* b;
    int count;
    int expected;
  };
  const Case cases[] = {
      {"f", "a", 1, 1},          // differ by 5: still 1
      {"a", "f", 1, -1},
      {"\xF0", "\x10", 1, 1},    // bytes compare unsigned
      {"abcX", "abcY", 3, 0},    // only count bytes
      {"abcX", "abcY", 4, -1},
      {"x", "y", 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Call(Builtin_memcmp, c.a, c.b, c.count), c.expected) << c.a << " " << c.b;
}

TEST(MemoryBuiltins, SwapExchangesBytePairsFromTheStart) {
  struct Case {
    int a, b, count;
    const char* expected;
  };
  const Case cases[] = {
      {0, 4, 3, "EFGDABCH"},  // apart
      {0, 1, 3, "BCDAEFGH"},  // overlapping: each step carries the first byte on
      {1, 0, 3, "BCDAEFGH"},
      {0, 2, 4, "CDEFABGH"},
      {0, 4, 0, "ABCDEFGH"},
      {0, 4, -5, "ABCDEFGH"},
  };
  for (const Case& c : cases) {
    char buffer[] = "ABCDEFGH";
    EXPECT_EQ(Call(Builtin_memswap, buffer + c.a, buffer + c.b, c.count), 1);
    EXPECT_STREQ(buffer, c.expected) << c.a << " " << c.b << " " << c.count;
  }
}

TEST(MemoryBuiltins, CopiesAndFillsReturnOne) {
  char buffer[] = "abcdefgh";
  EXPECT_EQ(Call(Builtin_memcpy, buffer, "XY", 2), 1);
  EXPECT_STREQ(buffer, "XYcdefgh");
  EXPECT_EQ(Call(Builtin_memmove, buffer + 2, buffer, 5), 1);
  EXPECT_STREQ(buffer, "XYXYcdeh");
  EXPECT_EQ(Call(Builtin_memset, buffer, 0x12A, 3), 1);  // the byte is the low 8 bits
  EXPECT_STREQ(buffer, "***Ycdeh");
}

TEST(MemoryBuiltins, BlocksComeFromTheRuntimeHeap) {
  char* block = AsPointer(Call(Builtin_malloc, 4));
  ASSERT_NE(block, nullptr);
  std::memcpy(block, "abc", 4);
  char* grown = AsPointer(Call(Builtin_realloc, block, 100000));
  ASSERT_NE(grown, nullptr);
  EXPECT_STREQ(grown, "abc");
  // The C runtime's own free takes the block: scripts free mload and strdup blocks too.
  std::free(grown);
  EXPECT_EQ(Call(Builtin_free, AsPointer(Call(Builtin_malloc, 16))), 1);
  EXPECT_EQ(Call(Builtin_free, 0), 1);
  EXPECT_EQ(Call(Builtin_malloc, 0xFFFFFFF0u), 0);
}
}  // namespace
