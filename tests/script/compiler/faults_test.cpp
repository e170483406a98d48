// Declarations and statements the compiler must reject, with the error each gives, and the
// limits on nesting, sizes and labels.
#include <gtest/gtest.h>

#include <string>

#include "script/compiler/compiler_internal.h"
#include "tests/script/compiler/compiler_test_support.h"

namespace {

using ctest::ScriptFolder;

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

struct RejectCase {
  std::string source;
  int error;
};

void ExpectRejected(const char* folder_name, const RejectCase* cases, size_t count) {
  ScriptFolder folder(folder_name);
  for (size_t i = 0; i < count; ++i) {
    folder.Write("main.c", cases[i].source + "\n");
    const ctest::Build build = ctest::BuildUnit("main.c");
    EXPECT_FALSE(build.ok) << cases[i].source.substr(0, 200);
    EXPECT_NE(build.Messages().find(compiler::kCompilerMessages[cases[i].error]), std::string::npos)
        << cases[i].source.substr(0, 200) << "\n" << build.Messages().substr(0, 400);
  }
}

TEST(Faults, JumpsWithoutATarget) {
  const RejectCase cases[] = {
      {"main() { break; }", compiler::ERR_SYNTAX},
      {"main() { continue; }", compiler::ERR_SYNTAX},
      {"main() { int x; switch (x) { case 1: continue; } }", compiler::ERR_SYNTAX},
      {"main() { case 1: ; }", compiler::ERR_SYNTAX},
      {"main() { default: ; }", compiler::ERR_SYNTAX},
      {"main() { int x; switch (x) { default: ; default: ; } }", compiler::ERR_SYNTAX},
      {"int f() { l: return 1; }\nmain() { goto l; }", compiler::ERR_SYNTAX},
      {"main() { goto l; }\nint f() { l: return 1; }", compiler::ERR_SYNTAX},
      {"int x; main() { goto x; }", compiler::ERR_SYNTAX},
      {"main() { end: ; }\nint f() { end: ; }", compiler::ERR_TYPE},
      {"main() { int v; v: ; }", compiler::ERR_TYPE},
  };
  ExpectRejected("faults_jumps", cases, sizeof cases / sizeof cases[0]);
}

TEST(Faults, Declarations) {
  const RejectCase cases[] = {
      {"int f(int);", compiler::ERR_DECLARATION},
      {"int f(void) { }", compiler::ERR_DECLARATION},
      {"int f(int a,) { }", compiler::ERR_DECLARATION},
      {"int f(int a, int a) { }", compiler::ERR_DECLARATION},
      {"main() { int a; int a; }", compiler::ERR_DECLARATION},
      {"main() { float f(); }", compiler::ERR_DECLARATION},
      {"main() { int (*p)(int x); }", compiler::ERR_DECLARATION},
      {"int a, f(int x);", compiler::ERR_DECLARATION},
      {"int a[];", compiler::ERR_DECLARATION},
      {"int a[-1];", compiler::ERR_DECLARATION},
      {"int a[0x40000000];", compiler::ERR_DECLARATION},
      {"int a[2][0x20000000];", compiler::ERR_DECLARATION},
      {"struct s { char a[0x7FFFFFFF]; char b; };", compiler::ERR_DECLARATION},
      {"main() { char a[0x7FFFFFF0]; }", compiler::ERR_DECLARATION},
      {"char a[0x7FFFFFFF];\nmain() { }", compiler::ERR_PROGRAM_AREA},
      {"main() { struct s x; }", compiler::ERR_UNDEFINED},
      {"struct s { int a; };\nstruct s { int b; };", compiler::ERR_DECLARATION},
      {"struct t { struct t x; };", compiler::ERR_DECLARATION},
      {"int s; struct s x;", compiler::ERR_TYPE},
      {"typedef int T; struct q { T a; };", compiler::ERR_DECLARATION},
      {"static static int x;", compiler::ERR_DECLARATION},
      {"struct q { static int a; };", compiler::ERR_DECLARATION},
      {"#trap\nint x;", compiler::ERR_DECLARATION},
      {"int f() { }\nint f() { }\nmain() { }", compiler::ERR_INTERNAL},
      {"main() { f(); }\nfloat f() { return 1; }", compiler::ERR_TYPE},
      {"float f();\nint f() { return 1; }", compiler::ERR_TYPE},
      {"main() { int (*p)(); p(1); }", compiler::ERR_TYPE},
      // An old-form declaration names a parameter, nothing else.
      {"int f(a) int b; { b = 5; }", compiler::ERR_DECLARATION},
      {"int f(a) char a[4]; { }", compiler::ERR_TYPE},
      // A function declarator on an object or member name.
      {"int x; int x();", compiler::ERR_DECLARATION},
      {"int x; int x() { }", compiler::ERR_DECLARATION},
      {"struct s { int m; }; int m_1() { }", compiler::ERR_DECLARATION},
      {"struct s { int m; }; int m_1;", compiler::ERR_DECLARATION},
      {"int y; main() { int y; int y; }", compiler::ERR_DECLARATION},
  };
  ExpectRejected("faults_declarations", cases, sizeof cases / sizeof cases[0]);
}

TEST(Faults, Expressions) {
  const RejectCase cases[] = {
      {"main() { return +1; }", compiler::ERR_EXPRESSION},
      {"main() { return 1 % 0; }", compiler::ERR_DIVIDE_BY_ZERO},
      {"main() { int x; return &(x + 1); }", compiler::ERR_NOT_OBJECT},
      {"main() { int a[2]; a = 0; }", compiler::ERR_NOT_OBJECT},
      {"main() { float f; return f << 1; }", compiler::ERR_TYPE},
      {"main() { float f; f <<= 1; }", compiler::ERR_TYPE},
      {"main() { int *p; p *= 2; }", compiler::ERR_TYPE},
      {"main() { struct s { int a; } v; return v; }", compiler::ERR_TYPE},
      {"main() { int x; return x.y; }", compiler::ERR_TYPE},
      {"main() { struct s { int a; } v; return v.b; }", compiler::ERR_TYPE},
      {"main() { float f; return *f; }", compiler::ERR_TYPE},
      {"main() { return undefined_name; }", compiler::ERR_UNDEFINED},
      {"main() { int x; switch (x) { case x: ; } }", compiler::ERR_NOT_CONSTANT},
  };
  ExpectRejected("faults_expressions", cases, sizeof cases / sizeof cases[0]);
}

TEST(Faults, NestingIsBounded) {
  const RejectCase cases[] = {
      {"main() { return " + Repeat("(", 300) + "1" + Repeat(")", 300) + "; }", compiler::ERR_EXPRESSION},
      {"main() { int x; x = " + Repeat("- ", 600) + "x; }", compiler::ERR_EXPRESSION},
      {"main() { int x; x = " + Repeat("x =\n", 600) + "1; }", compiler::ERR_EXPRESSION},
      {"main() { int c; return " + Repeat("c ? 1 :\n", 600) + "0; }", compiler::ERR_EXPRESSION},
      {"main() " + Repeat("{", 300) + Repeat("}", 300), compiler::ERR_SYNTAX},
      {"main() { " + Repeat("if (1) ", 300) + "; }", compiler::ERR_SYNTAX},
      {"int " + Repeat("(", 300) + "x" + Repeat(")", 300) + ";", compiler::ERR_DECLARATION},
      // Suffixes do not nest: the node pool bounds them.
      {"int x" + Repeat("[1]\n", 100000) + ";", compiler::ERR_HEAP},
      {Repeat("struct {\n", 300) + Repeat("int x; } y;\n", 300), compiler::ERR_DECLARATION},
  };
  ExpectRejected("faults_nesting", cases, sizeof cases / sizeof cases[0]);
  // Nesting well within the bounds compiles.
  ScriptFolder folder("faults_nesting_ok");
  folder.Write("main.c", "main() " + Repeat("{", 200) + "return " + Repeat("(", 250) + "7" +
                             Repeat(")", 250) + ";" + Repeat("}", 200) + "\n");
  EXPECT_EQ(ctest::RunUnit("main.c").result, 7u);
  folder.Write("main.c", Repeat("struct {\n", 100) + "int x; } y;\n" + Repeat("} y;\n", 99) +
                             "main() { return sizeof y; }\n");
  EXPECT_EQ(ctest::RunUnit("main.c").result, 4u);
}

TEST(Faults, ManyLabelsInOneUnit) {
  // Every if takes a label: far more than 8191 of them in one unit.
  ScriptFolder folder("faults_labels");
  folder.Write("main.c", "main() { int n; n = 0;\n" + Repeat("if (n >= 0) n++;\n", 9000) + "return n; }\n");
  const ctest::Run run = ctest::RunUnit("main.c");
  ASSERT_TRUE(run.compiled) << run.messages.substr(0, 300);
  EXPECT_EQ(run.result, 9000u);
}

}  // namespace
