// The scaled blit: validation, mirroring, clipping in 32.32 fixed point, the offset
// tables, normalisation and the kernel call.
#include "graphics/blend/stretch_blit.h"

#include "graphics/blend/blit_scratch.h"
#include "graphics/blend/stretch_kernels.h"

namespace {

// One axis of a rectangle, put in order; `reversed` when it was given the other way.
struct Span {
  int64_t low, high;
  bool reversed;
};
Span OrderedSpan(int32_t a, int32_t b) {
  return a <= b ? Span{a, b, false} : Span{b, a, true};
}

// One axis after clipping: the destination coordinates drawn [first, end), the source
// coordinate sampled at the start end, the start fraction and the step.
struct Axis {
  int64_t first, end;
  int64_t source;
  uint32_t fraction;
  uint64_t step;
};

uint64_t CeilDiv(uint64_t a, uint64_t b) { return a / b + (a % b != 0); }

// Clips one axis: destination D = [d.low, d.high), source S = [s.low, s.high), clip
// [c0, c1), source bounds [b0, b1). Pixel n (counted from the start end) samples
// s.low + high32(n step), for n in [0, D size). The four tests keep the n for which
//   1. the sample reaches b0:          n >= ceil((b0 - s.low) 2^32 / step);
//   2. the start end's pixel is in C:  n >= c0 - d.low (d.high - c1 when mirrored);
//   3. the sample stays below b1:      n <  ceil((b1 - s.low) 2^32 / step);
//   4. the far end's pixel is in C:    n <  c1 - d.low (d.high - c0 when mirrored).
// All sizes are below 2^32, so n step < S size 2^32 < 2^64 for every n in range. False
// when nothing is left.
bool ClipAxis(const Span& d, const Span& s, int64_t c0, int64_t c1, int64_t b0, int64_t b1,
              bool mirrored, Axis* out) {
  const uint64_t dn = static_cast<uint64_t>(d.high - d.low);
  const uint64_t sn = static_cast<uint64_t>(s.high - s.low);
  const uint64_t step = (sn << 32) / dn;
  int64_t n0 = 0, n1 = static_cast<int64_t>(dn);
  if (s.low < b0) {
    const uint64_t t = static_cast<uint64_t>(b0 - s.low);
    if (t >= sn) return false;
    n0 = static_cast<int64_t>(CeilDiv(t << 32, step));
  }
  const int64_t clip_start = mirrored ? d.high - c1 : c0 - d.low;
  if (clip_start > n0) n0 = clip_start;
  if (s.high > b1) {
    if (b1 <= s.low) return false;
    const uint64_t u = static_cast<uint64_t>(b1 - s.low);
    const int64_t limit = static_cast<int64_t>(CeilDiv(u << 32, step));
    if (limit < n1) n1 = limit;
  }
  const int64_t clip_end = mirrored ? d.high - c0 : c1 - d.low;
  if (clip_end < n1) n1 = clip_end;
  if (n0 >= n1) return false;
  const uint64_t position = static_cast<uint64_t>(n0) * step;
  out->first = mirrored ? d.high - n1 : d.low + n0;
  out->end = mirrored ? d.high - n0 : d.low + n1;
  out->source = s.low + static_cast<int64_t>(position >> 32);
  out->fraction = static_cast<uint32_t>(position);
  out->step = step;
  return true;
}

// offsets[i] = high32(fraction + i step) x scale, for i in [0, count): the sums stay below
// 2^64 (see ClipAxis).
void BuildOffsets(const Axis& a, int32_t count, int32_t scale, int32_t* offsets) {
  uint64_t position = a.fraction;
  for (int32_t i = 0; i < count; ++i, position += a.step)
    offsets[i] = static_cast<int32_t>(position >> 32) * scale;
}

int32_t LastSample(const Axis& a, int32_t count) {
  return static_cast<int32_t>((a.fraction + static_cast<uint64_t>(count - 1) * a.step) >> 32);
}

int BytesPerPixel(const Plane* plane) {
  const int bits = GetPlaneBitCount(plane);
  return bits >= 8 && bits <= 32 ? bits / 8 : 0;
}

// Rows [y, y + rows) and bytes [x_byte, x_byte + bytes) of a plane's rows.
ByteRegion PlaneRegion(const Plane* plane, int64_t y, int32_t rows, int64_t x_byte,
                       int32_t bytes) {
  const int64_t row = GetPlaneHeight(plane) - 1 - y;
  return {plane->bits + row * plane->stride + x_byte, -plane->stride, rows, bytes};
}

size_t AlignUp(size_t n) { return (n + 15) & ~static_cast<size_t>(15); }

}  // namespace

int StretchBlitPlane(Plane* dst, const Rect* dst_rect, const Plane* src, const Rect* src_rect,
                     const Plane* attached, const BlendParams* blend) {
  if (!dst || !src) return 0;
  if (blend && blend->mode >= BLEND_MODE_COUNT) return 0;
  const int dst_bytes = BytesPerPixel(dst), src_bytes = BytesPerPixel(src);
  if (!dst_bytes || !src_bytes) return 0;

  const int32_t dw = GetPlaneWidth(dst), dh = GetPlaneHeight(dst);
  const int32_t sw = GetPlaneWidth(src), sh = GetPlaneHeight(src);
  const Rect dr = dst_rect ? *dst_rect : Rect{0, 0, dw, dh};
  const Rect sr = src_rect ? *src_rect : Rect{0, 0, sw, sh};
  const Span dx = OrderedSpan(dr.left, dr.right), dy = OrderedSpan(dr.top, dr.bottom);
  const Span sx = OrderedSpan(sr.left, sr.right), sy = OrderedSpan(sr.top, sr.bottom);
  if (dx.low == dx.high || dy.low == dy.high || sx.low == sx.high || sy.low == sy.high)
    return 0;
  const bool mirror_x = dx.reversed != sx.reversed, mirror_y = dy.reversed != sy.reversed;

  // The clip, kept inside the plane, and the source bounds.
  const int64_t c_left = dst->clip.left > 0 ? dst->clip.left : 0;
  const int64_t c_top = dst->clip.top > 0 ? dst->clip.top : 0;
  const int64_t c_right = dst->clip.right < dw ? dst->clip.right : dw;
  const int64_t c_bottom = dst->clip.bottom < dh ? dst->clip.bottom : dh;
  int64_t b_right = sw, b_bottom = sh;
  if (attached) {
    if (GetPlaneWidth(attached) < b_right) b_right = GetPlaneWidth(attached);
    if (GetPlaneHeight(attached) < b_bottom) b_bottom = GetPlaneHeight(attached);
    if (b_right <= 0 || b_bottom <= 0) return 0;
  }

  Axis ax, ay;
  if (!ClipAxis(dy, sy, c_top, c_bottom, 0, b_bottom, mirror_y, &ay)) return 0;
  if (!ClipAxis(dx, sx, c_left, c_right, 0, b_right, mirror_x, &ax)) return 0;
  if (ax.first < c_left || ax.end > c_right || ay.first < c_top || ay.end > c_bottom) return 0;
  const int32_t width = static_cast<int32_t>(ax.end - ax.first);
  const int32_t height = static_cast<int32_t>(ay.end - ay.first);
  const int cell = KernelCellIndex(src_bytes, dst_bytes);

  NormalizedBlend normal;
  if (!NormalizeBlend(blend, &normal)) return 0;
  const int mode = normal.record.mode;
  // The masked kernels read one byte per source column of the attached plane's rows: a
  // plane of 1 or 4 bits has fewer bytes than that, and is refused.
  const bool masked = normal.masked && attached;
  if (masked && GetPlaneBitCount(attached) < 8) return 0;
  StretchBlitMaskedKernel masked_kernel = nullptr;
  StretchBlitKernel kernel = nullptr;
  if (masked)
    masked_kernel = g_stretchBlitMaskedKernels[mode - BLEND_MASKED_FIRST][cell];
  else
    kernel = g_stretchBlitKernels[mode][cell];
  if (!masked_kernel && !kernel) return 1;

  // The regions the call reads and writes, for the overlap test.
  const int32_t last_x = LastSample(ax, width), last_y = LastSample(ay, height);
  const ByteRegion written =
      PlaneRegion(dst, ay.first, height, ax.first * dst_bytes, width * dst_bytes);
  const ByteRegion source =
      PlaneRegion(src, ay.source, last_y + 1, ax.source * src_bytes, (last_x + 1) * src_bytes);
  const bool snapshot_source = RegionsOverlap(source, written);
  const int attached_bytes = masked ? GetPlaneBitCount(attached) / 8 : 0;
  const ByteRegion mask =
      masked ? PlaneRegion(attached, ay.source, last_y + 1, ax.source * attached_bytes, last_x + 1)
             : ByteRegion{};
  const bool snapshot_mask = masked && RegionsOverlap(mask, written);

  // Scratch: column and row tables (twice with a mask), then the snapshots.
  const size_t table_bytes = AlignUp(sizeof(int32_t) * (static_cast<size_t>(width) + height));
  const size_t source_copy = snapshot_source ? AlignUp(static_cast<size_t>(source.rows) * source.bytes) : 0;
  const size_t mask_copy = snapshot_mask ? AlignUp(static_cast<size_t>(mask.rows) * mask.bytes) : 0;
  uint8_t* scratch = GrowBlitScratch(table_bytes * (masked ? 2 : 1) + source_copy + mask_copy);
  if (!scratch) return 0;
  int32_t* columns = reinterpret_cast<int32_t*>(scratch);
  int32_t* rows = columns + width;
  uint8_t* copies = scratch + table_bytes * (masked ? 2 : 1);

  const uint8_t* src_first = source.first;
  int32_t src_row_step = source.row_step;
  if (snapshot_source) {
    SnapshotRegion(source, copies);
    src_first = copies;
    src_row_step = source.bytes;
  }
  BuildOffsets(ax, width, src_bytes, columns);
  BuildOffsets(ay, height, src_row_step, rows);

  uint8_t* dst_first = GetPlanePixelAddress(dst, static_cast<int32_t>(mirror_x ? ax.end - 1 : ax.first),
                                            static_cast<int32_t>(mirror_y ? ay.end - 1 : ay.first));
  const int32_t pixel_step = mirror_x ? -dst_bytes : dst_bytes;
  const int32_t row_step = mirror_y ? dst->stride : -dst->stride;

  BlitPalette dst_palette, src_palette;
  CopyBlitPalette(dst, &dst_palette);
  CopyBlitPalette(src, &src_palette);
  g_stretchBlendTable = normal.table;
  if (kernel) {
    kernel(dst_first, pixel_step, row_step, src_first, columns, rows, width, height,
           &normal.record, dst_palette.entries, src_palette.entries);
    return 1;
  }
  int32_t* mask_columns = reinterpret_cast<int32_t*>(scratch + table_bytes);
  int32_t* mask_rows = mask_columns + width;
  const uint8_t* mask_first = mask.first;
  int32_t mask_row_step = mask.row_step;
  if (snapshot_mask) {
    SnapshotRegion(mask, copies + source_copy);
    mask_first = copies + source_copy;
    mask_row_step = mask.bytes;
  }
  BuildOffsets(ax, width, 1, mask_columns);
  BuildOffsets(ay, height, mask_row_step, mask_rows);
  masked_kernel(dst_first, pixel_step, row_step, src_first, columns, rows, mask_first,
                mask_columns, mask_rows, width, height, &normal.record, dst_palette.entries,
                src_palette.entries);
  return 1;
}
