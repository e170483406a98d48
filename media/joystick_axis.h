// The axes of the multimedia joystick interface, mapped to the range of the JoystickState
// record. No Windows header: the mapping builds natively too.
#pragma once

#include <cstdint>

struct WinmmAxis {
  int32_t half;    // half the reported range, at least 1
  int32_t centre;  // min + half
};

// The axis of a joystick that reports positions from min to max.
WinmmAxis MakeWinmmAxis(uint32_t min, uint32_t max);

// A position as -1000..1000: the inner half of the range (half / 2 on either side of the
// centre) is the dead zone and reads 0; the outer half of each side maps onto 0..1000.
int32_t MapWinmmAxis(WinmmAxis axis, uint32_t position);
