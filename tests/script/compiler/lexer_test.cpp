// The lexer: every literal form and escape, identifiers and double-byte text, comments and
// every operator, each case a short source and the tokens it gives.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "script/compiler/compiler_internal.h"
#include "tests/script/compiler/compiler_test_support.h"

namespace {

using ctest::ScanText;
using ctest::ScriptFolder;

struct TokenCase {
  const char* source;
  const char* tokens;
};

TEST(Lexer, TokensOfEachForm) {
  const TokenCase cases[] = {
      // integers: hex, binary, no octal, 32-bit wrap
      {"0x1F 0X1f 0xabcDEF 0b101 0B11 017 0 42", "31 31 11259375 5 3 17 0 42"},
      {"4294967296 4294967297 2147483648", "0 1 -2147483648"},
      {"0x 0b 0b2", "0 0 0 2"},
      {"10L 1u", "10 L 1 u"},
      // floats: no exponent, no leading '.', the f suffix, digits as written
      {"1.5 1. 2f 3F 1.25f 0.1", "1.5f 1f 2f 3f 1.25f 0.1f"},
      {".5", ". 5"},
      {"3000000000.0 2147483648.0 3000000000f 16777217.0", "3e+09f 2147483648f 3e+09f 16777216f"},
      {"0.000000000000000000000000000000000000000000000000001", "0f"},
      {"1000000000000000000000000000000000000000000000000000.0", "inff"},
      {"0b11f 0x10f", "3f 271"},
      // character literals and escapes
      {"'a' '\\n' '\\t' '\\r' '\\b' '\\f' '\\\"' '\\'' '\\\\' '\\a'", "97 10 9 13 8 12 34 39 92 97"},
      {"'\\x41' '\\x' '\\x4'", "65 0 4"},
      {"'\\0101' '\\0' '\\07' '\\0777'", "65 0 7 255"},
      {"'\\65' '\\300' '\\9' '\\1'", "65 44 9 1"},
      {"'表' 'ソ'", "38236 33628"},
      {"'\\\nx'", "120"},
      // strings: escapes, double-byte characters whose trail byte is a backslash
      {"\"a\\tb\" \"\"", "\"a\tb\" \"\""},
      {"\"表示\" \"\\x41\\101\\0101\"", "\"表示\" \"AeA\""},
      {"\"ab\\\ncd\"", "\"abcd\""},
      // identifiers, keywords and double-byte names
      {"abc ABC _x1 int void unsigned extern 変数 表x", "abc ABC _x1 int int unsigned extern 変数 表x"},
      // comments nest; // runs to the end of the line
      {"a /* x /* y */ z */ b // c d\ne", "a b e"},
      {"/* a */ b */", "b * /"},
      {"/**/x/*/ */y", "x y"},
      {"/* 表 */ z /* ソ*/", "z"},
      // every operator
      {"! ~ ++ -- * / % + - >> << > >= < <= == != & | ^ && || ? = , ( ) [ ] { } : ; . ->",
       "! ~ ++ -- * / % + - >> << > >= < <= == != & | ^ && || ? = , ( ) [ ] { } : ; . ->"},
      {"*= /= %= += -= >>= <<= &= |= ^=", "*= /= %= += -= >>= <<= &= |= ^="},
      {"a+++b a---b a->b x>>=y !==", "a ++ + b a -- - b a -> b x >>= y != ="},
  };
  ScriptFolder folder("lexer_tokens");
  for (const TokenCase& c : cases) {
    const ctest::Scan scan = ScanText(folder, c.source);
    EXPECT_EQ(scan.Joined(), c.tokens) << c.source;
    EXPECT_EQ(scan.error, compiler::ERR_EOF) << c.source << "\n" << scan.messages;
  }
}

struct ErrorCase {
  const char* source;
  int error;
  int line;
};

TEST(Lexer, ErrorsWithTheirLines) {
  const ErrorCase cases[] = {
      {"x\n'ab'", compiler::ERR_QUOTE, 2},
      {"'\\x414'", compiler::ERR_QUOTE, 1},
      {"'a", compiler::ERR_QUOTE, 1},
      {"\n\n\"abc\n\"", compiler::ERR_STRING_LINE, 3},
      {"'\n'", compiler::ERR_STRING_LINE, 1},
      {"a $ b", compiler::ERR_SYNTAX, 1},
      {"a `", compiler::ERR_SYNTAX, 1},
      {"a\n  #define X 1", compiler::ERR_SYNTAX, 2},
      {"\xA0", compiler::ERR_SYNTAX, 1},  // a half-width katakana cannot start a name
  };
  ScriptFolder folder("lexer_errors");
  for (const ErrorCase& c : cases) {
    const ctest::Scan scan = ScanText(folder, c.source);
    EXPECT_EQ(scan.error, c.error) << c.source;
    const std::string where = "root.c(" + std::to_string(c.line) + ") : ";
    EXPECT_NE(scan.messages.find(where), std::string::npos) << c.source << "\n" << scan.messages;
  }
}

TEST(Lexer, ErrorTextEchoesTheLineWithAMark) {
  ScriptFolder folder("lexer_echo");
  const ctest::Scan scan = ScanText(folder, "int a;\n\tb = $c;\n");
  EXPECT_EQ(scan.error, compiler::ERR_SYNTAX);
  EXPECT_EQ(scan.messages, folder.path() + "root.c(2) : 文法エラー。\n    b = $■c;");
}

TEST(Lexer, LongIdentifiersKeepTheirFirst4094Bytes) {
  ScriptFolder folder("lexer_long_names");
  // A macro body read across continued lines gives a name longer than any line.
  const std::string body = "#define L() " + std::string(3000, 'q') + "\\\n" + std::string(2000, 'q') + "\n";
  const ctest::Scan scan =
      ScanText(folder, body + "L\n" + std::string(4094, 'q') + "\n" + std::string(4093, 'q') + "\n");
  ASSERT_EQ(scan.tokens.size(), 3u);
  EXPECT_EQ(scan.tokens[0], std::string(4094, 'q'));
  EXPECT_EQ(scan.tokens[1], scan.tokens[0]);
  EXPECT_EQ(scan.tokens[2].size(), 4093u);
  // A member suffix still fits behind the longest name.
  folder.Write("member.c", std::string(4094, 'm') + "\n");
  compiler::BeginErrorText(nullptr);
  try {
    compiler::InitCompiler("member.c");
    compiler::g_nameSuffix = 1234567;
    compiler::NextToken();
    EXPECT_EQ(std::string(compiler::g_symbol->name), std::string(4094, 'm') + "_1234567");
  } catch (const compiler::CompileAbort&) {
    ADD_FAILURE() << "no token";
  }
  compiler::FreeCompiler();
}

TEST(Lexer, HashIsTheOneNamesAreProbedBy) {
  EXPECT_EQ(compiler::HashName("abc"), 4864u);
  EXPECT_EQ(compiler::HashName("\x95\x5c\x90\x94"), 4294933659u);  // bytes taken as signed
  EXPECT_EQ(compiler::HashName(""), 0u);
}

TEST(Lexer, FloatsIgnoreTheLocale) {
  ScriptFolder folder("lexer_locale");
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  if (!std::setlocale(LC_ALL, "German")) GTEST_SKIP() << "no German locale";
  const ctest::Scan scan = ScanText(folder, "1.5 0.25f");
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_EQ(scan.Joined(), "1.5f 0.25f");
}

TEST(Lexer, SymbolTablesFillToTheirLimits) {
  ScriptFolder folder("lexer_symbols");
  // 26 keywords and main are entered first: 7141 more names fill the 7168 entries.
  auto names = [](int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "n" + std::to_string(i) + (i % 16 == 15 ? "\n" : " ");
    return text;
  };
  EXPECT_EQ(ScanText(folder, names(7141)).error, compiler::ERR_EOF);
  const ctest::Scan full = ScanText(folder, names(7142));
  EXPECT_EQ(full.error, compiler::ERR_GLOBAL_SYMBOLS);
  EXPECT_NE(full.messages.find("グローバルシンボルの数が多すぎます。"), std::string::npos);
  // In statements every name read takes a local entry too: 1024 of them.
  EXPECT_EQ(ScanText(folder, names(1024), compiler::STATE_STATEMENTS).error, compiler::ERR_EOF);
  EXPECT_EQ(ScanText(folder, names(1025), compiler::STATE_STATEMENTS).error,
            compiler::ERR_LOCAL_SYMBOLS);
}

}  // namespace
