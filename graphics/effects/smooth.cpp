// smooth: bilinear scaling in 32.32 fixed point, with its own proportional clip.
//
// Clipping keeps every sample where the unclipped mapping puts it: when an edge moves, the
// start advances by whole steps and is measured again from the new source edge. A sample
// that then lies before the source edge reads the edge pixel.
#include <algorithm>

#include "graphics/blend/blit_scratch.h"
#include "graphics/copy/copy_plane.h"
#include "graphics/copy/copy_rows.h"
#include "graphics/effects/effect_pixels.h"
#include "graphics/effects/effects.h"

namespace {

constexpr int64_t kOne = int64_t{1} << 32;

// One axis: source [s0, s0 + s) and destination [d0, d0 + d), destination pixel i sampling
// at start + i step from s0.
struct Axis {
  int64_t s0, s, d0, d, start, step;
};

Axis MakeAxis(int64_t s0, int64_t s, int64_t d0, int64_t d) {
  Axis a = {s0, s, d0, d, 0, kOne};
  if (s < d) {  // enlarging: the samples lie evenly inside the source
    a.step = (s << 32) / (d + 1);
    a.start = a.step;
  } else if (s > d) {  // reducing: the half pixel taken as 0x7FFFFFFF
    a.step = (s << 32) / d;
    a.start = a.step / 2 - 0x7FFFFFFF;
  }
  return a;
}

// Clips the axis to the source bounds [0, bound) and the destination clip [c0, c1); false
// when no destination pixel is left. Each cut only shrinks both extents, so a cut that
// leaves nothing ends the clip at once, before its products (which fit 64 bits only while
// the cut is smaller than the extent).
bool ClipAxis(Axis* a, int64_t bound, int64_t c0, int64_t c1) {
  const int64_t s = a->s, d = a->d;  // the proportions stay those of the request
  if (a->s0 < 0) {  // the source sticks out at the top
    const int64_t k = -a->s0;
    if (k >= a->s) return false;
    const int64_t m = k * d / s;
    if (m >= a->d) return false;
    a->s0 = 0, a->s -= k;
    a->d0 += m, a->d -= m;
    a->start += m * a->step - k * kOne;
  }
  if (a->d0 < c0) {  // the destination sticks out at the top
    const int64_t k = c0 - a->d0;
    if (k >= a->d) return false;
    a->d0 = c0, a->d -= k;
    a->start += k * a->step;
  }
  if (a->s0 + a->s > bound) {  // at the bottom
    const int64_t k = a->s0 + a->s - bound;
    if (k >= a->s) return false;
    a->s -= k;
    a->d -= k * d / s;
  }
  if (a->d0 + a->d > c1) {
    const int64_t k = a->d0 + a->d - c1;
    if (k >= a->d) return false;
    a->d -= k;
    a->s -= (k * a->step) >> 32;
  }
  return a->d > 0 && a->s > 0;
}

// The source pixel index of a sample and its 8-bit fraction, kept inside [0, s).
inline void Sample(int64_t pos, int64_t s, int32_t* index, int32_t* next, int32_t* frac) {
  if (pos < 0) pos = 0;
  int64_t i = pos >> 32;
  if (i >= s) i = s - 1;
  *index = static_cast<int32_t>(i);
  *next = i + 1 < s ? static_cast<int32_t>(i + 1) : static_cast<int32_t>(i);
  *frac = static_cast<int32_t>(pos >> 24 & 0xFF);
}

struct Smooth {
  const Axis& ax;
  const Axis& ay;
  const uint8_t* top;  // source pixel (ax.s0, ay.s0)
  ptrdiff_t src_step;
  Plane* dst;
  uint32_t key;
  template <int SB, int DB>
  bool Keyed(const uint8_t* p) const {
    if (SB == 1) return p[0] == (key & 0xFF);
    if (SB == 2) {
      const uint32_t k = (key >> 19 & 31) << 10 | (key >> 11 & 31) << 5 | (key >> 3 & 31);
      return ((p[0] | p[1] << 8) & 0x7FFF) == k;
    }
    return (p[0] | p[1] << 8 | p[2] << 16) == (key & 0xFFFFFF);
  }
  template <int SB, int DB>
  void Run() const {
    using P = PixelPair<SB, DB>;
    const bool keyed = (key & 0xFF000000u) == 0;
    RunCopyRows(static_cast<int32_t>(ay.d), static_cast<int32_t>(ax.d), [&](int32_t j) {
      int32_t y0, y1, fy;
      Sample(ay.start + j * ay.step, ay.s, &y0, &y1, &fy);
      const uint8_t* r0 = top + y0 * src_step;
      const uint8_t* r1 = top + y1 * src_step;
      uint8_t* out = UncheckedPixelAddress(dst, static_cast<int32_t>(ax.d0),
                                           static_cast<int32_t>(ay.d0) + j);
      int64_t pos = ax.start;
      for (int32_t i = 0; i < ax.d; ++i, pos += ax.step, out += DB) {
        int32_t x0, x1, fx;
        Sample(pos, ax.s, &x0, &x1, &fx);
        const uint8_t* q[4] = {r0 + x0 * SB, r0 + x1 * SB, r1 + x0 * SB, r1 + x1 * SB};
        int32_t c[4][4], own[4], res[4];
        bool own_loaded = false;
        for (int n = 0; n < 4; ++n) {
          if (keyed && Keyed<SB, DB>(q[n])) {
            if (!own_loaded) PixelPair<DB, DB>::Load(out, own), own_loaded = true;
            for (int k = 0; k < 4; ++k) c[n][k] = own[k];
          } else {
            P::Load(q[n], c[n]);
          }
        }
        for (int k = 0; k < P::kChannels; ++k) {
          const int32_t p00 = c[0][k], p10 = c[1][k], p01 = c[2][k], p11 = c[3][k];
          res[k] = p00 + (((p11 + p00 - p01 - p10) * fx * fy + (p10 - p00) * fx * 256 +
                           (p01 - p00) * fy * 256) >> 16);
        }
        P::Store(out, res);
      }
    });
  }
};

}  // namespace

int32_t SmoothScalePlane(Plane* dst, const Rect& dstRect, const Plane* src, const Rect& srcRect,
                         uint32_t key) {
  if (!dst || !src || PixelBytes(dst) < 1 || PixelBytes(src) < 1) return 0;
  const int64_t sw = int64_t{srcRect.right} - srcRect.left;
  const int64_t sh = int64_t{srcRect.bottom} - srcRect.top;
  const int64_t dw = int64_t{dstRect.right} - dstRect.left;
  const int64_t dh = int64_t{dstRect.bottom} - dstRect.top;
  // A destination height below 1 fails too: its steps would divide by it.
  if (sw < 1 || sh < 1 || dw < 1 || dh < 1) return 0;
  // Extents past 2^28 pixels (far beyond any plane) are refused, so that every product of
  // the clip below fits 64 bits.
  constexpr int64_t kMaxExtent = int64_t{1} << 28;
  if (sw > kMaxExtent || sh > kMaxExtent || dw > kMaxExtent || dh > kMaxExtent) return 0;
  const int sb = PixelBytes(src), db = PixelBytes(dst);
  const bool served = sb == db || (sb >= 3 && db >= 3);
  if (!served) return 1;
  Axis ax = MakeAxis(srcRect.left, sw, dstRect.left, dw);
  Axis ay = MakeAxis(srcRect.top, sh, dstRect.top, dh);
  const int64_t c_left = std::max(dst->clip.left, 0), c_top = std::max(dst->clip.top, 0);
  const int64_t c_right = std::min(dst->clip.right, GetPlaneWidth(dst));
  const int64_t c_bottom = std::min(dst->clip.bottom, GetPlaneHeight(dst));
  if (!ClipAxis(&ax, GetPlaneWidth(src), c_left, c_right) ||
      !ClipAxis(&ay, GetPlaneHeight(src), c_top, c_bottom))
    return 0;
  const uint8_t* top = UncheckedPixelAddress(src, static_cast<int32_t>(ax.s0),
                                             static_cast<int32_t>(ay.s0));
  ptrdiff_t src_step = -src->stride;
  const ByteRegion read = {top, -src->stride, static_cast<int32_t>(ay.s),
                           static_cast<int32_t>(ax.s * sb)};
  const ByteRegion written = {UncheckedPixelAddress(dst, static_cast<int32_t>(ax.d0),
                                                    static_cast<int32_t>(ay.d0)),
                              -dst->stride, static_cast<int32_t>(ay.d),
                              static_cast<int32_t>(ax.d * db)};
  if (RegionsOverlap(read, written)) {
    uint8_t* copy = GrowBlitScratch(static_cast<size_t>(read.rows) * read.bytes);
    if (!copy) return 0;
    SnapshotRegion(read, copy);
    top = copy;
    src_step = read.bytes;
  }
  DispatchPixelPair(sb, db, Smooth{ax, ay, top, src_step, dst, key});
  return 1;
}
