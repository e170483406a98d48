// String builtins on Shift_JIS text. The literals are compiled to code page 932:
// 表 95 5C, ソ 83 5C and 能 94 5C end in a backslash, ポ 83 7C in '|', ア 83 41 in 'A',
// ヂ 83 61 in 'a', ホ 83 7A in 'z'; ｱ (B1) and ｲ (B2) are half-width kana of one byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "script/builtins/dispatcher.h"
#include "tests/script/builtins/builtin_call.h"

namespace {
// Offset of a result address in text, -1 for null.
int OffsetIn(const char* text, int32_t result) {
  return result ? static_cast<int>(AsPointer(result) - text) : -1;
}

int Sign(int v) { return (v > 0) - (v < 0); }

TEST(StringBuiltins, Lengths) {
  struct Case {
    const char* text;
    int bytes, characters;
  };
  const Case cases[] = {
      {"", 0, 0},           {"表ソa", 5, 3},      {"ｱｲ", 2, 2},
      {"ポ|", 3, 2},        {"ab\x95", 3, 3},     {"アヂホ", 6, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Call(Builtin_strlen, c.text), c.bytes) << c.text;
    EXPECT_EQ(Call(Builtin_strclen, c.text), c.characters) << c.text;
  }
}

TEST(StringBuiltins, CaseChangesLeaveTrailBytesAndStopAtTheTerminator) {
  struct Case {
    std::string text;  // with bytes after the terminator that must stay as they are
    std::string lower, upper;
  };
  const Case cases[] = {
      {"ABCアヂ", "abcアヂ", "ABCアヂ"},
      {"zホセ|", "zホセ|", "Zホセ|"},
      {"ｱbC", "ｱbc", "ｱBC"},
      {"", "", ""},
      {std::string("A\x95\0Zz", 5), std::string("a\x95\0Zz", 5), std::string("A\x95\0Zz", 5)},
  };
  for (const Case& c : cases) {
    std::string lower = c.text, upper = c.text;
    EXPECT_EQ(AsPointer(Call(Builtin_strlwr, lower.data())), lower.data());
    EXPECT_EQ(lower, c.lower);
    EXPECT_EQ(AsPointer(Call(Builtin_strupr, upper.data())), upper.data());
    EXPECT_EQ(upper, c.upper);
  }
  EXPECT_EQ(Call(Builtin_strlwr, 0), 0);
  EXPECT_EQ(Call(Builtin_strupr, 0), 0);
}

TEST(StringBuiltins, ComparisonsTakeCharactersWhole) {
  struct Case {
    const char* a;
    const char* b;
    int strcmp_sign, strcmpi_sign;
  };
  const Case cases[] = {
      {"abc", "abc", 0, 0},
      {"abc", "abd", -1, -1},
      {"", "", 0, 0},
      {"", "a", -1, -1},
      {"ABC", "abc", -1, 0},
      {"_", "A", 1, -1},  // letters compare as lower case
      // A one-byte kana sorts before every two-byte character.
      {"ｱ", "ア", -1, -1},
      {"ア", "ｱ", 1, 1},
      // Trail bytes are not letters: ア (83 41) and ヂ (83 61) differ in any case.
      {"ア", "ヂ", -1, -1},
      {"表", "表", 0, 0},
      {"ab\x95", "ab", 1, 1},
      // The same after a run of equal characters, and the run's own ends.
      {"abcdef", "abcdeg", -1, -1},
      {"abcdef", "abcde", 1, 1},
      {"abcABC", "abcabc", -1, 0},
      {"abcｱ", "abcア", -1, -1},
      {"abcア", "abcヂ", -1, -1},
      {"abc表x", "abc表x", 0, 0},
      {"abc表a", "abc表b", -1, -1},
      {"ab\x95", "ab\x95", 0, 0},
      {"ab\x95", "ab\x95" "@", -1, -1},
      // Equal lead bytes are not skipped alone: 88 88 < 88 A1, though 88 A1 would sort
      // below a character that started at the trail byte 88.
      {"ab\x88\x88" "A", "ab\x88\xA1", -1, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Sign(Call(Builtin_strcmp, c.a, c.b)), c.strcmp_sign) << c.a << " " << c.b;
    EXPECT_EQ(Sign(Call(Builtin_strcmpi, c.a, c.b)), c.strcmpi_sign) << c.a << " " << c.b;
  }
}

// The comparison as the rules give it, a character at a time: a lead byte with a non-zero
// byte after it is one character of code lead * 256 + trail, every other byte is a
// character of its own, the terminator is 0; letters fold to lower case when asked.
int ReferenceCompare(const char* a, const char* b, bool fold) {
  if (!a || !b) return a ? 1 : b ? -1 : 0;
  auto next = [fold](const unsigned char*& s) {
    uint32_t code = *s;
    if (code == 0) return code;
    const bool lead = (code >= 0x81 && code <= 0x9F) || (code >= 0xE0 && code <= 0xFC);
    if (lead && s[1] != 0) {
      code = code << 8 | s[1];
      s += 2;
      return code;
    }
    ++s;
    return fold && code >= 'A' && code <= 'Z' ? code + 32 : code;
  };
  const unsigned char* u = reinterpret_cast<const unsigned char*>(a);
  const unsigned char* v = reinterpret_cast<const unsigned char*>(b);
  for (;;) {
    const uint32_t ca = next(u), cb = next(v);
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
  }
}

// Every pair of texts of up to three pieces: equal runs of every length, the first
// difference in either byte of a two-byte character or against a byte of 0x80 and more,
// a lead byte before the terminator, and one text a prefix of the other.
TEST(StringBuiltins, ComparisonsMatchTheCharacterRulesExactly) {
  const char* const pieces[] = {"a", "A", "z", "_", "\x7F", "ｱ", "ア", "ヂ", "表", "\x88\xA1", "\x95"};
  std::vector<std::string> texts = {""};
  for (size_t from = 0, length = 0; length < 3; ++length) {
    const size_t to = texts.size();
    for (size_t i = from; i < to; ++i)
      for (const char* piece : pieces) texts.push_back(texts[i] + piece);
    from = to;
  }
  for (const std::string& a : texts) {
    for (const std::string& b : texts) {
      ASSERT_EQ(Call(Builtin_strcmp, a.c_str(), b.c_str()), ReferenceCompare(a.c_str(), b.c_str(), false))
          << a << " " << b;
      ASSERT_EQ(Call(Builtin_strcmpi, a.c_str(), b.c_str()), ReferenceCompare(a.c_str(), b.c_str(), true))
          << a << " " << b;
    }
  }
  const char* const nulls[][2] = {{nullptr, nullptr}, {nullptr, ""}, {"", nullptr}, {"a", nullptr}};
  for (const auto& pair : nulls) {
    EXPECT_EQ(Call(Builtin_strcmp, pair[0], pair[1]), ReferenceCompare(pair[0], pair[1], false));
    EXPECT_EQ(Call(Builtin_strcmpi, pair[0], pair[1]), ReferenceCompare(pair[0], pair[1], true));
  }
}

TEST(StringBuiltins, BoundedCopyKeepsCharactersWholeAndPads) {
  struct Case {
    std::string source;
    unsigned n;
    std::string expected;  // the first n + 1 bytes of the destination, filled with '#'
  };
  const Case cases[] = {
      {"表ソ", 3, std::string("表\0#", 4)},
      {"表ソ", 4, "表ソ#"},
      {"ab", 5, std::string("ab\0\0\0#", 6)},
      {"abcdef", 3, "abc#"},
      {"", 2, std::string("\0\0#", 3)},
      {"xyz", 0, "#"},
      // A lead byte before the terminator ends the source: nothing behind it is copied.
      {std::string("a\x95\0X", 4), 4, std::string("a\x95\0\0#", 5)},
  };
  for (const Case& c : cases) {
    char destination[16];
    std::memset(destination, '#', sizeof destination);
    EXPECT_EQ(AsPointer(Call(Builtin_strncpy, destination, c.source.data(), c.n)), destination);
    EXPECT_EQ(std::string(destination, c.n + 1), c.expected) << c.source << " " << c.n;
  }
}

TEST(StringBuiltins, CopyAndAppend) {
  char buffer[16] = "#########";
  EXPECT_EQ(AsPointer(Call(Builtin_strcpy, buffer, "表")), buffer);
  EXPECT_EQ(AsPointer(Call(Builtin_strcat, buffer, "ソ!")), buffer);
  EXPECT_STREQ(buffer, "表ソ!");
  EXPECT_EQ(std::string(buffer, 10), std::string("表ソ!\0###\0", 10)) << "nothing past the end";
  EXPECT_EQ(AsPointer(Call(Builtin_strcat, buffer, "")), buffer);
  EXPECT_EQ(AsPointer(Call(Builtin_strcpy, buffer + 5, "")), buffer + 5);
  EXPECT_EQ(AsPointer(Call(Builtin_strcpy, buffer, "")), buffer);
  EXPECT_EQ(AsPointer(Call(Builtin_strcat, buffer, "ab")), buffer);
  EXPECT_EQ(std::string(buffer, 10), std::string("ab\0\x5c!\0###\0", 10));
}

// strcpy and strcat against the byte rules: the destination holds exactly its old text
// (strcat), the source and one terminator, and every byte after that stays as it was.
TEST(StringBuiltins, CopyAndAppendWriteUpToTheTerminatorOnly) {
  const std::string texts[] = {"", "a", "abc", "表", "ab\x95", "ｱア!", "abcdefghij"};
  for (const std::string& before : texts) {
    for (const std::string& source : texts) {
      std::string initial(24, '#');
      initial.replace(0, before.size() + 1, before.c_str(), before.size() + 1);
      std::string copied = initial, appended = initial;
      EXPECT_EQ(AsPointer(Call(Builtin_strcpy, copied.data(), source.c_str())), copied.data());
      EXPECT_EQ(AsPointer(Call(Builtin_strcat, appended.data(), source.c_str())), appended.data());
      std::string expected_copy = initial, expected_append = initial;
      expected_copy.replace(0, source.size() + 1, source.c_str(), source.size() + 1);
      expected_append.replace(before.size(), source.size() + 1, source.c_str(), source.size() + 1);
      EXPECT_EQ(copied, expected_copy) << before << " <- " << source;
      EXPECT_EQ(appended, expected_append) << before << " + " << source;
      EXPECT_EQ(Call(Builtin_strlen, appended.data()), static_cast<int>(before.size() + source.size()));
    }
  }
  char buffer[4] = "ab";
  EXPECT_EQ(Call(Builtin_strcpy, 0, "x"), 0);
  EXPECT_EQ(Call(Builtin_strcpy, buffer, 0), 0);
  EXPECT_EQ(Call(Builtin_strcat, 0, "x"), 0);
  EXPECT_EQ(Call(Builtin_strcat, buffer, 0), 0);
  EXPECT_STREQ(buffer, "ab");
  EXPECT_EQ(Call(Builtin_strlen, 0), 0);
}

TEST(StringBuiltins, CharacterSearchSkipsTrailBytes) {
  struct Case {
    std::string text;
    uint32_t character;
    int expected;  // offset, -1 for none
  };
  const Case cases[] = {
      {"aソ\\b", '\\', 3},
      {"表", 0x5C, -1},
      {"表", 0x955C, 0},
      {"aポ|", '|', 3},
      {"ヂa", 'a', 2},
      {"abc", 0, 3},
      {"", 'a', -1},
      {std::string("ab\x95\0\\", 5), '\\', -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(OffsetIn(c.text.data(), Call(Builtin_strchr, c.text.data(), c.character)), c.expected)
        << c.text << " " << c.character;
}

TEST(StringBuiltins, SubstringSearchMatchesWholeCharacters) {
  struct Case {
    std::string text, pattern;
    int expected;
  };
  const Case cases[] = {
      {"aソ\\", "\\", 3},
      {"ヂa", "a", 2},
      {"表示示", "示", 2},
      {"a表", "a\x95", -1},  // half of 表 is not a match
      {"abc", "", 0},
      {"abc", "abcd", -1},
      {"能|ポ|", "|", 2},
      {"", "a", -1},
      {std::string("a\x95\0b", 4), "b", -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(OffsetIn(c.text.data(), Call(Builtin_strstr, c.text.data(), c.pattern.c_str())),
              c.expected)
        << c.text << " " << c.pattern;
}

TEST(StringBuiltins, SpansAndSetSearch) {
  struct Case {
    std::string text, set;
    int in_run, out_run, first;  // strspn, strcspn, strpbrk offset
  };
  const Case cases[] = {
      {"ソ\\x", "\\", 0, 2, 2},
      {"aアb", "A", 0, 4, -1},
      {"ああx", "あ", 4, 0, 0},
      {"abcba", "ab", 2, 0, 0},
      {"xyzab", "ba", 0, 3, 3},
      {"", "a", 0, 0, -1},
      {"ab\x95", "\x95", 0, 2, 2},
      {"表", "\x95", 0, 2, -1},
      {"abc", "", 0, 3, -1},
  };
  for (const Case& c : cases) {
    const char* text = c.text.c_str();
    EXPECT_EQ(Call(Builtin_strspn, text, c.set.c_str()), c.in_run) << c.text << " " << c.set;
    EXPECT_EQ(Call(Builtin_strcspn, text, c.set.c_str()), c.out_run) << c.text << " " << c.set;
    EXPECT_EQ(OffsetIn(text, Call(Builtin_strpbrk, text, c.set.c_str())), c.first)
        << c.text << " " << c.set;
  }
}

std::vector<std::string> Tokens(char* text, const char* delimiters) {
  std::vector<std::string> tokens;
  for (int32_t t = Call(Builtin_strtok, text, delimiters); t; t = Call(Builtin_strtok, 0, delimiters))
    tokens.push_back(AsPointer(t));
  return tokens;
}

TEST(StringBuiltins, TokensSplitOnWholeCharacters) {
  using V = std::vector<std::string>;
  struct Case {
    std::string text, delimiters;
    V tokens;
  };
  const Case cases[] = {
      {"ソ\\表\\x", "\\", V{"ソ", "表", "x"}},
      {",,a,,b,", ",", V{"a", "b"}},
      {"a、b、、ア", "、", V{"a", "b", "ア"}},
      {"ヂaヂ", "a", V{"ヂ", "ヂ"}},
      {",,,", ",", V{}},
      {"", ",", V{}},
      {"abc", "", V{"abc"}},
      {std::string("a,\x95\0,Z", 6), ",", V{"a", "\x95"}},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(Tokens(text.data(), c.delimiters.c_str()), c.tokens) << c.text;
  }
  // A two-byte delimiter is cleared whole; the bytes after the terminator stay.
  std::string text = "a、b";
  EXPECT_EQ(OffsetIn(text.data(), Call(Builtin_strtok, text.data(), "、")), 0);
  EXPECT_EQ(text, std::string("a\0\0b", 4));
  std::string lone("a,\x95\0,Z", 6);
  Tokens(lone.data(), ",");
  EXPECT_EQ(lone, std::string("a\0\x95\0,Z", 6));
  // Without a text and with nothing left there is no token.
  EXPECT_EQ(Call(Builtin_strtok, 0, ","), 0);
}

// strtok called through the dispatcher by the script thread of the given slot.
class ThreadTokens {
 public:
  ThreadTokens() {
    CreateBuiltinLock();
    for (uint32_t n = 0; n < kBuiltinCount; ++n)
      if (std::strcmp(g_builtinTable[n].name, "strtok") == 0) number_ = n;
  }
  ~ThreadTokens() { g_currentContext = nullptr; }
  std::string Next(uint32_t slot, char* text, const char* delimiters) {
    uint32_t stack[3] = {0, ArgumentWord(text), ArgumentWord(delimiters)};
    ScriptContext context = {};
    context.slot = slot;
    context.r[7] = ArgumentWord(stack);
    CallBuiltin(number_, &context);
    return context.r[0] ? AsPointer(static_cast<int32_t>(context.r[0])) : "(none)";
  }

 private:
  uint32_t number_ = 0;
};

TEST(StringBuiltins, EachScriptThreadHasItsOwnTokenState) {
  ThreadTokens tokens;
  char first[] = "a,b,c";
  char second[] = "x;y";
  EXPECT_EQ(tokens.Next(3, first, ","), "a");
  EXPECT_EQ(tokens.Next(7, second, ";"), "x");
  EXPECT_EQ(tokens.Next(3, nullptr, ","), "b");
  EXPECT_EQ(tokens.Next(31, nullptr, ","), "(none)");  // a thread that never began
  EXPECT_EQ(tokens.Next(7, nullptr, ";"), "y");
  EXPECT_EQ(tokens.Next(3, nullptr, ","), "c");
  EXPECT_EQ(tokens.Next(7, nullptr, ";"), "(none)");
  EXPECT_EQ(tokens.Next(3, nullptr, ","), "(none)");
}

TEST(StringBuiltins, CopiesIntoNewBlocks) {
  char* copy = AsPointer(Call(Builtin_strdup, "表ソ"));
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy, "表ソ");
  std::free(copy);
  struct Case {
    const char* text;
    unsigned n;
    const char* expected;
  };
  const Case cases[] = {{"abcdef", 3, "abc"}, {"ab", 10, "ab"}, {"表示", 3, "表\x8e"}, {"abc", 0, ""}};
  for (const Case& c : cases) {
    char* block = AsPointer(Call(Builtin_strndup, c.text, c.n));
    ASSERT_NE(block, nullptr);
    EXPECT_STREQ(block, c.expected) << c.text << " " << c.n;
    std::free(block);
  }
  // Only n bytes of the text are read: it need not be terminated within them.
  const char unterminated[3] = {'x', 'y', 'z'};
  char* block = AsPointer(Call(Builtin_strndup, unterminated, 3u));
  EXPECT_STREQ(block, "xyz");
  std::free(block);
}

TEST(StringBuiltins, NumberConversions) {
  const char* text = "  -12x";
  char* end = nullptr;
  EXPECT_EQ(Call(Builtin_strtol, text, &end, 10), -12);
  EXPECT_EQ(end, text + 5);
  EXPECT_EQ(Call(Builtin_strtol, "0x1F", 0, 16), 31);
  EXPECT_EQ(Call(Builtin_strtol, "077", 0, 0), 63);
  EXPECT_EQ(static_cast<uint32_t>(Call(Builtin_strtoul, "4294967295", 0, 10)), 4294967295u);
  const char* number = "0.1e1z";
  EXPECT_EQ(AsFloat(Call(Builtin_strtof, number, &end)), 1.0f);
  EXPECT_EQ(end, number + 5);
  EXPECT_EQ(Call(Builtin_strtof, "0.1", 0), 0x3DCCCCCD);
  // Read as a double first, then rounded to a float: a hair above 1 + 2^-24 is the double
  // 1 + 2^-24, exactly between two floats, which rounds to even (1), not up.
  EXPECT_EQ(AsFloat(Call(Builtin_strtof, "1.0000000596046447753906250000008271806", 0)), 1.0f);
}

// The format's argument words, as a script pushes them: 32 bits each.
struct Words {
  std::vector<uint32_t> words;
  Words& Int(uint32_t v) {
    words.push_back(v);
    return *this;
  }
  Words& Text(const char* s) { return Int(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(s))); }
  Words& Double(double d) {
    uint32_t two[2];
    std::memcpy(two, &d, sizeof two);
    return Int(two[0]).Int(two[1]);
  }
  Words& Float(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return Int(bits);
  }
};

TEST(StringBuiltins, FormatsWithTheScriptsArgumentWords) {
  struct Case {
    const char* format;
    Words values;
    const char* expected;
  };
  const Case cases[] = {
      {"%d %i %u", Words().Int(-5).Int(7).Int(0xFFFFFFFF), "-5 7 4294967295"},
      {"%x %X %o %#x", Words().Int(255).Int(255).Int(8).Int(255), "ff FF 10 0xff"},
      {"[%5d|%-5d|%05d|%+d]", Words().Int(42).Int(42).Int(42).Int(42), "[   42|42   |00042|+42]"},
      {"%c%c%%", Words().Int('o').Int('k'), "ok%"},
      {"%s=%.2s|%5s", Words().Text("表ソ").Text("abc").Text("x"), "表ソ=ab|    x"},
      {"%hd %ld", Words().Int(0x12345).Int(-1), "9029 -1"},
      {"%f|%.2f|%8.3f", Words().Double(1.5).Double(2.345).Double(-3.14159), "1.500000|2.35|  -3.142"},
      {"%e|%E|%g|%G", Words().Double(1.5).Double(12345.678).Double(0.0001).Double(1e20),
       "1.500000e+000|1.234568E+004|0.0001|1E+020"},
      {"%I64d|%d", Words().Int(0).Int(1).Int(9), "4294967296|9"},
      {"%p", Words().Int(0x12AB), "000012AB"},
      // A script float is a raw 32-bit word: %x shows its bits; %f needs a double's two.
      {"%08x", Words().Float(1.0f), "3f800000"},
      {"", Words(), ""},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> args = {0, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(c.format))};
    args.insert(args.end(), c.values.words.begin(), c.values.words.end());
    char buffer[128];
    std::memset(buffer, '#', sizeof buffer);
    args[0] = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(buffer));
    EXPECT_EQ(ScriptCall(args).Run(Builtin_sprintf), static_cast<int32_t>(std::strlen(c.expected)))
        << c.format;
    EXPECT_STREQ(buffer, c.expected) << c.format;
  }
}
}  // namespace
