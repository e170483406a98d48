// The builtins of random numbers, math, noise, interpolation and key frames. Float
// arguments and results are single-precision bit patterns; the float functions compute in
// double precision and round once to single.
#include <cmath>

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

// A float builtin of one or two arguments over a double function of the C library.
template <double (*F)(double)>
int32_t Unary(uint32_t* args) {
  return FloatResult(static_cast<float>(F(ArgFloat(args, 0))));
}
template <double (*F)(double, double)>
int32_t Binary(uint32_t* args) {
  return FloatResult(static_cast<float>(F(ArgFloat(args, 0), ArgFloat(args, 1))));
}
double Fabs(double x) { return std::fabs(x); }
double Sqrt(double x) { return std::sqrt(x); }
double Pow(double x, double y) { return std::pow(x, y); }
double Log(double x) { return std::log(x); }
double Exp(double x) { return std::exp(x); }
double Floor(double x) { return std::floor(x); }
double Ceil(double x) { return std::ceil(x); }
double Sin(double x) { return std::sin(x); }
double Cos(double x) { return std::cos(x); }
double Tan(double x) { return std::tan(x); }
double Asin(double x) { return std::asin(x); }
double Acos(double x) { return std::acos(x); }
double Atan2(double y, double x) { return std::atan2(y, x); }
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
int32_t Builtin_fabs(uint32_t* args) { return Unary<Fabs>(args); }
int32_t Builtin_sqrt(uint32_t* args) { return Unary<Sqrt>(args); }
int32_t Builtin_pow(uint32_t* args) { return Binary<Pow>(args); }
int32_t Builtin_log(uint32_t* args) { return Unary<Log>(args); }
int32_t Builtin_exp(uint32_t* args) { return Unary<Exp>(args); }
int32_t Builtin_floor(uint32_t* args) { return Unary<Floor>(args); }
int32_t Builtin_ceil(uint32_t* args) { return Unary<Ceil>(args); }
int32_t Builtin_sin(uint32_t* args) { return Unary<Sin>(args); }
int32_t Builtin_cos(uint32_t* args) { return Unary<Cos>(args); }
int32_t Builtin_tan(uint32_t* args) { return Unary<Tan>(args); }
int32_t Builtin_asin(uint32_t* args) { return Unary<Asin>(args); }
int32_t Builtin_acos(uint32_t* args) { return Unary<Acos>(args); }
int32_t Builtin_atan(uint32_t* args) { return Binary<Atan2>(args); }

// "%f" of the float, through the C runtime's own formatter as every script text is.
int32_t Builtin_ftoa(uint32_t* args) {
  const double value = ArgFloat(args, 1);
  uint32_t words[2];
  __builtin_memcpy(words, &value, sizeof words);
  FormatScriptText(ArgPtr(args, 0), kFtoaBytes, "%f", words);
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
