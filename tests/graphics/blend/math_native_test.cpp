// The table trigonometry, the three-point curves, the key frames and the noise. Noise and
// curves are checked where their values are exact, so that no math library's digits enter.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "graphics/blend/interpolation.h"
#include "graphics/blend/perlin_noise.h"
#include "graphics/blend/random.h"
#include "graphics/blend/table_math.h"
#include "graphics/blend/tables.h"

namespace {

class TableMath : public testing::Test {
 protected:
  void SetUp() override {
    FreeTables();
    g_mtIndex = kMtNeverSeeded;
    ASSERT_EQ(InitTables(), 1);
    g_perlinOctaves = 4;
    g_perlinPersistence = 0.5f;
  }
};

TEST_F(TableMath, AtanCoversEveryOctantAxisAndMagnitude) {
  struct Case {
    int32_t x, y, angle;
  };
  const Case cases[] = {
      {0, 0, 0},          {1, 0, 0},           {0, 1, 512},        {-1, 0, 1024},
      {0, -1, 1536},      {1, 1, 256},         {3, -3, 1792},      {-5, 0, 1024},
      // Slope 1/2 (atan 128 = 151) in all eight octants.
      {2, 1, 151},        {1, 2, 361},         {-1, 2, 663},       {-2, 1, 873},
      {-2, -1, 1175},     {-1, -2, 1385},      {1, -2, 1687},      {2, -1, 1897},
      // Past 2^23 the products 256 |x| leave 32 bits.
      {1 << 24, 1 << 23, 151}, {1 << 23, 1 << 24, 361}, {INT_MAX, INT_MAX, 256},
      {-INT_MAX, INT_MAX, 768},
      // The most negative integer in either argument.
      {INT_MIN, 0, 1024}, {0, INT_MIN, 1536}, {INT_MIN, INT_MIN, 1280},
      {INT_MIN, INT_MAX, 769}, {1, INT_MIN, 1536}, {INT_MIN, 1, 1024},
  };
  for (const Case& c : cases) EXPECT_EQ(TableAtan(c.x, c.y), c.angle) << c.x << ", " << c.y;
}

TEST_F(TableMath, SineAndCosineOfAnyAngle) {
  struct Case {
    int32_t angle, sine, cosine;
  };
  const Case cases[] = {
      {0, 0, 65536},          {512, 65536, 0},        {-512, -65536, 0},
      {1024, 0, -65536},      {-2048 * 5 + 512, 65536, 0},
      {2048 * 1000 + 1536, -65536, 0}, {INT_MAX, -201, 65535}, {INT_MIN, 0, 65536},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TableSin(c.angle), c.sine) << c.angle;
    EXPECT_EQ(TableCos(c.angle), c.cosine) << c.angle;
  }
}

TEST(Curves, ThreePointCurvesAndTheLine) {
  EXPECT_EQ(LerpFloat(2, 6, 0.25f), 3.0f);
  EXPECT_EQ(LerpFloat(2, 6, 1.5f), 8.0f);
  EXPECT_EQ(Bezier3(0, 1, 0, 0.5f), 0.5f);
  EXPECT_EQ(Bezier3(4, 8, 2, 0), 4.0f);
  EXPECT_EQ(Bezier3(4, 8, 2, 1), 2.0f);
  // The parabola through (0, 1), (0.5, 2), (1, 5) is 4t^2 + 1.
  EXPECT_EQ(Neville3(1, 2, 5, 0.25f), 1.25f);
  EXPECT_EQ(Neville3(1, 2, 5, 0.75f), 3.25f);
  EXPECT_EQ(Neville3(1, 2, 5, 2), 17.0f);
}

KeyFrame Key(float x, float y) { return {x, y, 0, 0}; }

TEST(KeyFrames, EveryTypeBetweenTwoKeys) {
  KeyFrame keys[2] = {Key(0, 0), Key(10, 20)};
  CalcKeyFrames(keys, 2);
  EXPECT_EQ(keys[0].newton, 0.0f);
  EXPECT_EQ(keys[1].newton, 2.0f);
  struct Case {
    int32_t type;
    float at_half, at_quarter;  // x = 5 and x = 2.5
  };
  const Case cases[] = {
      {0, 0, 0},       {1, 10, 5},      {2, 5, 1.25f},   {3, 14.142136f, 10},
      {4, 10, 5},      {5, 20, 12.5f},  {6, 0, -2.5f},   {7, 15, 8.75f},
      {8, 5, 1.25f},   {9, 10, 5},      {10, 0, 0},      {-1, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(EvalKeyFrames(keys, 2, 5, c.type), c.at_half, 1e-5) << "type " << c.type;
    EXPECT_NEAR(EvalKeyFrames(keys, 2, 2.5f, c.type), c.at_quarter, 1e-5) << "type " << c.type;
    // Before, at and past the ends: the end keys' values, whatever the type.
    EXPECT_EQ(EvalKeyFrames(keys, 2, -1, c.type), 0.0f) << "type " << c.type;
    EXPECT_EQ(EvalKeyFrames(keys, 2, 0, c.type), 0.0f) << "type " << c.type;
    EXPECT_EQ(EvalKeyFrames(keys, 2, 10, c.type), 20.0f) << "type " << c.type;
    EXPECT_EQ(EvalKeyFrames(keys, 2, 11, c.type), 20.0f) << "type " << c.type;
  }
}

TEST(KeyFrames, NoKeysOneKeyAndNeighboursOfEqualValue) {
  KeyFrame one = Key(3, 7);
  for (int32_t type = 0; type <= 10; ++type) {
    EXPECT_EQ(EvalKeyFrames(nullptr, 2, 1, type), 0.0f);
    EXPECT_EQ(EvalKeyFrames(&one, 0, 1, type), 0.0f);
    for (float x : {0.0f, 3.0f, 5.0f}) EXPECT_EQ(EvalKeyFrames(&one, 1, x, type), 7.0f) << x;
  }
  // Keys 1 and 2 share y: between them every type gives it (the fraction is 0), but the
  // polynomial through all four keys, 5.625 - (x - 15)^2 / 40, does not.
  KeyFrame keys[4] = {Key(0, 0), Key(10, 5), Key(20, 5), Key(30, 0)};
  CalcKeyFrames(keys, 4);
  EXPECT_EQ(keys[1].newton, 0.5f);
  EXPECT_EQ(keys[2].newton, -0.025f);
  EXPECT_EQ(keys[3].newton, 0.0f);
  for (int32_t type = 0; type <= 9; ++type)
    EXPECT_EQ(EvalKeyFrames(keys, 4, 15, type), type == 4 ? 5.625f : 5.0f) << "type " << type;
  // Hermite on interval 0 at f = 0.5: the first key has no left neighbour, so its tangent
  // is the chord 5; the second's comes from its neighbours, (10 / 20)(5 - 0) = 2.5.
  EXPECT_EQ(EvalKeyFrames(keys, 4, 5, 9), 0.5f * 5 + 0.125f * 5 - 0.125f * 2.5f);
}

TEST(KeyFrames, FindTheInterval) {
  KeyFrame keys[4] = {Key(0, 0), Key(10, 5), Key(20, 5), Key(30, 0)};
  struct Case {
    int32_t count;
    float x;
    int32_t index;
  };
  const Case cases[] = {{4, -1, -1}, {4, 0, 0},    {4, 9.5f, 0}, {4, 10, 1}, {4, 20, 2},
                        {4, 29, 2},  {4, 30, -1},  {4, 31, -1},  {2, 10, -1}, {2, 9, 0},
                        {1, 0, -1},  {0, 0, -1}};
  for (const Case& c : cases) EXPECT_EQ(FindKeyFrame(keys, c.count, c.x), c.index) << c.count << " " << c.x;
  KeyFrame key = {};
  SetKeyFrame(&key, 1.5f, -2);
  EXPECT_EQ(key.x, 1.5f);
  EXPECT_EQ(key.y, -2.0f);
  CalcKeyFrames(nullptr, 3);  // nothing happens
  CalcKeyFrames(keys, 0);
}

// The noise at lattice points: every weight is 0, so each octave reads the lattice value
// at D = 256 iz + 16 iy + ix, and the coordinates double from octave to octave.
float LatticeNoise(uint32_t ix, uint32_t iy, uint32_t iz) {
  float result = 0, amplitude = 0.5f;
  for (int octave = 0; octave < g_perlinOctaves; ++octave) {
    result += g_perlinTable[(256 * iz + 16 * iy + ix) << octave & 4095] * amplitude;
    amplitude *= g_perlinPersistence;
  }
  return result;
}

TEST_F(TableMath, NoiseAtLatticePoints) {
  struct Case {
    float x, y, z;
    uint32_t ix, iy, iz;
  };
  const Case cases[] = {{0, 0, 0, 0, 0, 0},    {1, 2, 3, 1, 2, 3},      {-1, 2, -3, 1, 2, 3},
                        {15, 15, 15, 15, 15, 15}, {100, 7, 33, 100, 7, 33}};
  for (const Case& c : cases)
    EXPECT_EQ(PerlinNoise3(c.x, c.y, c.z), LatticeNoise(c.ix, c.iy, c.iz)) << c.x << c.y << c.z;
  // The combined index is not wrapped per axis, and repeats every 4096 steps.
  EXPECT_EQ(PerlinNoise3(16, 0, 0), PerlinNoise3(0, 1, 0));
  EXPECT_EQ(PerlinNoise3(0, 16, 0), PerlinNoise3(0, 0, 1));
  EXPECT_EQ(PerlinNoise3(4096 + 5, 0, 0), PerlinNoise3(5, 0, 0));
  SetPerlinParams(1, 0.5f);
  EXPECT_EQ(PerlinNoise3(1, 2, 3), g_perlinTable[801] * 0.5f);
}

TEST_F(TableMath, NoiseIsSymmetricUnderNegationAndBetweenItsLatticeValues) {
  const float points[][3] = {{1.25f, 2.5f, 3.75f}, {0.1f, 0.7f, 12.3f}, {1000.5f, 0, 0.25f}};
  for (const auto& p : points) {
    const float v = PerlinNoise3(p[0], p[1], p[2]);
    EXPECT_EQ(v, PerlinNoise3(-p[0], -p[1], -p[2]));
    EXPECT_EQ(v, PerlinNoise3(-p[0], p[1], -p[2]));
    EXPECT_GE(v, 0.0f);
    EXPECT_LT(v, 1.0f);
  }
}

TEST_F(TableMath, NoiseSettingsAreValidated) {
  struct Case {
    int32_t octaves;
    float persistence;
    int32_t octaves_after;
    float persistence_after;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {{0, -1.0f, 4, 0.5f},  {2, 0.0f, 2, 0.5f},  {-3, 0.25f, 2, 0.25f},
                        {1, nan, 1, 0.25f},   {INT_MIN, 2.0f, 1, 2.0f}, {7, 1e-30f, 7, 1e-30f}};
  for (const Case& c : cases) {
    SetPerlinParams(c.octaves, c.persistence);
    EXPECT_EQ(g_perlinOctaves, c.octaves_after) << c.octaves;
    EXPECT_EQ(g_perlinPersistence, c.persistence_after) << c.octaves;
  }
  g_perlinOctaves = 0;  // only the setting could hold it
  EXPECT_EQ(PerlinNoise3(1, 2, 3), 0.0f);
}

TEST_F(TableMath, NoiseOfHugeInfiniteAndUndefinedCoordinatesIsDefined) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  SetPerlinParams(40, 0.5f);  // enough octaves to carry the lattice index past 32 bits
  for (float v : {3e9f, -3e9f, 2147483648.0f}) {
    EXPECT_TRUE(std::isfinite(PerlinNoise3(v, 1, 2))) << v;
    EXPECT_TRUE(std::isfinite(PerlinNoise3(1, v, v))) << v;
  }
  // Doubled 40 times these overflow to infinity, whose cosine is not a number.
  for (float v : {1e30f, 3.4e38f, inf, -inf, nan}) {
    EXPECT_TRUE(std::isnan(PerlinNoise3(v, 1, 2))) << v;
    EXPECT_TRUE(std::isnan(PerlinNoise3(1, v, v))) << v;
  }
  EXPECT_TRUE(std::isfinite(PerlinNoise3(123456.75f, 2000000.5f, 16777215)));
}

}  // namespace
