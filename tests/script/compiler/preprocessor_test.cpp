// The source reader and preprocessor over scratch source files: line ends, includes and
// their line numbers, every macro form, nested and deep expansions, #asm and the
// directive errors.
#include <gtest/gtest.h>

#include <string>

#include "script/compiler/compiler_internal.h"
#include "tests/script/compiler/compiler_test_support.h"

namespace {

using ctest::ScanFile;
using ctest::ScanText;
using ctest::ScriptFolder;

TEST(Source, LineEndsAndTheLastLine) {
  ScriptFolder folder("source_lines");
  // CR LF reads like LF, a missing final line feed like a present one.
  EXPECT_EQ(ScanText(folder, "int\r\nx\r\n\r\ny").Joined(), "int x y");
  // The $ stands on the third line, so each CR LF pair must count as one line end for the message
  // to say 3.
  const ctest::Scan crlf = ScanText(folder, "a\r\nb\r\n$\r\n");
  EXPECT_EQ(crlf.error, compiler::ERR_SYNTAX);
  EXPECT_NE(crlf.messages.find("root.c(3) : "), std::string::npos) << crlf.messages;
  // 4094 bytes fit in a line, one more does not.
  EXPECT_EQ(ScanText(folder, std::string(4094, 'z') + "\n").error, compiler::ERR_EOF);
  const ctest::Scan long_line = ScanText(folder, "a\n" + std::string(4095, 'z') + "\n");
  EXPECT_EQ(long_line.error, compiler::ERR_LINE_LENGTH);
  EXPECT_NE(long_line.messages.find("root.c(2) : 一行の長さが長すぎます。"), std::string::npos);
  // A lead byte at the very end of the input has no trail byte.
  EXPECT_EQ(ScanText(folder, "a \x95").error, compiler::ERR_EOF);
}

TEST(Source, IncludesOnceIgnoringCase) {
  ScriptFolder folder("source_include_once");
  folder.Write("util.h", "u");
  // Root.C names the file being read, which counts as already opened, so all that is left is one u
  // and the x.
  folder.Write("root.c",
               "#include \"util.h\"\n#include \"UTIL.H\"\n#include  \"Root.C\"\nx\n"
               "#include \"util.h\"\n");
  EXPECT_EQ(ScanFile("root.c").Joined(), "u x");
}

TEST(Source, LineNumbersCountAcrossIncludes) {
  ScriptFolder folder("source_include_lines");
  folder.Write("two.h", "c\nd\n");
  for (const char* second : {"#include \"two.h\"\n", "#include \"TWO.h\"\n"}) {
    folder.Write("root.c", std::string("#include \"two.h\"\na\n") + second + "b\n$\n");
    const ctest::Scan scan = ScanFile("root.c");
    EXPECT_EQ(scan.Joined(), "c d a b");
    EXPECT_NE(scan.messages.find("root.c(5) : 文法エラー。"), std::string::npos) << scan.messages;
  }
  folder.Write("bad.h", "e\n\n$\n");
  folder.Write("root.c", "a\n#include \"bad.h\"\n");
  EXPECT_NE(ScanFile("root.c").messages.find("bad.h(3) : 文法エラー。"), std::string::npos);
}

TEST(Source, IncludeErrors) {
  ScriptFolder folder("source_include_errors");
  // The root and 15 nested files may be open; a 16th #include is one too many.
  for (int i = 1; i <= 16; ++i)
    folder.Write("f" + std::to_string(i) + ".h", "#include \"f" + std::to_string(i + 1) + ".h\"\n");
  // Replaces the f16.h written by the loop, so that the chain ends here and f17.h is never asked
  // for.
  folder.Write("f16.h", "deep\n");
  folder.Write("root.c", "#include \"f2.h\"\n");
  EXPECT_EQ(ScanFile("root.c").Joined(), "deep");
  folder.Write("root.c", "#include \"f1.h\"\n");
  const ctest::Scan deep = ScanFile("root.c");
  EXPECT_EQ(deep.error, compiler::ERR_INCLUDE_DEPTH);
  EXPECT_NE(deep.messages.find("f15.h(1) : インクルードファイルのネスト回数が多すぎます。"),
            std::string::npos)
      << deep.messages;

  struct Case {
    const char* text;
    int error;
  };
  // The name must be in quotes, closed, and on the directive's own line; only then is the file
  // looked for.
  const Case cases[] = {
      {"#include util.h\n", compiler::ERR_INCLUDE_NAME},
      {"#include \"util.h\n", compiler::ERR_INCLUDE_NAME},
      {"#include\n\"util.h\"\n", compiler::ERR_INCLUDE_NAME},
      {"#include \"missing.h\"\n", compiler::ERR_OPEN},
  };
  for (const Case& c : cases) EXPECT_EQ(ScanText(folder, c.text).error, c.error) << c.text;
  // A name that makes the path too long cannot be opened.
  const std::string name(300, 'n');
  const ctest::Scan too_long = ScanText(folder, "#include \"" + name + "\"\n");
  EXPECT_EQ(too_long.error, compiler::ERR_OPEN);
  EXPECT_NE(too_long.messages.find("ファイルのオープンに失敗しました。"), std::string::npos);
  // A source of 64 MiB or more is not read.
  folder.WriteSized("huge.h", 64u << 20);
  // 64u << 20 is 67,108,864 bytes, the first size refused, and the error is the one for memory,
  // not for opening.
  EXPECT_EQ(ScanText(folder, "#include \"huge.h\"\n").error, compiler::ERR_NO_MEMORY);
  EXPECT_EQ(ScanFile("missing.c").error, compiler::ERR_OPEN);
}

TEST(Source, ManyIncludesAreRemembered) {
  // The list of opened names grows with the unit.
  ScriptFolder folder("source_many_includes");
  std::string root;
  // The 400 names have 33 to 35 characters each, nearly 14,000 in all, and each is included twice.
  for (int i = 0; i < 400; ++i) {
    const std::string name = "include_file_with_a_long_name_" + std::to_string(i) + ".h";
    folder.Write(name, "");
    root += "#include \"" + name + "\"\n#include \"" + name + "\"\n";
  }
  folder.Write("root.c", root + "end\n");
  const ctest::Scan scan = ScanFile("root.c");
  EXPECT_EQ(scan.Joined(), "end");
  // Running out of source is itself reported as ERR_EOF, so this is the code of a scan that met no
  // other error.
  EXPECT_EQ(scan.error, compiler::ERR_EOF);
}

// The expected tokens are separated by single spaces; strings keep their quotes, while character
// constants appear as numbers, so 'x' is 120 and ',' is 44.
struct MacroCase {
  const char* source;
  const char* tokens;
};

TEST(Macros, EveryForm) {
  // Only a ( right after the name starts a parameter list, so F (x) has the body (x); the + in N+1
  // merely ends the name and leaves the body 1. Parameters match in either case, and a call may
  // drop its parentheses, as M 1, 2; does. The parameters of M are themselves macros, M_0 and M_1,
  // which are empty outside a call. In x##S the left side is pasted as the inner name J_0, while S
  // is expanded.
  const MacroCase cases[] = {
      {"#define A 1 // one\nA + A", "1 + 1"},
      {"#define N+1\nN", "1"},
      {"#define F (x)\nF", "( x )"},
      {"#define E\n[E]", "[ ]"},
      {"#define MAX(a, b) ((A) > (b) ? (a) : (B))\nMAX(x, y)",
       "( ( x ) > ( y ) ? ( x ) : ( y ) )"},
      {"#define M(a,b) a - b\nM 1, 2; M(3,4)", "1 - 2 ; 3 - 4"},
      {"#define M(a, b) [a b]\nM_0 M_1 M(p, q) M_0", "[ p q ]"},
      {"#define L(a) a + \\\n a\nL(x)", "x + x"},
      {"#define P(x) pre_##x\nP(fix) P(2)", "pre_fix pre_2"},
      {"#define S suffix\n#define J(x) x##S\nJ(a)", "J_0suffix"},
      {"#define C(a) (a)\nC((1, 2))", "( ( 1 , 2 ) )"},
      {"#define C(a, b) b\nC(\n1,\n2\n)", "2"},
      // literals pass through macro bodies and arguments unchanged
      {"#define LOG(x) log(\"x=%d\", 'x', x)\nLOG(5)", "log ( \"x=%d\" , 120 , 5 )"},
      {"#define M(a, b) b a\nM(\"a,b\", 1) M(',', 2)", "1 \"a,b\" 2 44"},
      {"#define M(a, b) b\nM(/* , */ 1, 2)", "2"},
      // a nested call of the same macro keeps the outer arguments
      {"#define MX(a, b) b\nMX(MX(1, 2), 3)", "3"},
      {"#define MY(a, b) a b\nMY(MY(1, 2), 3) MY(4, MY(5, 6))", "1 2 3 4 5 6"},
      {"#define T(a) a\n#define U(a) T(a) T(a)\nU(9)", "9 9"},
  };
  ScriptFolder folder("macros_forms");
  for (const MacroCase& c : cases) {
    const ctest::Scan scan = ScanText(folder, c.source);
    EXPECT_EQ(scan.Joined(), c.tokens) << c.source;
    EXPECT_EQ(scan.error, compiler::ERR_EOF) << c.source << "\n" << scan.messages;
  }
}

TEST(Macros, ExpansionsNestSixteenDeep) {
  ScriptFolder folder("macros_depth");
  auto chain = [](int depth) {
    std::string text;
    for (int i = 1; i < depth; ++i)
      text += "#define M" + std::to_string(i) + " M" + std::to_string(i + 1) + "\n";
    return text + "#define M" + std::to_string(depth) + " end\nM1\n";
  };
  EXPECT_EQ(ScanText(folder, chain(16)).Joined(), "end");
  const ctest::Scan deep = ScanText(folder, chain(17));
  EXPECT_EQ(deep.error, compiler::ERR_MACRO_DEPTH);
  EXPECT_NE(deep.messages.find("root.c(18) : マクロの参照回数が１６回を超えました。\nM1■"),
            std::string::npos)
      << deep.messages;
  // A macro is not held back inside its own expansion, so R runs into the depth limit instead of
  // staying a plain name as in standard C.
  EXPECT_EQ(ScanText(folder, "#define R R\nR").error, compiler::ERR_MACRO_DEPTH);
}

TEST(Macros, ATextThatKeepsExpandingItselfEnds) {
  ScriptFolder folder("macros_endless");
  // Each expansion of F_0 ends before the next one starts, so the depth never grows.
  for (const char* source : {"#define F(x) f(x) F(x)\nF(1)", "#define F(x) F(x)\nF(1);\n"}) {
    const ctest::Scan scan = ScanText(folder, source);
    EXPECT_EQ(scan.error, compiler::ERR_MACRO_DEPTH) << source;
    EXPECT_NE(scan.messages.find("root.c(2) : マクロの参照回数が１６回を超えました。"),
              std::string::npos)
        << scan.messages;
  }
  // A complete binary tree of 16 levels (65,535 expansions) on one line still expands,
  // and so does the next line again.
  std::string tree;
  for (int i = 1; i < 16; ++i)
    tree += "#define T" + std::to_string(i) + " T" + std::to_string(i + 1) + " T" +
            std::to_string(i + 1) + "\n";
  const ctest::Scan scan = ScanText(folder, tree + "#define T16 x\nT1\nT1\n");
  EXPECT_EQ(scan.error, compiler::ERR_EOF) << scan.messages;
  // One T1 doubles 15 times into 32,768 x tokens; the two lines together give 2u << 15 = 65,536.
  EXPECT_EQ(scan.tokens.size(), 2u << 15);
}

TEST(Macros, AsmAndOtherDirectives) {
  // Text between #asm and #endasm is dropped, yet a #define there takes effect and the rest of the
  // #endasm line is read. The # 12 line is skipped whole, and #define needs no space before the
  // name, so #definex 1 defines x.
  const MacroCase cases[] = {
      {"a\n#asm\nb c\n#define Q 5\n#endasm d\nQ", "a d 5"},
      {"# 12 \"file\"\nx", "x"},
      {"#trap\nint f();", "int f ( ) ;"},
      {"#definex 1\nx", "1"},
  };
  ScriptFolder folder("macros_directives");
  for (const MacroCase& c : cases) EXPECT_EQ(ScanText(folder, c.source).Joined(), c.tokens) << c.source;

  struct ErrorCase {
    const char* source;
    int error;
  };
  // M(a, b) also takes the names M_0 and M_1 for its parameters, so defining M_1 afterwards is
  // refused like any second definition. A macro with parameters is refused on the right of ##,
  // where a plain one is expanded.
  const ErrorCase errors[] = {
      {"#pragma once\n", compiler::ERR_DIRECTIVE},
      {"#\n", compiler::ERR_DIRECTIVE},
      {"#asm\n#asm\n#endasm\n", compiler::ERR_DIRECTIVE},
      {"#endasm\n", compiler::ERR_DIRECTIVE},
      {"#define A 1\n#define A 2\n", compiler::ERR_DIRECTIVE},
      {"#define int 1\n", compiler::ERR_DIRECTIVE},
      {"#define 5 1\n", compiler::ERR_DIRECTIVE},
      {"#define M(a, 1) a\n", compiler::ERR_SYNTAX},
      {"#define M(a) a\n#define N(b) x##M\nN(1)", compiler::ERR_DIRECTIVE},
      {"#define M(a, b) a\n#define M_1 2\n", compiler::ERR_DIRECTIVE},
  };
  for (const ErrorCase& e : errors) EXPECT_EQ(ScanText(folder, e.source).error, e.error) << e.source;
}

TEST(Macros, TrapLinesAreCounted) {
  ScriptFolder folder("macros_traps");
  folder.Write("root.c", "#trap\n#trap\nx\n");
  compiler::BeginErrorText(nullptr);
  try {
    compiler::InitCompiler("root.c");
    compiler::NextToken();
    // Builtins are numbered from 0: the second #trap leaves 1 pending while the counter already
    // stands at 2, the next number.
    EXPECT_EQ(compiler::g_trapCounter, 2);
    EXPECT_EQ(compiler::g_pendingBuiltin, 1);
  } catch (const compiler::CompileAbort&) {
    ADD_FAILURE();
  }
  // Outside the try block, so that it also runs after an abort.
  compiler::FreeCompiler();
}

}  // namespace
