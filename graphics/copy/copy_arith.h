// The arithmetic copies (add, subtract, multiply, AND, OR, XOR) unscaled, and the word
// forms of their 16-bit add and subtract.
#pragma once

#include <cstdint>

#include "graphics/planes/plane.h"

// The operations in the order of their modes: BLEND_ADD + operation.
enum CopyArithOperation : int32_t {
  ARITH_ADD, ARITH_SUB, ARITH_MUL, ARITH_AND, ARITH_OR, ARITH_XOR, ARITH_OPERATION_COUNT
};

// Combines each source pixel with the destination pixel by the operation (0 to 5) and
// weights the result by alpha (1 to 255; 255 the full-strength rows). Pairs 4->4 (every
// byte), 3 or 4 into 3 or 4 (B, G, R), 2->2 (5-bit channels) and 1 into 3 or 4 (the
// source palette's colours); any other pair draws nothing and returns 1. 0 for a null
// plane or nothing left after clipping.
int32_t CopyPlaneArith(Plane* dst, int32_t x, int32_t y, const Plane* src, int32_t sx,
                       int32_t sy, int32_t w, int32_t h, int32_t operation, int32_t alpha);

// 5:5:5 words: each channel min(31, d + s) (add) or max(0, d - s) (subtract), bit 15 the
// XOR of both words' bit 15; a handful of word operations: each channel's carry (borrow:
// the carry of NOT d + s) is bit 5 of ((x XOR y) AND 0x7BDE) + 2 (x AND y), widened to a
// mask m of 31 in the channels that overflow, then (d - m + s) OR m, or (m OR d) - (m OR s).
constexpr uint32_t Carries555(uint32_t x, uint32_t y) {
  const uint32_t carry = ((((x ^ y) & 0x7BDEu) + 2 * (x & y)) >> 5) & 0x421u;
  return (carry + 0x3DEFu) ^ 0x3DEFu;
}
constexpr uint32_t AddWords555(uint32_t d, uint32_t s) {
  const uint32_t m = Carries555(d, s);
  return ((d - m + s) | m) & 0xFFFFu;
}
constexpr uint32_t SubWords555(uint32_t d, uint32_t s) {
  const uint32_t m = Carries555(~d, s);
  return ((m | d) - (m | s)) & 0xFFFFu;
}
static_assert(AddWords555(31u << 10 | 0u << 5 | 16u, 1u << 10 | 1u << 5 | 16u) ==
                  (31u << 10 | 1u << 5 | 31u), "channels saturate apart");
static_assert(SubWords555(20u << 10 | 10u << 5 | 5u, 5u << 10 | 10u << 5 | 20u) == 15u << 10,
              "channels floor at 0 apart");
