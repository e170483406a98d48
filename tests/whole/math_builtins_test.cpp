// game.exe running a script that calls each math builtin: the trap numbers, the argument
// counts and the float bit patterns of the whole path.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <string>

#include "graphics/blend/random.h"
#include "graphics/blend/tables.h"
#include "script/vm/arithmetic.h"
#include "tests/support/game_runner.h"

namespace {

// Runs one script that writes the result of each math call to a settings file, then reads the
// values back and checks them by kind: exact integers, exact floats, and library functions to a
// tolerance. Floats travel as the decimal text of their bit pattern, so nothing is lost to
// formatting: -2.0 is stored as -1073741824 and turned back into the same float here. The random
// and noise values are recomputed with the program's own generator, which makes the order of those
// steps matter.
int32_t ResultInt(const GameFolder& folder, const std::string& key) {
  return static_cast<int32_t>(std::strtol(ResultText(folder, key).c_str(), nullptr, 10));
}
float ResultFloat(const GameFolder& folder, const std::string& key) {
  return BitsFloat(static_cast<uint32_t>(ResultInt(folder, key)));
}

// The settings file takes integers, so bits() reinterprets the memory of a float; a plain
// conversion would drop the fraction. Each key frame takes four floats, which is why the second
// one starts at keys[4].
const char kScript[] = R"(
int report(char *key, int value) { return ini_seti("R", key, value, ".\\result.ini"); }
int bits(float f) { return *(int *)&f; }
int main()
{
	float keys[8];
	char text[64];
	srand(5);
	report("rand1", rand());
	report("rand2", rand());
	report("random", bits(random()));
	report("abs", abs(-7));
	report("abs_min", abs(0x80000000));
	report("sgn", sgn(-7));
	report("tsin", tsin(-512));
	report("tcos", tcos(0));
	report("tatan", tatan(3, -3));
	report("fabs", bits(fabs(-2.5)));
	report("sqrt", bits(sqrt(2.0)));
	report("pow", bits(pow(2.0, 0.5)));
	report("log", bits(log(10.0)));
	report("exp", bits(exp(1.0)));
	report("floor", bits(floor(-1.5)));
	report("ceil", bits(ceil(-1.5)));
	report("sin", bits(sin(1.0)));
	report("cos", bits(cos(1.0)));
	report("tan", bits(tan(1.0)));
	report("asin", bits(asin(0.5)));
	report("acos", bits(acos(0.5)));
	report("atan", bits(atan(1.0, -1.0)));
	report("ftoa", ftoa(text, -2.25));
	ini_sets("R", "ftoa_text", text, ".\\result.ini");
	report("perlin_init", perlin_init(1, 0.25));
	report("perlin_noise", bits(perlin_noise(1.0, 2.0, -3.0)));
	report("bezier", bits(bezier(0.0, 20.0, 20.0, 0.25)));
	report("neville", bits(neville(1.0, 2.0, 5.0, 0.75)));
	report("linear", bits(linear(2.0, 6.0, 0.25)));
	report("kf_setkey", kf_setkey(keys, 0.0, 0.0));
	kf_setkey(&keys[4], 10.0, 20.0);
	report("kf_calc", kf_calc(keys, 2));
	report("kf_getindex", kf_getindex(keys, 2, 5.0));
	report("kf_getkey1", bits(kf_getkey(keys, 2, 5.0, 1)));
	report("kf_getkey4", bits(kf_getkey(keys, 2, 2.5, 4)));
	report("kf_getkey7", bits(kf_getkey(keys, 2, 5.0, 7)));
	report("done", 1);
	exit();
	return 0;
}
)";

TEST(MathBuiltins, AScriptGetsEveryResult) {
  GameFolder folder("MathBuiltins.All");
  folder.Write("configure.cfg", TestSettings("FileSystem=3\r\n"));
  folder.Write("game\\builtins.h", ReadWholeFile(HostPath(GAME_SCRIPT_HEADER)));
  folder.Write("game\\main.c", std::string("#include \"builtins.h\"\n") + kScript);
  GameProcess game;
  ASSERT_TRUE(game.Start(folder));
  ASSERT_EQ(game.WaitForExit(), 0);
  // Written last by the script, so a missing value here means it stopped early and the other keys
  // cannot be relied on.
  ASSERT_EQ(ResultInt(folder, "done"), 1);

  // The generator after srand(5), and the noise table of a start-up, which no srand moves.
  SeedRandom(5);
  // Skips the two draws the script took with rand(); random() returned the third, cut to 31 bits
  // and divided by 2 to the 31st.
  NextRandom();
  NextRandom();
  const float random = static_cast<float>((NextRandom() & 0x7fffffff) / 2147483648.0);
  FreeTables();
  // The game built its noise table before the script called srand, so the generator must look
  // unseeded again before InitTables draws from it. This comes after the random value is taken,
  // because it ends the sequence of seed 5.
  g_mtIndex = kMtNeverSeeded;
  ASSERT_EQ(InitTables(), 1);
  // The script asks for (1, 2, -3). The entry is 768 + 32 + 1 = 801, so the sign of -3 is dropped.
  const float noise = g_perlinTable[256 * 3 + 16 * 2 + 1] * 0.5f;  // one octave at a lattice point

  // INT32_MIN has no positive counterpart, so abs returns it unchanged. Table angles count 2048 to
  // a turn and results are scaled by 65536: -512 is a quarter turn back, with sine -65536, and
  // 1792 is seven eighths of a turn.
  const struct {
    const char* key;
    int32_t value;
  } exact[] = {{"rand1", 2059592609}, {"rand2", 602527522}, {"abs", 7},
               {"abs_min", INT32_MIN}, {"sgn", -1},         {"tsin", -65536},
               {"tcos", 65536},       {"tatan", 1792},      {"ftoa", 1},
               {"perlin_init", 1},    {"kf_setkey", 1},     {"kf_calc", 1},
               {"kf_getindex", 0}};
  for (const auto& c : exact) EXPECT_EQ(ResultInt(folder, c.key), c.value) << c.key;
  // These values have exact float forms, so equality is fair. The bezier one is 2 * 0.25 * 0.75 *
  // 20 + 0.0625 * 20 = 8.75, and kf_getkey1 lies halfway between keys 0 and 20.
  const struct {
    const char* key;
    float value;
  } exact_floats[] = {{"random", random}, {"fabs", 2.5f},      {"floor", -2.0f},
                      {"ceil", -1.0f},    {"perlin_noise", noise}, {"bezier", 8.75f},
                      {"neville", 3.25f}, {"linear", 3.0f},    {"kf_getkey1", 10.0f},
                      {"kf_getkey4", 5.0f}, {"kf_getkey7", 15.0f}};
  for (const auto& c : exact_floats) EXPECT_EQ(ResultFloat(folder, c.key), c.value) << c.key;
  // The math library's digits are its own: these are checked to a tolerance.
  const struct {
    const char* key;
    double value;
  } library[] = {{"sqrt", std::sqrt(2.0)},   {"pow", std::sqrt(2.0)}, {"log", std::log(10.0)},
                 {"exp", std::exp(1.0)},     {"sin", std::sin(1.0)},  {"cos", std::cos(1.0)},
                 {"tan", std::tan(1.0)},     {"asin", std::asin(0.5)}, {"acos", std::acos(0.5)},
                 {"atan", 3 * std::atan(1.0)}};
  // The tolerance is relative, one millionth of the expected value, which is wider than the
  // rounding of a float.
  for (const auto& c : library)
    EXPECT_NEAR(ResultFloat(folder, c.key), c.value, 1e-6 * std::fabs(c.value)) << c.key;
  EXPECT_EQ(ResultText(folder, "ftoa_text"), "-2.250000");
}

}  // namespace
