// What every image writer shares: the rectangle it saves and rows of colours.
#include "graphics/blend/tables.h"
#include "graphics/planes/image_codecs.h"

bool ClipSaveRect(const Plane* plane, const Rect* rect, Rect* out) {
  Rect r{0, 0, GetPlaneWidth(plane), GetPlaneHeight(plane)};
  // Each edge can only move inwards: on a 100 x 50 plane (-10, 20, 40, 80) becomes (0, 20, 40,
  // 50). A rectangle wholly outside ends with crossed edges and gives false, though out is still
  // written.
  if (rect) {
    if (rect->left > r.left) r.left = rect->left;
    if (rect->top > r.top) r.top = rect->top;
    if (rect->right < r.right) r.right = rect->right;
    if (rect->bottom < r.bottom) r.bottom = rect->bottom;
  }
  *out = r;
  return r.left < r.right && r.top < r.bottom;
}

// Nothing is clipped here: the pixels must lie within the row, and out must hold 3 * count bytes.
void FillRgbRow(const Plane* plane, int32_t left, int32_t y, int32_t count, uint8_t* out,
                bool bgr) {
  const int32_t bits = GetPlaneBitCount(plane);
  const uint8_t* row = GetPlanePixelAddress(plane, 0, y);
  // The colour word has blue in its low byte, which goes to out[0] for bgr and to out[2]
  // otherwise.
  const int first = bgr ? 0 : 2, last = 2 - first;  // where blue and red go
  for (int32_t i = 0; i < count; ++i, out += 3) {
    const int32_t x = left + i;
    uint32_t color;
    if (bits == 24 || bits == 32) {
      const uint8_t* p = row + static_cast<size_t>(x) * (bits / 8);
      color = static_cast<uint32_t>(p[2]) << 16 | p[1] << 8 | p[0];
    } else if (bits == 16) {
      // The mask drops the unused top bit, keeping the index below 32768: bytes FF FF give 0x7FFF.
      color = g_rgb555ToRgb[(row[2 * x] | row[2 * x + 1] << 8) & 0x7FFF];
    } else {
      color = GetPlanePixel(plane, x, y);  // through the palette
    }
    out[first] = static_cast<uint8_t>(color);
    out[1] = static_cast<uint8_t>(color >> 8);
    out[last] = static_cast<uint8_t>(color >> 16);
  }
}
