// The bilinear rotating kernels of the band and soft masks.
#include "graphics/rotate_bilinear/rotate_smooth_cells.h"

ROTATE_SMOOTH_MASK_ROWS(ROTATE_SMOOTH_INSTANTIATE_ROW)
