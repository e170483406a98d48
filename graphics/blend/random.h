// The script's random generator: MT19937 (624 words, shift 397, matrix 0x9908b0df, tempered
// by shifts 11, 7, 15 and 18 with the masks 0x9d2c5680 and 0xefc60000), seeded in the form
// of its first published version. A generator that was never seeded seeds itself with 4357
// at its first output; the Perlin table takes the first 4096 outputs that way at start-up,
// before start-up seeds the generator from the tick count.
#pragma once

#include <cstdint>

constexpr uint32_t kMtWords = 624;
// g_mtIndex before the first seeding.
constexpr uint32_t kMtNeverSeeded = 625;

extern uint32_t g_mtState[kMtWords];
extern uint32_t g_mtIndex;  // the next word; kMtWords or more: regenerate first

// Seeds the words from s (0 is replaced by the tick count) with the congruence
// s' = 69069 s + 1: word i = (s & 0xffff0000) | (s' >> 16), then s = 69069 s' + 1. Returns
// the final s, which callers ignore.
uint32_t SeedRandom(uint32_t seed);

// Regenerates all words (after seeding with 4357 when never seeded); g_mtIndex becomes 0.
void RegenerateRandom();

inline uint32_t NextRandom() {
  if (g_mtIndex >= kMtWords) RegenerateRandom();
  uint32_t y = g_mtState[g_mtIndex++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9d2c5680u;
  y ^= (y << 15) & 0xefc60000u;
  y ^= y >> 18;
  return y;
}
