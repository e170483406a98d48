// The nearest rotating kernels of BLEND_CHANNEL and BLEND_TOP_BYTE.
#include "graphics/rotate/rotate_cells.h"
#include "graphics/rotate/rotate_kernels.h"

ROTATE_CHANNEL_ROWS(ROTATE_INSTANTIATE_ROW)
