// game.exe turning planes with gblit: a script fills two source planes and three
// destinations through ginfo, draws them rotated, scaled and mirrored in a few modes and
// cells (alpha sprites over a background among them, with and without an attached plane),
// and the dumped destinations must equal the reference blit of the same planes, with
// MultiThreading off and on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "graphics/blend/tables.h"
#include "graphics/planes/plane.h"
#include "tests/graphics/rotate/rotate_reference.h"
#include "tests/support/game_runner.h"
#include "tests/support/plane_dump_reader.h"
#include "tests/whole/plane_checks.h"

namespace {

// Several draws share a destination, so a later one lands on the result of an earlier one: plane 3
// takes copy32 then add, plane 9 over, over_table and soft_mask_masked. The reference calls in the
// test must keep that order. Planes 6 and 8 hold the same pattern, but only 6 has plane 7
// attached. blend keeps its bytes between draws, which is why blend[1] goes back to 0 after
// over_table.
const std::string kScript = std::string(kPatternScript) + R"(int main()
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
	report("copy32", gblit(3, r, 1, 0, 0, 300));
	r[0] = 38; r[1] = 2; r[2] = 6; r[3] = 28;
	report("copy24to32", gblit(5, r, 2, 0, 0, -700));
	r[0] = 4; r[1] = 3; r[2] = 36; r[3] = 27;
	s[0] = 2; s[1] = 1; s[2] = 17; s[3] = 12;
	report("copy24", gblit(4, r, 2, s, 0, 1024));
	blend[0] = 13; blend[2] = 200;
	r[0] = 0; r[1] = 0; r[2] = 40; r[3] = 30;
	report("add", gblit(3, r, 2, 0, blend, 900));
	blend[0] = 19; blend[2] = 128;
	r[0] = 30; r[1] = 25; r[2] = 8; r[3] = 3;
	report("screen", gblit(4, r, 1, 0, blend, 1500));

	galloc(6, 21, 15, 32);
	galloc(7, 21, 15, 8);
	galloc(8, 21, 15, 32);
	galloc(9, 40, 30, 24);
	galloc(10, 40, 30, 32);
	fill(6, 41, 13, 67);
	fill(7, 19, 23, 0);
	fill(8, 41, 13, 67);
	fill(9, 3, 5, 17);
	fill(10, 7, 3, 29);
	gattach(6, 7);
	for (i = 0; i < 12; i++) blend[i] = 0;
	blend[0] = 7; blend[2] = 255;
	r[0] = 3; r[1] = 2; r[2] = 35; r[3] = 27;
	report("over", gblit(9, r, 8, 0, blend, 300));
	blend[2] = 200;
	r[0] = 36; r[1] = 1; r[2] = 5; r[3] = 26;
	report("over_masked", gblit(10, r, 6, 0, blend, -500));
	blend[0] = 26; blend[1] = 2; blend[2] = 255; blend[3] = 200;
	r[0] = 10; r[1] = 8; r[2] = 38; r[3] = 29;
	report("over_table", gblit(9, r, 8, 0, blend, 1100));
	blend[0] = 12; blend[1] = 0; blend[2] = 128; blend[3] = 64;
	r[0] = 0; r[1] = 0; r[2] = 40; r[3] = 30;
	report("soft_mask", gblit(10, r, 8, 0, blend, 700));
	blend[2] = 100; blend[3] = 30;
	r[0] = 2; r[1] = 28; r[2] = 30; r[3] = 4;
	report("soft_mask_masked", gblit(9, r, 6, 0, blend, 1800));
	exit();
}
)";

TEST(RotateBlit, AScriptTurnsPlanesAsTheReferenceDoes) {
  ASSERT_EQ(InitTables(), 1);
  // Sizes and factors repeat the script's galloc and fill calls. Bytes wrap at 256: in src32, byte
  // 0 of pixel (10, 5) is 370 + 55 = 425, stored as 169.
  Plane* src32 = PatternPlane(23, 17, 32, 37, 11, 73);
  Plane* src24 = PatternPlane(19, 13, 24, 29, 7, 91);
  Plane* dst3 = PatternPlane(40, 30, 32, 3, 5, 17);
  Plane* dst4 = PatternPlane(40, 30, 24, 3, 5, 17);
  Plane* dst5 = PatternPlane(40, 30, 32, 3, 5, 17);
  const uint8_t* table = nullptr;
  // A right edge smaller than the left one mirrors the draw: r2 runs from x = 38 to 6. r5 below is
  // reversed in both directions, from (30, 25) to (8, 3).
  const Rect r1 = {5, 4, 33, 26}, r2 = {38, 2, 6, 28}, r3 = {4, 3, 36, 27}, s3 = {2, 1, 17, 12};
  const Rect r4 = {0, 0, 40, 30}, r5 = {30, 25, 8, 3};
  // The first four fields stand for blend[0] to blend[3], so BLEND_ADD has to equal the script's
  // 13 and BLEND_SCREEN its 19. The comparison holds only while these numbers agree.
  const BlendParams add = {BLEND_ADD, 0, 200, 0, 0, 0}, screen = {BLEND_SCREEN, 0, 128, 0, 0, 0};
  ASSERT_EQ(ReferenceRotateBlit(dst3, &r1, src32, nullptr, nullptr, nullptr, 300, &table), 1);
  ASSERT_EQ(ReferenceRotateBlit(dst5, &r2, src24, nullptr, nullptr, nullptr, -700, &table), 1);
  ASSERT_EQ(ReferenceRotateBlit(dst4, &r3, src24, &s3, nullptr, nullptr, 1024, &table), 1);
  ASSERT_EQ(ReferenceRotateBlit(dst3, &r4, src24, nullptr, nullptr, &add, 900, &table), 1);
  ASSERT_EQ(ReferenceRotateBlit(dst4, &r5, src32, nullptr, nullptr, &screen, 1500, &table), 1);
  // Turned alpha sprites over a background, with and without an attached plane, a table
  // mode and soft masks.
  Plane* sprite = PatternPlane(21, 15, 32, 41, 13, 67);
  // Handed to the reference as an argument, where the script ties plane 7 to plane 6 with gattach.
  // At 8 bits a pixel has one byte, so the pattern's last factor has no effect.
  Plane* mask = PatternPlane(21, 15, 8, 19, 23, 0);
  Plane* dst9 = PatternPlane(40, 30, 24, 3, 5, 17);
  Plane* dst10 = PatternPlane(40, 30, 32, 7, 3, 29);
  const Rect r6 = {3, 2, 35, 27}, r7 = {36, 1, 5, 26}, r8 = {10, 8, 38, 29}, r9 = {0, 0, 40, 30};
  const Rect r10 = {2, 28, 30, 4};
  const BlendParams over = {BLEND_OVER, 0, 255, 0, 0, 0}, over200 = {BLEND_OVER, 0, 200, 0, 0, 0};
  const BlendParams over_table = {BLEND_OVER_TABLE, 2, 255, 200, 0, 0};
  const BlendParams soft = {BLEND_SOFT_MASK, 0, 128, 64, 0, 0};
  const BlendParams soft_masked = {BLEND_SOFT_MASK, 0, 100, 30, 0, 0};
  ASSERT_EQ(ReferenceRotateBlit(dst9, &r6, sprite, nullptr, nullptr, &over, 300, &table), 1);
  // sprite serves for both plane 6 and plane 8; passing mask makes it stand for plane 6.
  ASSERT_EQ(ReferenceRotateBlit(dst10, &r7, sprite, nullptr, mask, &over200, -500, &table), 1);
  ASSERT_EQ(ReferenceRotateBlit(dst9, &r8, sprite, nullptr, nullptr, &over_table, 1100, &table), 1);
  ASSERT_EQ(ReferenceRotateBlit(dst10, &r9, sprite, nullptr, nullptr, &soft, 700, &table), 1);
  ASSERT_EQ(ReferenceRotateBlit(dst9, &r10, sprite, nullptr, mask, &soft_masked, 1800, &table), 1);

  // The reference planes are finished by now and only compared in the loop, so both settings are
  // held to the same pixels, and through them to each other.
  for (int threads = 0; threads <= 1; ++threads) {
    SCOPED_TRACE("MultiThreading " + std::to_string(threads));
    // A folder for each setting, so the second pass does not share its dump files with the first.
    GameFolder folder("RotateBlit.Script" + std::to_string(threads));
    folder.Write("configure.cfg",
                 TestSettings("FileSystem=3\r\n", "[Screen]\r\nWidth=40\r\nHeight=30\r\nDepth=24\r\n"
                                                  "[System]\r\nMultiThreading=" +
                                                      std::to_string(threads) + "\r\n"));
    folder.Write("game\\builtins.h", ReadWholeFile(HostPath(GAME_SCRIPT_HEADER)));
    folder.Write("game\\main.c", kScript);
    // Only the five destinations are dumped. The variable has to be set before the start, when the
    // game inherits it, and is cleared before anything can end the test early.
    SetEnvironmentVariableA("GAME_PLANE_DUMP", "3,4,5,9,10");
    GameProcess game;
    const bool started = game.Start(folder);
    SetEnvironmentVariableA("GAME_PLANE_DUMP", nullptr);
    ASSERT_TRUE(started);
    ASSERT_EQ(game.WaitForExit(), 0);
    for (const char* key : {"copy32", "copy24to32", "copy24", "add", "screen", "over",
                            "over_masked", "over_table", "soft_mask", "soft_mask_masked"})
      EXPECT_EQ(Result(folder, key), 1) << key;
    // ExpectDumpEquals asserts inside its own function, so a mismatch ends only that plane's check
    // and the remaining planes are still compared.
    ExpectDumpEquals(folder, 3, dst3);
    ExpectDumpEquals(folder, 4, dst4);
    ExpectDumpEquals(folder, 5, dst5);
    ExpectDumpEquals(folder, 9, dst9);
    ExpectDumpEquals(folder, 10, dst10);
  }
  // Deleted only here, since both passes read the destinations.
  for (Plane* p : {src32, src24, dst3, dst4, dst5, sprite, mask, dst9, dst10}) DeletePlane(p);
}

}  // namespace
