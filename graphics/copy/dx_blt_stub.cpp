// The processor kernels are not built yet; the MMX check already reads the processor.
#include "graphics/copy/dx_blt.h"

#include "host/cpu_info.h"

int CDxBlt0::IsMMX() {
  uint32_t features[4];
  GetCpuFeatures(features);
  return static_cast<int>((features[3] >> 23) & 1);
}
