// Programs compiled and run in the interpreter: each case is a unit (or the body of main)
// and the value main returns, or the compile error it must give. out(x) is builtin 0 and
// returns x; out2(x, y) is builtin 1.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "script/compiler/compiler_internal.h"
#include "script/vm/program.h"
#include "tests/script/compiler/compiler_test_support.h"

namespace {

using ctest::RunUnit;
using ctest::ScriptFolder;

// One row of a table that RunCases works through. Rows that give two values leave error at its
// default, so they expect a clean compile and run.
struct ExecCase {
  const char* source;  // a whole unit when it names main, else the body of main
  uint32_t value;      // what main returns
  // An index into compiler::kCompilerMessages. Zero is a valid index too, so -1 stands for "no
  // error", and with an index given, value is never compared.
  int error = -1;      // or the compile error the unit gives
};

// Results are compared as the raw 32 bits of r0, so a negative expectation is spelled in two's
// complement: Neg(3) is 0xFFFFFFFD. Unsigned subtraction wraps by definition, so no signed
// overflow can occur.
constexpr uint32_t Neg(uint32_t v) { return 0u - v; }

// Puts the trap header in front either way, so that each case may call out and out2. The choice is
// a plain substring search: "main" inside a string or a longer name such as "remainder" also makes
// the text count as a whole unit, and no main is then wrapped around it.
std::string UnitOf(const char* source) {
  const std::string text = source;
  if (text.find("main") != std::string::npos) return std::string(ctest::kTrapHeader) + text + "\n";
  return std::string(ctest::kTrapHeader) + "int main() {\n" + text + "\n}\n";
}

// Compiles and runs each row in turn, with the row's source in every failure message because all
// rows share the name main.c. The checks are EXPECT, not ASSERT, so one failing row does not hide
// the rows after it.
void RunCases(const char* folder_name, const ExecCase* cases, size_t count) {
  // Must outlive the loop: RunUnit finds main.c through the script folder, which is this one only
  // while the object lives.
  ScriptFolder folder(folder_name);
  for (size_t i = 0; i < count; ++i) {
    const ExecCase& c = cases[i];
    folder.Write("main.c", UnitOf(c.source));
    const ctest::Run run = RunUnit("main.c");
    // A row that expects an error stops here, since a unit that did not compile has no result to
    // compare.
    if (c.error >= 0) {
      EXPECT_FALSE(run.compiled) << c.source;
      // Searched for as a part of the text, because the collected messages also carry the path and
      // line and may hold the output of two passes.
      EXPECT_NE(run.messages.find(compiler::kCompilerMessages[c.error]), std::string::npos)
          << c.source << "\n" << run.messages;
      continue;
    }
    EXPECT_TRUE(run.compiled) << c.source << "\n" << run.messages;
    // Checked apart from the result: a program stopped by a runtime error or a limit could still
    // leave the expected number in r0.
    EXPECT_TRUE(run.ended) << c.source;
    EXPECT_EQ(run.result, c.value) << c.source;
  }
}

// Pins this dialect's integer rules, several of which differ from standard C. An assignment yields
// the value before narrowing: in x = (c = 300), x gets 300 while c keeps 300 - 256 = 44, hence
// 300044. Postfix ++ on a char holding -1 yields the unsigned byte 255, then v wraps to 0, hence
// 2550, although c < 0 on a plain char sees -1.
TEST(Exec, ArithmeticAndConversions) {
  // A cast of a constant to char leaves it alone (300 stays 300), while the cast of a variable
  // narrows and sign-extends: 0x180 becomes 0x80, that is -128. A cast can also be assigned to and
  // then replaces just the low byte. Shift counts wrap at 32, so 1 << 33 is 1 << 1, and the
  // smallest int divided by -1 gives itself with remainder 0.
  const ExecCase cases[] = {
      {"return 2 + 3 * 4;", 14},
      {"int a; a = 7; return a / 2;", 3},
      {"int a; a = -7; return a / 2;", Neg(3)},
      {"int a; a = -7; return a % 2;", Neg(1)},
      {"unsigned u; u = 0xFFFFFFFF; return u / 2;", 0},  // divides as signed
      {"unsigned u; u = 0x80000000; return u >> 4;", 0x08000000},
      {"int i; i = 0x80000000; return i >> 4;", 0xF8000000},
      {"unsigned u; u = 3; return u * -2 < 0;", 0},
      {"char c; c = -1; return c < 0;", 1},
      {"unsigned char c; c = 255; return c < -1;", 1},
      {"char c; int x; x = (c = 300); return x * 1000 + c;", 300044},
      {"char v; int r; v = -1; r = v++; return r * 10 + v;", 2550},
      {"short s; s = 65535; return s;", Neg(1)},
      {"unsigned short s; s = 65535; return s + 1;", 65536},
      {"unsigned char c; c = 250; c += 10; return c;", 4},
      {"char c; c = 'A'; c += 1; return c;", 66},
      {"int a; a = 10; a += 5; a -= 3; a *= 2; a /= 4; a %= 4; return a;", 2},
      {"int a; a = 1; a <<= 4; a |= 3; a &= 0x1E; a ^= 0xFF; a >>= 1; return a;", 118},
      {"unsigned u; u = 0x80000000; u >>= 31; return u;", 1},
      {"return ~0;", Neg(1)},
      {"int a; a = 3; return -a;", Neg(3)},
      {"return !5 + !0 * 10;", 10},
      {"return 1 << 33;", 2},
      {"return (-2147483647-1) / -1;", 0x80000000},
      {"return (-2147483647-1) % -1;", 0},
      {"int a; a = -2147483647-1; return a / 1;", 0x80000000},
      {"return sizeof(int[10]) + sizeof(char) * 100;", 140},
      {"int a[10]; return sizeof a;", 40},
      {"int x; x = 5; sizeof(x++); return x;", 5},
      {"int a; a = (1, 2); return a;", 2},
      {"int a; a = 3; return (a > 2) && (a < 5);", 1},
      {"int a; a = 3; return (a > 5) || (a < 2);", 0},
      {"return 1 ? 2 : 3;", 2},
      {"int c; c = 0; return c ? 2 : 3;", 3},
      {"return (char)300;", 300},
      {"int i; i = 0x1234; return (char)i;", 0x34},
      {"int i; i = 0x180; return (char)i;", Neg(128)},
      {"int i; i = 0x11223344; (char)i = 0; return i;", 0x11223300},
      {"char c; c = 5; return (int)c & 0xFF;", 5},
  };
  RunCases("exec_arithmetic", cases, sizeof cases / sizeof cases[0]);
}

// Equality behaves like a comparison of bit patterns: -0.0 is not equal to 0.0, and 1.0f is not
// equal to the integer 1, while (float)7 equals 7.0. The order operators do convert, so 1.5 < 2
// holds.
TEST(Exec, Floats) {
  // In i *= 1.5 the right side is first cut to the int 1, so 10 stays 10. With a NaN, > and >=
  // give 1 while < and <= give 0, hence 1 + 10 = 11. Adding 1 to 16777216.0 changes nothing,
  // because a 32-bit float cannot hold 16777217. In a[++i]++ the index must be evaluated once: 3.5
  // * 10 + 1 * 100 = 135.
  const ExecCase cases[] = {
      {"return 1.0f == 1;", 0},
      {"float f; f = 1.5; return (int)(f * 2);", 3},
      {"return (int)(3000000000.0 / 1000);", 3000000},
      {"float f; f = 0.5; f = f + 1; return (int)(f * 4);", 6},
      {"float f; f = 7; f = f % 2.5; return (int)(f * 10);", 20},
      {"float a; a = 1.5; return a < 2;", 1},
      {"float a; a = -0.0; return a == 0.0;", 0},
      {"float f; f = -1.5; return (int)f;", Neg(1)},
      {"return (float)7 == 7.0;", 1},
      {"float f; int i; i = 3; f = i; f /= 2; return (int)(f * 10);", 15},
      {"float f; f = 2; f *= 1.5; f -= 0.5; return (int)f;", 2},
      {"int i; i = 10; i *= 1.5; return i;", 10},
      {"float f; f = 1.0; f++; return (int)(f * 100);", 200},
      {"float f; float g; f = 1.5; g = f--; return (int)(g * 10 + f * 100);", 65},
      {"float f; f = 16777216.0; ++f; return f == 16777216.0;", 1},
      {"float a[2]; int i; i = 0; a[1] = 2.5; a[++i]++; return (int)(a[1] * 10) + i * 100;", 135},
      {"float n; n = 0.0; n = n / n; return (n > 1) + (n >= 1) * 10 + (n < 1) * 100 + (n <= 1) * 1000;",
       11},
      {"float f; f = 3.75; return (int)-f;", Neg(3)},
      {"return (int)(1.5 * 2);", 3},
  };
  RunCases("exec_floats", cases, sizeof cases / sizeof cases[0]);
}

// Structures are packed: char plus int takes 5 bytes, so the byte at offset 1 is the low byte 0x78
// of the int, and 120 + 5 * 1000 = 5120. Pointers take 4 bytes, which makes struct node 8 bytes
// long. An int that holds an address may be dereferenced without a cast.
TEST(Exec, PointersArraysAndStructures) {
  // For int a[2][3] the sum is 5 + 24 + 12 * 100 = 1229, as sizeof a[1] is the size of one row.
  // Joined literals count one terminator: sizeof("ab" "c") is 4, and s[4] of "abcdef" is 'e'
  // (101), hence 4101.
  const ExecCase cases[] = {
      {"int a[4]; int *p; p = a; p[2] = 7; return *(p + 2) + (p + 3 - p);", 10},
      {"int a[4]; return &a[3] - &a[0];", 3},
      {"int x; int *p; p = &x; *p = 9; return x;", 9},
      {"int x; int a; x = 0x41; a = (int)&x; return *a;", 0x41},
      {"int a[2][3]; a[1][2] = 5; return a[1][2] + sizeof a + sizeof a[1] * 100;", 1229},
      {"char s[8]; char *p; p = s; *p++ = 'h'; *p++ = 'i'; *p = 0; return s[1];", 'i'},
      {"int a[3]; int *p; p = a; p++; p += 1; *p = 4; return a[2] + (p - a);", 6},
      {"struct s { char c; int i; }; struct s v; v.c = 1; v.i = 0x12345678;"
       " return *((char*)&v + 1) + sizeof(struct s) * 1000;",
       5120},
      {"union u { int i; char c; } v; v.i = 0x1FF; return v.c;", Neg(1)},
      {"struct node { struct node *next; int v; }; struct node a, b; a.next = &b; b.v = 42;"
       " return a.next->v + sizeof(struct node) * 100;",
       842},
      {"struct p { int x; int y; }; struct r { struct p a; struct p b; }; struct r v;"
       " v.b.y = 5; return v.b.y + sizeof(v);",
       21},
      {"struct p { int x; int y; } a[3]; struct p *q; q = a; q[2].y = 7; (q + 1)->x = 3;"
       " return a[2].y * 10 + a[1].x;",
       73},
      {"struct s { int x; char n[4]; }; struct s v; v.n[2] = 9; return v.n[2];", 9},
      {"int x; struct s { int x; }; struct s v; v.x = 1; x = 2; return v.x * 10 + x;", 12},
      {"typedef int *IP; IP p; int x; p = &x; *p = 4; return x;", 4},
      {"char *s; s = \"abc\" \"def\"; return s[4] + sizeof(\"ab\" \"c\") * 1000;", 4101},
      {"return \"xyz\"[1];", 'y'},
      {"return *\"xyz\";", 'x'},
      {"int x; int *p; int **q; p = &x; q = &p; **q = 6; return x;", 6},
  };
  RunCases("exec_pointers", cases, sizeof cases / sizeof cases[0]);
}

// A default label may stand first and still falls through: with x = 5 it sets y = 1, then case 1
// makes 1 * 10 + 2 = 12, while x = 1 enters at case 1 and gives 2. Statements ahead of the first
// label of a switch are skipped, so x = 9 there has no effect.
TEST(Exec, Statements) {
  // A continue inside a switch belongs to the enclosing loop, a break to the switch. In the loop
  // over i from 0 to 3, i = 1 skips n += 100 and the others add 101, 110 and 101, hence 312.
  const ExecCase cases[] = {
      {"int i; int s; s = 0; for (i = 0; i < 10; i++) { if (i == 5) continue; if (i == 8) break;"
       " s += i; } return s;",
       23},
      {"int i; i = 0; do i++; while (i < 5); return i;", 5},
      {"int i; i = 0; while (++i < 10) ; return i;", 10},
      {"int i; i = 0; while (1) { if (++i == 4) break; } return i;", 4},
      {"int i; int n; n = 0; for (i = 0; i < 3; i++) { int j; for (j = 0; j < 3; j++) {"
       " if (j == 1) continue; n++; } } return n;",
       6},
      {"int i; i = 0; for (;;) { if (i++ > 5) break; } return i;", 7},
      {"int i; i = 0; do { if (i == 2) { i = 10; continue; } i++; } while (i < 5); return i;", 10},
      {"int i; i = 0; loop: i++; if (i < 3) goto loop; return i;", 3},
      {"goto end; return 1; end: return 2;", 2},
      {"int x; x = 3; if (x > 2) if (x > 5) return 1; else return 2; return 3;", 2},
      {"int x; x = 0; if (x) x = 1; else if (!x) x = 7; return x;", 7},
      {"{ ; } ; return 4;", 4},
      {"int x; int y; x = 1; y = 0; switch (x) { default: y = 1; case 1: y = y * 10 + 2; } return y;",
       2},
      {"int x; int y; x = 5; y = 0; switch (x) { default: y = 1; case 1: y = y * 10 + 2; } return y;",
       12},
      {"int x; int y; x = 2; switch (x) { case 1: case 2: y = 12; break; case 3: y = 3; break;"
       " default: y = 9; } return y;",
       12},
      {"int x; int y; x = 3; switch (x) { case 1: case 2: y = 12; break; case 3: y = 3; break;"
       " default: y = 9; } return y;",
       3},
      {"int x; int y; x = 7; switch (x) { case 1: case 2: y = 12; break; case 3: y = 3; break;"
       " default: y = 9; } return y;",
       9},
      {"int x; int y; x = 4; y = 0; switch (x) { case 1: y = 1; } return y;", 0},
      {"int x; x = 1; switch (x) { case 1: return 11; } return 22;", 11},
      {"int x; x = 1; switch (x) { int t = 5; case 1: return 11; } return 22;", 11},
      {"int x; x = 2; switch (x) { x = 9; case 1: return 11; default: return x; } return 22;", 2},
      {"int i; int n; n = 0; for (i = 0; i < 4; i++) { switch (i) { case 1: continue;"
       " case 2: n += 10; break; default: n += 1; } n += 100; } return n;",
       312},
      {"int x; int y; x = 2; y = 0; switch (x) { case 1: y = 1; case 2: { int z; z = 3;"
       " switch (z) { case 3: y += 30; break; } } case 3: y += 300; } return y;",
       330},
      {"int a; a = 0; a && out(1); a || out(2); return 0;", 0},
  };
  RunCases("exec_statements", cases, sizeof cases / sizeof cases[0]);
}

// Function results are not narrowed to the declared type: a char function returning 300 yields
// 300. An array parameter takes its elements straight from the argument words, so f(1, 2, 3) fills
// a[3] and gives 1 + 20 + 300 = 321. Functions may be called before any declaration, and a union's
// tag can be named with struct.
TEST(Exec, FunctionsAndCalls) {
  const ExecCase cases[] = {
      {"int fib(int n) { if (n < 2) return n; return fib(n - 1) + fib(n - 2); }"
       " main() { return fib(15); }",
       610},
      {"int add(int a, int b) { return a * 10 + b; } main() { return add(1, 2); }", 12},
      {"int add(); main() { int (*fp)(); fp = add; return (*fp)(2, 3); } int add(int a, int b) {"
       " return a + b; }",
       5},
      {"f() { return 3; } main() { return f() + g(); } g() { return 4; }", 7},
      {"int f(a, b) char *b; { return a + b[1]; } main() { return f(1, \"xy\"); }", 122},
      {"int f(int a[3]) { return a[0] + a[1] * 10 + a[2] * 100; } main() { return f(1, 2, 3); }",
       321},
      {"int f() { static int n = 5; return n++; } main() { f(); f(); return f(); }", 7},
      {"int f(int x) { return x + 1; } main() { return f(f(f(1))); }", 4},
      {"float half(float x) { return x / 2; } main() { return (int)(half(5.0) * 10); }", 25},
      {"char c(int x) { return x; } main() { return c(300); }", 300},
      // The right operand runs first: g is read before set(4) runs.
      {"int g; int set(int v) { g = v; return g; } main() { return set(4) + g; }", 4},
      {"int sum(int n) { int s; s = 0; while (n) s += n--; return s; } main() { return sum(10); }",
       55},
      {"int fact(int n) { return n ? n * fact(n - 1) : 1; } main() { return fact(6); }", 720},
      {"int g() { return 5; } int call(int (*p)()) { return (*p)(); } main() { return call(g); }", 5},
      // A parameter list followed by ";" is the head of a definition.
      {"int f(int x);\nint x;\n{ return x * 2; }\nmain() { return f(4); }", 8},
      {"main() { typedef int T; T x; x = 3; return x; }", 3},
      {"main() { extern int x; x = 2; return x; }", 2},
      {"union u { int a; char c; }; main() { struct u v; v.a = 0x102; return v.c; }", 2},
  };
  RunCases("exec_functions", cases, sizeof cases / sizeof cases[0]);
}

// Each call sits in a part that may be skipped, inside a larger expression. The outer values must
// come out right on the path that calls and on the path that does not. In the last row f() + f() *
// f() is 2 + 4 = 6, and 10 * 6 + 10 = 70 needs a intact after three calls.
TEST(Exec, CallsInConditionalPartsKeepRegisters) {
  const ExecCase cases[] = {
      {"int f() { return 5; } main() { int c; int r; c = 0; r = 10 + (c ? f() : 1); return r; }",
       11},
      {"int f() { return 5; } main() { int c; int r; c = 1; r = 10 + (c ? f() : 1); return r; }",
       15},
      {"int f() { return 5; } main() { int c; int r; c = 0; r = 10 + (c ? 1 : f()); return r; }",
       15},
      {"int f() { return 7; } main() { int c; int a; a = 100; c = 0; return a + (c && f()); }", 100},
      {"int f() { return 7; } main() { int c; int a; a = 100; c = 1; return a + (c && f()); }", 101},
      {"int f() { return 0; } main() { int c; int a; a = 100; c = 0; return a + (c || f()); }", 100},
      {"int f() { return 3; } main() { int c; int a; a = 100; c = 1; return a * 2 + (c || f()); }",
       201},
      {"int f() { return 3; } main() { int x; int c; int n; x = 0; c = 1; n = 0;"
       " while (x < 10 + (c ? f() : 0)) { x++; n++; } return n; }",
       13},
      {"int f(int v) { return v; } main() { int a; int c; a = 1; c = 0;"
       " return a + (c ? f(2) : (c ? 3 : f(4))) * 10; }",
       41},
      {"int f() { return 2; } main() { int a; int b; a = 10; b = 1;"
       " return a * (b ? f() + f() * f() : 0) + a; }",
       70},
  };
  RunCases("exec_conditional_calls", cases, sizeof cases / sizeof cases[0]);
}

// Since the right operand runs first, each level of left nesting leaves one more value waiting,
// which puts pressure on the registers. The array row runs 3, 9, 13, 65, 71, 497, 505.
TEST(Exec, SpillsGiveTheSameValues) {
  const ExecCase cases[] = {
      {"int a; int b; int c; int d; int e; int f; int g; int h; int i; a = 1; b = 2; c = 3; d = 4;"
       " e = 5; f = 6; g = 7; h = 8; i = 9;"
       " return (((((((a*b)*c)*d)*e)*f)*g)*h)*i;",
       362880},
      {"int x; x = 10; return ((((((((x-1)-1)-1)-1)-1)-1)-1)-1);", 2},
      {"int a[8]; int i; for (i = 0; i < 8; i++) a[i] = i + 1;"
       " return ((((((a[0]+a[1])*a[2])+a[3])*a[4])+a[5])*a[6])+a[7];",
       505},
  };
  RunCases("exec_spills", cases, sizeof cases / sizeof cases[0]);
}

// Global and local initializers follow different rules. A char array at file scope rejects a
// string literal with ERR_TYPE, while a local one takes it and cuts it to the array's size, so
// s[2] = "abc" keeps 'a' and 'b'. File scope also rejects surplus values, structure initializers
// and the value of another variable, but accepts addresses of variables, arrays and functions.
TEST(Exec, Initializers) {
  // An element left out between commas becomes 0, so { 1, , 3 } gives 1 + 0 + 300 = 301. Values
  // convert to the element's type: 2.9 becomes 2 in an int and 0x1FF becomes -1 in a char. In the
  // ERR_TYPE rows the 0 is only a filler.
  const ExecCase cases[] = {
      {"char *s = \"text\"; main() { return s[1]; }", 'e'},
      {"char *t[2] = { \"a\", \"b\" }; main() { return t[1][0]; }", 'b'},
      // Literals on both sides of a #define still join.
      {"char *j = \"a\"\n#define X 1\n\"b\";\nmain() { return j[1] + sizeof \"a\"\n\"b\" * 100; }", 'b' + 300},
      {"int t[3] = { 1, , 3 }; main() { return t[0] + t[1] * 10 + t[2] * 100; }", 301},
      {"int m[2][2] = { { 1, 2 }, { 3, 4 } }; main() { return m[1][0] * 10 + m[0][1]; }", 32},
      {"int m[2][2] = { 1, 2, 3, 4 }; main() { return m[1][1]; }", 4},
      {"float g = 2; int gi = 2.9; main() { return (int)(g * 2) + gi * 10; }", 24},
      {"char c = 0x1FF; short h = -1; main() { return c + h; }", Neg(2)},
      {"int x; int *p = &x; main() { *p = 3; return x; }", 3},
      {"int a[4]; int *p = a; main() { p[3] = 8; return a[3]; }", 8},
      {"int f() { return 8; } int (*fp)() = f; main() { return (*fp)(); }", 8},
      {"int g(); int (*gp)() = g; main() { return (*gp)(); } int g() { return 9; }", 9},
      {"main() { char s[4] = \"abc\"; return s[0] + s[1] * 256 + s[3]; }", 25185},
      {"main() { char s[6] = { \"ab\" \"cd\" }; return s[3] + s[4] * 1000; }", 'd'},
      {"main() { char s[2] = \"abc\"; return s[1]; }", 'b'},
      {"main() { int a[3] = { 4, 5, 6 }; return a[0] + a[2] * 10; }", 64},
      {"main() { float f = 3; int i = 2.5; return (int)(f * 10) + i; }", 32},
      {"main() { int x = 4; int *p = &x; return *p; }", 4},
      {"int t[2] = { 1, 2, 3 }; main() { return 0; }", 0, compiler::ERR_TYPE},
      {"char s[4] = \"abc\"; main() { return 0; }", 0, compiler::ERR_TYPE},
      {"struct s { int a; } v = { 1 }; main() { return 0; }", 0, compiler::ERR_TYPE},
      {"int y; int x = y; main() { return 0; }", 0, compiler::ERR_TYPE},
  };
  RunCases("exec_initializers", cases, sizeof cases / sizeof cases[0]);
}

// The order is read from the recorded traps: out(2) comes first, then out(1), then out2, which
// still receives its arguments in written order.
TEST(Exec, ArgumentsRunLastToFirst) {
  ScriptFolder folder("exec_argument_order");
  folder.Write("main.c", std::string(ctest::kTrapHeader) + "main() { out2(out(1), out(2)); return 0; }\n");
  const ctest::Run run = RunUnit("main.c");
  ASSERT_TRUE(run.compiled) << run.messages;
  // Stops the test before the indexing below could run past the end of the list.
  ASSERT_EQ(run.traps.size(), 3u);
  EXPECT_EQ(run.traps[0][1], 2u);
  EXPECT_EQ(run.traps[1][1], 1u);
  EXPECT_EQ(run.traps[2][0], 1u);
  EXPECT_EQ(run.traps[2][1], 1u);
  EXPECT_EQ(run.traps[2][2], 2u);
}

// Runs the builtin header from the build tree against the compiler, so the numbers expected below
// change whenever these prototypes get other numbers.
TEST(Exec, TheBuiltinHeaderNumbersItsPrototypes) {
  ScriptFolder folder("exec_builtin_header");
  std::string header;
  {
    // Opened in binary mode so that the bytes reach the script folder unchanged; the path is
    // joined from adjacent literals at compile time.
    FILE* f = std::fopen(GAME_BINARY_DIR "/script/builtins.h", "rb");
    ASSERT_NE(f, nullptr);
    char buffer[4096];
    // Appends just the n bytes read, as the last block is usually short and the buffer has no
    // terminator. A read of 0 ends the loop.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) header.append(buffer, n);
    std::fclose(f);
  }
  // Copied next to main.c so that the quoted include finds it in the script folder.
  folder.Write("builtins.h", header);
  folder.Write("main.c", "#include \"builtins.h\"\nmain() { sleep(5); return log_out(\"x\") + 1; }\n");
  const ctest::Run run = RunUnit("main.c");
  ASSERT_TRUE(run.compiled) << run.messages;
  ASSERT_EQ(run.traps.size(), 2u);
  EXPECT_EQ(run.traps[0][0], 9u);  // sleep
  EXPECT_EQ(run.traps[0][1], 5u);
  EXPECT_EQ(run.traps[1][0], 323u);  // log_out
  // The argument is the address of "x", which is not known beforehand, so the result is compared
  // with the recorded word: the trap handler hands its first argument back.
  EXPECT_EQ(run.result, run.traps[1][1] + 1);
}

// Extern variables get their place in a shared heap by order of declaration, starting again at the
// front for each unit. Names play no part, and the contents stay from one run to the next.
TEST(Exec, ExternVariablesAreSharedByPosition) {
  ScriptFolder folder("exec_extern");
  // The size is chosen for d.c below: 60 bytes for big and 4 for more use up all 64, so over is
  // the first that does not fit.
  ASSERT_EQ(AllocExternHeap(64), 1);
  folder.Write("a.c", "extern int a; extern int b; main() { a = 5; b = 7; return 0; }\n");
  folder.Write("b.c", "extern int a; extern int b; main() { return a * 10 + b; }\n");
  folder.Write("c.c", "extern int x; main() { return x; }\n");
  folder.Write("d.c", "extern char big[60]; extern int more; extern int over; main() { return 0; }\n");
  folder.Write("e.c", "extern int e = 1;\nmain() { return 0; }\n");
  // Must run before b.c and c.c, which only read what it leaves: 5 in the first word and 7 in the
  // second, so b.c returns 5 * 10 + 7 = 57.
  EXPECT_TRUE(RunUnit("a.c").ended);
  EXPECT_EQ(RunUnit("b.c").result, 57u);
  EXPECT_EQ(RunUnit("c.c").result, 5u);  // the first extern word, whatever its name
  const ctest::Run over = RunUnit("d.c");
  EXPECT_FALSE(over.compiled);
  EXPECT_NE(over.messages.find("d.c(1) : ヒープ領域が溢れました。"), std::string::npos) << over.messages;
  EXPECT_NE(RunUnit("e.c").messages.find("e.c(1) : 変数（関数）の宣言に誤りがあります。"), std::string::npos);
  // A size of 0 also reports success and takes the heap away, so the values do not carry over into
  // later tests.
  ASSERT_EQ(AllocExternHeap(0), 1);
  EXPECT_FALSE(RunUnit("a.c").compiled);  // no heap: no extern variable fits
}

}  // namespace
