// game.exe drawing into planes through ginfo's pointers, its planes dumped at graphics
// stop (GAME_PLANE_DUMP) and compared pixel by pixel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/game_runner.h"
#include "tests/support/plane_dump_reader.h"

namespace {
// Draws only through the pointers ginfo gives, moving down by step and not by width, since a
// stored row can be longer than its pixels. galloc is given n = 0 and puts the slot it chose into
// n.
const char kScript[] = R"(#include "builtins.h"
struct PlaneInfo { int width; int height; int bits; char *top; int step; int *palette; };
int report(char *key, int value) { return ini_seti("R", key, value, ".\\result.ini"); }
int main()
{
	struct PlaneInfo info;
	struct PlaneInfo small;
	char *row;
	char *p;
	int x, y, n;

	ginfo(0, &info);
	report("width", info.width);
	report("bits", info.bits);
	row = info.top;
	for (y = 0; y < info.height; y++) {
		p = row;
		for (x = 0; x < info.width; x++) {
			p[0] = x * 5;
			p[1] = y * 7;
			p[2] = x ^ y;
			p += 3;
		}
		row += info.step;
	}
	report("pixel", getpixel(0, 3, 2));

	n = 0;
	report("made", galloc(&n, 5, 3, 8));
	report("slot", n);
	ginfo(n, &small);
	for (x = 0; x < 16; x++) small.palette[x] = x * 0x111111;
	small.top[0] = 1;
	small.top[4] = 15;
	(small.top + small.step)[2] = 7;
	report("index", getpixel(n, 4, 0));
	exit();
}
)";

TEST(Planes, AScriptDrawsThroughGinfoAndThePagesAreDumped) {
  GameFolder folder("Planes.DrawAndDump");
  folder.Write("configure.cfg",
               TestSettings("FileSystem=3\r\n", "[Screen]\r\nWidth=40\r\nHeight=30\r\nDepth=24\r\n"));
  folder.Write("game\\builtins.h", ReadWholeFile(HostPath(GAME_SCRIPT_HEADER)));
  folder.Write("game\\main.c", kScript);
  // The slots to dump; the last check relies on slot 1 being left out. Cleared right after the
  // start, so that no later test's game inherits it.
  SetEnvironmentVariableA("GAME_PLANE_DUMP", "0,1023");
  GameProcess game;
  const bool started = game.Start(folder);
  SetEnvironmentVariableA("GAME_PLANE_DUMP", nullptr);
  ASSERT_TRUE(started);
  ASSERT_EQ(game.WaitForExit(), 0);

  EXPECT_EQ(Result(folder, "width"), 40);
  EXPECT_EQ(Result(folder, "bits"), 24);
  // Pixel (3, 2) has blue 3 * 5 = 15, green 2 * 7 = 14 and red 3 ^ 2 = 1, together 0x010E0F.
  EXPECT_EQ(Result(folder, "pixel"), (3 ^ 2) << 16 | 14 << 8 | 15);
  EXPECT_EQ(Result(folder, "made"), 1);
  EXPECT_EQ(Result(folder, "slot"), 1023);
  // getpixel gives the palette's colour, not the index: pixel (4, 0) holds 15, and 15 * 0x111111
  // is 0xFFFFFF.
  EXPECT_EQ(Result(folder, "index"), 0xFFFFFF);

  PlaneDump screen;
  ASSERT_TRUE(ReadPlaneDump(folder.File("plane_0.dump"), &screen));
  EXPECT_EQ(screen.width, 40);
  EXPECT_EQ(screen.height, 30);
  EXPECT_EQ(screen.bitCount, 24);
  EXPECT_TRUE(screen.palette.empty());
  // At this size the channels reach at most 195, 203 and 63, so no byte wraps and the formula
  // needs no mask.
  for (int32_t y = 0; y < 30; ++y)
    for (int32_t x = 0; x < 40; ++x)
      ASSERT_EQ(screen.Pixel(x, y), static_cast<uint32_t>((x ^ y) << 16 | (y * 7) << 8 | x * 5))
          << x << "," << y;

  PlaneDump small;
  ASSERT_TRUE(ReadPlaneDump(folder.File("plane_1023.dump"), &small));
  EXPECT_EQ(small.width, 5);
  EXPECT_EQ(small.height, 3);
  EXPECT_EQ(small.bitCount, 8);
  ASSERT_EQ(small.palette.size(), 256u);
  for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(small.palette[i], i * 0x111111) << i;
  // The script sets entries 0 to 15 only; this one has to come from the new plane itself.
  EXPECT_EQ(small.palette[255], 0xFFFFFFu);
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 5; ++x) {
      // The three pixels the script wrote; the others must still be 0, as galloc left them.
      const uint32_t expected = y == 0 && x == 0 ? 1 : y == 0 && x == 4 ? 15 : y == 1 && x == 2 ? 7 : 0;
      EXPECT_EQ(small.Pixel(x, y), expected) << x << "," << y;
    }
  EXPECT_FALSE(folder.Exists("plane_1.dump"));
}
}  // namespace
