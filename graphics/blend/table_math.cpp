#include "graphics/blend/table_math.h"

#include "graphics/blend/tables.h"

int32_t TableSin(int32_t angle) { return g_sineTable[static_cast<uint32_t>(angle) & 2047]; }

int32_t TableCos(int32_t angle) {
  return g_sineTable[(static_cast<uint32_t>(angle) + 512) & 2047];
}

// Within the first octant the angle is atan[256 minor / major]; the other octants mirror
// it. Magnitudes and products are 64-bit, so |INT_MIN| and 256 |x| of any x are exact and
// the index stays 0..256.
int32_t TableAtan(int32_t x, int32_t y) {
  if (x == 0 && y == 0) return 0;
  const int64_t ax = x < 0 ? -int64_t{x} : x;
  const int64_t ay = y < 0 ? -int64_t{y} : y;
  int32_t a = ax >= ay ? g_atanTable[ay * 256 / ax] : 512 - g_atanTable[ax * 256 / ay];
  if (x <= 0) a = 1024 - a;
  if (y <= 0) a = 2048 - a;
  return a & 2047;
}
