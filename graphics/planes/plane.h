// The software image planes and the plane table.
#pragma once

#include <cstdint>

struct Plane;

// The plane of slot n; null when n > 1023 or the slot is empty.
Plane* GetPlane(uint32_t n);
// The view page number.
uint32_t GetViewPage();

// Graphics start and stop with the script runtime.
int InitGraphics();
int ShutdownGraphics();
