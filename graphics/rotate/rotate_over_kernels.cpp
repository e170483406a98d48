// The nearest rotating kernels of BLEND_OVER, BLEND_BENEATH and BLEND_ATOP.
#include "graphics/rotate/rotate_cells.h"
#include "graphics/rotate/rotate_kernels.h"

ROTATE_OVER_ROWS(ROTATE_INSTANTIATE_ROW)
