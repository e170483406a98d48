#include "graphics/blend/perlin_noise.h"

#include <cmath>

#include "graphics/blend/tables.h"
#include "script/vm/arithmetic.h"

int32_t g_perlinOctaves = 4;
float g_perlinPersistence = 0.5f;

void SetPerlinParams(int32_t octaves, float persistence) {
  if (octaves >= 1) g_perlinOctaves = octaves;
  if (persistence > 0.0f) g_perlinPersistence = persistence;
}

namespace {
// One coordinate: its integer part (wrapping, as the lattice index does) and its fraction.
struct Axis {
  uint32_t whole;
  float fraction;
};

// The integer part truncates as the processor's conversion does: a magnitude of 2^31 or
// more, an infinity or not-a-number gives 0x80000000.
Axis SplitAxis(float v) {
  const float magnitude = std::fabs(v);
  const int32_t whole = FloatToInt(magnitude);
  return {static_cast<uint32_t>(whole), magnitude - IntToFloat(whole)};
}

// The cosine weight of a fraction: 0 at 0, 1 at 1.
float Weight(float fraction) {
  return static_cast<float>((1 - std::cos(fraction * 3.141592653589793)) * 0.5);
}

// Double the coordinate for the next octave, carrying a whole fraction into the lattice.
void DoubleAxis(Axis& axis) {
  axis.whole *= 2;
  axis.fraction *= 2;
  if (axis.fraction >= 1) {
    axis.fraction -= 1;
    axis.whole += 1;
  }
}

float Lerp(float from, float to, float weight) {
  return static_cast<float>(from + (double{to} - from) * weight);
}
}  // namespace

// The lattice index D = 256 iz + 16 iy + ix is not wrapped per axis: it runs on into the
// next row and plane of the table, which repeats every 4096 steps of D.
float PerlinNoise3(float x, float y, float z) {
  const int32_t octaves = g_perlinOctaves;
  if (octaves < 1) return 0.0f;
  Axis ax = SplitAxis(x), ay = SplitAxis(y), az = SplitAxis(z);
  float result = 0.0f, amplitude = 0.5f;
  for (int32_t octave = 0; octave < octaves; ++octave) {
    const float wx = Weight(ax.fraction), wy = Weight(ay.fraction), wz = Weight(az.fraction);
    const uint32_t d = 256 * az.whole + 16 * ay.whole + ax.whole;
    auto lattice = [d](uint32_t k) { return g_perlinTable[(d + k) & 4095]; };
    const float a = Lerp(lattice(0), lattice(1), wx);
    const float b = Lerp(lattice(16), lattice(17), wx);
    const float lower = Lerp(a, b, wy);
    const float c = Lerp(lattice(256), lattice(257), wx);
    const float e = Lerp(lattice(272), lattice(273), wx);
    const float upper = Lerp(c, e, wy);
    const float value = Lerp(lower, upper, wz);
    result = static_cast<float>(result + double{value} * amplitude);
    amplitude = amplitude * g_perlinPersistence;
    DoubleAxis(ax);
    DoubleAxis(ay);
    DoubleAxis(az);
  }
  return result;
}
