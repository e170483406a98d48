// game.exe running a script that sets sprites, links them, writes their fields through the
// addresses sp_set returns, tests points and rectangles against their hit areas, and
// copies listed rectangles with drt_copy and fills with gclear.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/game_runner.h"

namespace {

// Text that does not begin with a number parses as 0, so the cases that expect 0 mean something
// only together with the "done" check, which needs a 1.
int32_t ResultInt(const GameFolder& folder, const std::string& key) {
  return static_cast<int32_t>(std::strtol(ResultText(folder, key).c_str(), nullptr, 10));
}

// The points probe both sides of an edge. The child at (3, 4) under the parent at (10, 20) has its
// 16 x 8 area at (13, 24), with right 29 and bottom 32 excluded, so (29, 32) misses. Writing 5 to
// child[4] moves the left edge to 15: (15, 24) hits and (14, 24) misses. The listed rectangle (2,
// 1, 4, 3) likewise excludes x = 4, so after the copy (3, 2) has the fill colour and (4, 2) stays
// 0.
const char kScript[] = R"(#include "builtins.h"
int report(char *key, int value) { return ini_seti("R", key, value, ".\\result.ini"); }
int main()
{
	int *parent;
	int *child;
	int *dummy;
	int *area;
	int *other;
	int rect[4];
	galloc(2, 16, 8, 32);
	galloc(3, 16, 8, 32);
	parent = sp_set(0, 2, 10, 20, 2, 0, 0);
	child = sp_set(0, 2, 3, 4, 2, 0, 0);
	dummy = sp_set(0, 2, 0, 0, 1024, 0, 0);
	report("dummy_link", sp_link(parent, dummy));
	report("link", sp_link(parent, child));
	report("child_count", parent[28]);
	area = hit_set(1, 2, child, 0, 77);
	other = hit_set(2, 0, 0, 0, 0);
	report("area_value", area[7]);
	report("hit_child", hit_point(13, 24, 2) == area);
	report("miss_corner", hit_point(29, 32, 2));
	child[4] = 5;
	report("hit_moved", hit_point(15, 24, 2) == area);
	report("miss_moved", hit_point(14, 24, 2));
	parent[8] = 0x20000;
	sp_rect(child, rect);
	report("rect_left", rect[0]);
	report("rect_right", rect[2]);
	rect[0] = 20; rect[1] = 28; rect[2] = 21; rect[3] = 29;
	report("hit_rect", hit_rect(rect, -1) == area);
	report("reset", sp_reset(parent));
	report("gone", hit_point(15, 24, -1));
	gclear(2, 0, 0x00123456);
	rect[0] = 2; rect[1] = 1; rect[2] = 4; rect[3] = 3;
	drt_init();
	report("drt_set", drt_set(rect));
	report("drt_copy", drt_copy(3, 0, 0, 2, 0));
	report("copied", getpixel(3, 3, 2));
	report("left", getpixel(3, 4, 2));
	report("done", 1);
	exit();
	return 0;
}
)";

TEST(SpriteScene, AScriptLinksSpritesAndTestsTheirAreas) {
  GameFolder folder("SpriteScene.Areas");
  folder.Write("configure.cfg", TestSettings("FileSystem=3\r\n"));
  // The script includes the header by its bare name, so it goes into the same folder as main.c.
  folder.Write("game\\builtins.h", ReadWholeFile(HostPath(GAME_SCRIPT_HEADER)));
  folder.Write("game\\main.c", kScript);
  GameProcess game;
  ASSERT_TRUE(game.Start(folder));
  ASSERT_EQ(game.WaitForExit(), 0);
  // The script reports this key last, so a 1 shows that it ran to its end before the single values
  // are compared.
  ASSERT_EQ(ResultInt(folder, "done"), 1);
  const struct {
    const char* key;
    int32_t value;
  } cases[] = {
      {"dummy_link", 0}, {"link", 1},        {"child_count", 1}, {"area_value", 77},
      {"hit_child", 1},  {"miss_corner", 0}, {"hit_moved", 1},   {"miss_moved", 0},
      // The child at x = 5 under a parent at 10 scaled 2: 16 x 8 scaled to 32 x 16, centred
      // on (20 + 16, ...): left 20, right 52.
      {"rect_left", 20}, {"rect_right", 52}, {"hit_rect", 1},    {"reset", 1},
      {"gone", 0},       {"drt_set", 1},     {"drt_copy", 1},    {"copied", 0x123456},
      {"left", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ResultInt(folder, c.key), c.value) << c.key;
}

}  // namespace
