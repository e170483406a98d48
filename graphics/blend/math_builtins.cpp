// The builtins of random numbers, math, noise, interpolation and key frames. Float
// arguments and results are single-precision bit patterns; the float functions compute in
// double precision and round once to single.
#include <cmath>
#include <cstring>

#include "graphics/blend/interpolation.h"
#include "graphics/blend/perlin_noise.h"
#include "graphics/blend/random.h"
#include "graphics/blend/table_math.h"
#include "host/crt_format.h"
#include "script/builtins/builtin.h"

namespace {
// The largest finite float takes 47 characters with "%f": a sign, 39 digits, the point
// and 6 decimals.
constexpr size_t kFtoaBytes = 48;

int32_t RandomBits() { return static_cast<int32_t>(NextRandom() & 0x7fffffff); }
}  // namespace

int32_t Builtin_srand(uint32_t* args) {
  SeedRandom(ArgWord(args, 0));
  return 1;
}
int32_t Builtin_rand(uint32_t*) { return RandomBits(); }
// Negation in unsigned arithmetic: the most negative integer stays itself.
int32_t Builtin_abs(uint32_t* args) {
  const int32_t n = ArgInt(args, 0);
  return n > 0 ? n : static_cast<int32_t>(0u - ArgWord(args, 0));
}
int32_t Builtin_sgn(uint32_t* args) {
  const int32_t n = ArgInt(args, 0);
  return (n > 0) - (n < 0);
}
int32_t Builtin_tsin(uint32_t* args) { return TableSin(ArgInt(args, 0)); }
int32_t Builtin_tcos(uint32_t* args) { return TableCos(ArgInt(args, 0)); }
int32_t Builtin_tatan(uint32_t* args) { return TableAtan(ArgInt(args, 0), ArgInt(args, 1)); }
// 0.0 to 1.0 inclusive: the 64 largest outputs round up to 1.0.
int32_t Builtin_random(uint32_t*) {
  return FloatResult(static_cast<float>(RandomBits() * (1.0 / 2147483648.0)));
}
// The float builtins of one argument, each over the C library's function of its name.
#define FLOAT_FUNCTION_BUILTINS(X) \
  X(fabs) X(sqrt) X(log) X(exp) X(floor) X(ceil) X(sin) X(cos) X(tan) X(asin) X(acos)
#define FLOAT_FUNCTION_BUILTIN(name)                                               \
  int32_t Builtin_##name(uint32_t* args) {                                         \
    return FloatResult(static_cast<float>(std::name(double{ArgFloat(args, 0)}))); \
  }
FLOAT_FUNCTION_BUILTINS(FLOAT_FUNCTION_BUILTIN)
#undef FLOAT_FUNCTION_BUILTIN

int32_t Builtin_pow(uint32_t* args) {
  return FloatResult(static_cast<float>(std::pow(double{ArgFloat(args, 0)}, ArgFloat(args, 1))));
}
// The angle of (x, y) = (second argument, first argument), with the quadrant of both.
int32_t Builtin_atan(uint32_t* args) {
  return FloatResult(static_cast<float>(std::atan2(double{ArgFloat(args, 0)}, ArgFloat(args, 1))));
}

// "%f" of the float, through the C runtime's own formatter as every script text is.
int32_t Builtin_ftoa(uint32_t* args) {
  const double value = ArgFloat(args, 1);
  uint32_t words[2];
  std::memcpy(words, &value, sizeof words);
  FormatScriptText(ArgPtr(args, 0), kFtoaBytes, "%f", words, 2);
  return 1;
}

int32_t Builtin_perlin_init(uint32_t* args) {
  SetPerlinParams(ArgInt(args, 0), ArgFloat(args, 1));
  return 1;
}
int32_t Builtin_perlin_noise(uint32_t* args) {
  return FloatResult(PerlinNoise3(ArgFloat(args, 0), ArgFloat(args, 1), ArgFloat(args, 2)));
}
int32_t Builtin_bezier(uint32_t* args) {
  return FloatResult(
      Bezier3(ArgFloat(args, 0), ArgFloat(args, 1), ArgFloat(args, 2), ArgFloat(args, 3)));
}
int32_t Builtin_neville(uint32_t* args) {
  return FloatResult(
      Neville3(ArgFloat(args, 0), ArgFloat(args, 1), ArgFloat(args, 2), ArgFloat(args, 3)));
}
int32_t Builtin_linear(uint32_t* args) {
  return FloatResult(LerpFloat(ArgFloat(args, 0), ArgFloat(args, 1), ArgFloat(args, 2)));
}

int32_t Builtin_kf_setkey(uint32_t* args) {
  SetKeyFrame(ArgPtr<KeyFrame>(args, 0), ArgFloat(args, 1), ArgFloat(args, 2));
  return 1;
}
int32_t Builtin_kf_calc(uint32_t* args) {
  CalcKeyFrames(ArgPtr<KeyFrame>(args, 0), ArgInt(args, 1));
  return 1;
}
int32_t Builtin_kf_getindex(uint32_t* args) {
  return FindKeyFrame(ArgPtr<KeyFrame>(args, 0), ArgInt(args, 1), ArgFloat(args, 2));
}
int32_t Builtin_kf_getkey(uint32_t* args) {
  return FloatResult(EvalKeyFrames(ArgPtr<KeyFrame>(args, 0), ArgInt(args, 1), ArgFloat(args, 2),
                                   ArgInt(args, 3)));
}
