// A plain reference of the smooth rotating blit, written from the rules alone: the rotating
// reference's walk (tests/graphics/rotate/rotate_reference.h) with a bilinear sample taken
// by its definition, the weighted sum of the four neighbours, and the rows of the bilinear
// modes; the modes that sample the nearest pixel go to the nearest reference pixel. It
// shares no code with the dispatcher or the kernels.
//
// Modes it draws: the bilinear copy, destination key, constant alpha and tint (0, 2, 3, 5),
// compositing (7 to 12, 24 to 26), arithmetic and combining (13 to 21) and overlay modes (27
// to 36), and the nearest key, alpha-key, key-tint, channel and top-byte modes (1, 4, 6, 22,
// 23).
#pragma once

#include <cstdint>

#include "graphics/blend/blend_mode.h"
#include "graphics/planes/plane.h"
#include "tests/graphics/rotate/rotate_reference.h"

// The bilinear value of one channel from the four neighbours at fractions fx, fy / 256.
int ReferenceBilinear(int c00, int c10, int c01, int c11, int fx, int fy);

// ReferenceRotateBlit for the smooth family.
int ReferenceRotateBlitSmooth(Plane* dst, const Rect* dst_rect, const Plane* src,
                              const Rect* src_rect, const Plane* attached,
                              const BlendParams* blend, int32_t angle, const uint8_t** table);
