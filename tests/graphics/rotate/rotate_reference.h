// A plain reference of the rotating blit, written from the rules alone, slow and obvious:
// every box pixel's source coordinate is computed on its own from the start point and the
// steps, in 64-bit arithmetic wrapped to 32 bits where the blit's words wrap, then tested
// against the source area and drawn by the scaled blit's reference pixel (the rules of the
// modes drawn here are the same in both families). It shares no code with the dispatcher or
// the kernels, only the lookup tables, the planes and the colour conversions.
//
// It draws all 37 modes, plain and with an attached plane (over, over-tint and the masks
// then take the first byte of the attached pixel at the sample's (x, y) as the alpha); the
// cells a mode leaves empty draw nothing.
#pragma once

#include <cstdint>

#include "graphics/blend/blend_mode.h"
#include "graphics/planes/plane.h"

// Whether the reference draws the mode, after its remaps.
bool RotateReferenceDraws(uint32_t mode);

// The whole blit by the definition. Same result code as RotateBlitPlane; *table receives
// the blend table the call names (left unchanged when it names none or returns 0).
int ReferenceRotateBlit(Plane* dst, const Rect* dst_rect, const Plane* src, const Rect* src_rect,
                        const Plane* attached, const BlendParams* blend, int32_t angle,
                        const uint8_t** table);
