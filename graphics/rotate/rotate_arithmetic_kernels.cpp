// The nearest rotating kernels of BLEND_ADD to BLEND_OR.
#include "graphics/rotate/rotate_cells.h"
#include "graphics/rotate/rotate_kernels.h"

ROTATE_ARITHMETIC_ROWS(ROTATE_INSTANTIATE_ROW)
