// A plain reference of gcopy's fast paths, written from their rules pixel by pixel: it
// shares no code with the paths (no formats, rules, clipping or row loops), only the
// planes and the colour conversions.
#pragma once

#include <cstdint>

#include "graphics/blend/blend_mode.h"
#include "graphics/planes/plane.h"

// The fast path of the record's mode (BLEND_COPY to BLEND_KEY_TINT, BLEND_OVER without
// an attached plane, BLEND_BENEATH, BLEND_ATOP and BLEND_ADD to BLEND_XOR, after the
// dispatcher's remaps) from src's area at (sx, sy) to (x, y) of dst, key and colour
// converted as the dispatcher converts them. Every destination pixel inside the clip whose
// source pixel lies inside the source gets the rule. The source is read as it was before
// the call only when it is a different plane. 1 when a pixel pair was met, else 0.
// With `kernels`, the pairs that the processor kernels serve while MMX is on (constant
// alpha, keyed or not, and the tint without a key, between equal widths of 2 to 4 bytes)
// follow the kernels' rules (dx_blt_reference.h) instead of the rows', and over 4->3
// BlendRowMMX's, and the over through a mask plane at alpha 255 between equal widths
// BlendMasked24's and BlendMasked555's.
// BLEND_BAND_MASK and BLEND_SOFT_MASK weigh by the source's top byte; with `mask` (the
// plane attached to the source) they and BLEND_OVER weigh by its byte instead: 0 and
// nothing drawn for a mask that is not 8-bit, or for the band, unequal pixel widths.
int ReferenceFastCopy(Plane* dst, int32_t x, int32_t y, const Plane* src, int32_t sx,
                      int32_t sy, int32_t w, int32_t h, const BlendParams& b,
                      bool kernels = false, const Plane* mask = nullptr);

// One pixel of BLEND_OVER (no attached plane), BLEND_BENEATH or BLEND_ATOP by the
// pixel-alpha rules at the record's alpha; `mmx`: over 4->3 by BlendRowMMX's weights.
void ReferencePixelAlphaPixel(uint32_t mode, int sb, int db, int alpha, bool mmx,
                              const uint8_t* s, uint8_t* d);

// LerpPixel32 by its definition: each byte floor(d (256 - t) / 256) + floor(s t / 256).
uint32_t ReferenceLerpPixel32(uint32_t d, uint32_t s, uint32_t t);
