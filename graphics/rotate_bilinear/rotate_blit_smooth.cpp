// The smooth rotating blit: the rotating dispatch over the smooth family's tables.
#include "graphics/rotate_bilinear/rotate_blit_smooth.h"

const uint8_t* g_rotateSmoothBlendTable;

// The nearest masked kernels serve the smooth family as they are.
const RotateBlitMaskedKernel (&g_rotateBlitSmoothMaskedKernels)[BLEND_MASKED_ROWS]
                                                               [BLEND_KERNEL_CELLS] =
    g_rotateBlitMaskedKernels;

int RotateBlitPlaneSmooth(Plane* dst, const Rect* dst_rect, const Plane* src,
                          const Rect* src_rect, const Plane* attached, const BlendParams* blend,
                          int32_t angle) {
  const RotateFamily smooth{g_rotateBlitSmoothKernels, g_rotateBlitSmoothMaskedKernels,
                            &g_rotateSmoothBlendTable};
  return RotateBlitWith(smooth, dst, dst_rect, src, src_rect, attached, blend, angle);
}
