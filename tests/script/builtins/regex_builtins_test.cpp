#include <gtest/gtest.h>
#include <oniguruma.h>

#include <cstring>
#include <string>

#include "script/builtins/regex_builtins.h"
#include "tests/script/builtins/builtin_call.h"

namespace {
// A compiled pattern and a region, freed through the builtins.
class Regex {
 public:
  explicit Regex(const char* pattern, uint32_t options = ONIG_OPTION_NONE)
      : handle_(Call(Builtin_reg_new, pattern, options)), region_(Call(Builtin_match_new)) {}
  ~Regex() {
    EXPECT_EQ(Call(Builtin_reg_free, handle_), 1);
    EXPECT_EQ(Call(Builtin_match_free, region_), 1);
  }
  int32_t handle() const { return handle_; }
  OnigRegion* region() const { return AsPointer<OnigRegion>(region_); }
  int Search(const std::string& text, uint32_t start, uint32_t range) const {
    return Call(Builtin_reg_search, handle_, text.data(), text.size(), start, range, region_, 0);
  }
  int Match(const std::string& text, uint32_t at) const {
    return Call(Builtin_reg_match, handle_, text.data(), text.size(), at, region_, 0);
  }
  // Group k of the last match as [begin, end).
  std::pair<int, int> Group(int k) const { return {region()->beg[k], region()->end[k]}; }

 private:
  int32_t handle_;
  int32_t region_;
};

using Span = std::pair<int, int>;

TEST(RegexBuiltins, SearchFillsTheCaptureRegions) {
  Regex re("a(b+)(c)?");
  ASSERT_NE(re.handle(), 0);
  EXPECT_EQ(re.Search("xxabbbc", 0, 7), 2);
  ASSERT_EQ(re.region()->num_regs, 3);
  EXPECT_EQ(re.Group(0), Span(2, 7));
  EXPECT_EQ(re.Group(1), Span(3, 6));
  EXPECT_EQ(re.Group(2), Span(6, 7));
  EXPECT_EQ(re.Search("xxabd", 0, 5), 2);
  EXPECT_EQ(re.Group(2), Span(-1, -1));  // a group that took no part
  EXPECT_EQ(re.Search("xyz", 0, 3), ONIG_MISMATCH);
  EXPECT_EQ(Call(Builtin_match_clear, re.region()), 1);
  EXPECT_EQ(re.Group(0), Span(-1, -1));
  // Without a region only the offset comes back.
  EXPECT_EQ(Call(Builtin_reg_search, re.handle(), "zab", 3, 0, 3, 0, 0), 1);
}

TEST(RegexBuiltins, MatchOnlyAtTheGivenOffset) {
  Regex re("ab+");
  EXPECT_EQ(re.Match("xabbb", 1), 4);
  EXPECT_EQ(re.Group(0), Span(1, 5));
  EXPECT_EQ(re.Match("xabbb", 0), ONIG_MISMATCH);
}

TEST(RegexBuiltins, OffsetsAreLimitedToTheLength) {
  Regex end("$");
  EXPECT_EQ(end.Search("abc", 100, 100), 3);
  EXPECT_EQ(end.Search("abc", 0xFFFFFFFF, 0xFFFFFFFF), 3);
  EXPECT_EQ(end.Match("abc", 1000), 0);
  Regex a("a");
  EXPECT_EQ(a.Search("abcabc", 100, 100), ONIG_MISMATCH);
  // A range below the start searches backwards.
  EXPECT_EQ(a.Search("abcabc", 100, 0), 3);
  EXPECT_EQ(a.Search("abcabc", 2, 0), 0);
  // The length, not the terminator, ends the text.
  EXPECT_EQ(Call(Builtin_reg_search, a.handle(), "xxxa", 3, 0, 3, 0, 0), ONIG_MISMATCH);
}

TEST(RegexBuiltins, JapaneseTextIsShiftJis) {
  // . takes a two-byte character whole; offsets are bytes.
  Regex re("表(.)");
  EXPECT_EQ(re.Search("ソ表示a", 0, 7), 2);
  EXPECT_EQ(re.Group(1), Span(4, 6));
  // A backslash does not match the trail byte of ソ (83 5C) or 表 (95 5C).
  Regex backslash("\\\\");
  EXPECT_EQ(backslash.Search("ソ表\\", 0, 5), 4);
  Regex letter("[A-Z]");
  EXPECT_EQ(letter.Search("アセB", 0, 5), 4);
  Regex kana("ｱ+");
  EXPECT_EQ(kana.Search("アｱｱ", 0, 4), 2);
  EXPECT_EQ(kana.Group(0), Span(2, 4));
  Regex ignore_case("ab", ONIG_OPTION_IGNORECASE);
  EXPECT_EQ(ignore_case.Search("xAB", 0, 3), 1);
}

TEST(RegexBuiltins, FailuresGiveZeroOrNegativeCodes) {
  EXPECT_EQ(Call(Builtin_reg_new, "a(", 0), 0);
  EXPECT_EQ(Call(Builtin_reg_new, "[z-a]", 0), 0);
  EXPECT_EQ(Call(Builtin_reg_new, 0, 0), 0);
  OnigRegion* region = AsPointer<OnigRegion>(Call(Builtin_match_new));
  EXPECT_EQ(Call(Builtin_reg_search, 0, "abc", 3, 0, 3, region, 0), ONIGERR_INVALID_ARGUMENT);
  EXPECT_EQ(Call(Builtin_reg_match, 0, "abc", 3, 0, region, 0), ONIGERR_INVALID_ARGUMENT);
  Regex re("a");
  EXPECT_EQ(Call(Builtin_reg_search, re.handle(), 0, 3, 0, 3, region, 0), ONIGERR_INVALID_ARGUMENT);
  EXPECT_EQ(Call(Builtin_reg_match, re.handle(), 0, 3, 0, region, 0), ONIGERR_INVALID_ARGUMENT);
  EXPECT_EQ(Call(Builtin_match_clear, 0), 0);
  EXPECT_EQ(Call(Builtin_match_free, region), 1);
  EXPECT_EQ(Call(Builtin_match_free, 0), 1);
  EXPECT_EQ(Call(Builtin_reg_free, 0), 1);
}

// Exponential backtracking ends at the library's retry limit with its error code.
TEST(RegexBuiltins, RunawayBacktrackingEndsWithAnError) {
  Regex re("(a|aa)+$");
  EXPECT_EQ(re.Match(std::string(60, 'a') + "b", 0), ONIGERR_RETRY_LIMIT_IN_MATCH_OVER);
}

TEST(RegexBuiltins, WorkAgainAfterTheLibraryIsEnded) {
  UninitRegex();
  {
    Regex re("b");
    EXPECT_EQ(re.Search("ab", 0, 2), 1);
  }
  UninitRegex();
  InitRegex();
  InitRegex();
  Regex re("b");
  EXPECT_EQ(re.Search("ab", 0, 2), 1);
}
}  // namespace
