// The nearest rotating kernels of BLEND_ALPHA, BLEND_ALPHA_KEY, BLEND_TINT and BLEND_KEY_TINT.
#include "graphics/rotate/rotate_cells.h"
#include "graphics/rotate/rotate_kernels.h"

ROTATE_ALPHA_ROWS(ROTATE_INSTANTIATE_ROW)
