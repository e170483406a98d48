/*
 * Seeding fills the shared state and marks it used up, so the twist runs only when the next number
 * is drawn.
 */
#include "graphics/blend/random.h"

#include "graphics/blend/host_seam.h"

uint32_t g_mtState[kMtWords];
uint32_t g_mtIndex = kMtNeverSeeded;

namespace {
constexpr uint32_t kMtShift = 397;
constexpr uint32_t kUpperBit = 0x80000000u;

// The twist of word k with its successor and the word kMtShift ahead.
inline uint32_t Twist(uint32_t word, uint32_t next, uint32_t ahead) {
  const uint32_t y = (word & kUpperBit) | (next & ~kUpperBit);
  // 0u - (y & 1) is all ones for odd y and zero for even y, which applies the constant without a
  // branch.
  return ahead ^ (y >> 1) ^ ((0u - (y & 1)) & 0x9908b0dfu);
}
}  // namespace

uint32_t SeedRandom(uint32_t seed) {
  uint32_t s = seed ? seed : ReadTickCount();
  for (uint32_t i = 0; i < kMtWords; ++i) {
    const uint32_t next = 69069 * s + 1;
    g_mtState[i] = (s & 0xffff0000u) | next >> 16;
    s = 69069 * next + 1;
  }
  g_mtIndex = kMtWords;
  return s;
}

void RegenerateRandom() {
  if (g_mtIndex == kMtNeverSeeded) SeedRandom(4357);
  uint32_t* mt = g_mtState;
  uint32_t k = 0;
  for (; k < kMtWords - kMtShift; ++k) mt[k] = Twist(mt[k], mt[k + 1], mt[k + kMtShift]);
  // From k = 227 the word ahead wraps to mt[0], already regenerated in this pass, so the update
  // must stay in place and ascending.
  for (; k < kMtWords - 1; ++k) mt[k] = Twist(mt[k], mt[k + 1], mt[k + kMtShift - kMtWords]);
  mt[kMtWords - 1] = Twist(mt[kMtWords - 1], mt[0], mt[kMtShift - 1]);
  g_mtIndex = 0;
}
