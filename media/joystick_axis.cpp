#include "media/joystick_axis.h"

WinmmAxis MakeWinmmAxis(uint32_t min, uint32_t max) {
  uint32_t half = (max - min) >> 1;
  if (half == 0) half = 1;
  return {static_cast<int32_t>(half), static_cast<int32_t>(min + half)};
}

int32_t MapWinmmAxis(WinmmAxis axis, uint32_t position) {
  const int64_t dead = axis.half / 2 > 0 ? axis.half / 2 : 1;
  const int64_t pos = position;
  int64_t value = 0;
  if (pos < axis.centre - dead)
    value = (pos - (axis.centre - dead)) * 1000 / dead;
  else if (pos > axis.centre + dead)
    value = (pos - (axis.centre + dead)) * 1000 / dead;
  // The integer division can overshoot the ends by a few steps on a narrow axis.
  if (value < -1000) value = -1000;
  if (value > 1000) value = 1000;
  return static_cast<int32_t>(value);
}
