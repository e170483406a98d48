// game.exe running every effect and grid builtin on planes the script fills; the planes are
// dumped at graphics stop and compared with the same calls made here on planes made the
// same way. The random effects only report their results.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "graphics/blend/tables.h"
#include "graphics/effects/effect_grid.h"
#include "graphics/effects/effects.h"
#include "tests/support/game_runner.h"
#include "tests/support/plane_dump_reader.h"

namespace {

// Compares what the script's builtins draw with direct calls to the effect routines. Planes 10 to
// 22 each receive one effect or grid from source plane 1 or work on their own pixels, and d[k]
// here stands for the script's plane 10 + k. Return values go into the single row of plane 99, one
// per pixel, and are checked before the pictures. Arguments are written out twice, in the script
// and in the direct calls, and must be changed together.
const char kScript[] = R"(#include "builtins.h"
struct PlaneInfo { int width; int height; int bits; char *top; int step; int *palette; };
int fill(int n)
{
	struct PlaneInfo info;
	char *row;
	int x, y;
	galloc(n, 24, 16, 32);
	ginfo(n, &info);
	row = info.top;
	for (y = 0; y < info.height; y++) {
		for (x = 0; x < info.width * 4; x++)
			row[x] = (y * 101 + x * 37 + n * 53) & 255;
		row += info.step;
	}
	return 0;
}
int main()
{
	struct PlaneInfo info;
	int rect[4];
	int corners[8];
	int out[3];
	int *r;
	int *mesh;
	int n, k;
	for (n = 1; n <= 25; n++)
		if (n == 1 || n >= 10) fill(n);
	galloc(99, 32, 1, 32);
	ginfo(99, &info);
	r = info.top;
	rect[0] = 2; rect[1] = 1; rect[2] = 20; rect[3] = 13;
	corners[0] = 1; corners[1] = 2; corners[2] = 3; corners[3] = 14;
	corners[4] = 22; corners[5] = 12; corners[6] = 19; corners[7] = 0;
	r[0] = blur(10, 0, 0, 1, 0, 3);
	r[1] = blur(11, 1, 0, 1, rect, -5);
	r[2] = gradation(12, 2, 1, 1, 0);
	r[3] = mosaic(13, 0, 0, 1, rect, 3, 4);
	r[4] = monotone(14, 0, 0x000000, 0xFFFFFF);
	r[5] = scroll(15, 0, 5, -3);
	r[6] = tiled(16, 0, 1, rect, 100, 50000);
	r[7] = smooth(17, 0, 1, rect, -1);
	r[8] = rotate(18, 0, 1, 0, 200, -1);
	r[9] = freemap(19, corners, 1, 0, -1);
	r[10] = ef_init(0, 20, 0, 1, 0) != 0;
	r[11] = ef_rotate(0, 12, 8, 60000, 100);
	r[12] = ef_init(1, 21, 0, 1, 0) != 0;
	r[13] = ef_raster(1, 5000, 40, 6);
	r[14] = ef_init(2, 22, 0, 1, 0) != 0;
	r[15] = ef_info(2, out);
	mesh = out[2];
	for (k = 0; k < (out[0] + 1) * (out[1] + 1) * 2; k++)
		mesh[k] = k * 40000 - 300000;
	r[16] = ef_copy(2);
	r[17] = noise(23, 0, 100);
	r[18] = slice(24, 0, 50);
	r[19] = fire(25, 0);
	r[20] = ef_blob(1, -1, -1, 16, 50);
	ef_blob(2, 10, 10, 16, 50);
	r[21] = ef_water(2);
	r[22] = ef_init(8, 22, 0, 1, 0);
	r[23] = ef_free(-1);
	r[24] = ef_copy(7);
	r[25] = out[0] * 100 + out[1];
	r[26] = ef_free(2);
	gfree(1);
	r[27] = ef_copy(0);
	exit();
}
)";

// Mirrors fill() in the script, including the fourth byte of each pixel. The slot number shifts
// the pattern, so planes start out different: for n = 10, y = 1, x = 2 the sum is 101 + 74 + 530 =
// 705, stored as 193. Pixels an effect leaves alone are therefore compared too.
Plane* Filled(int n) {
  Plane* p = CreateDibPlane(24, 16, 32);
  for (int32_t y = 0; y < 16; ++y) {
    uint8_t* row = GetPlanePixelAddress(p, 0, y);
    for (int32_t x = 0; x < 24 * 4; ++x) row[x] = static_cast<uint8_t>((y * 101 + x * 37 + n * 53) & 255);
  }
  return p;
}

TEST(Effects, EveryEffectAndGridBuiltinDrawsAsTheDirectCalls) {
  GameFolder folder("Effects.All");
  folder.Write("configure.cfg",
               TestSettings("FileSystem=3\r\n", "[Screen]\r\nWidth=40\r\nHeight=30\r\nDepth=32\r\n"));
  folder.Write("game\\builtins.h", ReadWholeFile(HostPath(GAME_SCRIPT_HEADER)));
  folder.Write("game\\main.c", kScript);
  std::string slots = "99";
  // Stops at 22 because planes 23 to 25 hold the random effects, whose pixels cannot be predicted
  // here.
  for (int n = 10; n <= 22; ++n) slots += "," + std::to_string(n);
  SetEnvironmentVariableA("GAME_PLANE_DUMP", slots.c_str());
  GameProcess game;
  const bool started = game.Start(folder);
  SetEnvironmentVariableA("GAME_PLANE_DUMP", nullptr);
  ASSERT_TRUE(started);
  ASSERT_EQ(game.WaitForExit(), 0);

  PlaneDump results;
  ASSERT_TRUE(ReadPlaneDump(folder.File("plane_99.dump"), &results));
  // The zeros are expected refusals: 22 is a grid number of 8, 23 frees grid -1, 24 copies grid 7,
  // which was never set up, and 27 copies grid 0 after its source plane was freed. The 302 is
  // columns * 100 + rows, so a 24 by 16 plane gets 3 columns and 2 rows.
  const uint32_t want_results[28] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                     1, 1, 0, 0, 0, 302, 1, 0};
  for (int k = 0; k < 28; ++k) EXPECT_EQ(results.Pixel(k, 0), want_results[k]) << "result " << k;

  ASSERT_EQ(InitTables(), 1);
  Plane* src = Filled(1);
  Plane* d[13];
  for (int k = 0; k < 13; ++k) d[k] = Filled(10 + k);
  const Rect whole = {0, 0, 24, 16}, rect = {2, 1, 20, 13};
  const int32_t corners[8] = {1, 2, 3, 14, 22, 12, 19, 0};
  BlurPlaneHorizontal(d[0], 0, 0, src, whole, 3);
  // The script passes -5: the sign picks the vertical blur and the size is its absolute value. A
  // positive size, as in the call above, blurs horizontally.
  BlurPlaneVertical(d[1], 1, 0, src, rect, 5);
  ApplyGradation(d[2], 2, 1, src, whole);
  ApplyMosaic(d[3], 0, 0, src, rect, 3, 4);
  // The ramp is not passed on as an argument; ApplyMonotone finds it in shared state, so it has to
  // be built first.
  BuildMonotoneRamp(0, 0xFFFFFF);
  ApplyMonotone(d[4], whole);
  ScrollPlane(d[5], whole, 5, -3);
  TilePlane(d[6], whole, src, rect, 100, 50000);
  SmoothScalePlane(d[7], whole, src, rect, EFFECT_NO_KEY);
  // Here the target is given by its last pixel, 23 and 15, not by the exclusive 24 and 16 that
  // whole holds.
  RotatePlane(d[8], 0, 0, 23, 15, src, whole, 200, EFFECT_NO_KEY);
  MapPlaneToQuad(d[9], corners, src, whole, EFFECT_NO_KEY);
  EffectGrid* g = CreateEffectGrid(d[10], whole, src, whole);
  FillGridRotate(g, 12, 8, 60000, 100);
  RenderEffectGrid(g);
  DeleteEffectGrid(g);
  g = CreateEffectGrid(d[11], whole, src, whole);
  // The script also calls ef_blob on this grid after the raster. Nothing stands for it here, so
  // plane 21 must come out as the raster alone left it.
  FillGridRaster(g, 5000, 40, 6);
  RenderEffectGrid(g);
  DeleteEffectGrid(g);
  g = CreateEffectGrid(d[12], whole, src, whole);
  // Two numbers for each grid corner, and there is one more corner than cells each way: (3 + 1) *
  // (2 + 1) * 2 = 24 values, from -300000 to 620000.
  for (int32_t k = 0; k < (g->columns + 1) * (g->rows + 1) * 2; ++k) g->mesh[k] = k * 40000 - 300000;
  RenderEffectGrid(g);
  FillGridBlob(g, 10, 10, 16, 50);  // the blob changes nothing visible before water
  FillGridWater(g);
  RenderEffectGrid(g);
  DeleteEffectGrid(g);
  for (int k = 0; k < 13; ++k) {
    SCOPED_TRACE("plane " + std::to_string(10 + k));
    PlaneDump dump;
    ASSERT_TRUE(ReadPlaneDump(folder.File("plane_" + std::to_string(10 + k) + ".dump"), &dump));
    for (int32_t y = 0; y < 16; ++y)
      for (int32_t x = 0; x < 24; ++x) {
        uint32_t want;
        std::memcpy(&want, GetPlanePixelAddress(d[k], x, y), 4);
        ASSERT_EQ(dump.Pixel(x, y), want) << x << "," << y;
      }
    DeletePlane(d[k]);
  }
  // Goes last, since each grid above reads its pixels from this plane when it renders.
  DeletePlane(src);
}

}  // namespace
