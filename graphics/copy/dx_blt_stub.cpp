// The processor kernels are not built yet; the MMX check already reads the processor.
#include "graphics/copy/dx_blt.h"

#include <cpuid.h>

int CDxBlt0::IsMMX() {
  static const int mmx = [] {
    unsigned a, b, c, d;
    if (!__get_cpuid(1, &a, &b, &c, &d)) return 0;
    return static_cast<int>((d >> 23) & 1);
  }();
  return mmx;
}
