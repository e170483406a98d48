// The geometry every unscaled copy shares: the copy clipping rule, computed in 64 bits so
// that no script-supplied extent can overflow, and the source snapshot taken when source
// and destination rows share memory.
#pragma once

#include <cstdint>

#include "graphics/planes/plane.h"

// A clipped copy: `columns` x `rows` pixels, source pixel (sx + i, sy + j) going to
// destination pixel (dx + i, dy + j); the first pixels' addresses and the row steps
// (minus the strides, or a snapshot's own step).
struct CopyArea {
  int32_t dx, dy, sx, sy;
  int32_t columns, rows;
  uint8_t* dst;
  const uint8_t* src;
  int32_t dst_step, src_step;
};

// The copy clipping rule: the destination rectangle (x, y, x + w, y + h) against dst's
// clip (kept inside the plane), the matching source rectangle against (0, 0, bound_w,
// bound_h), the destination start moved with the source clipping. bound_w and bound_h
// are the source's size, or less where another plane read in step (an attached plane)
// is smaller. False when a plane is null or nothing is left.
bool ClipCopyArea(const Plane* dst, int32_t x, int32_t y, const Plane* src, int32_t sx,
                  int32_t sy, int32_t w, int32_t h, int32_t bound_w, int32_t bound_h,
                  CopyArea* out);
// The rule with the source's own size as its bounds.
bool ClipCopy(const Plane* dst, int32_t x, int32_t y, const Plane* src, int32_t sx, int32_t sy,
              int32_t w, int32_t h, CopyArea* out);

// When the area's source rows share memory with the destination rows it writes, copies
// the source rows to the calling thread's scratch block and points the area's source
// there, so that the copy reads the source as it was before the call, whatever the order
// of its rows and threads. False when the scratch block cannot grow (nothing is drawn).
bool ReadSourceBeforeWrites(CopyArea* area, int src_bytes, int dst_bytes);
