// The constant-alpha and tint fast paths and their packed 32-bit blend.
#pragma once

#include <cstdint>

#include "graphics/planes/plane.h"

// Each byte: floor(d.byte (256 - t) / 256) + floor(s.byte t / 256), t in 0..256, two bytes
// per multiplication. Each term is floored on its own, so d = s = 200 at t = 100 gives 199.
constexpr uint32_t LerpPixel32(uint32_t d, uint32_t s, uint32_t t) {
  const uint32_t u = 256 - t;
  const uint32_t even = ((((d & 0x00FF00FFu) * u) >> 8) & 0x00FF00FFu) +
                        ((((s & 0x00FF00FFu) * t) >> 8) & 0x00FF00FFu);
  const uint32_t odd = (((((d >> 8) & 0x00FF00FFu) * u) >> 8) & 0x00FF00FFu) +
                       (((((s >> 8) & 0x00FF00FFu) * t) >> 8) & 0x00FF00FFu);
  return even | odd << 8;
}
static_assert(LerpPixel32(0xC8C8C8C8u, 0xC8C8C8C8u, 100) == 0xC7C7C7C7u, "terms floored apart");

// BLEND_ALPHA and BLEND_ALPHA_KEY unscaled: the destination moved toward the source by
// w = alpha + 1 (alpha 1 to 255). The key (the source pixel's form, 0x00RRGGBB or an
// index byte) is no key when its top byte is not 0. Pairs 1->3, 1->4, 2->2, 3->3, 3->4,
// 4->3 and 4->4; any other pair draws nothing.
int32_t CopyPlaneConstAlpha(Plane* dst, int32_t x, int32_t y, const Plane* src, int32_t sx,
                            int32_t sy, int32_t w, int32_t h, int32_t alpha, uint32_t key);
// BLEND_TINT and BLEND_KEY_TINT unscaled: the source moved toward the colour (0x00RRGGBB)
// by w = level + 1 (level 0 still moves by 1/256) and written over the destination.
int32_t CopyPlaneTint(Plane* dst, int32_t x, int32_t y, const Plane* src, int32_t sx,
                      int32_t sy, int32_t w, int32_t h, int32_t level, uint32_t colour,
                      uint32_t key);
