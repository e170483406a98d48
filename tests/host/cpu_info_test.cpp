#include "host/cpu_info.h"

#include <cpuid.h>

#include <cstring>

#include <gtest/gtest.h>

#include "graphics/copy/dx_blt.h"

namespace {
TEST(CpuInfo, MatchesTheProcessor) {
  ASSERT_EQ(DetectCpu(), 1);
  unsigned a, b, c, d;
  ASSERT_TRUE(__get_cpuid(0, &a, &b, &c, &d));
  char name[12];
  std::memcpy(name, &b, 4);
  std::memcpy(name + 4, &d, 4);
  std::memcpy(name + 8, &c, 4);
  EXPECT_EQ(GetCpuVendor(), CpuVendorOfName(name));
  ASSERT_TRUE(__get_cpuid(1, &a, &b, &c, &d));
  uint32_t features[4];
  GetCpuFeatures(features);
  EXPECT_EQ(features[0], a);
  // EBX carries the number of the core that ran the instruction in its top byte.
  EXPECT_EQ(features[1] & 0x00FFFFFFu, b & 0x00FFFFFFu);
  EXPECT_EQ(features[2], c);
  EXPECT_EQ(features[3], d);
  EXPECT_EQ(CDxBlt0::IsMMX(), static_cast<int>((d >> 23) & 1));
}

TEST(CpuInfo, VendorNames) {
  const struct {
    const char* name;
    int32_t vendor;
  } cases[] = {
      {"GenuineIntel", CPU_VENDOR_INTEL},   {"AuthenticAMD", CPU_VENDOR_AMD},
      {"CyrixInstead", CPU_VENDOR_CYRIX},   {"CentaurHauls", CPU_VENDOR_CENTAUR},
      {"RiseRiseRise", CPU_VENDOR_RISE},    {"HygonGenuine", CPU_VENDOR_UNKNOWN},
      {"genuineintel", CPU_VENDOR_UNKNOWN},
  };
  for (const auto& c : cases) EXPECT_EQ(CpuVendorOfName(c.name), c.vendor) << c.name;
}

TEST(CpuInfo, ClockRateSaturates) {
  const struct {
    uint64_t before, after;
    uint32_t rate;
  } cases[] = {
      {1000, 1000 + 2900000000ull, 2900000000u},
      {0xFFFFFFF0ull, 0xFFFFFFF0ull + 3000000000ull, 3000000000u},  // low words wrap
      {5, 5 + 4500000000ull, 0xFFFFFFFFu},                            // 4.5 GHz
      {7, 7 + 0xFFFFFFFFull, 0xFFFFFFFFu},
  };
  for (const auto& c : cases) EXPECT_EQ(CpuClockRate(c.before, c.after), c.rate) << c.after - c.before;
}
}  // namespace
