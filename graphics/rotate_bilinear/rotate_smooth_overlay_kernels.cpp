// The bilinear rotating kernels of BLEND_OVERLAY and BLEND_OVERLAY_ALPHA.
#include "graphics/rotate_bilinear/rotate_smooth_cells.h"

ROTATE_SMOOTH_OVERLAY_ROWS(ROTATE_SMOOTH_INSTANTIATE_ROW)
