// game.exe turning planes with gblita: a script fills four source planes and five
// destinations through ginfo, draws them rotated, scaled and mirrored with the bilinear copy
// and destination key, with a nearest mode (the key), with each compositing mode (over,
// beneath, atop, over-tint, over-table, the masks, coverage, monotone) and with the
// arithmetic, combining and overlay modes (from a 16-bit source too), and the dumped
// destinations must equal the smooth reference blit of the same planes, with MultiThreading
// off and on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "graphics/blend/tables.h"
#include "graphics/planes/plane.h"
#include "tests/graphics/rotate_bilinear/rotate_smooth_reference.h"
#include "tests/support/game_runner.h"
#include "tests/support/plane_dump_reader.h"
#include "tests/whole/plane_checks.h"

namespace {

// Each draw reports gblita's result under its own key, and the C++ test repeats it with the same
// rectangles, angle and blend values, so a change here needs the same change there. The 12-byte
// block holds mode, sub, alpha and level in bytes 0 to 3, the key from byte 4 and the colour from
// byte 8, lowest byte first. setblend clears the whole block before it fills it, so the key of an
// earlier draw cannot leak into a later one. Colours are decimal here: 3368601 is 0x336699, stored
// as 0x99, 0x66, 0x33.
const std::string kScript = std::string(kPatternScript) + R"(int setblend(char *b, int mode, int sub, int alpha, int level, int color)
{
	int i;
	for (i = 0; i < 12; i++) b[i] = 0;
	b[0] = mode; b[1] = sub; b[2] = alpha; b[3] = level;
	b[8] = color & 255; b[9] = (color >> 8) & 255; b[10] = (color >> 16) & 255;
	return 0;
}
int main()
{
	int r[4];
	int s[4];
	char blend[12];
	int i;
	galloc(1, 23, 17, 32);
	galloc(2, 19, 13, 24);
	galloc(3, 40, 30, 32);
	galloc(4, 40, 30, 24);
	galloc(5, 40, 30, 32);
	fill(1, 37, 11, 73);
	fill(2, 29, 7, 91);
	fill(3, 3, 5, 17);
	fill(4, 3, 5, 17);
	fill(5, 3, 5, 17);
	for (i = 0; i < 12; i++) blend[i] = 0;

	r[0] = 5; r[1] = 4; r[2] = 33; r[3] = 26;
	report("copy32", gblita(3, r, 1, 0, 0, 300));
	r[0] = 38; r[1] = 2; r[2] = 6; r[3] = 28;
	report("copy24to32", gblita(5, r, 2, 0, 0, -700));
	r[0] = 4; r[1] = 3; r[2] = 36; r[3] = 27;
	s[0] = 2; s[1] = 1; s[2] = 17; s[3] = 12;
	report("copy24", gblita(4, r, 2, s, 0, 1024));
	blend[0] = 2; blend[4] = 135; blend[5] = 152; blend[6] = 169;
	r[0] = 0; r[1] = 0; r[2] = 40; r[3] = 30;
	report("destkey", gblita(3, r, 2, 0, blend, 900));
	blend[0] = 1; blend[4] = 0; blend[5] = 91; blend[6] = 182;
	r[0] = 30; r[1] = 25; r[2] = 8; r[3] = 3;
	report("key", gblita(4, r, 2, 0, blend, 1500));

	galloc(6, 15, 11, 8);
	fill(6, 41, 23, 0);
	setblend(blend, 7, 0, 200, 0, 0);
	r[0] = 2; r[1] = 3; r[2] = 37; r[3] = 25;
	report("over", gblita(5, r, 1, 0, blend, 400));
	setblend(blend, 8, 0, 180, 0, 0);
	r[0] = 36; r[1] = 1; r[2] = 9; r[3] = 29;
	report("beneath", gblita(5, r, 1, 0, blend, -250));
	setblend(blend, 9, 0, 255, 0, 0);
	r[0] = 0; r[1] = 0; r[2] = 31; r[3] = 22;
	report("atop", gblita(5, r, 1, 0, blend, 1800));
	setblend(blend, 10, 0, 255, 100, 3368601);
	r[0] = 3; r[1] = 2; r[2] = 38; r[3] = 28;
	report("overtint", gblita(3, r, 1, 0, blend, 650));
	setblend(blend, 26, 2, 255, 200, 1056816);
	r[0] = 1; r[1] = 29; r[2] = 39; r[3] = 1;
	report("overtable", gblita(5, r, 1, 0, blend, 100));
	setblend(blend, 11, 0, 40, 120, 0);
	r[0] = 6; r[1] = 5; r[2] = 34; r[3] = 24;
	report("band", gblita(4, r, 1, 0, blend, 1200));
	setblend(blend, 12, 0, 90, 60, 0);
	r[0] = 33; r[1] = 27; r[2] = 2; r[3] = 4;
	report("soft", gblita(4, r, 1, 0, blend, 2000));
	setblend(blend, 24, 0, 220, 0, 16744448);
	r[0] = 8; r[1] = 6; r[2] = 35; r[3] = 26;
	report("coverage", gblita(4, r, 6, 0, blend, 300));
	setblend(blend, 25, 0, 230, 80, 1056816);
	r[0] = 0; r[1] = 0; r[2] = 40; r[3] = 30;
	report("monotone", gblita(3, r, 1, 0, blend, -900));

	galloc(7, 40, 30, 32);
	galloc(8, 40, 30, 24);
	galloc(9, 21, 15, 16);
	fill(7, 7, 3, 29);
	fill(8, 5, 9, 13);
	fill(9, 13, 3, 41);
	for (i = 0; i < 12; i++) blend[i] = 0;
	blend[0] = 13; blend[2] = 200;
	r[0] = 3; r[1] = 2; r[2] = 35; r[3] = 27;
	report("add", gblita(7, r, 1, 0, blend, 250));
	blend[0] = 19; blend[2] = 255;
	r[0] = 36; r[1] = 1; r[2] = 9; r[3] = 24;
	report("screen", gblita(7, r, 2, 0, blend, -400));
	blend[0] = 21; blend[2] = 128;
	r[0] = 2; r[1] = 3; r[2] = 38; r[3] = 29;
	report("darken", gblita(8, r, 1, 0, blend, 1800));
	blend[0] = 28; blend[2] = 255;
	r[0] = 0; r[1] = 0; r[2] = 40; r[3] = 30;
	report("overlayalpha", gblita(7, r, 1, 0, blend, 600));
	blend[0] = 29; blend[2] = 180;
	r[0] = 5; r[1] = 28; r[2] = 37; r[3] = 4;
	report("softlight", gblita(8, r, 9, 0, blend, 100));
	blend[0] = 27; blend[2] = 255;
	r[0] = 4; r[1] = 4; r[2] = 30; r[3] = 26;
	s[0] = 19; s[1] = 1; s[2] = 2; s[3] = 14;
	report("overlay", gblita(7, r, 9, s, blend, 2047));
	exit();
}
)";

// Draws pile up on a destination, so the calls for one plane must keep the script's order: dst3
// takes copy32, destkey, overtint and monotone in turn. The order between different destinations
// is free, which is why the dst7 and dst8 draws can come first here although the script makes them
// last.
TEST(RotateBlitSmooth, AScriptTurnsPlanesAsTheReferenceDoes) {
  ASSERT_EQ(InitTables(), 1);
  // Sizes, depths and pattern numbers repeat the script's galloc and fill calls: 23, 17, 32 and
  // 37, 11, 73 are those of plane 1. If the two sides differ, the comparison fails even when the
  // blit is right.
  Plane* src32 = PatternPlane(23, 17, 32, 37, 11, 73);
  Plane* src24 = PatternPlane(19, 13, 24, 29, 7, 91);
  Plane* dst3 = PatternPlane(40, 30, 32, 3, 5, 17);
  Plane* dst4 = PatternPlane(40, 30, 24, 3, 5, 17);
  Plane* dst5 = PatternPlane(40, 30, 32, 3, 5, 17);
  const uint8_t* table = nullptr;
  // Corners given in reverse mirror the drawing: r2 runs from x 38 back to 6, and r5 is reversed
  // both ways, 30 to 8 and 25 to 3.
  const Rect r1 = {5, 4, 33, 26}, r2 = {38, 2, 6, 28}, r3 = {4, 3, 36, 27}, s3 = {2, 1, 17, 12};
  const Rect r4 = {0, 0, 40, 30}, r5 = {30, 25, 8, 3};
  // The arithmetic, combining and overlay modes onto two more planes.
  Plane* src16 = PatternPlane(21, 15, 16, 13, 3, 41);
  Plane* dst7 = PatternPlane(40, 30, 32, 7, 3, 29);
  Plane* dst8 = PatternPlane(40, 30, 24, 5, 9, 13);
  {
    struct Call {
      Plane* dst;
      Rect r;
      Plane* src;
      // True only in the last row, which passes s6; the other rows pass null where the script
      // passes 0.
      bool source_rect;
      // The named modes must have the numbers that the script writes to blend[0], such as 13 for
      // BLEND_ADD and 27 for BLEND_OVERLAY.
      uint8_t mode, alpha;
      int32_t angle;
    } const calls[] = {
        {dst7, {3, 2, 35, 27}, src32, false, BLEND_ADD, 200, 250},
        {dst7, {36, 1, 9, 24}, src24, false, BLEND_SCREEN, 255, -400},
        {dst8, {2, 3, 38, 29}, src32, false, BLEND_DARKEN, 128, 1800},
        {dst7, {0, 0, 40, 30}, src32, false, BLEND_OVERLAY_ALPHA, 255, 600},
        {dst8, {5, 28, 37, 4}, src16, false, 29, 180, 100},
        {dst7, {4, 4, 30, 26}, src16, true, BLEND_OVERLAY, 255, 2047},
    };
    // Reversed in x, from 19 back to 2, so this draw mirrors through its source rectangle while
    // its destination corners run forwards.
    const Rect s6 = {19, 1, 2, 14};
    for (const Call& c : calls) {
      // The script zeroes its block before these draws and then changes only bytes 0 and 2, so
      // sub, level, key and colour are zero here as well.
      const BlendParams b = {c.mode, 0, c.alpha, 0, 0, 0};
      ASSERT_EQ(ReferenceRotateBlitSmooth(c.dst, &c.r, c.src, c.source_rect ? &s6 : nullptr,
                                          nullptr, &b, c.angle, &table),
                1);
    }
  }
  // The destination key follows from the pattern 3, 5, 17 of dst3: pixel (0, 27) has 5 * 27 = 135
  // in its first channel, and the next two add 17 each, giving 152 and 169. Alpha is 0 in both
  // blocks because the script leaves blend[2] at 0 for these draws.
  BlendParams dest_key = {BLEND_DEST_KEY, 0, 0, 0, 0, 0}, key = {BLEND_KEY, 0, 0, 0, 0, 0};
  // Colours of destination pixels along the line 3x + 5y = 135, and of source pixel (0, 0).
  dest_key.key = 135 | 152 << 8 | 169 << 16;
  // The last pattern number of src24 is 91, and the channels of its first pixel hold 0, 1 and 2
  // times that. A new pattern number there means a new key both here and in the script.
  key.key = 0 | 91 << 8 | 182 << 16;
  // The destkey draw has to come after this one, because the key is tested against the pixels that
  // copy32 left on dst3.
  ASSERT_EQ(ReferenceRotateBlitSmooth(dst3, &r1, src32, nullptr, nullptr, nullptr, 300, &table), 1);
  ASSERT_EQ(ReferenceRotateBlitSmooth(dst5, &r2, src24, nullptr, nullptr, nullptr, -700, &table), 1);
  ASSERT_EQ(ReferenceRotateBlitSmooth(dst4, &r3, src24, &s3, nullptr, nullptr, 1024, &table), 1);
  ASSERT_EQ(ReferenceRotateBlitSmooth(dst3, &r4, src24, nullptr, nullptr, &dest_key, 900, &table), 1);
  ASSERT_EQ(ReferenceRotateBlitSmooth(dst4, &r5, src24, nullptr, nullptr, &key, 1500, &table), 1);
  // The compositing modes from the 32-bit source (its fourth byte as the alpha) and an
  // 8-bit coverage plane.
  Plane* src8 = PatternPlane(15, 11, 8, 41, 23, 0);
  // Rows carry a whole BlendParams because these modes also vary sub, level or colour. The zero
  // before the colour is the key, which setblend has no argument for and leaves cleared.
  struct Call {
    Plane* dst;
    Rect r;
    Plane* src;
    BlendParams b;
    int32_t angle;
  } const calls[] = {
      {dst5, {2, 3, 37, 25}, src32, {BLEND_OVER, 0, 200, 0, 0, 0}, 400},
      {dst5, {36, 1, 9, 29}, src32, {BLEND_BENEATH, 0, 180, 0, 0, 0}, -250},
      {dst5, {0, 0, 31, 22}, src32, {BLEND_ATOP, 0, 255, 0, 0, 0}, 1800},
      {dst3, {3, 2, 38, 28}, src32, {BLEND_OVER_TINT, 0, 255, 100, 0, 0x336699}, 650},
      {dst5, {1, 29, 39, 1}, src32, {BLEND_OVER_TABLE, 2, 255, 200, 0, 0x102030}, 100},
      {dst4, {6, 5, 34, 24}, src32, {BLEND_BAND_MASK, 0, 40, 120, 0, 0}, 1200},
      {dst4, {33, 27, 2, 4}, src32, {BLEND_SOFT_MASK, 0, 90, 60, 0, 0}, 2000},
      {dst4, {8, 6, 35, 26}, src8, {BLEND_COVERAGE, 0, 220, 0, 0, 0xff8000}, 300},
      {dst3, {0, 0, 40, 30}, src32, {BLEND_MONOTONE, 0, 230, 80, 0, 0x102030}, -900},
  };
  for (const Call& c : calls)
    ASSERT_EQ(
        ReferenceRotateBlitSmooth(c.dst, &c.r, c.src, nullptr, nullptr, &c.b, c.angle, &table), 1);

  // The expected planes are the same for both settings, so the threaded and unthreaded runs must
  // give identical pixels. Each pass has its own folder, so results of the first cannot be taken
  // for those of the second.
  for (int threads = 0; threads <= 1; ++threads) {
    SCOPED_TRACE("MultiThreading " + std::to_string(threads));
    GameFolder folder("RotateBlitSmooth.Script" + std::to_string(threads));
    folder.Write("configure.cfg",
                 TestSettings("FileSystem=3\r\n", "[Screen]\r\nWidth=40\r\nHeight=30\r\nDepth=24\r\n"
                                                  "[System]\r\nMultiThreading=" +
                                                      std::to_string(threads) + "\r\n"));
    folder.Write("game\\builtins.h", ReadWholeFile(HostPath(GAME_SCRIPT_HEADER)));
    folder.Write("game\\main.c", kScript);
    // The variable is set only around Start, for the new process to inherit, and is removed before
    // the assertion so that a failed start cannot leave it set for later tests. It lists the
    // destination planes; the sources 1, 2, 6 and 9 are not compared.
    SetEnvironmentVariableA("GAME_PLANE_DUMP", "3,4,5,7,8");
    GameProcess game;
    const bool started = game.Start(folder);
    SetEnvironmentVariableA("GAME_PLANE_DUMP", nullptr);
    ASSERT_TRUE(started);
    // Results and dumps are read only once the process has ended, when the script has made its
    // last draw.
    ASSERT_EQ(game.WaitForExit(), 0);
    // This key hides the BlendParams of the same name above. The check does not stop at the first
    // failure, so the output names each draw that was refused.
    for (const char* key : {"copy32", "copy24to32", "copy24", "destkey", "key", "over", "beneath",
                            "atop", "overtint", "overtable", "band", "soft", "coverage",
                            "monotone", "add", "screen", "darken", "overlayalpha", "softlight",
                            "overlay"})
      EXPECT_EQ(Result(folder, key), 1) << key;
    // A difference can come from any draw made on the plane, not just the last: plane 4, for
    // example, has taken copy24, key, band, soft and coverage.
    ExpectDumpEquals(folder, 3, dst3);
    ExpectDumpEquals(folder, 4, dst4);
    ExpectDumpEquals(folder, 5, dst5);
    ExpectDumpEquals(folder, 7, dst7);
    ExpectDumpEquals(folder, 8, dst8);
  }
  for (Plane* p : {src32, src24, src8, dst3, dst4, dst5, src16, dst7, dst8}) DeletePlane(p);
}

}  // namespace
