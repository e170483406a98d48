// game.exe running gcopy with the modes 0 to 6 and 13 to 18 (and the band mask through an
// attached plane; over, beneath and atop at alpha 100 and 255; the over, band and soft
// masks with and without one, and through an attached plane that is not 8-bit) between
// planes of every width (8-bit
// sources into 16, 24 and 32 bits, and 8 into 8), with MMX off and on; the destination
// planes are dumped at graphics stop and compared with what the plain references compute
// from the same planes: the fast paths' rules where gcopy has a fast path, the scaled
// blit's elsewhere.
#include <gtest/gtest.h>

#include <string>

#include "graphics/blend/blend_mode.h"
#include "graphics/blend/tables.h"
#include "graphics/copy/copy_plane.h"
#include "graphics/planes/color.h"
#include "tests/graphics/blend/stretch_reference.h"
#include "tests/graphics/copy/copy_reference.h"
#include "tests/support/game_runner.h"
#include "tests/support/plane_dump_reader.h"
#include "tests/whole/plane_checks.h"

namespace {

// Slots: sources 1 to 4 (bytes per pixel), destination 10 + mode x 16 + cell.
int DestinationSlot(int mode, int sb, int db) { return 10 + mode * 16 + KernelCellIndex(sb, db); }
// Over, beneath and atop at alpha 255: 600 + (mode - 7) x 16 + cell.
int FullAlphaSlot(int mode, int sb, int db) { return 600 + (mode - BLEND_OVER) * 16 + KernelCellIndex(sb, db); }
bool Drawn(int mode, int sb, int db) {
  if (db == 1) return sb == 1 && mode != BLEND_TINT && mode != BLEND_KEY_TINT;
  return true;
}

const char kScript[] = R"(#include "builtins.h"
struct PlaneInfo { int width; int height; int bits; char *top; int step; int *palette; };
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
	if (info.bits == 8)
		for (x = 0; x < 256; x++)
			info.palette[x] = ((x * 7) & 255) << 16 | ((x * 13) & 255) << 8 | ((x * 29) & 255);
	return 0;
}
int main()
{
	int rect[4];
	int b[3];
	int mode, s, d, n, k, key, alpha, level;
	for (s = 1; s <= 4; s++) {
		galloc(s, 9, 7, s * 8);
		fill(s);
	}
	rect[0] = 1; rect[1] = 0; rect[2] = 9; rect[3] = 6;
	for (mode = 0; mode <= 18; mode++)
		for (s = 1; s <= 4; s++)
			for (d = 1; d <= 4; d++) {
				if (mode == 7) mode = 13;
				n = 10 + mode * 16 + (s - 1) * 4 + (d - 1);
				galloc(n, 8, 6, d * 8);
				fill(n);
				if (mode == 2) key = getpixel(n, 2, 2);
				else key = getpixel(s, 3, 2);
				if (mode != 2 && s == 1) key = 0x01000000 | 5;
				if (mode == 2 && d == 1) key = 0x01000000 | 9;
				alpha = 100;
				if (mode == 13 + s) alpha = 255;
				level = 200;
				if (mode == 5) level = 0;
				b[0] = mode | alpha << 16 | level << 24;
				b[1] = key;
				b[2] = 0x00306090;
				gcopy(n, -1, 1, s, rect, b);
			}
	for (mode = 7; mode <= 9; mode++)
		for (s = 1; s <= 4; s++)
			for (d = 2; d <= 4; d++)
				for (alpha = 100; alpha <= 255; alpha = alpha + 155) {
					n = 10 + mode * 16 + (s - 1) * 4 + (d - 1);
					if (alpha == 255) n = 600 + (mode - 7) * 16 + (s - 1) * 4 + (d - 1);
					galloc(n, 8, 6, d * 8);
					fill(n);
					b[0] = mode | alpha << 16;
					b[1] = 0;
					b[2] = 0;
					gcopy(n, -1, 1, s, rect, b);
				}
	galloc(8, 6, 5, 8);
	fill(8);
	for (s = 1; s <= 4; s++) {
		gattach(s, 8);
		n = 400 + s;
		galloc(n, 8, 6, s * 8);
		fill(n);
		b[0] = 11 | 40 << 16 | 100 << 24;
		gcopy(n, -1, 1, s, rect, b);
	}
	/* The per-pixel value modes (kinds 0-1 by the source's alpha, 2-4 through plane 8). */
	for (s = 1; s <= 4; s++)
		gdetach(s);
	for (k = 0; k < 5; k++) {
		if (k == 2)
			for (s = 1; s <= 4; s++)
				gattach(s, 8);
		for (s = 1; s <= 4; s++)
			for (d = 1; d <= 4; d++) {
				n = 500 + k * 16 + (s - 1) * 4 + (d - 1);
				galloc(n, 8, 6, d * 8);
				fill(n);
				mode = 11;
				if (k == 1 || k == 4) mode = 12;
				if (k == 2) mode = 7;
				alpha = 40; level = 100;
				if (mode == 12) { alpha = 100; level = 60; }
				if (mode == 7) { alpha = 180; level = 0; }
				if (mode == 7 && s == d) alpha = 255;
				b[0] = mode | alpha << 16 | level << 24;
				gcopy(n, -1, 1, s, rect, b);
			}
	}
	/* An attached plane of 24 bits: nothing drawn. */
	galloc(9, 9, 7, 24);
	fill(9);
	gattach(3, 9);
	for (k = 0; k < 3; k++) {
		n = 590 + k;
		galloc(n, 8, 6, 24);
		fill(n);
		mode = 7;
		if (k == 1) mode = 11;
		if (k == 2) mode = 12;
		b[0] = mode | 255 << 16 | 0 << 24;
		gcopy(n, -1, 1, 3, rect, b);
	}
	exit();
}
)";

// The planes the script makes, made here the same way.
Plane* Filled(int n, int32_t w, int32_t h, int bytes) {
  Plane* p = CreateDibPlane(w, h, bytes * 8);
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* row = GetPlanePixelAddress(p, 0, y);
    for (int32_t x = 0; x < w * bytes; ++x) row[x] = static_cast<uint8_t>((y * 101 + x * 37 + n * 53) & 255);
  }
  if (bytes == 1) {
    uint32_t colors[256];
    for (uint32_t x = 0; x < 256; ++x)
      colors[x] = ((x * 7) & 255) << 16 | ((x * 13) & 255) << 8 | ((x * 29) & 255);
    SetPlanePalette(p, 0, 256, colors);
  }
  return p;
}

void RunWithMmx(int mmx) {
  SCOPED_TRACE("MMX " + std::to_string(mmx));
  GameFolder folder("Copy.Modes" + std::to_string(mmx));
  folder.Write("configure.cfg",
               TestSettings("FileSystem=3\r\n", "[Screen]\r\nWidth=40\r\nHeight=30\r\nDepth=32\r\n"
                                                "[System]\r\nMMX=" + std::to_string(mmx) + "\r\n"));
  folder.Write("game\\builtins.h", ReadWholeFile(HostPath(GAME_SCRIPT_HEADER)));
  folder.Write("game\\main.c", kScript);
  std::string slots;
  for (int mode = 0; mode <= 18; mode = mode == 6 ? 13 : mode + 1)
    for (int sb = 1; sb <= 4; ++sb)
      for (int db = 1; db <= 4; ++db)
        if (Drawn(mode, sb, db)) slots += (slots.empty() ? "" : ",") + std::to_string(DestinationSlot(mode, sb, db));
  for (int sb = 1; sb <= 4; ++sb) slots += "," + std::to_string(400 + sb);
  for (int mode = BLEND_OVER; mode <= BLEND_ATOP; ++mode)
    for (int sb = 1; sb <= 4; ++sb)
      for (int db = 2; db <= 4; ++db)
        slots += "," + std::to_string(DestinationSlot(mode, sb, db)) + "," + std::to_string(FullAlphaSlot(mode, sb, db));
  for (int kind = 0; kind < 5; ++kind)
    for (int sb = 1; sb <= 4; ++sb)
      for (int db = 1; db <= 4; ++db)
        if (db != 1 || sb == 1) slots += "," + std::to_string(500 + kind * 16 + KernelCellIndex(sb, db));
  for (int k = 0; k < 3; ++k) slots += "," + std::to_string(590 + k);
  SetEnvironmentVariableA("GAME_PLANE_DUMP", slots.c_str());
  GameProcess game;
  const bool started = game.Start(folder);
  SetEnvironmentVariableA("GAME_PLANE_DUMP", nullptr);
  ASSERT_TRUE(started);
  ASSERT_EQ(game.WaitForExit(), 0);

  ASSERT_EQ(InitTables(), 1);
  const Rect rect = {1, 0, 9, 6};
  // What the script's gcopy draws of src into dst at (-1, 1): a fast cell by its own rule,
  // any other by the scaled blit's.
  auto DrawReference = [&](Plane* dst, const Plane* src, const BlendParams& b,
                           uint32_t copy_class, const Plane* mask) {
    const int cell = KernelCellIndex(GetPlaneBitCount(src) / 8, GetPlaneBitCount(dst) / 8);
    if (g_copyFastPathCells[copy_class][cell] && g_copyClassBuilt[copy_class]) {
      ReferenceFastCopy(dst, -1, 1, src, 1, 0, 8, 6, b, mmx != 0, mask);
    } else {
      const Rect dr = {-1, 1, 7, 7};
      ReferenceStretchBlit(dst, &dr, src, &rect, mask, &b);
    }
  };
  for (int mode = 0; mode <= 18; mode = mode == 6 ? 13 : mode + 1)
    for (int sb = 1; sb <= 4; ++sb)
      for (int db = 1; db <= 4; ++db) {
        if (!Drawn(mode, sb, db)) continue;
        SCOPED_TRACE(std::string(BlendModeName(mode)) + " " + std::to_string(sb) + "->" + std::to_string(db));
        const int n = DestinationSlot(mode, sb, db);
        Plane* src = Filled(sb, 9, 7, sb);
        Plane* dst = Filled(n, 8, 6, db);
        uint32_t key = GetPlanePixel(mode == BLEND_DEST_KEY ? dst : src, mode == BLEND_DEST_KEY ? 2 : 3, 2);
        if (mode != BLEND_DEST_KEY && sb == 1) key = COLOR_INDEX_FLAG | 5;
        if (mode == BLEND_DEST_KEY && db == 1) key = COLOR_INDEX_FLAG | 9;
        // The arithmetic modes at full strength for one source width each.
        const uint8_t alpha = mode == 13 + sb ? 255 : 100;
        const BlendParams b = {static_cast<uint8_t>(mode), 0, alpha,
                               static_cast<uint8_t>(mode == BLEND_TINT ? 0 : 200), key, 0x00306090};
        const uint32_t copy_class = g_copyModeClass[mode];
        DrawReference(dst, src, b, copy_class, nullptr);
        ExpectDumpEquals(folder, n, dst);
        DeletePlane(src);
        DeletePlane(dst);
      }
  // Over, beneath and atop by the source's or destination's alpha bytes, at alpha 100 and 255.
  for (int mode = BLEND_OVER; mode <= BLEND_ATOP; ++mode)
    for (int sb = 1; sb <= 4; ++sb)
      for (int db = 2; db <= 4; ++db)
        for (const uint8_t alpha : {uint8_t{100}, uint8_t{255}}) {
          SCOPED_TRACE(std::string(BlendModeName(mode)) + " " + std::to_string(sb) + "->" +
                       std::to_string(db) + " alpha " + std::to_string(alpha));
          const int n = alpha == 255 ? FullAlphaSlot(mode, sb, db) : DestinationSlot(mode, sb, db);
          Plane* src = Filled(sb, 9, 7, sb);
          Plane* dst = Filled(n, 8, 6, db);
          const BlendParams b = {static_cast<uint8_t>(mode), 0, alpha, 0, 0, 0};
          const uint32_t copy_class = g_copyModeClass[mode];
          DrawReference(dst, src, b, copy_class, nullptr);
          ExpectDumpEquals(folder, n, dst);
          DeletePlane(src);
          DeletePlane(dst);
        }
  // The band mask through a mask plane smaller than the sources.
  Plane* mask = Filled(8, 6, 5, 1);
  for (int sb = 1; sb <= 4; ++sb) {
    SCOPED_TRACE("BLEND_BAND_MASK with a mask plane, " + std::to_string(sb) + " bytes");
    Plane* src = Filled(sb, 9, 7, sb);
    Plane* dst = Filled(400 + sb, 8, 6, sb);
    const BlendParams b = {BLEND_BAND_MASK, 0, 40, 100, 0, 0};
    ASSERT_EQ(ReferenceFastCopy(dst, -1, 1, src, 1, 0, 8, 6, b, mmx != 0, mask), 1);
    ExpectDumpEquals(folder, 400 + sb, dst);
    DeletePlane(src);
    DeletePlane(dst);
  }
  // The per-pixel value modes: kinds 0 (band) and 1 (soft) by the source's alpha, 2 (over),
  // 3 (band) and 4 (soft) through the mask plane; fast cells by their rules, the others by
  // the scaled blit's.
  for (int kind = 0; kind < 5; ++kind)
    for (int sb = 1; sb <= 4; ++sb)
      for (int db = 1; db <= 4; ++db) {
        if (db == 1 && sb != 1) continue;
        const bool masked = kind >= 2;
        const uint32_t mode = kind == 2 ? BLEND_OVER : kind == 1 || kind == 4 ? BLEND_SOFT_MASK : BLEND_BAND_MASK;
        SCOPED_TRACE(std::string(BlendModeName(mode)) + (masked ? " with a mask plane " : " ") +
                     std::to_string(sb) + "->" + std::to_string(db));
        const int n = 500 + kind * 16 + KernelCellIndex(sb, db);
        Plane* src = Filled(sb, 9, 7, sb);
        Plane* dst = Filled(n, 8, 6, db);
        BlendParams b = {static_cast<uint8_t>(mode), 0, 40, 100, 0, 0};
        if (mode == BLEND_SOFT_MASK) b.alpha = 100, b.level = 60;
        if (mode == BLEND_OVER) b.alpha = sb == db ? 255 : 180, b.level = 0;
        const uint32_t copy_class = !masked ? g_copyModeClass[mode] : mode == BLEND_BAND_MASK ? 10 : 9;
        DrawReference(dst, src, b, copy_class, masked ? mask : nullptr);
        ExpectDumpEquals(folder, n, dst);
        DeletePlane(src);
        DeletePlane(dst);
      }
  // Through a 24-bit attached plane the three modes leave their destinations as they were.
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE("a 24-bit attached plane, kind " + std::to_string(k));
    Plane* dst = Filled(590 + k, 8, 6, 3);
    ExpectDumpEquals(folder, 590 + k, dst);
    DeletePlane(dst);
  }
  DeletePlane(mask);
}

TEST(Copy, GcopyDrawsEveryModeAndWidthAsTheReferencesDo) {
  RunWithMmx(0);
  RunWithMmx(1);
}

}  // namespace
