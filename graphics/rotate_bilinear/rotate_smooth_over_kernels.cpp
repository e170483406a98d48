// The bilinear rotating kernels of BLEND_OVER, BLEND_BENEATH and BLEND_ATOP.
#include "graphics/rotate_bilinear/rotate_smooth_cells.h"

ROTATE_SMOOTH_OVER_ROWS(ROTATE_SMOOTH_INSTANTIATE_ROW)
