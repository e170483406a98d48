// freemap and rotate: the source rectangle mapped forward onto a quadrilateral by two edge
// walkers and a line per span. Every counter is 64-bit, so corners anywhere in 32 bits
// (and the rotated corners, which may lie beyond) step without overflow.
#include <algorithm>
#include <cstdlib>

#include "graphics/blend/blit_scratch.h"
#include "graphics/blend/tables.h"
#include "graphics/copy/copy_plane.h"
#include "graphics/effects/effects.h"

namespace {

// i x (w - 1) / l for i = 0, 1, ..., l, as a counter: quotient and remainder stepped.
struct Proportion {
  int64_t value = 0, rem = 0, quot = 0, frac = 0, l = 0;
  Proportion(int64_t first, int64_t span, int64_t steps) : value(first), l(steps) {
    if (steps > 0) quot = span / steps, frac = span % steps;
  }
  void Step() {
    value += quot;
    rem += frac;
    if (rem >= l) rem -= l, ++value;
  }
};

// One pixel per step, in x or in y, |dx| + |dy| steps from one corner to the next.
struct EdgeWalker {
  int64_t x, y, dx, dy, sx, sy, err, steps;
  EdgeWalker(int64_t x0, int64_t y0, int64_t x1, int64_t y1)
      : x(x0), y(y0), dx(std::llabs(x1 - x0)), dy(std::llabs(y1 - y0)),
        sx(x1 < x0 ? -1 : 1), sy(y1 < y0 ? -1 : 1), err(dx < dy ? -dy : -dx),
        steps(dx + dy) {}
  void Step() {
    if (dx < dy) {
      err += 2 * dx;
      if (err >= 0) x += sx, err -= 2 * (dx + dy);
      else y += sy;
    } else {
      err += 2 * dy;
      if (err >= 0) y += sy, err -= 2 * (dx + dy);
      else x += sx;
    }
  }
};

bool KeyMatches(const uint8_t* p, int b, uint32_t key) {
  if (b == 1) return p[0] == (key & 0xFF);
  if (b == 2) {
    const uint32_t k = (key >> 19 & 31) << 10 | (key >> 11 & 31) << 5 | (key >> 3 & 31);
    return ((p[0] | p[1] << 8) & 0x7FFF) == k;
  }
  return (p[0] | p[1] << 8 | p[2] << 16) == (key & 0xFFFFFF);
}

bool Refused(const Plane* dst, const Plane* src, const Rect& r) {
  if (!dst || !src || PixelBytes(dst) < 1 || PixelBytes(dst) != PixelBytes(src)) return true;
  if (int64_t{r.right} - r.left < 1 || int64_t{r.bottom} - r.top < 1) return true;
  // Columns outside the source plane are refused before anything is drawn.
  return r.left < 0 || r.right > GetPlaneWidth(src);
}

int32_t MapQuad(Plane* dst, const int64_t c[8], const Plane* src, const Rect& r, uint32_t key) {
  const int b = PixelBytes(dst);
  const int64_t dw = GetPlaneWidth(dst), dh = GetPlaneHeight(dst);
  const int64_t sh = GetPlaneHeight(src);
  const bool keyed = (key & 0xFF000000u) == 0;
  // The rows that can be read, as they were before the call when they share memory.
  const int32_t read_top = std::max<int32_t>(r.top, 0);
  const int32_t read_rows = static_cast<int32_t>(std::min<int64_t>(r.bottom, sh) - read_top);
  const uint8_t* first = nullptr;
  ptrdiff_t src_step = -src->stride;
  if (read_rows > 0) {
    first = UncheckedPixelAddress(src, r.left, read_top);
    const ByteRegion read = {first, -src->stride, read_rows, (r.right - r.left) * b};
    const ByteRegion written = {UncheckedPixelAddress(dst, 0, 0), -dst->stride,
                                static_cast<int32_t>(dh), static_cast<int32_t>(dw) * b};
    if (RegionsOverlap(read, written)) {
      uint8_t* copy = GrowBlitScratch(static_cast<size_t>(read.rows) * read.bytes);
      if (!copy) return 0;
      SnapshotRegion(read, copy);
      first = copy;
      src_step = read.bytes;
    }
  }
  EdgeWalker left(c[0], c[1], c[2], c[3]), right(c[6], c[7], c[4], c[5]);
  const int64_t n = std::max(left.steps, right.steps);
  const bool left_longer = left.steps >= right.steps;
  const int64_t shorter = std::min(left.steps, right.steps);
  int64_t ratio = -n;
  Proportion row(r.top, int64_t{r.bottom} - 1 - r.top, n);
  const int64_t sw = int64_t{r.right} - r.left;
  for (int64_t t = 0; t <= n; ++t) {
    if (row.value < 0 || row.value >= sh) return 0;
    const uint8_t* src_row = first + (row.value - read_top) * src_step;
    // The span: an 8-connected line from the left walker to the right one.
    const int64_t ldx = std::llabs(right.x - left.x), ldy = std::llabs(right.y - left.y);
    const int64_t sx = right.x < left.x ? -1 : 1, sy = right.y < left.y ? -1 : 1;
    const int64_t len = std::max(ldx, ldy), minor = std::min(ldx, ldy);
    const bool x_major = ldx >= ldy;
    // Only the steps whose major coordinate lies inside the plane are walked; the counters
    // start there as the full walk would have them (k steps: k 2 minor added, m minor steps
    // taken, m = floor((2 minor k - len) / 2 len) + 1). Spans too long for these products
    // are walked whole.
    int64_t k0 = 0, k1 = len;
    if (len < (int64_t{1} << 31)) {  // 2 minor k and 2 len m stay below 2^63
      const int64_t start = x_major ? left.x : left.y, s = x_major ? sx : sy;
      const int64_t dim = x_major ? dw : dh;
      if (s > 0) k0 = std::max<int64_t>(0, -start), k1 = std::min(len, dim - 1 - start);
      else k0 = std::max<int64_t>(0, start - (dim - 1)), k1 = std::min(len, start);
    }
    if (k0 <= k1) {
      int64_t m = 0;
      if (k0 > 0) {
        const int64_t a = 2 * minor * k0 - len, q = 2 * len;
        m = (a >= 0 ? a / q : -((-a + q - 1) / q)) + 1;
      }
      int64_t err = -len + 2 * minor * k0 - 2 * len * m;
      int64_t x = left.x + (x_major ? sx * k0 : sx * m);
      int64_t y = left.y + (x_major ? sy * m : sy * k0);
      Proportion column(0, sw - 1, len);
      if (k0 > 0) {
        column.value = k0 * (sw - 1) / len;
        column.rem = k0 * (sw - 1) % len;
      }
      for (int64_t k = k0; k <= k1; ++k) {
        if (x >= 0 && x < dw && y >= 0 && y < dh) {
          const uint8_t* p = src_row + column.value * b;
          if (!keyed || !KeyMatches(p, b, key)) {
            uint8_t* q = UncheckedPixelAddress(dst, static_cast<int32_t>(x), static_cast<int32_t>(y));
            for (int i = 0; i < b; ++i) q[i] = p[i];
          }
        }
        column.Step();
        err += 2 * minor;
        const bool step_minor = err >= 0;
        if (step_minor) err -= 2 * len;
        if (x_major) {
          x += sx;
          if (step_minor) y += sy;
        } else {
          y += sy;
          if (step_minor) x += sx;
        }
      }
    }
    if (t == n) break;
    // Advance the walkers: the longer every time, the shorter in proportion.
    EdgeWalker& lng = left_longer ? left : right;
    EdgeWalker& sht = left_longer ? right : left;
    lng.Step();
    if (shorter == n) {
      sht.Step();
    } else {
      ratio += 2 * shorter;
      if (ratio >= 0) sht.Step(), ratio -= 2 * n;
    }
    row.Step();
  }
  return 1;
}

}  // namespace

int32_t MapPlaneToQuad(Plane* dst, const int32_t corners[8], const Plane* src,
                       const Rect& srcRect, uint32_t key) {
  if (Refused(dst, src, srcRect)) return 0;
  int64_t c[8];
  if (corners) {
    for (int i = 0; i < 8; ++i) c[i] = corners[i];
  } else {
    const int64_t w = GetPlaneWidth(dst) - 1, h = GetPlaneHeight(dst) - 1;
    const int64_t d[8] = {0, 0, 0, h, w, h, w, 0};
    std::copy(d, d + 8, c);
  }
  return MapQuad(dst, c, src, srcRect, key);
}

int32_t RotatePlane(Plane* dst, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                    const Plane* src, const Rect& srcRect, int32_t angle, uint32_t key) {
  if (Refused(dst, src, srcRect)) return 0;
  const int64_t s = g_sineTable[angle & 2047], co = g_sineTable[(angle & 2047) + 512];
  const int64_t cx = (int64_t{x0} + x1) / 2, cy = (int64_t{y0} + y1) / 2;
  const int64_t ax = x0 - cx, ay = y0 - cy, by = y1 - cy;
  int64_t c[8];
  c[0] = cx + ((ax * co - ay * s) >> 16);
  c[1] = cy + ((ax * s + ay * co) >> 16);
  c[2] = cx + ((ax * co - by * s) >> 16);
  c[3] = cy + ((ax * s + by * co) >> 16);
  c[4] = int64_t{x0} + x1 - c[0];
  c[5] = int64_t{y0} + y1 - c[1];
  c[6] = int64_t{x0} + x1 - c[2];
  c[7] = int64_t{y0} + y1 - c[3];
  MapQuad(dst, c, src, srcRect, key);
  return 1;
}
