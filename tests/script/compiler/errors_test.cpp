// Compile errors: each code of the message table reached with its text and line, the
// messages collected into one box per pass, missing tokens that let the compile go on,
// undefined names listed in table order, and the limits that fail cleanly.
#include <gtest/gtest.h>

#include <string>

#include "host/settings.h"
#include "script/compiler/compiler.h"
#include "script/compiler/compiler_internal.h"
#include "script/vm/program.h"
#include "tests/script/compiler/compiler_test_support.h"

namespace {

using ctest::BuildUnit;
using ctest::ScriptFolder;

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

std::string Names(const std::string& prefix, int count, const std::string& suffix) {
  std::string out;
  for (int i = 0; i < count; ++i) out += prefix + std::to_string(i) + suffix;
  return out;
}

struct ErrorCase {
  std::string source;
  std::string message;  // "file(line) : text" of the first message
};

TEST(Errors, EachCodeWithItsTextAndLine) {
  ScriptFolder folder("errors_codes");
  folder.WriteSized("huge.h", 64u << 20);
  const ErrorCase cases[] = {
      {"int f() { return 1; }\nint f() { return 2; }\nmain() { }", "main.c(2) : 内部エラー。"},
      {"#include \"huge.h\"\n", "huge.h(0) : メモリの確保に失敗しました。"},
      {"\n#include \"missing.h\"\n", "missing.h(0) : ファイルのオープンに失敗しました。"},
      {"#pragma once\n", "main.c(1) : ディレクティプ命令でエラーが発生しました。"},
      {"#include <x.h>\n", "main.c(1) : インクルードファイルの指定が間違ってます。"},
      {"#define R R\nR\n", "main.c(2) : マクロの参照回数が１６回を超えました。"},
      {"int f(int);\n", "main.c(1) : 変数（関数）の宣言に誤りがあります。"},
      {"main() {\nreturn +1;\n}", "main.c(2) : 式の記述に誤りがあります。"},
      {"main() { return 10 / 0; }", "main.c(1) : ０で除算しました。"},
      {"main() { int n; int a[n]; }", "main.c(1) : 定数がありません。"},
      {"main() { $ }", "main.c(1) : 文法エラー。"},
      {"main() { 5 = 3; }", "main.c(1) : 変数がありません。"},
      {"main() { int *p; int *q; p + q; }", "main.c(1) : 型の指定が間違っています。"},
      {"main() { return y; }", "main.c(1) : 定義されていない文字列です。"},
      {"main() { \"abc\n\"; }", "main.c(1) : 文字列は一行内に記述してください。"},
      {"main() { 'ab'; }", "main.c(1) : クォーテーションがありません。"},
      {Names("int n", 7142, ";\n"), "main.c(7142) : グローバルシンボルの数が多すぎます。"},
      {Names("int n", 1025, ";\n") + "main() {\n" + Names("n", 1025, ";\n") + "}",
       "main.c(2051) : ローカルシンボルの数が多すぎます。"},
      {"main() {\n" + Repeat("\"" + std::string(4000, 's') + "\";\n", 70) + "}",
       "main.c(67) : シンボルバッファの長さをオーバーしました。"},
      {"int x;\n" + std::string(4095, 'x') + "\n", "main.c(2) : 一行の長さが長すぎます。"},
      {"main() { int x;\nx = x" + Repeat("+x", 1900) + ";\n}", "main.c(2) : ヒープ領域が溢れました。"},
      // The line feed added behind the last one makes an empty last line.
      {"main() {\n", "main.c(3) : コンパイル途中で EOF が現れました。"},
      {"main() {", "main.c(2) : コンパイル途中で EOF が現れました。"},
  };
  for (const ErrorCase& c : cases) {
    folder.Write("main.c", c.source);
    const ctest::Build build = BuildUnit("main.c");
    EXPECT_FALSE(build.ok);
    ASSERT_EQ(build.boxes.size(), 1u) << c.message;
    const std::string expected = folder.path() + c.message + "\n";
    EXPECT_EQ(build.boxes[0].substr(0, expected.size()), expected);
  }
}

TEST(Errors, TheBoxEchoesTheLine) {
  ScriptFolder folder("errors_echo");
  folder.Write("main.c", "main()\n{\n\tint a;\n\ta = b;\n}\n");
  const ctest::Build build = BuildUnit("main.c");
  ASSERT_EQ(build.boxes.size(), 1u);
  EXPECT_EQ(build.boxes[0], folder.path() + "main.c(4) : 定義されていない文字列です。\n    a = b;■");
  // During an expansion the mark stands where the outermost macro was named.
  folder.Write("main.c", "#define BAD(v) (v + $)\nmain() { int a; a = BAD(1); }\n");
  const ctest::Build macro = BuildUnit("main.c");
  ASSERT_EQ(macro.boxes.size(), 1u);
  EXPECT_EQ(macro.boxes[0], folder.path() + "main.c(2) : 文法エラー。\nmain() { int a; a = BAD(1);■ }");
}

TEST(Errors, MissingTokensAreReportedAndTheCompileGoesOn) {
  ScriptFolder folder("errors_missing");
  folder.Write("main.c", "main() {\n  int a; int b;\n  a = 1 b = 2\n  if (a == 1 return 7;\n  return 8;\n}\n");
  const ctest::Run run = ctest::RunUnit("main.c");
  EXPECT_TRUE(run.compiled);
  EXPECT_EQ(run.result, 7u);
  // One box per pass, each with every message of its pass.
  const std::string pass = folder.path() + "main.c(3) : ';' がありません\n" + folder.path() +
                           "main.c(4) : ';' がありません\n" + folder.path() +
                           "main.c(4) : ')' がありません\n";
  EXPECT_EQ(run.messages, pass + pass);
}

TEST(Errors, UndefinedNamesAreListedInTableOrder) {
  ScriptFolder folder("errors_undefined");
  // "aABY" takes the slot of "a" (97) first, so a probes on past "b" (98) to 99.
  ASSERT_EQ(compiler::HashName("aABY") % compiler::kGlobalSymbols, 97u);
  folder.Write("main.c", "int f() { goto z; }\nmain() { aABY(); b(); a(); f(); }\n");
  const ctest::Build build = BuildUnit("main.c");
  EXPECT_FALSE(build.ok);
  ASSERT_EQ(build.boxes.size(), 1u);
  EXPECT_EQ(build.boxes[0],
            "aABY 関数は定義されていません。\nb 関数は定義されていません。\n"
            "a 関数は定義されていません。\nz ラベルは定義されていません。\n");
  // Declared functions that are never defined fail the unit too, main among them.
  folder.Write("main.c", "float g();\n");
  EXPECT_EQ(BuildUnit("main.c").Messages(),
            "g 関数は定義されていません。\nmain 関数は定義されていません。\n");
}

TEST(Errors, NothingIsShownWithErrorZero) {
  ScriptFolder folder("errors_level_zero");
  folder.Write("main.c", "main() { $ }\n");
  g_errorLevel = 0;
  const ctest::Build build = BuildUnit("main.c");
  g_errorLevel = 1;
  EXPECT_FALSE(build.ok);
  EXPECT_TRUE(build.boxes.empty());
}

TEST(Errors, CollectedTextStaysWithinItsBlock) {
  ScriptFolder folder("errors_bounded");
  // Hundreds of missing tokens: the text stops at 8191 bytes, cut at a character boundary.
  folder.Write("main.c", "main() { int a;\n" + Repeat("a = 1\n", 600) + "}\n");
  const ctest::Build many = BuildUnit("main.c");
  ASSERT_FALSE(many.boxes.empty());
  EXPECT_LE(many.boxes[0].size(), 8191u);
  EXPECT_GT(many.boxes[0].size(), 8000u);
  // An echo of a long line of tabs, and a message naming a 4000-byte function.
  folder.Write("main.c", std::string(4000, '\t') + "$\n");
  const ctest::Build tabs = BuildUnit("main.c");
  ASSERT_EQ(tabs.boxes.size(), 1u);
  EXPECT_EQ(tabs.boxes[0].size(), 8191u);
  folder.Write("main.c", "main() { " + std::string(4000, 'f') + "(); }\n");
  const ctest::Build name = BuildUnit("main.c");
  ASSERT_EQ(name.boxes.size(), 1u);
  EXPECT_EQ(name.boxes[0].size(), 1024u);
}

TEST(Errors, ProgramAreaIsChecked) {
  ScriptFolder folder("errors_program_area");
  folder.Write("main.c", "main() { }\nchar big[100];\n");
  ASSERT_EQ(CompileFile("main.c", nullptr, 0), 1);
  const uint32_t size = CompiledSize();
  EXPECT_EQ(size, 116u);
  ScriptContext* context = CreateProgram(200, 256);
  uint8_t* image = ScriptPointer(context->imageBase);
  // Code and data that fill the image exactly are accepted; one byte less is not.
  EXPECT_EQ(CompileFile("main.c", image, size), 1);
  EXPECT_EQ(CompileFile("main.c", image, size - 1), 0);
  // Without a measuring pass before it, a data object after the last function must still
  // fit behind the code.
  folder.Write("main.c", "main() { }\nchar big[190];\n");
  EXPECT_EQ(CompileFile("main.c", image, 200), 0);
  folder.Write("main.c", "main() { }\nchar big[180];\n");
  EXPECT_EQ(CompileFile("main.c", image, 200), 1);
  DeleteContext(context);
}

TEST(Errors, TheEmittingPassMustMatchTheMeasure) {
  ScriptFolder folder("errors_exact_size");
  folder.Write("main.c", "main() { }\n");
  ASSERT_EQ(CompileFile("main.c", nullptr, 0), 1);
  const uint32_t size = CompiledSize();
  ScriptContext* context = CreateProgram(size + 8, 256);
  std::vector<std::string> boxes;
  // The same unit into an image of another size than measured is fine...
  EXPECT_EQ(CompileFile("main.c", ScriptPointer(context->imageBase), size + 8), 1);
  // ...but after a measuring pass an emitting pass must fill exactly what was measured.
  folder.Write("main.c", "main() { }\nint grown;\n");
  ASSERT_EQ(CompileFile("main.c", nullptr, 0), 1);
  folder.Write("main.c", "main() { }\n");
  EXPECT_EQ(CompileFile("main.c", ScriptPointer(context->imageBase), size + 4), 0);
  DeleteContext(context);
}

}  // namespace
