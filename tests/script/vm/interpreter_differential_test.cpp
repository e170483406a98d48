// ExecProgram against the plain reference interpreter over many programs built from
// pseudo-random bytes (the generator of tests/script/vm/interpreter_differential.h, which
// the interpreter's fuzz target also runs natively): here in the build that ships.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/settings.h"
#include "script/vm/interpreter.h"
#include "tests/script/vm/interpreter_differential.h"

namespace {

TEST(InterpreterDifferentialTest, ProgramsRunAsInTheReferenceInterpreter) {
  // No error boxes: the states that runtime errors leave are still compared. The level, the
  // stop flag and the trap handler are put back however the test ends, for the next tests.
  struct Restore {
    int32_t level = g_errorLevel;
    ~Restore() {
      g_errorLevel = level;
      g_stopScripts = 0;
      SetTrapHandler(nullptr);
    }
  } restore;
  g_errorLevel = 0;
  uint32_t seed = 12345;
  for (int program = 0; program < 3000; ++program) {
    // Lengths from a few bytes to long programs of many groups.
    std::vector<uint8_t> bytes(8 + program % 97 * 12);
    for (uint8_t& b : bytes) {
      seed = seed * 1664525u + 1013904223u;
      b = static_cast<uint8_t>(seed >> 24);
    }
    const std::string difference = vmtest::CompareInterpreters(bytes.data(), bytes.size());
    ASSERT_EQ(difference, "") << "program " << program;
  }
}

}  // namespace
