// The bilinear rotating kernels of BLEND_XOR to BLEND_DARKEN.
#include "graphics/rotate_bilinear/rotate_smooth_cells.h"

ROTATE_SMOOTH_COMBINE_ROWS(ROTATE_SMOOTH_INSTANTIATE_ROW)
