// The generator: known outputs of its seeding, regeneration past the 624th output against
// the standard library's MT19937 started from the same words, self-seeding with 4357, and
// the Perlin table drawn from that self-seeded sequence.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "graphics/blend/host_seam.h"
#include "graphics/blend/random.h"
#include "graphics/blend/tables.h"

namespace {

TEST(Random, SeedFiveGivesItsKnownOutputs) {
  SeedRandom(5);
  EXPECT_EQ(NextRandom() & 0x7fffffff, 2059592609u);
  EXPECT_EQ(NextRandom() & 0x7fffffff, 602527522u);
  SeedRandom(5);
  EXPECT_EQ(NextRandom() & 0x7fffffff, 2059592609u);
}

TEST(Random, SeedingFormsItsWordsFromTheCongruence) {
  const uint32_t last = SeedRandom(1);
  EXPECT_EQ(g_mtIndex, kMtWords);
  EXPECT_EQ(g_mtState[0], (1u & 0xffff0000u) | (69069u * 1 + 1) >> 16);
  uint32_t s = 1;
  for (uint32_t i = 0; i < kMtWords; ++i) s = 69069 * (69069 * s + 1) + 1;
  EXPECT_EQ(last, s);
}

// The standard engine, loaded with the words that SeedRandom wrote and the index that
// makes its next output regenerate them (the library's stream form: the words, then the
// index).
std::mt19937 StandardEngineFromSeed(uint32_t seed) {
  SeedRandom(seed);
  std::stringstream words;
  for (uint32_t w : g_mtState) words << w << ' ';
  words << kMtWords;
  std::mt19937 engine;
  words >> engine;
  return engine;
}

TEST(Random, OutputsMatchTheStandardEngineAcrossRegenerations) {
  for (uint32_t seed : {4357u, 5u, 0xffffffffu}) {
    std::mt19937 reference = StandardEngineFromSeed(seed);
    SeedRandom(seed);
    for (int i = 0; i < 624 * 3 + 5; ++i) ASSERT_EQ(NextRandom(), reference()) << seed << " " << i;
  }
}

TEST(Random, ANeverSeededGeneratorSeedsItselfWith4357) {
  SeedRandom(4357);
  const uint32_t first = NextRandom(), second = NextRandom();
  g_mtIndex = kMtNeverSeeded;
  EXPECT_EQ(NextRandom(), first);
  EXPECT_EQ(NextRandom(), second);
}

TEST(Random, SeedZeroTakesTheTickCount) {
  const uint32_t before = ReadTickCount();
  SeedRandom(0);
  const uint32_t after = ReadTickCount();
  const uint32_t word0 = g_mtState[0], word1 = g_mtState[1];
  bool found = false;
  for (uint32_t tick = before; tick - before <= after - before && !found; ++tick) {
    SeedRandom(tick);
    found = g_mtState[0] == word0 && g_mtState[1] == word1;
  }
  EXPECT_TRUE(found) << "seed 0 was not replaced by a tick count between " << before << " and "
                     << after;
}

TEST(Random, ThePerlinTableIsTheFirst4096OutputsOfSeed4357) {
  SeedRandom(12345);  // words of an earlier seeding must not show through
  FreeTables();
  g_mtIndex = kMtNeverSeeded;  // start-up: the generator is not seeded yet
  ASSERT_EQ(InitTables(), 1);
  SeedRandom(4357);
  for (int i = 0; i < 4096; ++i) {
    const float expected = static_cast<float>((NextRandom() & 0x7fffffff) / 2147483648.0);
    ASSERT_EQ(g_perlinTable[i], expected) << i;
  }
}

}  // namespace
