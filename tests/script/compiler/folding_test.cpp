// Constant folding against the interpreter: every expression of a table is compiled twice
// into one unit, once of constants (folded by the compiler) and once of variables holding
// the same values (computed when the unit runs), and the two results must have the same
// bits. The table crosses the folded operators with boundary values, infinities and NaN.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/script/compiler/compiler_test_support.h"

namespace {

const char* const kInts[] = {"0",  "1",  "-1",         "2",          "-2",         "7",         "-7",
                             "31", "32", "33",         "0x7FFFFFFF", "0x80000000", "0x55555555",
                             "0x01000001"};
// Number literals have no exponent: large and tiny values are products (folded themselves).
#define GIGA "1000000000.0"
#define NANO "0.000000001"
const char* const kFloats[] = {
    "0.0", "-0.0", "0.1", "1.5", "-2.5", "3.0",
    "(" GIGA " * " GIGA " * " GIGA " * 1000.0)",   // 1e30
    "(-" GIGA " * " GIGA " * " GIGA " * 1000.0)",  // -1e30
    "(" NANO " * " NANO " * " NANO " * " NANO " * 0.0001)",  // a subnormal, about 1e-40
    "(" GIGA " * " GIGA " * " GIGA " * " GIGA " * " GIGA ")",  // infinity
    "(-" GIGA " * " GIGA " * " GIGA " * " GIGA " * " GIGA ")",
    "(0.0 / 0.0)"};
const char* const kMixedInts[] = {"7", "-7", "0x7FFFFFFF", "0x80000000", "0x01000001"};
const char* const kIntOperators[] = {"*", "/", "%", ">>", "<<", "&", "|", "^", "+", "-"};
const char* const kFloatOperators[] = {"*", "/", "%", "+", "-"};

// The unit and, for each comparison it makes, the expression it compares.
struct Unit {
  std::string globals;
  std::string body;
  std::vector<std::string> expressions;

  // same(folded, run) or samef(...) with the value text assigned to the variables first.
  void Compare(bool is_float, const std::string& assign, const std::string& folded,
               const std::string& run) {
    body += "  " + assign + (is_float ? " samef(" : " same(") + folded + ", " + run + ");\n";
    expressions.push_back(folded);
  }
};

bool IsZero(const char* text) { return std::string(text) == "0"; }

TEST(Folding, FoldedConstantsEqualTheValuesComputedAtRunTime) {
  Unit u;
  for (const char* a : kInts) {
    for (const char* b : kInts) {
      for (const char* op : kIntOperators) {
        const std::string o = op;
        if ((o == "/" || o == "%") && IsZero(b)) continue;  // a compile error when folded
        u.Compare(false, std::string("x = ") + a + "; y = " + b + ";",
                  std::string("(") + a + ") " + o + " (" + b + ")", "x " + o + " y");
      }
    }
    u.Compare(false, std::string("x = ") + a + ";", std::string("-(") + a + ")", "-x");
    u.Compare(false, std::string("x = ") + a + ";", std::string("~(") + a + ")", "~x");
  }
  for (const char* a : kFloats) {
    for (const char* b : kFloats) {
      for (const char* op : kFloatOperators) {
        u.Compare(true, std::string("f = ") + a + "; g = " + b + ";",
                  std::string("(") + a + ") " + op + " (" + b + ")", std::string("f ") + op + " g");
      }
    }
    u.Compare(true, std::string("f = ") + a + ";", std::string("-(") + a + ")", "-f");
  }
  // An integer beside a float is converted to float first, on either side.
  for (const char* i : kMixedInts) {
    for (const char* f : kFloats) {
      for (const char* op : kFloatOperators) {
        const std::string assign = std::string("x = ") + i + "; f = " + f + ";";
        u.Compare(true, assign, std::string("(") + i + ") " + op + " (" + f + ")", std::string("x ") + op + " f");
        u.Compare(true, assign, std::string("(") + f + ") " + op + " (" + i + ")", std::string("f ") + op + " x");
      }
    }
  }
  // Conversions: a global's initializer is converted when the unit is compiled, an
  // assignment when it runs.
  int n = 0;
  for (const char* f : kFloats) {
    const std::string name = "gi" + std::to_string(n++);
    u.globals += "int " + name + " = " + f + ";\n";
    u.Compare(false, std::string("f = ") + f + "; x = f;", name, "x");
  }
  for (const char* f : {"2.9", "-2.9", "-0.5", "2147483520.0", "2147483648.0", "-2147483648.0",
                        "-2147483904.0"}) {
    const std::string name = "gi" + std::to_string(n++);
    u.globals += "int " + name + " = " + f + ";\n";
    u.Compare(false, std::string("f = ") + f + "; x = f;", name, "x");
  }
  for (const char* i : kInts) {
    const std::string name = "gf" + std::to_string(n++);
    u.globals += "float " + name + " = " + i + ";\n";
    u.Compare(true, std::string("x = ") + i + "; f = x;", name, "f");
  }

  ctest::ScriptFolder folder("folding");
  folder.Write("main.c", std::string("#trap\nint same(int folded, int run);\n"
                                     "#trap\nint samef(float folded, float run);\n") +
                             u.globals + "int main() {\n  int x; int y; float f; float g;\n" + u.body +
                             "  return 0;\n}\n");
  const ctest::Run run = ctest::RunUnit("main.c");
  ASSERT_TRUE(run.compiled) << run.messages;
  ASSERT_TRUE(run.ended);
  ASSERT_EQ(run.traps.size(), u.expressions.size());
  for (size_t k = 0; k < run.traps.size(); ++k) {
    const std::vector<uint32_t>& t = run.traps[k];
    EXPECT_EQ(t[1], t[2]) << u.expressions[k] << std::hex << ": folded 0x" << t[1] << ", run 0x" << t[2];
  }
}

}  // namespace
