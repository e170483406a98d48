// Formats prepared for the C runtime's formatter: %n stores nothing, and conversions past
// the caller's words read 0. Checked with the native C library's formatter, which takes
// its arguments from the words in the same way on 32-bit x86.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "host/format_guard.h"

namespace {

uint32_t Word(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

// Formats as the runtime does, over the guarded copies.
std::string Format(const char* format, const std::vector<uint32_t>& words) {
  GuardedFormat guarded;
  EXPECT_TRUE(PrepareGuardedFormat(format, words.data(), words.size(), &guarded));
  va_list list;
  __builtin_memcpy(&list, &guarded.words, sizeof list);
  char buffer[256];
  std::vsnprintf(buffer, sizeof buffer, guarded.format, list);
  FreeGuardedFormat(&guarded);
  return buffer;
}

TEST(FormatGuard, CountConversionsStoreNothingAndTakeTheirWords) {
  int32_t target = 77;
  const uint32_t t = Word(&target);
  // A refused conversion reads its words as texts of no characters: the native library's
  // checker looks at them, so the width words here are addresses too.
  const uint32_t w = Word("");
  struct Case {
    const char* format;
    std::vector<uint32_t> words;
    const char* expected;
  };
  const Case cases[] = {
      {"%d%n%d", {1, t, 2}, "12"},
      {"%hn%lln%hhn|%d", {t, t, t, 5}, "|5"},
      {"%-5n%05n%d", {t, t, 6}, "6"},
      {"%*n%d", {w, t, 7}, "7"},
      {"%*.*n%d", {w, w, t, 8}, "8"},
      {"%1$n%d", {t, 3}, "3"},
      {"%%n %d", {4}, "%n 4"},
      {"100%%%n", {t}, "100%"},
      {"%I64n%d", {t, 1}, "1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Format(c.format, c.words), c.expected) << c.format;
    EXPECT_EQ(target, 77) << c.format;
  }
}

TEST(FormatGuard, WordsPastTheCallersReadAsZero) {
  const uint32_t words[] = {5};
  GuardedFormat guarded;
  ASSERT_TRUE(PrepareGuardedFormat("%d %x %x %x %x", words, 1, &guarded));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(guarded.words[i], i == 0 ? 5u : 0u) << i;
  EXPECT_STREQ(guarded.format, "%d %x %x %x %x");
  FreeGuardedFormat(&guarded);
  EXPECT_EQ(Format("%d %d %x", {12}), "12 0 0");
  EXPECT_EQ(Format("", {}), "");
  // Other conversions, a trailing '%' and unknown letters reach the formatter as written.
  ASSERT_TRUE(PrepareGuardedFormat("%-08.3lf|%y|%", words, 1, &guarded));
  EXPECT_STREQ(guarded.format, "%-08.3lf|%y|%");
  FreeGuardedFormat(&guarded);
}

}  // namespace
