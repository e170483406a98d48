// game.exe drawing with gfill, gline and gpoly into planes of 8, 16, 24 and 32 bits (and
// a 4-bit plane, left alone); the dumped planes are compared with the same drawing done
// here on planes filled the same way. Also the results the script sees.
#include <gtest/gtest.h>

#include <string>

#include "graphics/blend/tables.h"
#include "graphics/copy/draw.h"
#include "tests/support/game_runner.h"
#include "tests/support/plane_dump_reader.h"

namespace {

// Runs a script that fills planes 1 to 5, draws on them and exits, then repeats the drawing in
// this process and compares the two pixel by pixel. The script packs the eight return values for a
// plane into one number, first call in the highest bit, and stores it as pixel n of plane 6, so
// results come back through the same dumps as the pictures. Both sides must keep the same fill
// formula, clip, coordinates and colours: a change to one needs the same change in the other.
const char kScript[] = R"(#include "builtins.h"
struct PlaneInfo { int width; int height; int bits; char *top; int step; int *palette; };
struct Results { int width; int height; int bits; int *top; int step; int *palette; };
int fill(int n)
{
	struct PlaneInfo info;
	char *row;
	int x, y;
	ginfo(n, &info);
	row = info.top;
	for (y = 0; y < info.height; y++) {
		for (x = 0; x < info.width * info.bits / 8; x++)
			row[x] = (y * 101 + x * 37 + n * 53) & 255;
		row += info.step;
	}
	return 0;
}
int main()
{
	int pts[10];
	int rect[4];
	int n, r;
	struct Results results;
	galloc(6, 8, 1, 32);
	ginfo(6, &results);
	for (n = 1; n <= 5; n++) {
		galloc(n, 20, 16, n == 5 ? 4 : n * 8);
		fill(n);
		rect[0] = 1; rect[1] = 2; rect[2] = 18; rect[3] = 14;
		gclip(n, rect);
		r = gfill(n, -3, 1, 9, 8, 0x80C04020);
		r = r * 2 + gfill(n, 30, 1, 9, 8, 0xFFFFFFFF);
		r = r * 2 + gline(n, -5, 15, 25, 3, 0xC0FF8000);
		r = r * 2 + gline(n, 2, 0, 2, 40, 0x60102030);
		r = r * 2 + gline(n, -5, -5, -1, 30, 0xFFFFFFFF);
		pts[0] = 3; pts[1] = -4; pts[2] = 17; pts[3] = 6; pts[4] = 10; pts[5] = 20;
		pts[6] = 12; pts[7] = 7; pts[8] = 2; pts[9] = 12;
		r = r * 2 + gpoly(n, pts, 5, 0xA05090F0);
		r = r * 2 + gpoly(n, pts, 2, 0xFFFFFFFF);
		r = r * 2 + gfill(99, 0, 0, 4, 4, 0xFFFFFFFF);
		results.top[n] = r;
	}
	exit();
}
)";

TEST(Draw, BuiltinsDrawAsTheRoutinesDo) {
  GameFolder folder("Draw.Primitives");
  folder.Write("configure.cfg",
               TestSettings("FileSystem=3\r\n", "[Screen]\r\nWidth=40\r\nHeight=30\r\nDepth=32\r\n"));
  folder.Write("game\\builtins.h", ReadWholeFile(HostPath(GAME_SCRIPT_HEADER)));
  folder.Write("game\\main.c", kScript);
  // The game inherits the environment as it stands at its start, so the dump list is set just
  // before and cleared ahead of the assertion; otherwise a failed start would leave it set for
  // later tests.
  SetEnvironmentVariableA("GAME_PLANE_DUMP", "1,2,3,4,5,6");
  GameProcess game;
  const bool started = game.Start(folder);
  SetEnvironmentVariableA("GAME_PLANE_DUMP", nullptr);
  ASSERT_TRUE(started);
  ASSERT_EQ(game.WaitForExit(), 0);
  PlaneDump results;
  ASSERT_TRUE(ReadPlaneDump(folder.File("plane_6.dump"), &results));
  ASSERT_EQ(InitTables(), 1);
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE(n);
    const int bits = n == 5 ? 4 : n * 8;
    // gfill inside and outside the clip, the clipped line, the vertical line past the
    // bottom, the line outside, the polygon, two points, a missing plane.
    EXPECT_EQ(results.Pixel(n, 0), 0b10110100u);
    Plane* p = CreateDibPlane(20, 16, bits);
    for (int32_t y = 0; y < 16; ++y) {
      uint8_t* row = GetPlanePixelAddress(p, 0, y);
      // Matches fill() in the script. For n = 3, y = 2, x = 5 the sum is 202 + 185 + 159 = 546,
      // stored as 34.
      for (int32_t x = 0; x < (20 * bits + 7) / 8; ++x) row[x] = static_cast<uint8_t>((y * 101 + x * 37 + n * 53) & 255);
    }
    const Rect clip = {1, 2, 18, 14};
    SetPlaneClip(p, &clip);
    // The calls expected to return 0 have no counterpart here, so a pixel they changed in the game
    // shows up as a difference. The others keep the script's order, because the shapes overlap.
    FillPlaneRectAlpha(p, -3, 1, 9, 8, 0x80C04020);
    DrawLine(p, -5, 15, 25, 3, 0xC0FF8000);
    DrawLine(p, 2, 0, 2, 40, 0x60102030);
    const PolygonPoint pts[] = {{3, -4}, {17, 6}, {10, 20}, {12, 7}, {2, 12}};
    FillPolygon(p, pts, 5, 0xA05090F0);
    PlaneDump dump;
    ASSERT_TRUE(ReadPlaneDump(folder.File("plane_" + std::to_string(n) + ".dump"), &dump));
    for (int32_t y = 0; y < 16; ++y)
      for (int32_t x = 0; x < 20; ++x) {
        uint32_t want = 0;
        if (bits == 4) {
          // Two pixels share a byte, the left one in the high half: x = 3 is the low half of byte
          // 1.
          want = (GetPlanePixelAddress(p, 0, y)[x / 2] >> (x % 2 ? 0 : 4)) & 15;
        } else {
          for (int i = 0; i < bits / 8; ++i)
            want |= static_cast<uint32_t>(GetPlanePixelAddress(p, x, y)[i]) << (8 * i);
        }
        ASSERT_EQ(dump.Pixel(x, y), want) << x << "," << y;
      }
    DeletePlane(p);
  }
}

}  // namespace
