// Unscaled copies between planes: the dispatcher behind gcopy and the unscaled sprites, its
// two constant tables, and the fast paths it chooses from (plain, key and destination-key
// copies, constant alpha and tint), the rectangle fill and the GDI copy.
//
// Every fast path clips by the copy clipping rule (copy_geometry.h), returns 0 when
// nothing is left or a plane is null, and runs its rows through RunCopyRows
// (copy_rows.h). When source and destination rows share memory, a fast path reads the
// source as it was before the call.
#pragma once

#include <cstdint>

#include "graphics/blend/blend_mode.h"
#include "graphics/planes/plane.h"

// The copy classes, by which the dispatcher looks up a fast path.
constexpr int COPY_CLASS_COUNT = 11;
// The copy class of each mode; classes 9 (over or soft mask with an attached plane) and 10
// (band mask with an attached plane) are chosen by the dispatcher, never stored here.
extern const uint32_t g_copyModeClass[BLEND_MODE_COUNT];
// 1 where a class has a fast path for the cell (KernelCellIndex) of two pixel widths.
extern const uint8_t g_copyFastPathCells[COPY_CLASS_COUNT][BLEND_KERNEL_CELLS];
// Whether the fast paths of a class are built; a class without them sends every cell to
// the scaled blit.
extern const bool g_copyClassBuilt[COPY_CLASS_COUNT];

// gcopy: the rectangle (null: the whole source plane) of plane srcPlane to (x, y) of plane
// dstPlane under the record (null: BLEND_COPY). Only reads the rectangle and the record.
// 0 when nothing was done (a mode over 36, a missing plane, a plane under 8 bits per
// pixel, the alpha gate) or the chosen path's result.
int32_t CopyPlaneByMode(uint32_t dstPlane, int32_t x, int32_t y, uint32_t srcPlane,
                        const Rect* srcRect, const BlendParams* blend);

// The w x h area at (sx, sy) of src to (x, y) of dst. Equal widths copy bytes (an 8-bit
// copy keeps the index bytes, whatever the palettes), 3 -> 4 writes alpha 255, 4 -> 3
// drops it; any other pair goes through BitBltPlanes and returns its result.
int32_t CopyPlane(Plane* dst, int32_t x, int32_t y, const Plane* src, int32_t sx, int32_t sy,
                  int32_t w, int32_t h);
// As CopyPlane, skipping source pixels equal to the key (an index in the low byte for an
// 8-bit source, else 0x00RRGGBB; 32-bit tests ignore alpha, 16-bit tests bit 15). Pairs
// 1->1, 1->3, 1->4, 2->2, 3->3, 3->4, 4->3 and 4->4; any other pair returns 0.
int32_t CopyPlaneKey(Plane* dst, int32_t x, int32_t y, const Plane* src, int32_t sx,
                     int32_t sy, int32_t w, int32_t h, uint32_t key);
// As CopyPlaneKey, writing only where the destination pixel equals the key (in the
// destination's form).
int32_t CopyPlaneDestKey(Plane* dst, int32_t x, int32_t y, const Plane* src, int32_t sx,
                         int32_t sy, int32_t w, int32_t h, uint32_t key);

// Fills the rectangle, clipped, with a raw pixel value: an index byte, a 5:5:5 narrowing
// of 0x00RRGGBB, B, G, R, or the whole word (its top byte the alpha). 0 for a null plane
// or nothing left; 1 (without drawing for pixels not 1 to 4 bytes wide) otherwise.
int32_t FillPlaneRect(Plane* plane, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t value);
// The address of pixel (x, y) with no test at all; callers pass pixels inside the plane.
uint8_t* UncheckedPixelAddress(const Plane* plane, int32_t x, int32_t y);
// GDI's BitBlt between the two planes' DIB sections with the raster operation, the
// sections' colour tables loaded from the planes' palettes. 1 when drawn; 0 when a device
// context cannot be made, a section cannot be selected (it is selected elsewhere) or
// BitBlt fails. The native build has no GDI: there it draws nothing and returns 0.
int32_t BitBltPlanes(Plane* dst, int32_t x, int32_t y, const Plane* src, int32_t sx,
                     int32_t sy, int32_t w, int32_t h, uint32_t rop);
constexpr uint32_t COPY_SRCCOPY = 0x00CC0020;
