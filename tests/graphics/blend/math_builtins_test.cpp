// The math builtins' handlers over argument words: the ends of random, abs and sgn, the
// bound of ftoa, and the out-of-domain results of the library functions.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>

#include "graphics/blend/random.h"
#include "script/builtins/builtin.h"
#include "script/vm/arithmetic.h"

namespace {

float AsFloat(int32_t result) { return BitsFloat(static_cast<uint32_t>(result)); }

// The state word that the generator's tempering turns into `output`: each step of the
// tempering is undone by iterating it until every bit is fixed.
uint32_t Untemper(uint32_t output) {
  uint32_t y = output, x = y;
  for (int i = 0; i < 3; ++i) x = y ^ (x >> 18);
  y = x;
  for (int i = 0; i < 3; ++i) x = y ^ ((x << 15) & 0xefc60000u);
  y = x;
  for (int i = 0; i < 5; ++i) x = y ^ ((x << 7) & 0x9d2c5680u);
  y = x;
  for (int i = 0; i < 3; ++i) x = y ^ (x >> 11);
  return x;
}

// Makes `output` the generator's next output.
void NextOutputIs(uint32_t output) {
  g_mtState[0] = Untemper(output);
  g_mtIndex = 0;
}

TEST(MathBuiltins, RandomAndRandReachBothEnds) {
  struct Case {
    uint32_t output;
    int32_t rand;
    float random;
  };
  const Case cases[] = {
      {0, 0, 0.0f},
      {0x80000000u, 0, 0.0f},
      {0x00000001u, 1, 1.0f / 2147483648.0f},
      {0x7fffffbfu, 0x7fffffbf, 1.0f - 1.0f / 16777216.0f},  // the largest below 1.0
      {0x7fffffc0u, 0x7fffffc0, 1.0f},  // the 64 largest outputs round to 1.0
      {0xffffffffu, 0x7fffffff, 1.0f},
  };
  for (const Case& c : cases) {
    NextOutputIs(c.output);
    ASSERT_EQ(NextRandom(), c.output) << "the test's untempering";
    NextOutputIs(c.output);
    EXPECT_EQ(Builtin_rand(nullptr), c.rand) << std::hex << c.output;
    NextOutputIs(c.output);
    EXPECT_EQ(AsFloat(Builtin_random(nullptr)), c.random) << std::hex << c.output;
  }
  uint32_t seed[] = {5};
  EXPECT_EQ(Builtin_srand(seed), 1);
  EXPECT_EQ(Builtin_rand(nullptr), 2059592609);
}

TEST(MathBuiltins, AbsAndSgnOfEveryEdge) {
  struct Case {
    int32_t n, abs, sgn;
  };
  const Case cases[] = {{0, 0, 0},        {5, 5, 1},   {-7, 7, -1}, {INT_MAX, INT_MAX, 1},
                        {INT_MIN, INT_MIN, -1}, {-INT_MAX, INT_MAX, -1}};
  for (const Case& c : cases) {
    uint32_t args[] = {static_cast<uint32_t>(c.n)};
    EXPECT_EQ(Builtin_abs(args), c.abs) << c.n;
    EXPECT_EQ(Builtin_sgn(args), c.sgn) << c.n;
  }
}

TEST(MathBuiltins, FtoaWritesSixDecimalsWithinItsBound) {
  struct Case {
    float x;
    const char* text;  // null: only the length is known
    size_t length;
  };
  const Case cases[] = {{1.5f, "1.500000", 8},     {-2.25f, "-2.250000", 9},
                        {0.1f, "0.100000", 8},     {1e-7f, "0.000000", 8},
                        {16777216.0f, "16777216.000000", 15},
                        {FLT_MAX, nullptr, 46},   {-FLT_MAX, nullptr, 47}};
  for (const Case& c : cases) {
    char buffer[64];
    std::memset(buffer, 0x55, sizeof buffer);
    uint32_t args[] = {static_cast<uint32_t>(reinterpret_cast<uintptr_t>(buffer)), FloatBits(c.x)};
    EXPECT_EQ(Builtin_ftoa(args), 1);
    const std::string text(buffer);
    EXPECT_EQ(text.size(), c.length) << c.x;
    EXPECT_EQ(text, c.text ? c.text : text.substr(0, text.size() - 7) + ".000000");
    for (size_t i = 48; i < sizeof buffer; ++i) EXPECT_EQ(buffer[i], 0x55) << c.x << " " << i;
  }
}

TEST(MathBuiltins, OutOfDomainArgumentsGiveTheLibrarysInfinitiesAndNaNs) {
  auto unary = [](int32_t (*builtin)(uint32_t*), float x) {
    uint32_t args[] = {FloatBits(x)};
    return AsFloat(builtin(args));
  };
  EXPECT_TRUE(std::isnan(unary(Builtin_sqrt, -1)));
  EXPECT_TRUE(std::isnan(unary(Builtin_asin, 2)));
  EXPECT_TRUE(std::isnan(unary(Builtin_acos, -2)));
  EXPECT_EQ(unary(Builtin_log, 0), -INFINITY);
  EXPECT_EQ(unary(Builtin_exp, 1000), INFINITY);  // past the float range
  EXPECT_EQ(unary(Builtin_fabs, -INFINITY), INFINITY);
  uint32_t power[] = {FloatBits(0), FloatBits(-1)};
  EXPECT_EQ(AsFloat(Builtin_pow(power)), INFINITY);
  uint32_t quadrant[] = {FloatBits(-1), FloatBits(-1)};  // atan of y by x, with both signs
  EXPECT_NEAR(AsFloat(Builtin_atan(quadrant)), -3 * std::atan(1.0), 1e-6);
}

}  // namespace
