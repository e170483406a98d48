// The programs of programs/ (also the fuzz seeds), each compiled and run: every call of
// check(line, expected, actual) must pass, and main must return 0.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/script/compiler/compiler_test_support.h"

namespace {

std::string ReadSource(const std::string& name) {
  std::ifstream in(GAME_SOURCE_DIR "/tests/script/compiler/programs/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(Programs, EachRunsAndPassesItsChecks) {
  ctest::ScriptFolder folder("programs");
  for (const char* name : {"arith.c", "control.c", "data.c", "macros.c"}) {
    const std::string source = ReadSource(name);
    ASSERT_FALSE(source.empty()) << name;
    folder.Write(name, source);
    const ctest::Run run = ctest::RunUnit(name);
    ASSERT_TRUE(run.compiled) << name << "\n" << run.messages;
    EXPECT_TRUE(run.ended) << name;
    EXPECT_EQ(run.result, 0u) << name;
    EXPECT_FALSE(run.traps.empty()) << name;
    for (const std::vector<uint32_t>& t : run.traps) {
      ASSERT_GE(t.size(), 4u) << name;
      EXPECT_EQ(t[2], t[3]) << name << " check " << static_cast<int32_t>(t[1]);
    }
  }
}

}  // namespace
