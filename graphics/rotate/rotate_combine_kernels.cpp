// The nearest rotating kernels of BLEND_XOR to BLEND_DARKEN.
#include "graphics/rotate/rotate_cells.h"
#include "graphics/rotate/rotate_kernels.h"

ROTATE_COMBINE_ROWS(ROTATE_INSTANTIATE_ROW)
