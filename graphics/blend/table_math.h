// Trigonometry on the graphics' angle scale (2048 steps per turn) through the tables.
#pragma once

#include <cstdint>

// The sine and cosine of any angle in 16.16 fixed point; the angle is taken modulo 2048.
int32_t TableSin(int32_t angle);
int32_t TableCos(int32_t angle);

// The angle 0..2047 of the vector (x, y), 0 along +x and 512 along +y; (0, 0) gives 0.
// Every int32 pair is valid, the most negative integer included.
int32_t TableAtan(int32_t x, int32_t y);
