// Filled rectangles and lines.
#include <algorithm>
#include <cstdlib>

#include "graphics/copy/copy_plane.h"
#include "graphics/copy/copy_rows.h"
#include "graphics/copy/draw.h"
#include "graphics/copy/draw_geometry.h"
#include "graphics/copy/draw_pixels.h"

namespace {

// The pixel width the drawing rules serve (1 to 4 bytes), else 0.
int DrawBytes(const Plane* plane) {
  const int bits = GetPlaneBitCount(plane);
  return bits >= 8 && bits <= 32 && bits % 8 == 0 ? bits / 8 : 0;
}

}  // namespace

int32_t FillPlaneRectAlpha(Plane* plane, int32_t x, int32_t y, int32_t width, int32_t height,
                           uint32_t colour) {
  if (!plane) return 0;
  const int64_t left = std::max<int64_t>({int64_t{x}, plane->clip.left, 0});
  const int64_t top = std::max<int64_t>({int64_t{y}, plane->clip.top, 0});
  const int64_t right =
      std::min<int64_t>({int64_t{x} + width, plane->clip.right, GetPlaneWidth(plane)});
  const int64_t bottom =
      std::min<int64_t>({int64_t{y} + height, plane->clip.bottom, GetPlaneHeight(plane)});
  if (left >= right || top >= bottom) return 0;
  const int32_t columns = static_cast<int32_t>(right - left);
  const int32_t rows = static_cast<int32_t>(bottom - top);
  uint8_t* first = UncheckedPixelAddress(plane, static_cast<int32_t>(left), static_cast<int32_t>(top));
  const int bytes = DrawBytes(plane);
  draw::WithPixelRule(bytes, colour, colour >> 24, true, [&](const auto& px) {
    RunAreaRows(first, -plane->stride, bytes, first, 0, 0, rows, columns,
                [&](uint8_t* p, const uint8_t*, int32_t n) { draw::BlendSpan(p, n, px); });
  });
  return 1;
}

namespace {

// Clips the end (x0, y0) of the line towards (x1, y1) to the plane's bounds; false when
// the line lies outside. The other end is only read.
bool ClipFirstEnd(int64_t& x0, int64_t& y0, int64_t x1, int64_t y1, int64_t width,
                  int64_t height) {
  if (x0 < 0) {
    if (x1 < 0) return false;
    y0 -= draw::MulDiv(y1 - y0, x0, x1 - x0);
    x0 = 0;
  } else if (x0 >= width) {
    if (x1 >= width) return false;
    y0 -= draw::MulDiv(x0 - width + 1, y1 - y0, x1 - x0);
    x0 = width - 1;
  }
  if (y0 < 0) {
    if (y1 < 0) return false;
    x0 -= draw::MulDiv(y0, x1 - x0, y1 - y0);
    y0 = 0;
  } else if (y0 >= height) {
    if (y1 >= height) return false;
    x0 -= draw::MulDiv(x1 - x0, y0 - height + 1, y1 - y0);
    y0 = height - 1;
  }
  return x0 >= 0 && x0 < width;
}

// Clips (x1, y1) against the clipped first end, which lies inside the plane.
bool ClipSecondEnd(int64_t x0, int64_t y0, int64_t& x1, int64_t& y1, int64_t width,
                   int64_t height) {
  if (x1 < 0) {
    y1 -= draw::MulDiv(y0 - y1, x1, x0 - x1);
    x1 = 0;
  } else if (x1 >= width) {
    y1 -= draw::MulDiv(x1 - width + 1, y0 - y1, x0 - x1);
    x1 = width - 1;
  }
  if (y1 < 0) {
    x1 -= draw::MulDiv(y1, x0 - x1, y0 - y1);
    y1 = 0;
  } else if (y1 >= height) {
    x1 -= draw::MulDiv(x0 - x1, y1 - height + 1, y0 - y1);
    y1 = height - 1;
  }
  return x1 >= 0 && x1 < width;
}

// The antialiased line along its major axis from (u0, v0) to (u1, v1), u0 < u1 and
// |v1 - v0| < u1 - u0: for each u a pair of pixels (u, V >> 16) and (u, (V >> 16) + 1)
// across the minor axis, weighted by V's fraction. at(u, v) gives a pixel's address, or
// null for one outside the plane.
template <class At, class Blend>
void DrawPairs(int64_t u0, int64_t v0, int64_t u1, int64_t v1, uint32_t base, const At& at,
               const Blend& blend) {
  const int64_t du = u1 - u0, dv = v1 - v0;
  const int64_t slope = dv * 65536 / du;
  int64_t pos = v0 * 65536, step = slope - 1;
  if (dv < 0) pos -= 1, step = slope + 1;
  for (int64_t u = u0; u <= u1; ++u, pos += step) {
    const uint32_t f = static_cast<uint32_t>(pos >> 8) & 255;
    const int64_t v = pos >> 16;
    if (uint8_t* p = at(u, v)) blend(p, ((255 - f) * base) >> 8);
    if (uint8_t* p = at(u, v + 1)) blend(p, (base * f) >> 8);
  }
}

}  // namespace

int32_t DrawLine(Plane* plane, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour) {
  if (!plane) return 0;
  const int64_t width = GetPlaneWidth(plane), height = GetPlaneHeight(plane);
  int64_t ax = x0, ay = y0, bx = x1, by = y1;
  if (!ClipFirstEnd(ax, ay, bx, by, width, height)) return 0;
  if (!ClipSecondEnd(ax, ay, bx, by, width, height)) return 0;
  const int bytes = DrawBytes(plane);
  if (!bytes) return 1;
  const uint32_t a = colour >> 24;
  // One pixel at weight w, by the plane's format.
  const auto blend = [&](uint8_t* p, uint32_t w) {
    draw::WithPixelRule(bytes, colour, w, false, [&](const auto& px) { px(p); });
  };
  const auto at = [&](int64_t x, int64_t y) -> uint8_t* {
    // Every pair lies between the end rows or columns; the test also holds for lines
    // so long that their slope rounds to 0.
    if (x < 0 || x >= width || y < 0 || y >= height) return nullptr;
    return UncheckedPixelAddress(plane, static_cast<int32_t>(x), static_cast<int32_t>(y));
  };
  if (ay == by || ax == bx) {
    const bool row = ay == by;
    int64_t from = row ? std::min(ax, bx) : std::min(ay, by);
    const int64_t to = row ? std::max(ax, bx) : std::max(ay, by);
    for (; from <= to; ++from) blend(row ? at(from, ay) : at(ax, from), a);
    return 1;
  }
  const uint32_t base = a + 1;
  if (std::llabs(by - ay) < std::llabs(bx - ax)) {
    if (ax > bx) std::swap(ax, bx), std::swap(ay, by);
    DrawPairs(ax, ay, bx, by, base, at, blend);
  } else {
    if (ay > by) std::swap(ax, bx), std::swap(ay, by);
    DrawPairs(ay, ax, by, bx, base, [&](int64_t y, int64_t x) { return at(x, y); }, blend);
  }
  return 1;
}
