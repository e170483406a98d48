// What the copy core takes from the host in the native build: the MMX setting (the tests
// set it) and the processor's feature words, read here with CPUID.
#include <cpuid.h>

#include "host/cpu_info.h"
#include "host/settings.h"

int32_t g_mmx;

int DetectCpu() { return 1; }

void GetCpuFeatures(uint32_t out[4]) {
  unsigned a = 0, b = 0, c = 0, d = 0;
  __get_cpuid(1, &a, &b, &c, &d);
  out[0] = a, out[1] = b, out[2] = c, out[3] = d;
}
