// tiled: the destination rectangle filled with the source rectangle repeated, rotated and
// scaled, the source's top-left at the destination's centre. The steps are 64-bit: the
// cosine of angle 0 (65536) times 65536 does not fit 32 bits, and 1:1 must repeat the
// source unscaled.
#include <algorithm>
#include <memory>
#include <new>

#include "graphics/blend/blit_scratch.h"
#include "graphics/blend/tables.h"
#include "graphics/copy/copy_plane.h"
#include "graphics/effects/effects.h"

namespace {

// The source rectangle clipped to the source plane; false when empty.
bool ClipToPlane(const Plane* plane, const Rect& rect, Rect* out) {
  const int32_t left = std::max(rect.left, 0), top = std::max(rect.top, 0);
  const int32_t right = std::min(rect.right, GetPlaneWidth(plane));
  const int32_t bottom = std::min(rect.bottom, GetPlaneHeight(plane));
  if (left >= right || top >= bottom) return false;
  *out = {left, top, right, bottom};
  return true;
}

// x mod n, 0 to n - 1; a mask when n is a power of two.
inline int64_t Wrap(int64_t x, int64_t n, bool pow2) {
  if (pow2) return x & (n - 1);
  const int64_t m = x % n;
  return m < 0 ? m + n : m;
}

}  // namespace

bool ClipSourceToPlane(const Plane* plane, const Rect& rect, Rect* out) {
  return plane && ClipToPlane(plane, rect, out);
}

int32_t TilePlane(Plane* dst, const Rect& dstRect, const Plane* src, const Rect& srcRect,
                  int32_t angle, int32_t scale) {
  if (!dst || !src || GetPlaneBitCount(dst) != GetPlaneBitCount(src) || PixelBytes(dst) < 1)
    return 0;
  Rect d, s;
  if (!ClipEffectRect(dst, dstRect, &d) || !ClipToPlane(src, srcRect, &s)) return 0;
  const int64_t sc = scale == 0 ? 1 : scale;
  const int64_t u = int64_t{g_sineTable[(angle & 2047) + 512]} * 65536 / sc;
  const int64_t v = int64_t{g_sineTable[angle & 2047]} * 65536 / sc;
  const int b = PixelBytes(dst);
  const int64_t sw = s.right - s.left, sh = s.bottom - s.top;
  const bool pw = (sw & (sw - 1)) == 0, ph = (sh & (sh - 1)) == 0;
  // The source as it was before the call when the two share memory.
  const uint8_t* top = UncheckedPixelAddress(src, s.left, s.top);
  ptrdiff_t src_step = -src->stride;
  const ByteRegion read = {top, -src->stride, static_cast<int32_t>(sh), static_cast<int32_t>(sw * b)};
  const ByteRegion written = {UncheckedPixelAddress(dst, d.left, d.top), -dst->stride,
                              d.bottom - d.top, (d.right - d.left) * b};
  if (RegionsOverlap(read, written)) {
    uint8_t* copy = GrowBlitScratch(static_cast<size_t>(sh * sw * b));
    if (!copy) return 0;
    SnapshotRegion(read, copy);
    top = copy;
    src_step = sw * b;
  }
  const int32_t hw = (d.right - d.left) / 2, hh = (d.bottom - d.top) / 2;
  const int64_t au = u < 0 ? -u : u, av = v < 0 ? -v : v;
  const bool stepped = au < sw * 65536 && av < sh * 65536 && au < sh * 65536 && av < sw * 65536;
  for (int32_t j = 0; j < d.bottom - d.top; ++j) {
    uint8_t* out = UncheckedPixelAddress(dst, d.left, d.top + j);
    const int64_t jj = j - hh;
    // u (i - hw) + v jj and u jj - v (i - hw), stepped by u and -v along the row.
    int64_t fx = u * -int64_t{hw} + v * jj, fy = u * jj + v * int64_t{hw};
    if (!stepped) {
      for (int32_t i = 0; i < d.right - d.left; ++i, out += b, fx += u, fy -= v) {
        const uint8_t* p = top + Wrap(fy >> 16, sh, ph) * src_step + Wrap(fx >> 16, sw, pw) * b;
        for (int c = 0; c < b; ++c) out[c] = p[c];
      }
      continue;
    }
    // Steps of at most one source width (height): the wrapped position follows by one
    // correction per step, with the same result as the modulo.
    int64_t x = fx >> 16, y = fy >> 16;
    int32_t wx = static_cast<int32_t>(Wrap(x, sw, pw)), wy = static_cast<int32_t>(Wrap(y, sh, ph));
    const int32_t w32 = static_cast<int32_t>(sw), h32 = static_cast<int32_t>(sh);
    for (int32_t i = 0; i < d.right - d.left; ++i, out += b) {
      const uint8_t* p = top + wy * src_step + wx * b;
      for (int c = 0; c < b; ++c) out[c] = p[c];
      fx += u, fy -= v;
      const int64_t nx = fx >> 16, ny = fy >> 16;
      wx += static_cast<int32_t>(nx - x), wy += static_cast<int32_t>(ny - y);
      x = nx, y = ny;
      if (wx >= w32) wx -= w32;
      else if (wx < 0) wx += w32;
      if (wy >= h32) wy -= h32;
      else if (wy < 0) wy += h32;
    }
  }
  return 1;
}
