// Plane dumps for whole-program tests, which look at pages only from outside the process.
// When the environment variable GAME_PLANE_DUMP lists slots ("0" or "0,3,7"), graphics
// stop writes each listed slot that holds a plane to plane_<n>.dump in the current folder.
// Without the variable nothing is written.
//
// A dump, little-endian: the 8 bytes "PLNDUMP1"; width, height, bit count and palette
// entry count as 32-bit integers (the count is 0 above 8 bits); the palette entries as
// 32-bit words (blue, green, red, reserved); then the rows from the top down, each
// (width x bitCount + 7) / 8 bytes. tests/support/plane_dump_reader.h reads it.
#pragma once

struct Plane;

void DumpPlanesForTests();
// Writes one plane's dump: 1, or 0 when the file cannot be written whole.
int WritePlaneDump(const Plane* plane, const char* path);
