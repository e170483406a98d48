// The nearest rotating kernels of BLEND_OVER_TINT, the band and soft masks, BLEND_COVERAGE
// and BLEND_MONOTONE.
#include "graphics/rotate/rotate_cells.h"
#include "graphics/rotate/rotate_kernels.h"

ROTATE_MASK_ROWS(ROTATE_INSTANTIATE_ROW)
