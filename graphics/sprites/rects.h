// Rectangle arithmetic of the sprite layer, with the results of the system's own
// rectangle calls: an empty rectangle (right <= left or bottom <= top) meets nothing and
// widens no union, and an empty intersection or union is all zeros.
#pragma once

#include <algorithm>

#include "graphics/planes/plane.h"

inline bool IsEmptyRect(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }

// a and b intersected into out (zeros when empty); whether anything is left.
inline bool IntersectRects(Rect* out, const Rect& a, const Rect& b) {
  const Rect r = {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                  std::min(a.bottom, b.bottom)};
  if (IsEmptyRect(r)) {
    *out = Rect{0, 0, 0, 0};
    return false;
  }
  *out = r;
  return true;
}

// The bounding box of a and b, each ignored when empty (zeros when both are).
inline Rect UnionRects(const Rect& a, const Rect& b) {
  if (IsEmptyRect(a)) return IsEmptyRect(b) ? Rect{0, 0, 0, 0} : b;
  if (IsEmptyRect(b)) return a;
  return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

// Strict overlap: rectangles that only touch do not meet.
inline bool RectsMeet(const Rect& a, const Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

inline bool RectsEqual(const Rect& a, const Rect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
