// The nearest rotating kernels of BLEND_COPY, BLEND_KEY and BLEND_DEST_KEY.
#include "graphics/rotate/rotate_cells.h"
#include "graphics/rotate/rotate_kernels.h"

ROTATE_COPY_ROWS(ROTATE_INSTANTIATE_ROW)
