// The copies weighted or chosen by a per-pixel value: so far the band copy through the
// mask plane attached to the source.
#pragma once

#include <cstdint>

#include "graphics/planes/plane.h"

// BLEND_BAND_MASK with an attached plane: copies each whole source pixel (an index, a
// word with its bit 15, B, G, R and A) whose mask byte m, the attached plane's byte at
// the source pixel's place, lies in the band: m - alpha, as an unsigned 32-bit number, at
// most level. The source is clipped to the part the mask plane covers too. 0 for a null
// plane, a mask plane that is missing or not 8-bit, unequal pixel widths or nothing left.
int32_t CopyPlaneBandMaskMasked(Plane* dst, int32_t x, int32_t y, const Plane* src, int32_t sx,
                                int32_t sy, int32_t w, int32_t h, const Plane* mask,
                                int32_t alpha, int32_t level);
