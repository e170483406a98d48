// The per-pixel-alpha copies: over (the source's alpha), beneath (the destination's) and
// atop (both, through g_alphaRatioTable), and the processor row of the over copy.
#pragma once

#include <cstdint>

#include "graphics/planes/plane.h"

enum PixelAlphaKind : int32_t { PIXEL_ALPHA_OVER = 1, PIXEL_ALPHA_BENEATH = 2, PIXEL_ALPHA_ATOP = 3 };

// BLEND_OVER without an attached plane (kind 1; pairs 3->2, 4->3), BLEND_BENEATH (kind 2;
// 2->3, 3->4, 4->4) and BLEND_ATOP (kind 3; 3->3, 4->4) unscaled, alpha 1 to 255. A 3-byte
// pixel carrying the alpha is a 5:5:5 word and an alpha byte, weighted on its 5-bit
// channels; a destination's alpha byte is never written. Over 4->3 runs BlendRowMMX on the
// calling thread while MMX is on. 0 for a null plane, an unknown kind or nothing left after
// clipping; 1 otherwise (without drawing for a pair the kind does not serve).
int32_t CopyPlanePixelAlpha(Plane* dst, int32_t x, int32_t y, const Plane* src, int32_t sx,
                            int32_t sy, int32_t w, int32_t h, int32_t kind, int32_t alpha);

// B, G, R, A source pixels over B, G, R destination pixels, a rectangle of width x height:
// each pixel of source alpha a moved by v = (a x a') >> 8, a' = alpha + 1 for alpha 128 or
// more and alpha itself below, d = LerpChannel(d, s, v) on B, G, R. v stays below 256, so
// an opaque pixel at alpha 255 lands up to 1 short of the source. The destination rows are
// read from `in` and written to `out` (the same rows in every caller); steps are in bytes.
// On the calling thread, row by row: eight pixels per SSE2 step, then the rest one at a
// time, the same bytes as pairs of pixels with the odd last one alone.
void BlendRowMMX(int32_t alpha, int32_t width, int32_t height, uint8_t* out, int32_t out_step,
                 const uint8_t* in, int32_t in_step, const uint8_t* src, int32_t src_step);
