// The nearest rotating kernels of the masked table: the attached plane's byte as the alpha.
#include "graphics/rotate/rotate_cells.h"
#include "graphics/rotate/rotate_kernels.h"

ROTATE_MASKED_KERNEL_ROWS(ROTATE_INSTANTIATE_MASKED_ROW)
