// What the portable cores read from the runtime, for the native benchmarks: no screen, no
// script threads, messages dropped, the processor's own feature bits.
#include <cpuid.h>

#include <cstdint>

int32_t g_screenWidth, g_screenHeight, g_screenDepth;
int32_t g_multiThreading, g_mmx, g_smoothing;
int CurrentScriptSlot() { return 0; }
int ShowErrorMessage(uint32_t, const char*, ...) { return 0; }
int DetectCpu() { return 1; }
void GetCpuFeatures(uint32_t out[4]) {
  unsigned a = 0, b = 0, c = 0, d = 0;
  __get_cpuid(1, &a, &b, &c, &d);
  out[0] = a, out[1] = b, out[2] = c, out[3] = d;
}
