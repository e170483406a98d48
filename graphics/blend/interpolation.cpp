// Every function computes in double precision and rounds its result to single precision;
// where a step is rounded on its own, the code says so with a float.
#include "graphics/blend/interpolation.h"

#include <cmath>

float Bezier3(float a, float b, float c, float t) {
  const double s = t;
  return static_cast<float>((1 - s) * (1 - s) * a + 2 * s * (1 - s) * b + s * s * c);
}

// With u = 2t the nodes lie at u = 0, 1, 2: p01 and p12 are the lines through the first
// and the last two points, and the parabola blends them.
float Neville3(float a, float b, float c, float t) {
  const float u = static_cast<float>(2.0 * t);
  const float p01 = static_cast<float>(b + (double{b} - a) * (u - 1.0));
  const float p12 = static_cast<float>(c + (double{c} - b) * (u - 2.0));
  return static_cast<float>(p12 + (u - 2.0) * (double{p12} - p01) * 0.5);
}

float LerpFloat(float a, float b, float t) {
  return static_cast<float>(a + (double{b} - a) * t);
}

void SetKeyFrame(KeyFrame* key, float x, float y) {
  key->x = x;
  key->y = y;
}

int32_t FindKeyFrame(const KeyFrame* keys, int32_t count, float x) {
  int32_t lo = 0, hi = count - 2;
  while (lo <= hi) {
    const int32_t mid = lo + (hi - lo) / 2;
    if (x < keys[mid].x)
      hi = mid - 1;
    else if (x >= keys[mid + 1].x)
      lo = mid + 1;
    else
      return mid;
  }
  return -1;
}

// Newton's divided differences, built key by key: after key n, key j's scratch holds
// f[xj, ..., xn], so key 0's is the coefficient of order n.
void CalcKeyFrames(KeyFrame* keys, int32_t count) {
  if (!keys) return;
  for (int32_t n = 0; n < count; ++n) {
    keys[n].scratch = keys[n].y;
    for (int32_t j = n - 1; j >= 0; --j) {
      const float dy = keys[j + 1].scratch - keys[j].scratch;
      const float dx = keys[n].x - keys[j].x;
      keys[j].scratch = dy / dx;
    }
    keys[n].newton = keys[0].scratch;
  }
}

namespace {
// The Newton polynomial through all keys at x, each step rounded.
float NewtonPolynomial(const KeyFrame* keys, int32_t count, float x) {
  float r = keys[count - 1].newton;
  for (int32_t n = count - 2; n >= 0; --n)
    r = static_cast<float>((double{x} - keys[n].x) * r + keys[n].newton);
  return r;
}

// Cubic Hermite on interval i with Catmull-Rom tangents; an end interval takes its chord.
double Hermite(const KeyFrame* keys, int32_t count, int32_t i, double f) {
  const double x0 = keys[i].x, y0 = keys[i].y, x1 = keys[i + 1].x, y1 = keys[i + 1].y;
  const double m0 = i >= 1 ? (x1 - x0) / (x1 - keys[i - 1].x) * (y1 - keys[i - 1].y) : y1 - y0;
  const double m1 = i + 2 < count ? (x1 - x0) / (keys[i + 2].x - x0) * (keys[i + 2].y - y0) : y1 - y0;
  const double h01 = 3 * f * f - 2 * f * f * f;
  const double h00 = 1 - h01;
  const double h11 = f * f * f - f * f;
  const double h10 = f + h11 - f * f;
  return h00 * y0 + h01 * y1 + h10 * m0 + h11 * m1;
}
}  // namespace

float EvalKeyFrames(const KeyFrame* keys, int32_t count, float x, int32_t type) {
  if (!keys || count < 1) return 0.0f;
  if (x <= keys[0].x) return keys[0].y;
  if (x >= keys[count - 1].x) return keys[count - 1].y;
  const int32_t i = FindKeyFrame(keys, count, x);
  if (i < 0) return 0.0f;
  const float y0 = keys[i].y, y1 = keys[i + 1].y;
  const double x0 = keys[i].x, x1 = keys[i + 1].x;
  const double f = y1 == y0 ? 0.0 : (x - x0) / (x1 - x0);
  const float ff = static_cast<float>(f);
  switch (type) {
    case 0: return y0;
    case 1: return static_cast<float>(y0 + f * (double{y1} - y0));
    case 2: return static_cast<float>(y0 + f * f * (double{y1} - y0));
    case 3: return static_cast<float>(y0 + static_cast<float>(std::sqrt(f)) * (double{y1} - y0));
    case 4: return NewtonPolynomial(keys, count, x);
    case 5: return Neville3(y0, y1, y1, ff);
    case 6: return Neville3(y0, y0, y1, ff);
    case 7: return Bezier3(y0, y1, y1, ff);
    case 8: return Bezier3(y0, y0, y1, ff);
    case 9: return static_cast<float>(Hermite(keys, count, i, f));
    default: return 0.0f;
  }
}
