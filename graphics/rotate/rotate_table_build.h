// The rotating families' kernel tables, built at compile time by the blits' table builder.
#pragma once


#include "graphics/blend/kernel_table_build.h"
#include "graphics/rotate/rotate_kernels.h"

namespace rotate {

using PlainTable = KernelTable<RotateBlitKernel, BLEND_KERNEL_ROWS>;
using MaskedTable = KernelTable<RotateBlitMaskedKernel, BLEND_MASKED_ROWS>;

}  // namespace rotate
