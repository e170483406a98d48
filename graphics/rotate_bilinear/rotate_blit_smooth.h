// The rotated and scaled blit with bilinear sampling, behind gblita and the smoothed sprites.
#pragma once

#include <cstdint>

#include "graphics/blend/blend_mode.h"
#include "graphics/planes/plane.h"
#include "graphics/rotate/rotate_kernels.h"

// RotateBlitPlane (graphics/rotate/rotate_blit.h) with the same arguments, checks, geometry
// and results, drawing with the smooth family's kernels: most modes take a 2 x 2 bilinear
// sample of the source within the clipped source rectangle; the key, alpha-key, key-tint,
// channel and top-byte modes, and the masked modes with an attached plane, sample the
// nearest pixel as RotateBlitPlane does. Sets g_rotateSmoothBlendTable, never
// g_rotateBlendTable.
int RotateBlitPlaneSmooth(Plane* dst, const Rect* dst_rect, const Plane* src,
                          const Rect* src_rect, const Plane* attached, const BlendParams* blend,
                          int32_t angle);

// The smooth family's tables, laid out as g_rotateBlitKernels and g_rotateBlitMaskedKernels
// with the same empty cells; the masked table is the nearest one.
extern const RotateBlitKernel (&g_rotateBlitSmoothKernels)[BLEND_KERNEL_ROWS]
                                                          [BLEND_KERNEL_CELLS];
extern const RotateBlitMaskedKernel (&g_rotateBlitSmoothMaskedKernels)[BLEND_MASKED_ROWS]
                                                                      [BLEND_KERNEL_CELLS];
// The 256 x 256 table that the smooth kernels of modes 26 to 28 read.
extern const uint8_t* g_rotateSmoothBlendTable;
