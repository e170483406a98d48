// Interpolation of animation curves: the three-point curves and the key frames that
// scripts keep in their own memory.
#pragma once

#include <cstddef>
#include <cstdint>

// One key of a curve, 16 bytes in script memory; the script fills x and y, keys rise in x.
struct KeyFrame {
  float x;        // position of the key
  float y;        // value at the key
  float newton;   // the Newton coefficient of order n for key n, written by CalcKeyFrames
  float scratch;  // working value of CalcKeyFrames
};
static_assert(sizeof(KeyFrame) == 16 && offsetof(KeyFrame, x) == 0 && offsetof(KeyFrame, y) == 4 &&
                  offsetof(KeyFrame, newton) == 8 && offsetof(KeyFrame, scratch) == 12,
              "KeyFrame is a script-visible record");

// (1 - t)^2 a + 2t(1 - t) b + t^2 c.
float Bezier3(float a, float b, float c, float t);
// The parabola through (0, a), (0.5, b), (1, c) at t, by Neville's scheme.
float Neville3(float a, float b, float c, float t);
// a + (b - a) t.
float LerpFloat(float a, float b, float t);

void SetKeyFrame(KeyFrame* key, float x, float y);
// The interval i with key i's x <= x < key i+1's x, or -1.
int32_t FindKeyFrame(const KeyFrame* keys, int32_t count, float x);
// Fills every key's newton with the divided difference f[x0, ..., xn].
void CalcKeyFrames(KeyFrame* keys, int32_t count);
// The curve's value at x, interpolated by type (0 to 9); any other type gives 0.
float EvalKeyFrames(const KeyFrame* keys, int32_t count, float x, int32_t type);
