// What the effects share: the in-place clip, rectangle extents and the random source.
#include <algorithm>
#include <cstdlib>

#include "graphics/effects/effects.h"

int32_t (*g_effectRandSource)() = nullptr;

// Without an installed source the numbers come from std::rand.
int32_t EffectRand() { return g_effectRandSource ? g_effectRandSource() : std::rand(); }

bool ClipEffectRect(const Plane* plane, const Rect& rect, Rect* out) {
  if (!plane) return false;
  // The inner 0 and the plane's size bound the result to real pixels even if the clip reaches
  // outside the plane.
  const int32_t left = std::max({plane->clip.left, rect.left, 0});
  const int32_t top = std::max({plane->clip.top, rect.top, 0});
  const int32_t right = std::min({plane->clip.right, rect.right, GetPlaneWidth(plane)});
  const int32_t bottom = std::min({plane->clip.bottom, rect.bottom, GetPlaneHeight(plane)});
  // An empty intersection returns false and leaves *out unwritten.
  if (left >= right || top >= bottom) return false;
  *out = {left, top, right, bottom};
  return true;
}

Rect WholePlaneRect(const Plane* plane) {
  if (!plane) return {0, 0, 0, 0};
  return {0, 0, GetPlaneWidth(plane), GetPlaneHeight(plane)};
}

int32_t RectWidth(const Rect& r) {
  // Subtracted unsigned, so extreme edges wrap instead of overflowing; a reversed rectangle gives
  // a negative width, 4 - 10 = -6.
  return static_cast<int32_t>(static_cast<uint32_t>(r.right) - static_cast<uint32_t>(r.left));
}
int32_t RectHeight(const Rect& r) {
  return static_cast<int32_t>(static_cast<uint32_t>(r.bottom) - static_cast<uint32_t>(r.top));
}

int PixelBytes(const Plane* plane) { return GetPlaneBitCount(plane) / 8; }
