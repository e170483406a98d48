// Effect grids: a source rectangle drawn into a destination rectangle through a mesh of
// source positions, one grid point per corner of the destination's 8 x 8 cells, filled by
// a generator or by the script itself, and rendered by interpolating each cell's corners.
// Scripts hold up to 8 grids in numbered slots (the ef_ builtins).
//
// Grid point units: a coordinate V names the source position ((V >> 8) & 2047) x size /
// 2048 inside the clipped source rectangle (size its width for X, its height for Y), so
// 2^19 is one whole width or height and positions wrap around; generators store
// (position x 2048 / size) x 256.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/planes/plane.h"

// The record scripts read byte for byte (ef_init returns its address).
struct EffectGrid {
  Plane* dst;
  Plane* src;
  int32_t dstLeft, dstTop;  // the destination rectangle clipped to the destination's clip
  int32_t srcLeft, srcTop, srcW, srcH;  // the source rectangle clipped to the source plane
  int32_t columns, rows;  // destination width / 8 and height / 8
  int32_t* mesh;          // (rows + 1) x (columns + 1) points of X, Y
  uint8_t* heights;       // the height buffer of ef_blob and ef_water; null until used
};
#if UINTPTR_MAX == 0xFFFFFFFFu
static_assert(offsetof(EffectGrid, dst) == 0 && offsetof(EffectGrid, src) == 4 &&
                  offsetof(EffectGrid, dstLeft) == 8 && offsetof(EffectGrid, dstTop) == 12 &&
                  offsetof(EffectGrid, srcLeft) == 16 && offsetof(EffectGrid, srcTop) == 20 &&
                  offsetof(EffectGrid, srcW) == 24 && offsetof(EffectGrid, srcH) == 28 &&
                  offsetof(EffectGrid, columns) == 32 && offsetof(EffectGrid, rows) == 36 &&
                  offsetof(EffectGrid, mesh) == 40 && offsetof(EffectGrid, heights) == 44,
              "the grid's fields lie where scripts read them");
static_assert(sizeof(EffectGrid) == 48, "a grid record is 48 bytes");
#endif

constexpr int EFFECT_GRID_SLOTS = 8;
extern EffectGrid* g_effectGrids[EFFECT_GRID_SLOTS];

// The height buffer: two 32-bit byte offsets (the current map, then the previous one),
// then two maps of (rows + 3) x (columns + 3) int16 heights; entry (r, c) belongs to grid
// point (r - 1, c - 1), and the outer ring stays 0.

// A grid over the two planes' rectangles, clipped; null without both planes, for unequal
// bit counts or planes below 8 bits, an empty clipped rectangle or no memory.
EffectGrid* CreateEffectGrid(Plane* dst, const Rect& dstRect, Plane* src, const Rect& srcRect);
// Frees the record, its mesh and its height buffer; never reads the planes (at shutdown
// they are gone already). Null is ignored.
void DeleteEffectGrid(EffectGrid* grid);
// Draws every whole cell; 1. Callers pass grids whose planes are alive (EffectGridInSlot).
int32_t RenderEffectGrid(EffectGrid* grid);

// The generators; each leaves a grid without cells as it is.
void FillGridRotate(EffectGrid* grid, int32_t cx, int32_t cy, int32_t scale, int32_t angle);
void FillGridLand(EffectGrid* grid, int32_t distance, int32_t heading, int32_t tilt);
void FillGridBall(EffectGrid* grid, int32_t radius, int32_t a, int32_t b);
void FillGridWhirl(EffectGrid* grid, int32_t twist);
void FillGridRaster(EffectGrid* grid, int32_t phase, int32_t wavelength, int32_t amplitude);
// 1, or 0 when the height buffer cannot be made.
int32_t FillGridBlob(EffectGrid* grid, int32_t x, int32_t y, int32_t radius, int32_t depth);
int32_t FillGridWater(EffectGrid* grid);

// The slots. Slot numbers are unsigned: negative ones are refused like those above 7.
// ef_init: frees the slot's grid, then a grid over the planes of slots dstPlane and
// srcPlane (null rectangles: the whole planes); the record, or null.
EffectGrid* InitEffectGridSlot(uint32_t slot, uint32_t dstPlane, const Rect* dstRect,
                               uint32_t srcPlane, const Rect* srcRect);
// ef_free: 1, or 0 for a slot above 7.
int32_t FreeEffectGridSlot(uint32_t slot);
// The slot's grid, or null for an empty slot or one above 7.
EffectGrid* EffectGridInSlot(uint32_t slot);
// Whether the grid of a slot may draw: its plane numbers still hold the planes it was
// made over, with the same bit counts, and its record (which scripts can write) still
// names rectangles inside them, its own mesh and height buffer, and its cell counts.
bool EffectGridDrawable(uint32_t slot);
