// The copy clipping rule and the source snapshot.
#include "graphics/copy/copy_geometry.h"

#include <algorithm>

#include "graphics/blend/blit_scratch.h"

// Turns a requested copy into a CopyArea ready for the row loops. ClipCopy passes the source's own
// size as bounds to ClipCopyArea, which writes the area only after both clipped rectangles prove
// non-empty. ReadSourceBeforeWrites works on that filled area and may repoint its source, so it
// runs after clipping and before the first row is written.
bool ClipCopyArea(const Plane* dst, int32_t x, int32_t y, const Plane* src, int32_t sx,
                  int32_t sy, int32_t w, int32_t h, int32_t bound_w, int32_t bound_h,
                  CopyArea* out) {
  if (!dst || !src) return false;
  // D = (x, y, x + w, y + h) within the clip, the clip kept inside the plane.
  const int64_t c_left = std::max<int64_t>(dst->clip.left, 0);
  const int64_t c_top = std::max<int64_t>(dst->clip.top, 0);
  const int64_t c_right = std::min<int64_t>(dst->clip.right, GetPlaneWidth(dst));
  const int64_t c_bottom = std::min<int64_t>(dst->clip.bottom, GetPlaneHeight(dst));
  // Widening before the addition keeps the sums exact; a zero or negative extent then fails the
  // next test.
  const int64_t x1 = int64_t{x} + w, y1 = int64_t{y} + h;
  if (x >= x1 || y >= y1 || c_left >= c_right || c_top >= c_bottom) return false;
  const int64_t d_left = std::max<int64_t>(x, c_left), d_top = std::max<int64_t>(y, c_top);
  const int64_t d_right = std::min(x1, c_right), d_bottom = std::min(y1, c_bottom);
  if (d_left >= d_right || d_top >= d_bottom) return false;
  // S: the matching source rectangle within the bounds.
  const int64_t s0x = int64_t{sx} + (d_left - x), s0y = int64_t{sy} + (d_top - y);
  const int64_t s_left = std::max<int64_t>(s0x, 0), s_top = std::max<int64_t>(s0y, 0);
  const int64_t s_right = std::min<int64_t>(int64_t{sx} + (d_right - x), bound_w);
  const int64_t s_bottom = std::min<int64_t>(int64_t{sy} + (d_bottom - y), bound_h);
  if (s_left >= s_right || s_top >= s_bottom) return false;
  // The destination start moves with the source clipping.
  out->dx = static_cast<int32_t>(d_left + (s_left - s0x));
  // With y = 20, sy = -4 and a clip top of 0, s0y is -4 and s_top 0, so drawing starts at row 24.
  out->dy = static_cast<int32_t>(d_top + (s_top - s0y));
  out->sx = static_cast<int32_t>(s_left);
  out->sy = static_cast<int32_t>(s_top);
  out->columns = static_cast<int32_t>(s_right - s_left);
  out->rows = static_cast<int32_t>(s_bottom - s_top);
  out->dst = GetPlanePixelAddress(dst, out->dx, out->dy);
  out->src = GetPlanePixelAddress(src, out->sx, out->sy);
  // The start address is the top row's, and each following row lies one stride lower in memory.
  out->dst_step = -dst->stride;
  out->src_step = -src->stride;
  return out->dst && out->src;
}

bool ClipCopy(const Plane* dst, int32_t x, int32_t y, const Plane* src, int32_t sx, int32_t sy,
              int32_t w, int32_t h, CopyArea* out) {
  // Tested here because the source's size is read before ClipCopyArea can make its own null test.
  if (!src) return false;
  return ClipCopyArea(dst, x, y, src, sx, sy, w, h, GetPlaneWidth(src), GetPlaneHeight(src), out);
}

bool ReadSourceBeforeWrites(CopyArea* area, int src_bytes, int dst_bytes) {
  // Each side uses its own pixel size: 10 columns from 4 to 3 bytes read 40 and write 30 per row.
  const ByteRegion source = {area->src, area->src_step, area->rows, area->columns * src_bytes};
  const ByteRegion written = {area->dst, area->dst_step, area->rows, area->columns * dst_bytes};
  if (!RegionsOverlap(source, written)) return true;
  uint8_t* copy = GrowBlitScratch(static_cast<size_t>(source.rows) * source.bytes);
  if (!copy) return false;
  SnapshotRegion(source, copy);
  area->src = copy;
  // Snapshot rows are packed without padding, so the step becomes positive and drops the plane's
  // stride.
  area->src_step = source.bytes;
  return true;
}
