// Processor detection through CPUID and the time-stamp counter.
#include "host/cpu_info.h"

#include <windows.h>

#include <cpuid.h>
#include <x86intrin.h>

#include <cstring>

namespace {
int32_t g_cpuDetected;
int32_t g_cpuHasCpuid;
int32_t g_cpuVendor;
uint32_t g_cpuFeatures[4];

const char* const kVendorNames[] = {"GenuineIntel", "AuthenticAMD", "CyrixInstead", "CentaurHauls",
                                    "RiseRiseRise"};

// True when bit 21 (ID) of the flags register can be toggled: the processor has CPUID.
bool CanToggleIdFlag() {
  uint32_t before, after;
  __asm__ volatile(
      "pushfl\n\t"
      "pushfl\n\t"
      "popl %0\n\t"
      "movl %0, %1\n\t"
      "xorl $0x200000, %1\n\t"
      "pushl %1\n\t"
      "popfl\n\t"
      "pushfl\n\t"
      "popl %1\n\t"
      "popfl"
      : "=&r"(before), "=&r"(after)
      :
      : "cc");
  return ((before ^ after) & 0x200000) != 0;
}
}  // namespace

int32_t CpuVendorOfName(const char name[12]) {
  for (int i = 0; i < 5; ++i)
    if (std::memcmp(name, kVendorNames[i], 12) == 0) return i + 1;
  return CPU_VENDOR_UNKNOWN;
}

int DetectCpu() {
  if (g_cpuDetected) return g_cpuHasCpuid;
  g_cpuDetected = 1;
  if (!CanToggleIdFlag()) return 0;
  g_cpuHasCpuid = 1;
  unsigned a, b, c, d;
  __cpuid(0, a, b, c, d);
  char name[12];
  std::memcpy(name, &b, 4);
  std::memcpy(name + 4, &d, 4);
  std::memcpy(name + 8, &c, 4);
  g_cpuVendor = CpuVendorOfName(name);
  __cpuid(1, a, b, c, d);
  g_cpuFeatures[0] = a;
  g_cpuFeatures[1] = b;
  g_cpuFeatures[2] = c;
  g_cpuFeatures[3] = d;
  return 1;
}

int32_t GetCpuVendor() {
  DetectCpu();
  return g_cpuVendor;
}

void GetCpuFeatures(uint32_t out[4]) {
  DetectCpu();
  std::memcpy(out, g_cpuFeatures, sizeof g_cpuFeatures);
}

uint32_t CpuClockRate(uint64_t before, uint64_t after) {
  // Processors of 4.3 GHz and more tick 2^32 times a second or more: the low 32 bits of
  // the difference would read as a small rate.
  const uint64_t ticks = after - before;
  return ticks > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(ticks);
}

uint32_t MeasureCpuClock() {
  if (!DetectCpu() || (g_cpuFeatures[3] & (1u << 4)) == 0) return 0;
  const uint64_t before = __rdtsc();
  Sleep(1000);
  const uint64_t after = __rdtsc();
  return CpuClockRate(before, after);
}
