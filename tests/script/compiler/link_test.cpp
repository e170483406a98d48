// Units that share functions through the export table: binding at the end of a unit,
// rebinding by a later export, the return type an export records, and the images that
// stay alive while an export or an importing image still names them.
#include <gtest/gtest.h>

#include <string>

#include "script/compiler/compiler.h"
#include "tests/script/compiler/compiler_test_support.h"

namespace {

using ctest::LoadUnit;
using ctest::RunLoaded;
using ctest::RunUnit;
using ctest::ScriptFolder;

class Link : public testing::Test {
 protected:
  void SetUp() override { ClearExportTable(); }
  void TearDown() override { ClearExportTable(); }
};

TEST_F(Link, CallsBindToExportsOfEarlierUnits) {
  ScriptFolder folder("link_exports");
  folder.Write("a.c", "extern int twice(int x) { return x * 2; }\nmain() { return twice(4); }\n");
  folder.Write("b.c", "main() { return twice(5) + 1; }\n");
  folder.Write("c.c", "extern int twice(int x) { return x * 3; }\nmain() { return twice(1); }\n");
  folder.Write("broken.c", "extern int twice(int x) { return 0; }\nmain() { return $; }\n");
  EXPECT_EQ(RunUnit("a.c").result, 8u);
  // a's program has ended; the export keeps its image.
  void* before = LoadUnit("b.c");
  ASSERT_NE(before, nullptr);
  // A later export replaces the address for units compiled afterwards...
  EXPECT_EQ(RunUnit("c.c").result, 3u);
  EXPECT_EQ(RunUnit("b.c").result, 16u);
  // ...and a unit compiled before keeps the old one, whose image it holds.
  EXPECT_EQ(RunLoaded(before).result, 11u);
  // A unit that fails enters nothing.
  EXPECT_FALSE(RunUnit("broken.c").compiled);
  EXPECT_EQ(RunUnit("b.c").result, 16u);
  ClearExportTable();
  const ctest::Run unbound = RunUnit("b.c");
  EXPECT_FALSE(unbound.compiled);
  EXPECT_NE(unbound.messages.find("twice 関数は定義されていません。"), std::string::npos);
}

TEST_F(Link, ExportsRecordTheirReturnType) {
  ScriptFolder folder("link_types");
  folder.Write("a.c", "extern float half(float x) { return x / 2; }\n"
                      "extern char *name() { return \"n\"; }\nmain() { return 0; }\n");
  folder.Write("b.c", "main() { return (int)(half(3.0) * 10); }\n");
  folder.Write("c.c", "main() { return name()[0]; }\n");
  ASSERT_TRUE(RunUnit("a.c").ended);
  EXPECT_EQ(RunUnit("b.c").result, 15u);
  // Other return types are recorded as int.
  EXPECT_EQ(RunUnit("c.c").result, static_cast<uint32_t>('n'));
}

TEST_F(Link, AUnitNeverBindsToItsOwnExports) {
  ScriptFolder folder("link_own");
  folder.Write("a.c", "main() { return f(); }\nextern int f() { return 6; }\n");
  EXPECT_EQ(RunUnit("a.c").result, 6u);
  EXPECT_EQ(RunUnit("a.c").result, 6u);
}

TEST_F(Link, LongExportNamesFailInTheEmittingPassOnly) {
  ScriptFolder folder("link_long_names");
  const std::string name(32, 'e');
  folder.Write("a.c", "extern int " + name + "() { return 1; }\nmain() { return 0; }\n");
  folder.Write("b.c", "extern int " + name.substr(1) + "() { return 1; }\nmain() { return 0; }\n");
  ASSERT_EQ(CompileFile("a.c", nullptr, 0), 1);
  std::string messages;
  EXPECT_EQ(LoadUnit("a.c", &messages), nullptr);
  EXPECT_NE(messages.find("a.c(1) : 変数（関数）の宣言に誤りがあります。"), std::string::npos);
  EXPECT_TRUE(RunUnit("b.c").ended);
}

TEST_F(Link, TheTableHolds1024Names) {
  ScriptFolder folder("link_full");
  std::string text;
  for (int i = 0; i < 1024; ++i) text += "extern int f" + std::to_string(i) + "() { return 0; }\n";
  folder.Write("a.c", text + "main() { return 0; }\n");
  folder.Write("b.c", "extern int g() { return 0; }\nmain() { return 0; }\n");
  folder.Write("c.c", "extern int f7() { return 7; }\nmain() { return f7(); }\n");
  ASSERT_TRUE(RunUnit("a.c").ended);
  EXPECT_FALSE(RunUnit("b.c").compiled);
  EXPECT_EQ(RunUnit("c.c").result, 7u);  // a name already there is replaced
}

}  // namespace
