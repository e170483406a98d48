// The renderer's geometry: vectors and 3 x 3 matrices of single-precision floats, the
// rotations built from three angles in radians, and the conversions from floats to the
// integers of screen coordinates, depths and 16.16 texture coordinates.
//
// Vectors are row vectors: v is transformed as v M, and the product A B applies A first.
// Every operation is written out term by term in a fixed order, so that its single-
// precision result is the same wherever it is built.
#pragma once

#include <cstddef>
#include <cstdint>

struct Vec3 {
  float x, y, z;
};
static_assert(sizeof(Vec3) == 12 && offsetof(Vec3, y) == 4 && offsetof(Vec3, z) == 8,
              "scripts pass Vec3 records of three floats");

// Row by row: m[0] = m00, m[1] = m01, ..., m[8] = m22.
struct Mat3 {
  float m[9];
};

// out = a + b.
void AddVec3(Vec3* out, const Vec3* a, const Vec3* b);
// out = v M: x' = m00 x + m10 y + m20 z, y' = m01 x + m11 y + m21 z, z' = m02 x + m12 y + m22 z.
void MulMat3Vec3(Vec3* out, const Vec3* v, const Mat3* m);
// out = A B.
void MulMat3(Mat3* out, const Mat3* a, const Mat3* b);
// The rotation Rz(c) Rx(b) Ry(a): a point turns by c about z, then by b about x, then by
// a about y. Sines and cosines are taken in double precision and rounded to single before
// the products.
void BuildObjectRotation(Mat3* out, float a, float b, float c);
// The inverse rotation: the transpose of BuildObjectRotation(a, b, c).
void BuildViewRotation(Mat3* out, float a, float b, float c);

// A float truncated toward zero into an int32, saturating at the ends of the range; NaN
// gives 0. Values that fit convert as the processor's truncation does.
inline int32_t SaturateToInt32(float f) {
  if (!(f == f)) return 0;
  if (f >= 2147483648.0f) return INT32_MAX;
  if (f <= -2147483648.0f) return INT32_MIN;
  return static_cast<int32_t>(f);
}
// The low 32 bits of a float truncated toward zero as a 64-bit integer. Values whose
// magnitude reaches 2^63, and NaN, give 0: every float of magnitude 2^55 or more is a
// multiple of 2^32, so 0 continues the low bits of the values that fit.
inline uint32_t TruncateLow32(float f) {
  if (!(f > -9223372036854775808.0f && f < 9223372036854775808.0f)) return 0;
  return static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(f)));
}
// A float in 16.16 fixed point: f x 65536 truncated toward zero, low 32 bits kept
// (1.5 is 98304, -0.25 is -16384).
inline int32_t FloatToFixed(float f) { return static_cast<int32_t>(TruncateLow32(f * 65536.0f)); }
