// The bilinear rotating kernels of BLEND_ADD to BLEND_OR.
#include "graphics/rotate_bilinear/rotate_smooth_cells.h"

ROTATE_SMOOTH_ARITHMETIC_ROWS(ROTATE_SMOOTH_INSTANTIATE_ROW)
