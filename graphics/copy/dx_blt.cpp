// The MMX check of the processor kernel object: bit 23 of EDX of CPUID leaf 1, from the
// processor information read once at start.
#include "graphics/copy/dx_blt.h"

#include "host/cpu_info.h"

int CDxBlt0::IsMMX() {
  uint32_t features[4];
  GetCpuFeatures(features);
  return static_cast<int>((features[3] >> 23) & 1);
}
