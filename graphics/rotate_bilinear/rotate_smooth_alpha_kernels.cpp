// The bilinear rotating kernels of BLEND_ALPHA and BLEND_TINT.
#include "graphics/rotate_bilinear/rotate_smooth_cells.h"

ROTATE_SMOOTH_ALPHA_ROWS(ROTATE_SMOOTH_INSTANTIATE_ROW)
