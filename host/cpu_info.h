// The processor's identification, feature words and time-stamp clock rate.
#pragma once

#include <cstdint>

enum CpuVendor : int32_t {
  CPU_VENDOR_UNKNOWN = 0,
  CPU_VENDOR_INTEL = 1,
  CPU_VENDOR_AMD = 2,
  CPU_VENDOR_CYRIX = 3,
  CPU_VENDOR_CENTAUR = 4,
  CPU_VENDOR_RISE = 5,
};

// Reads the processor once; later calls return the stored answer: 1 when the processor
// has the CPUID instruction, else 0.
int DetectCpu();
// The vendor code of the CPUID vendor string; 0 without CPUID or for another vendor.
int32_t GetCpuVendor();
// EAX, EBX, ECX and EDX of CPUID leaf 1 (zeros without CPUID).
void GetCpuFeatures(uint32_t out[4]);
// The time-stamp counter's ticks across one second of sleep (the call takes a second);
// 0 without a time-stamp counter.
uint32_t MeasureCpuClock();

// The vendor code of a 12-character CPUID vendor string.
int32_t CpuVendorOfName(const char name[12]);
// The rate of two time-stamp counter readings a second apart, saturated at 0xFFFFFFFF.
uint32_t CpuClockRate(uint64_t before, uint64_t after);
