// Bit counts of a word, shared by the drawing and effect code.
#pragma once

#include <cstdint>

// The number of set bits of v, by adding neighbouring bit fields: pairs, nibbles, bytes,
// half-words.
constexpr uint32_t PopCount32(uint32_t v) {
  v = (v & 0x55555555u) + ((v >> 1) & 0x55555555u);
  v = (v & 0x33333333u) + ((v >> 2) & 0x33333333u);
  v = (v & 0x0F0F0F0Fu) + ((v >> 4) & 0x0F0F0F0Fu);
  v = (v & 0x00FF00FFu) + ((v >> 8) & 0x00FF00FFu);
  return (v & 0x0000FFFFu) + (v >> 16);
}
static_assert(PopCount32(0) == 0 && PopCount32(0xFFFFFFFFu) == 32 && PopCount32(0x80000001u) == 2,
              "the fields add up");
