// The dirty-rectangle list: areas of a page to restore from a background. Scripts fill it
// with drt_set and copy it with drt_copy; the sprite drawer fills it in its dirty pass and
// restores the background through it. Rectangles may overlap and extend past any plane;
// they are clipped only when copied.
#pragma once

#include <cstdint>

#include "graphics/planes/plane.h"

constexpr int32_t DIRTY_RECT_MAX = 2048;
extern Rect g_dirtyRects[DIRTY_RECT_MAX];
extern int32_t g_dirtyRectCount;

// drt_init: empties the list.
void ClearDirtyRects();
// drt_set: appends the rectangle, 1. A null rectangle gives 0. A full list becomes one
// entry, the bounding box of every listed rectangle and the new one (empty ones do not
// widen it), and the result is 0.
int32_t AddDirtyRect(const Rect* rect);
// drt_copy: copies the listed areas of dst from the area of src that lies at (x, y)
// (srcRect, or the whole of src for null) and empties the list; each pixel is copied
// once however many rectangles cover it. 1 for an empty list or a done copy; 0 for a
// null plane or when nothing of the area is left after clipping (the list stays).
// Equal depths copy the pixels; an 8-bit source into 24 or 32 bits writes its palette
// colours (a 32-bit destination keeps its fourth byte); other pairs copy nothing, except
// when one rectangle covers the whole area, which goes through CopyPlane.
int32_t CopyDirtyRects(Plane* dst, int32_t x, int32_t y, const Plane* src, const Rect* srcRect);

// For tests: when set, called with every row span the sweep copies (x from left to
// right - 1 on row y of the destination), after it is copied.
using DirtySpanHook = void (*)(int32_t left, int32_t right, int32_t y);
extern DirtySpanHook g_dirtySpanHook;
