// The bilinear rotating kernels of BLEND_COPY and BLEND_DEST_KEY.
#include "graphics/rotate_bilinear/rotate_smooth_cells.h"

ROTATE_SMOOTH_COPY_ROWS(ROTATE_SMOOTH_INSTANTIATE_ROW)
