// The processor pixel kernels.
#pragma once

class CDxBlt0 {
 public:
  // 1 when the processor has MMX (bit 23 of EDX of CPUID leaf 1); computed once.
  static int IsMMX();
};
