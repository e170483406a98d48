// The effects that change a rectangle of one plane in place: monotone, noise, slice, fire
// and scroll.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "graphics/copy/copy_plane.h"
#include "graphics/copy/copy_rows.h"
#include "graphics/effects/effects.h"

// Five effects edit a rectangle of one plane directly in its memory: each clips the rectangle
// through ClipEffectRect, then works row by row from the addresses RowAt gives. They return 0 when
// refused and 1 otherwise, including when there is nothing to change. ApplyMonotone looks its
// colours up in g_monotoneRamp, so BuildMonotoneRamp has to run first; until then the ramp is all
// zero and every pixel turns black. Noise, slice and fire draw from EffectRand as they go, so
// adding or reordering draws changes their output.
uint8_t g_monotoneRamp[3][256];

namespace {

// Does no bounds check of its own: r must already be clipped and y must lie inside it.
uint8_t* RowAt(const Plane* plane, const Rect& r, int32_t y) {
  return UncheckedPixelAddress(plane, r.left, y);
}

uint8_t AddSaturated(uint8_t v, int32_t add, int32_t top) {
  return static_cast<uint8_t>(std::min<int32_t>(v + add, top));
}

}  // namespace

void BuildMonotoneRamp(uint32_t a, uint32_t b) {
  for (int c = 0; c < 3; ++c) {  // R, G, B
    const int32_t shift = 16 - 8 * c;
    const int32_t ac = a >> shift & 0xFF, bc = b >> shift & 0xFF;
    // The difference is signed, so a ramp may fall as well as rise, and both ends are exact. From
    // 200 to 100, i = 128 gives 200 + (-12800 / 255) = 150.
    for (int32_t i = 0; i < 256; ++i)
      g_monotoneRamp[c][i] = static_cast<uint8_t>(ac + (i * (bc - ac)) / 255);
  }
}

int32_t ApplyMonotone(Plane* plane, const Rect& rect) {
  Rect r;
  if (!plane || PixelBytes(plane) < 2 || !ClipEffectRect(plane, rect, &r)) return 0;
  const int b = PixelBytes(plane);
  const uint8_t* rampR = g_monotoneRamp[0];
  const uint8_t* rampG = g_monotoneRamp[1];
  const uint8_t* rampB = g_monotoneRamp[2];
  const int32_t width = r.right - r.left;
  RunCopyRows(r.bottom - r.top, width, [&](int32_t j) {
    uint8_t* p = RowAt(plane, r, r.top + j);
    if (b == 2) {
      for (int32_t i = 0; i < width; ++i, p += 2) {
        const uint32_t v = p[0] | p[1] << 8;
        // The weights also widen 5 bits to 8: white (31, 31, 31) sums to 16711635, which shifts
        // down to 254, so the index stays inside the ramp.
        const uint32_t l = (161184u * (v >> 10 & 31) + 316446u * (v >> 5 & 31) +
                            61455u * (v & 31)) >> 16;
        const uint32_t out = (rampR[l] >> 3) << 10 | (rampG[l] >> 3) << 5 | rampB[l] >> 3;
        p[0] = static_cast<uint8_t>(out), p[1] = static_cast<uint8_t>(out >> 8);
      }
      return;
    }
    for (int32_t i = 0; i < width; ++i, p += b) {
      // Bytes lie in the order B, G, R. The weights add up to 65536, so white gives exactly 255. A
      // fourth byte is left alone.
      const uint32_t l = (19595u * p[2] + 38470u * p[1] + 7471u * p[0]) >> 16;
      p[0] = rampB[l], p[1] = rampG[l], p[2] = rampR[l];
    }
  });
  return 1;
}

int32_t ApplyNoise(Plane* plane, const Rect& rect, int32_t amount) {
  if (!plane || PixelBytes(plane) < 1) return 0;
  if (amount <= 0) return 1;
  Rect r;
  if (!ClipEffectRect(plane, rect, &r)) return 0;
  const int b = PixelBytes(plane);
  if (b == 1) return 1;  // index planes are left as they are
  // Only counter values above e brighten a pixel, by the excess: amount 55 gives e = 200, so l =
  // 230 adds 30. From 256 up the effect no longer grows.
  const int32_t e = amount < 256 ? 255 - amount : 0;
  for (int32_t y = r.top; y < r.bottom; ++y) {
    // One random start and one random step serve the whole row; l then advances by h and wraps.
    const uint32_t g = static_cast<uint32_t>(EffectRand());
    const uint32_t h = static_cast<uint32_t>(EffectRand());
    uint8_t* p = RowAt(plane, r, y);
    if (b == 2) {
      const int32_t e5 = e / 8;
      uint32_t l = g % 32;
      for (int32_t x = r.left; x < r.right; ++x, p += 2) {
        if (static_cast<int32_t>(l) > e5) {
          const int32_t add = static_cast<int32_t>(l) - e5;
          const uint32_t v = p[0] | p[1] << 8;
          const uint32_t bl = std::min<uint32_t>((v & 31) + add, 31);
          const uint32_t gr = std::min<uint32_t>((v >> 5 & 31) + add, 31);
          const uint32_t rd = std::min<uint32_t>((v >> 10 & 31) + add, 31);
          // Bit 15 is carried over unchanged.
          const uint32_t out = (v & 0x8000) | rd << 10 | gr << 5 | bl;
          p[0] = static_cast<uint8_t>(out), p[1] = static_cast<uint8_t>(out >> 8);
        }
        l = (l + h) % 32;
      }
      continue;
    }
    uint32_t l = g % 256;
    for (int32_t x = r.left; x < r.right; ++x, p += b) {
      if (static_cast<int32_t>(l) > e) {
        const int32_t add = static_cast<int32_t>(l) - e;
        for (int c = 0; c < 3; ++c) p[c] = AddSaturated(p[c], add, 255);
      }
      l = (l + h) % 256;
    }
  }
  return 1;
}

int32_t ApplySlice(Plane* plane, const Rect& rect, int32_t amount) {
  if (!plane || PixelBytes(plane) < 1) return 0;
  if (amount <= 0) return 1;
  Rect r;
  if (!ClipEffectRect(plane, rect, &r)) return 0;
  const int b = PixelBytes(plane);
  const int32_t width = r.right - r.left;
  const int32_t m = static_cast<int32_t>(int64_t{width} * std::min(amount, 256) / 256);
  // Narrow rectangles or small amounts round to 0 (width 3, amount 64), and the modulo below would
  // then divide by zero.
  if (m == 0) return 1;
  for (int32_t y = r.top; y < r.bottom; ++y) {
    // For a non-negative draw s runs from -m to m - 1; as m is at most the width, shift never
    // exceeds the row.
    const int32_t s = EffectRand() % (2 * m) - m;
    uint8_t* p = RowAt(plane, r, y);
    const size_t shift = static_cast<size_t>(s < 0 ? -s : s) * b;
    const size_t bytes = static_cast<size_t>(width) * b;
    if (s > 0) {
      // Source and target overlap within the row, hence memmove. The pixels uncovered are zeroed,
      // not wrapped round.
      std::memmove(p + shift, p, bytes - shift);
      std::memset(p, 0, shift);
    } else if (s < 0) {
      std::memmove(p, p + shift, bytes - shift);
      std::memset(p + bytes - shift, 0, shift);
    }
  }
  return 1;
}

int32_t ApplyFire(Plane* plane, const Rect& rect) {
  Rect r;
  if (!plane || PixelBytes(plane) < 1 || !ClipEffectRect(plane, rect, &r)) return 0;
  // Each row is written from the one below it, so a single row has no source. The bottom row
  // itself is never changed.
  if (r.bottom - r.top < 2) return 0;
  const int b = PixelBytes(plane);
  // Rows top down: row y is read before row y + 1 writes into it.
  for (int32_t y = r.top + 1; y < r.bottom; ++y) {
    const uint8_t* from = RowAt(plane, r, y);
    uint8_t* to = RowAt(plane, r, y - 1);
    for (int32_t x = r.left; x < r.right; ++x, from += b) {
      int32_t to_x = x + EffectRand() % 3 - 1;
      // A pixel drifting past the side goes straight up instead. Two pixels may land on one
      // target, where the later wins, while targets nobody hits keep their old value.
      if (to_x < r.left || to_x >= r.right) to_x = x;
      uint8_t* q = to + ptrdiff_t{to_x - r.left} * b;
      if (b == 1) {
        q[0] = from[0] <= 1 ? 0 : static_cast<uint8_t>(from[0] - 2);
      } else if (b == 2) {
        const uint32_t v = from[0] | from[1] << 8;
        uint32_t out = v & 0x8000;
        for (int shift = 0; shift <= 10; shift += 5) {
          const uint32_t c = v >> shift & 31;
          out |= (c ? c - 1 : 0) << shift;
        }
        q[0] = static_cast<uint8_t>(out), q[1] = static_cast<uint8_t>(out >> 8);
      } else {
        // With 4 bytes per pixel the fourth byte fades too.
        for (int c = 0; c < b; ++c) q[c] = from[c] ? static_cast<uint8_t>(from[c] - 1) : 0;
      }
    }
  }
  return 1;
}

int32_t ScrollPlane(Plane* plane, const Rect& rect, int32_t dx, int32_t dy) {
  Rect r;
  if (!plane || PixelBytes(plane) < 1 || !ClipEffectRect(plane, rect, &r)) return 0;
  const int32_t w = r.right - r.left, h = r.bottom - r.top;
  // Brings negative and oversized offsets into 0 to w - 1: dx = -3 with w = 10 gives 7.
  const int32_t sx = (dx % w + w) % w, sy = (dy % h + h) % h;
  if (sx == 0 && sy == 0) return 1;
  const int b = PixelBytes(plane);
  const size_t row_bytes = static_cast<size_t>(w) * b;
  // Wrapped rows would otherwise be read after being overwritten. If the allocation fails, the
  // plane is still untouched.
  std::unique_ptr<uint8_t[]> copy(new (std::nothrow) uint8_t[row_bytes * h]);
  if (!copy) return 0;
  for (int32_t j = 0; j < h; ++j) std::memcpy(&copy[row_bytes * j], RowAt(plane, r, r.top + j), row_bytes);
  // Offset (i, j) takes ((i + dx) mod w, (j + dy) mod h): each row in two pieces.
  const size_t head = static_cast<size_t>(w - sx) * b;
  for (int32_t j = 0; j < h; ++j) {
    const uint8_t* from = &copy[row_bytes * ((j + sy) % h)];
    uint8_t* to = RowAt(plane, r, r.top + j);
    // With w = 10 and sx = 7, columns 7 to 9 come first, then 0 to 6.
    std::memcpy(to, from + static_cast<size_t>(sx) * b, head);
    std::memcpy(to + head, from, row_bytes - head);
  }
  return 1;
}
