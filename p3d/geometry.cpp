/*
 * Adds vectors, applies and multiplies row-vector matrices, and builds rotations from angles. Each
 * function computes its result in a local and stores it last, so out may be the same object as an
 * input, as when a vertex is moved in place.
 */
#include "p3d/geometry.h"

#include <cmath>

void AddVec3(Vec3* out, const Vec3* a, const Vec3* b) {
  const Vec3 r = {a->x + b->x, a->y + b->y, a->z + b->z};
  *out = r;
}

void MulMat3Vec3(Vec3* out, const Vec3* v, const Mat3* m) {
  const float* e = m->m;
  const Vec3 r = {e[0] * v->x + e[3] * v->y + e[6] * v->z,
                  e[1] * v->x + e[4] * v->y + e[7] * v->z,
                  e[2] * v->x + e[5] * v->y + e[8] * v->z};
  *out = r;
}

void MulMat3(Mat3* out, const Mat3* a, const Mat3* b) {
  Mat3 r;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      r.m[i * 3 + j] = a->m[i * 3] * b->m[j] + a->m[i * 3 + 1] * b->m[3 + j] +
                       a->m[i * 3 + 2] * b->m[6 + j];
    }
  }
  *out = r;
}

// With b and c zero and a a quarter turn, the last row is about (1, 0, 0), so the point (0, 0, 1)
// turns to (1, 0, 0).
void BuildObjectRotation(Mat3* out, float a, float b, float c) {
  const float sa = static_cast<float>(std::sin(static_cast<double>(a)));
  const float ca = static_cast<float>(std::cos(static_cast<double>(a)));
  const float sb = static_cast<float>(std::sin(static_cast<double>(b)));
  const float cb = static_cast<float>(std::cos(static_cast<double>(b)));
  const float sc = static_cast<float>(std::sin(static_cast<double>(c)));
  const float cc = static_cast<float>(std::cos(static_cast<double>(c)));
  const Mat3 r = {{ca * cc + sa * sb * sc, sc * cb, sb * sc * ca - sa * cc,
                   sa * sb * cc - sc * ca, cb * cc, sa * sc + sb * ca * cc,
                   sa * cb, -sb, ca * cb}};
  *out = r;
}

void BuildViewRotation(Mat3* out, float a, float b, float c) {
  Mat3 o;
  BuildObjectRotation(&o, a, b, c);
  // Rows become columns; for a rotation the transpose is the inverse, so no division is needed.
  const Mat3 r = {{o.m[0], o.m[3], o.m[6], o.m[1], o.m[4], o.m[7], o.m[2], o.m[5], o.m[8]}};
  *out = r;
}
