// The native builds' host services: the C library's heap and the monotonic clock.
#include <time.h>

#include <cstdlib>

#include "graphics/blend/host_seam.h"

int32_t g_failGlobalAllocation;

void* AllocGlobalMemory(size_t bytes) {
  if (g_failGlobalAllocation > 0 && --g_failGlobalAllocation == 0) return nullptr;
  return std::calloc(bytes ? bytes : 1, 1);
}

void FreeGlobalMemory(void* memory) { std::free(memory); }

uint32_t ReadTickCount() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000u +
                               static_cast<uint64_t>(now.tv_nsec) / 1000000u);
}
