// The bilinear rotating kernels of BLEND_COVERAGE and BLEND_MONOTONE.
#include "graphics/rotate_bilinear/rotate_smooth_cells.h"

ROTATE_SMOOTH_COVERAGE_ROWS(ROTATE_SMOOTH_INSTANTIATE_ROW)
