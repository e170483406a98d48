// blur: a box filter of 2r + 1 pixels along rows or columns, the end pixels repeated. A
// sliding sum gives each pixel in constant time; the source is read as it was before the
// call (a snapshot when it shares memory with the destination), so blurring in place is
// exact.
#include <algorithm>
#include <vector>

#include "graphics/copy/copy_geometry.h"
#include "graphics/copy/copy_plane.h"
#include "graphics/copy/copy_rows.h"
#include "graphics/effects/effects.h"

namespace {

constexpr int32_t kMaxRadius = 127;

// Filters n pixels of B bytes spaced `in_step` bytes apart into `out`, `out_step` apart.
template <int B>
inline void BlurStep(uint32_t sum[B], uint8_t* o, const uint8_t* enter, const uint8_t* leave,
                     uint32_t w) {
  for (int c = 0; c < B; ++c) {
    o[c] = static_cast<uint8_t>((sum[c] * w + 32768) >> 16);
    sum[c] += enter[c] - leave[c];
  }
}

template <int B>
void BlurLine(const uint8_t* in, ptrdiff_t in_step, uint8_t* out, ptrdiff_t out_step,
              int32_t n, int32_t r, uint32_t w) {
  uint32_t sum[B];
  const uint8_t* last = in + (n - 1) * in_step;
  for (int c = 0; c < B; ++c) sum[c] = (static_cast<uint32_t>(r) + 1) * in[c];
  for (int32_t k = 1; k <= r; ++k) {
    const uint8_t* p = in + std::min(k, n - 1) * in_step;
    for (int c = 0; c < B; ++c) sum[c] += p[c];
  }
  // Pixel i leaves pixel max(i - r, 0) and takes in min(i + r + 1, n - 1): three stretches,
  // the middle one without either end.
  const int32_t head = std::min(r, n);                            // i - r < 0 below
  const int32_t middle_end = std::max(head, n - r - 1);           // i + r + 1 < n below
  int32_t i = 0;
  for (; i < head; ++i)
    BlurStep<B>(sum, out + i * out_step, i + r + 1 < n ? in + (i + r + 1) * in_step : last, in, w);
  if (i < middle_end) {
    const uint8_t* enter = in + (i + r + 1) * in_step;
    const uint8_t* leave = in + (i - r) * in_step;
    uint8_t* o = out + i * out_step;
    for (; i < middle_end; ++i, enter += in_step, leave += in_step, o += out_step)
      BlurStep<B>(sum, o, enter, leave, w);
  }
  for (; i < n; ++i)
    BlurStep<B>(sum, out + i * out_step, last, in + std::max(i - r, 0) * in_step, w);
}

template <int B>
void BlurArea(const CopyArea& a, int32_t r, uint32_t w, bool vertical) {
  if (!vertical) {
    RunCopyRows(a.rows, a.columns, [&](int32_t j) {
      BlurLine<B>(a.src + ptrdiff_t{j} * a.src_step, B, a.dst + ptrdiff_t{j} * a.dst_step, B,
                  a.columns, r, w);
    });
    return;
  }
  // Columns in strips of bytes (every byte is a channel of its own), each strip walked
  // down its rows with one running sum per byte.
  constexpr int32_t kStripBytes = 256;
  const int32_t row_bytes = a.columns * B;
  const int32_t strips = (row_bytes + kStripBytes - 1) / kStripBytes;
  RunCopyRows(strips, a.rows * (kStripBytes / B), [&](int32_t k) {
    const int32_t first = k * kStripBytes, bytes = std::min(kStripBytes, row_bytes - first);
    const int32_t n = a.rows;
    auto row = [&](int32_t j) { return a.src + ptrdiff_t{j} * a.src_step + first; };
    uint32_t sum[kStripBytes];
    for (int32_t c = 0; c < bytes; ++c) sum[c] = (static_cast<uint32_t>(r) + 1) * row(0)[c];
    for (int32_t j = 1; j <= r; ++j) {
      const uint8_t* p = row(std::min(j, n - 1));
      for (int32_t c = 0; c < bytes; ++c) sum[c] += p[c];
    }
    for (int32_t j = 0; j < n; ++j) {
      uint8_t* o = a.dst + ptrdiff_t{j} * a.dst_step + first;
      const uint8_t* enter = row(std::min(j + r + 1, n - 1));
      const uint8_t* leave = row(std::max(j - r, 0));
      for (int32_t c = 0; c < bytes; ++c) {
        o[c] = static_cast<uint8_t>((sum[c] * w + 32768) >> 16);
        sum[c] += enter[c] - leave[c];
      }
    }
  });
}

int32_t Blur(Plane* dst, int32_t x, int32_t y, const Plane* src, const Rect& srcRect,
             int32_t radius, bool vertical) {
  if (!dst || !src || PixelBytes(dst) != PixelBytes(src)) return 0;
  if (PixelBytes(dst) < 1) return 0;
  if (radius <= 0)
    return CopyPlane(dst, x, y, src, srcRect.left, srcRect.top, RectWidth(srcRect),
                     RectHeight(srcRect));
  const int32_t r = std::min(radius, kMaxRadius);
  CopyArea area;
  if (!ClipCopy(dst, x, y, src, srcRect.left, srcRect.top, RectWidth(srcRect),
                RectHeight(srcRect), &area))
    return 0;
  const int b = PixelBytes(dst);
  if (b == 2) return 1;  // 5:5:5 planes are not filtered
  if (!ReadSourceBeforeWrites(&area, b, b)) return 0;
  const uint32_t w = 65536u / static_cast<uint32_t>(2 * r + 1);
  switch (b) {
    case 1: BlurArea<1>(area, r, w, vertical); break;
    case 3: BlurArea<3>(area, r, w, vertical); break;
    case 4: BlurArea<4>(area, r, w, vertical); break;
  }
  return 1;
}

}  // namespace

int32_t BlurPlaneHorizontal(Plane* dst, int32_t x, int32_t y, const Plane* src,
                            const Rect& srcRect, int32_t radius) {
  return Blur(dst, x, y, src, srcRect, radius, false);
}

int32_t BlurPlaneVertical(Plane* dst, int32_t x, int32_t y, const Plane* src,
                          const Rect& srcRect, int32_t radius) {
  return Blur(dst, x, y, src, srcRect, radius, true);
}
