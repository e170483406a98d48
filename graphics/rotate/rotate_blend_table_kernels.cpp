// The nearest rotating kernels that read a blend table: BLEND_OVER_TABLE, BLEND_OVERLAY and
// BLEND_OVERLAY_ALPHA.
#include "graphics/rotate/rotate_cells.h"
#include "graphics/rotate/rotate_kernels.h"

ROTATE_TABLE_ROWS(ROTATE_INSTANTIATE_ROW)
