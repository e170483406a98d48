// Difference images: a header, then byte codes that skip pixels, move to the next row,
// copy pixels, or end.
//
//   offset 0  "DIFF"; 4: 8 bytes not read; 12: i32 bits per pixel; 16: the changed
//   rectangle (left, top, right, bottom) relative to (x, y); 32: the codes
//   n (1..255)   skip n pixels
//   0 0          next row: column x, one row down
//   0 1          end
//   0 m (2..255) copy the m - 1 pixels that follow
#include <cstring>

#include "graphics/planes/image_codecs.h"

namespace {
constexpr size_t DIFF_HEADER_BYTES = 32;

int32_t Get32(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | p[1] << 8 | p[2] << 16 |
                              static_cast<uint32_t>(p[3]) << 24);
}
}  // namespace

int RunDiffImage(Plane* plane, int32_t x, int32_t y, const uint8_t* data, size_t size,
                 Rect* rect_out) {
  if (!plane || !data || x < 0 || y < 0 || size < DIFF_HEADER_BYTES) return 0;
  Rect rect;
  rect.left = Get32(data + 16);
  rect.top = Get32(data + 20);
  rect.right = Get32(data + 24);
  rect.bottom = Get32(data + 28);
  if (rect_out) *rect_out = rect;
  const int64_t width = GetPlaneWidth(plane), height = GetPlaneHeight(plane);
  const int32_t bits = Get32(data + 12);
  if (std::memcmp(data, "DIFF", 4) != 0 || bits != GetPlaneBitCount(plane) || bits < 8 ||
      rect.left >= rect.right || rect.top >= rect.bottom ||
      static_cast<int64_t>(x) + rect.left < 0 || static_cast<int64_t>(x) + rect.right > width ||
      static_cast<int64_t>(y) + rect.top < 0 || static_cast<int64_t>(y) + rect.bottom > height)
    return 0;

  // The codes move a cursor (column, row) that starts at (x, y). The header's rectangle
  // does not bound them, so every step is checked on its own: a copy must end within the
  // row and lie on a row of the plane, a skip may reach the row's end but not pass it, a
  // next row may reach the row below the last; and no code or pixel is read past size.
  const size_t pixel_bytes = static_cast<size_t>(bits / 8);
  int64_t column = x, row = y;
  size_t at = DIFF_HEADER_BYTES;
  for (;;) {
    if (at >= size) return 0;
    const uint8_t code = data[at++];
    if (code != 0) {
      column += code;
      if (column > width) return 0;
      continue;
    }
    if (at >= size) return 0;
    const uint8_t m = data[at++];
    if (m == 1) return 1;
    if (m == 0) {
      column = x;
      if (++row > height) return 0;
      continue;
    }
    const int64_t count = m - 1;
    if (column + count > width || row >= height) return 0;
    const size_t bytes = static_cast<size_t>(count) * pixel_bytes;
    if (size - at < bytes) return 0;
    uint8_t* out = GetPlanePixelAddress(plane, static_cast<int32_t>(column), static_cast<int32_t>(row));
    std::memcpy(out, data + at, bytes);
    at += bytes;
    column += count;
  }
}
