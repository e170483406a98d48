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
void BlurLine(const uint8_t* in, ptrdiff_t in_step, uint8_t* out, ptrdiff_t out_step,
              int32_t n, int32_t r, uint32_t w) {
  uint32_t sum[B];
  const uint8_t* last = in + (n - 1) * in_step;
  for (int c = 0; c < B; ++c) sum[c] = (static_cast<uint32_t>(r) + 1) * in[c];
  for (int32_t k = 1; k <= r; ++k) {
    const uint8_t* p = in + std::min(k, n - 1) * in_step;
    for (int c = 0; c < B; ++c) sum[c] += p[c];
  }
  for (int32_t i = 0; i < n; ++i) {
    uint8_t* o = out + i * out_step;
    for (int c = 0; c < B; ++c) o[c] = static_cast<uint8_t>((sum[c] * w + 32768) >> 16);
    const uint8_t* enter = i + r + 1 < n ? in + (i + r + 1) * in_step : last;
    const uint8_t* leave = in + std::max(i - r, 0) * in_step;
    for (int c = 0; c < B; ++c) sum[c] += enter[c] - leave[c];
  }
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
  // Columns in strips, each strip walked down its rows column by column.
  constexpr int32_t kStrip = 16;
  const int32_t strips = (a.columns + kStrip - 1) / kStrip;
  RunCopyRows(strips, a.rows * kStrip, [&](int32_t s) {
    const int32_t end = std::min(a.columns, (s + 1) * kStrip);
    for (int32_t i = s * kStrip; i < end; ++i)
      BlurLine<B>(a.src + ptrdiff_t{i} * B, a.src_step, a.dst + ptrdiff_t{i} * B, a.dst_step,
                  a.rows, r, w);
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
