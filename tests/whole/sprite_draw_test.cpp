// game.exe drawing a sprite scene over a background: an unscaled sprite under a scaled
// parent with a linked child in another layer, a turned sprite and a scaled, turned and
// smoothed one (both redrawn at every draw); the parent moves, the hit areas follow it,
// sp_draw reports what changed, and the dumped page must equal the background with every
// sprite painted in layer order by the reference blits, with MultiThreading off and on.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "graphics/blend/tables.h"
#include "graphics/planes/plane.h"
#include "tests/graphics/blend/stretch_reference.h"
#include "tests/graphics/rotate/rotate_reference.h"
#include "tests/graphics/rotate_bilinear/rotate_smooth_reference.h"
#include "tests/support/game_runner.h"
#include "tests/support/plane_dump_reader.h"
#include "tests/whole/plane_checks.h"

namespace {

const std::string kScript = std::string(kPatternScript) + R"(int report_rect(char *key, int *r)
{
	char name[32];
	sprintf(name, "%s_l", key); report(name, r[0]);
	sprintf(name, "%s_t", key); report(name, r[1]);
	sprintf(name, "%s_r", key); report(name, r[2]);
	sprintf(name, "%s_b", key); report(name, r[3]);
	return 0;
}
int main()
{
	int *ground;
	int *parent;
	int *child;
	int *turned;
	int *smooth;
	int *area;
	int *child_area;
	int rect[4];
	galloc(1, 64, 48, 32);
	fill(1, 3, 5, 17);
	galloc(2, 8, 8, 32);
	gclear(2, 0, 0x00E00000);
	galloc(3, 12, 10, 32);
	fill(3, 37, 11, 73);
	sp_flag(0);
	sp_setbg(1);
	ground = sp_set(0, 2, 0, 24, 3, 0, 0);
	parent = sp_set(0, 2, 10, 10, 2, 0, 0);
	parent[8] = 0x20000; parent[9] = 0x20000;
	child = sp_set(1, 2, 12, 0, 2, 0, 0);
	report("link", sp_link(parent, child));
	turned = sp_set(1, 2, 50, 8, 3, 0, 0);
	turned[6] = 6; turned[7] = 5; turned[12] = 512;
	turned[0] = turned[0] | 0x20000;
	smooth = sp_set(2, 2, 24, 34, 3, 0, 0);
	smooth[6] = 6; smooth[7] = 5; smooth[8] = 0x18000; smooth[9] = 0x18000; smooth[12] = 300;
	smooth[0] = smooth[0] | 0x120000;
	area = hit_set(0, 1, parent, 0, 5);
	child_area = hit_set(1, 1, child, 0, 6);
	report("first", sp_draw(-1, rect));
	report_rect("first", rect);
	parent[4] = 6; parent[5] = 20;
	parent[0] = parent[0] | 0x10000;
	report("moved", sp_draw(-1, rect));
	report_rect("moved", rect);
	sp_draw(-1, rect);
	report_rect("still", rect);
	report("hit_parent", hit_point(6, 20, 1) == area);
	report("hit_parent_edge", hit_point(13, 27, 1) == area);
	report("miss_unscaled", hit_point(14, 27, 3));
	report("hit_child", hit_point(18, 20, 2) == child_area);
	rect[0] = 25; rect[1] = 27; rect[2] = 40; rect[3] = 40;
	report("hit_rect", hit_rect(rect, 2) == child_area);
	report("done", 1);
	exit();
}
)";

TEST(SpriteDraw, AScriptMovesALayeredSceneAndThePageShowsItAsPainted) {
  ASSERT_EQ(InitTables(), 1);
  Plane* page = PatternPlane(64, 48, 32, 3, 5, 17);
  Plane* red = CreateDibPlane(8, 8, 32);
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 8; ++x) {
      const uint32_t v = 0x00E00000;
      std::memcpy(GetPlanePixelAddress(red, x, y), &v, 4);
    }
  Plane* gradient = PatternPlane(12, 10, 32, 37, 11, 73);
  // The final scene, hand-placed: the parent at (6, 20) scaled 2 (16 x 16); its child 12
  // pixels right, times the parent's scale; the turned image around (50, 8); the smoothed
  // one scaled 1.5 (18 x 15) around (24, 34).
  const Rect parent = {6, 20, 22, 36}, child = {30, 20, 46, 36};
  const Rect turned = {44, 3, 56, 13}, smooth = {15, 27, 33, 42};
  for (int32_t y = 0; y < 10; ++y)  // the unscaled gradient at (0, 24)
    std::memcpy(GetPlanePixelAddress(page, 0, 24 + y), GetPlanePixelAddress(gradient, 0, y), 48);
  const uint8_t* table = nullptr;
  ASSERT_EQ(ReferenceStretchBlit(page, &parent, red, nullptr, nullptr, nullptr), 1);
  ASSERT_EQ(ReferenceStretchBlit(page, &child, red, nullptr, nullptr, nullptr), 1);
  ASSERT_EQ(ReferenceRotateBlit(page, &turned, gradient, nullptr, nullptr, nullptr, 512, &table), 1);
  ASSERT_EQ(ReferenceRotateBlitSmooth(page, &smooth, gradient, nullptr, nullptr, nullptr, 300,
                                      &table),
            1);

  for (int threads = 0; threads <= 1; ++threads) {
    SCOPED_TRACE("MultiThreading " + std::to_string(threads));
    GameFolder folder("SpriteDraw.Scene" + std::to_string(threads));
    folder.Write("configure.cfg",
                 TestSettings("FileSystem=3\r\n",
                              "[Screen]\r\nWidth=64\r\nHeight=48\r\nDepth=32\r\nSmoothing=0\r\n"
                              "[System]\r\nMultiThreading=" + std::to_string(threads) + "\r\n"));
    folder.Write("game\\builtins.h", ReadWholeFile(HostPath(GAME_SCRIPT_HEADER)));
    folder.Write("game\\main.c", kScript);
    SetEnvironmentVariableA("GAME_PLANE_DUMP", "0");
    GameProcess game;
    const bool started = game.Start(folder);
    SetEnvironmentVariableA("GAME_PLANE_DUMP", nullptr);
    ASSERT_TRUE(started);
    ASSERT_EQ(game.WaitForExit(), 0);
    ASSERT_EQ(Result(folder, "done"), 1);
    const struct {
      const char* key;
      int value;
    } cases[] = {
        {"link", 1}, {"first", 1}, {"moved", 1},
        // The first draw shows the whole background. The move changes the parent's and the
        // child's old and new areas, (6, 10, 50, 36); the turned (45, 2, 55, 14) and the
        // smoothed (13, 23, 36, 46) bounds change at every draw.
        {"first_l", 0}, {"first_t", 0}, {"first_r", 64}, {"first_b", 48},
        {"moved_l", 6}, {"moved_t", 2}, {"moved_r", 55}, {"moved_b", 46},
        {"still_l", 13}, {"still_t", 2}, {"still_r", 55}, {"still_b", 46},
        // Areas sit at the position minus the pivot, unscaled: the parent's 8 x 8 at (6, 20),
        // the child's at (6 + 12, 20).
        {"hit_parent", 1}, {"hit_parent_edge", 1}, {"miss_unscaled", 0}, {"hit_child", 1},
        {"hit_rect", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(Result(folder, c.key), c.value) << c.key;

    ExpectDumpEquals(folder, 0, page);
  }
  for (Plane* p : {page, red, gradient}) DeletePlane(p);
}

}  // namespace
