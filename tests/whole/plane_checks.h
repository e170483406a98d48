// What the drawing tests share: planes filled with the pattern their scripts also draw,
// and a plane that game.exe dumped compared pixel by pixel with one drawn here.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "graphics/planes/plane.h"
#include "tests/support/game_runner.h"
#include "tests/support/plane_dump_reader.h"

// The start of the drawing tests' scripts: their report helper, and fill(), the script's
// side of PatternPlane.
inline const char kPatternScript[] = R"(#include "builtins.h"
struct PlaneInfo { int width; int height; int bits; char *top; int step; int *palette; };
int report(char *key, int value) { return ini_seti("R", key, value, ".\\result.ini"); }
int fill(int plane, int a, int b, int c)
{
	struct PlaneInfo info;
	char *row;
	char *p;
	int x, y, k, bytes;
	ginfo(plane, &info);
	bytes = info.bits / 8;
	row = info.top;
	for (y = 0; y < info.height; y++) {
		p = row;
		for (x = 0; x < info.width; x++) {
			for (k = 0; k < bytes; k++) p[k] = x * a + y * b + k * c;
			p += bytes;
		}
		row += info.step;
	}
	return 0;
}
)";

// A w x h plane of `bits` (8 or more) per pixel whose byte k of pixel (x, y) is
// x * a + y * b + k * c, as the scripts fill theirs.
inline Plane* PatternPlane(int32_t w, int32_t h, int32_t bits, int a, int b, int c) {
  BitmapInfoHeader* header = AllocatePlaneHeader(bits, 0);
  header->biSize = 40;
  header->biWidth = w;
  header->biHeight = h;
  header->biPlanes = 1;
  header->biBitCount = static_cast<uint16_t>(bits);
  Plane* p = CreatePlaneFromHeader(header);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      for (int k = 0; k < bits / 8; ++k)
        GetPlanePixelAddress(p, x, y)[k] = static_cast<uint8_t>(x * a + y * b + k * c);
  return p;
}

// The dump of plane `slot` has the size, depth and pixels of `expected`.
inline void ExpectDumpEquals(const GameFolder& folder, int slot, const Plane* expected) {
  SCOPED_TRACE("plane " + std::to_string(slot));
  PlaneDump dump;
  ASSERT_TRUE(ReadPlaneDump(folder.File("plane_" + std::to_string(slot) + ".dump"), &dump));
  ASSERT_EQ(dump.width, GetPlaneWidth(expected));
  ASSERT_EQ(dump.height, GetPlaneHeight(expected));
  ASSERT_EQ(dump.bitCount, GetPlaneBitCount(expected));
  const int bytes = dump.bitCount / 8;
  for (int32_t y = 0; y < dump.height; ++y)
    for (int32_t x = 0; x < dump.width; ++x) {
      uint32_t want = 0;
      std::memcpy(&want, GetPlanePixelAddress(expected, x, y), bytes);
      ASSERT_EQ(dump.Pixel(x, y), want) << "pixel (" << x << ", " << y << ")";
    }
}
