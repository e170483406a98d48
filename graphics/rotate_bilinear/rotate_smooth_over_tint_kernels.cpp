// The bilinear rotating kernels of BLEND_OVER_TINT and BLEND_OVER_TABLE.
#include "graphics/rotate_bilinear/rotate_smooth_cells.h"

ROTATE_SMOOTH_OVER_TINT_ROWS(ROTATE_SMOOTH_INSTANTIATE_ROW)
