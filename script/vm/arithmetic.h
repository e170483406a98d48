// The arithmetic of the script machine, stated once. The interpreter computes with these
// functions at run time and the compiler folds constant expressions with them, so that an
// expression of constants has the value that the same expression of variables has when it
// runs. Integers are 32-bit words in two's complement that wrap; floats are IEEE single
// precision, computed with SSE (no excess precision).
#pragma once

#include <cmath>
#include <cstdint>

// A float's bits, and the float of some bits.
constexpr uint32_t FloatBits(float f) { return __builtin_bit_cast(uint32_t, f); }
constexpr float BitsFloat(uint32_t bits) { return __builtin_bit_cast(float, bits); }

// Float to integer: truncation toward zero. NaN and values outside the int range give
// 0x80000000, as the processor's conversion does.
constexpr int32_t FloatToInt(float f) {
  return f >= -2147483648.0f && f < 2147483648.0f ? static_cast<int32_t>(f) : INT32_MIN;
}
// Integer to float: rounded to the nearest float, ties to even.
constexpr float IntToFloat(int32_t v) { return static_cast<float>(v); }

// Signed division toward zero, of a divisor that is not 0 (the caller handles that). The
// quotient of INT_MIN by -1 does not fit: it wraps to INT_MIN, with remainder 0.
constexpr uint32_t SignedQuotient(uint32_t n, uint32_t d) {
  return d == 0xFFFFFFFFu ? 0u - n
                          : static_cast<uint32_t>(static_cast<int32_t>(n) / static_cast<int32_t>(d));
}
constexpr uint32_t SignedRemainder(uint32_t n, uint32_t d) {
  return d == 0xFFFFFFFFu ? 0u
                          : static_cast<uint32_t>(static_cast<int32_t>(n) % static_cast<int32_t>(d));
}

// Shifts by the low five bits of the count.
constexpr uint32_t ShiftLeft(uint32_t v, uint32_t count) { return v << (count & 31); }
constexpr uint32_t ShiftRightLogical(uint32_t v, uint32_t count) { return v >> (count & 31); }
constexpr uint32_t ShiftRightArithmetic(uint32_t v, uint32_t count) {
  return static_cast<uint32_t>(static_cast<int32_t>(v) >> (count & 31));
}

// Negation of a float flips its sign bit, of zeros and NaNs too.
constexpr uint32_t NegateFloatBits(uint32_t bits) { return bits ^ 0x80000000u; }

// The floating remainder, with the sign of the dividend (fmod of single precision).
inline float FloatRemainder(float a, float b) { return std::fmod(a, b); }
