// A plain reference of the scaled blit, written from the rules alone, slow and obvious: it
// shares no code with the kernels, the normaliser or the clipping, only the lookup tables,
// the planes and the colour conversions. Every kernel cell is compared with it.
//
// It draws all 37 modes, plain and with an attached plane; the cells a mode leaves empty
// draw nothing.
#pragma once

#include <cstdint>

#include "graphics/blend/blend_mode.h"
#include "graphics/planes/plane.h"

// Whether the reference draws the mode (after its own remaps) from this source width.
bool ReferenceDraws(uint32_t mode, int source_bytes);

// One destination pixel: the new bytes of `d` (destination width db) from source pixel s
// (width sb) under the record; palettes of 256 entries, entries past a plane's count black.
// `mask` >= 0: the attached plane's byte for the sample, used by the modes that take the
// masked kernels.
void ReferencePixel(const BlendParams& blend, int sb, int db, const uint8_t* s, uint8_t* d,
                    const uint32_t* src_palette, const uint32_t* dst_palette,
                    bool color_mapping, int mask = -1);

// The whole blit by the definition: each destination pixel inside the clip whose 32.32
// sample (n x step from the start end) lies inside the source bounds gets ReferencePixel.
// The source is read as it was before the call. Same result code as StretchBlitPlane.
int ReferenceStretchBlit(Plane* dst, const Rect* dst_rect, const Plane* src,
                         const Rect* src_rect, const Plane* attached, const BlendParams* blend);
