/*
 * Checks the script built-ins that read and write system variables by name, from the lookup of a
 * name to the effect on the host's globals. The tests call them through Get and Set, which pack
 * the arguments into 32-bit cells as a script call would. Expected values come from the same
 * Windows and CPU queries made here, or straight from the globals. Those globals are shared by the
 * whole test program, so a test that changes the focus, sound, smoothing, colour mapping or
 * full-screen setting sets it back before it ends.
 */
#include "script/builtins/system_variables.h"

#include <windows.h>

#include <cpuid.h>

#include <gtest/gtest.h>

#include "host/settings.h"
#include "host/startup.h"
#include "script/builtins/gui_requests.h"
#include "script/builtins/builtin.h"

namespace {
// The pointer must fit one 32-bit cell: in a 64-bit build the braces would reject this narrowing.
int32_t Get(const char* name) {
  uint32_t args[1] = {reinterpret_cast<uintptr_t>(name)};
  return Builtin_getsystem(args);
}

int32_t Set(const char* name, int32_t value) {
  uint32_t args[2] = {reinterpret_cast<uintptr_t>(name), static_cast<uint32_t>(value)};
  return Builtin_setsystem(args);
}

TEST(SystemVariables, NamesInKeyOrder) {
  const char* const names[] = {"fullscreen", "width", "height", "depth", "cpu_clock", "cpu_vender",
                               "cpu_feature_eax", "cpu_feature_ebx", "cpu_feature_ecx", "cpu_feature_edx",
                               "os_platform", "os_major", "os_minor", "os_build", "global_focus",
                               "global_sound", "color_mapping", "smoothing", "sp_count"};
  // An assertion that stops the test, because the loop below indexes the name table up to key 18.
  ASSERT_EQ(SYSTEM_VARIABLE_COUNT, 19);
  for (int key = 0; key < 19; ++key) {
    EXPECT_STREQ(SystemVariableNames[key], names[key]);
    EXPECT_EQ(FindSystemVariable(names[key]), key);
  }
  // Letter case does not matter, but the spelling must match in full: "cpu_vender" is the known
  // form, and a trailing space is not trimmed.
  EXPECT_EQ(FindSystemVariable("FULLSCREEN"), 0);
  EXPECT_EQ(FindSystemVariable("Cpu_Vender"), 5);
  EXPECT_EQ(FindSystemVariable("cpu_vendor"), -1);
  EXPECT_EQ(FindSystemVariable("fullscreen "), -1);
  EXPECT_EQ(FindSystemVariable(""), -1);
  EXPECT_EQ(FindSystemVariable(nullptr), -1);
}

TEST(SystemVariables, EveryValueRead) {
  // GetVersionExA fails unless the structure's size is filled in first.
  g_osVersion.dwOSVersionInfoSize = sizeof g_osVersion;
  ASSERT_TRUE(GetVersionExA(&g_osVersion));
  HDC dc = GetDC(nullptr);
  // Colour depth is planes times bits per pixel, for instance 1 * 32 = 32.
  const int32_t depth = GetDeviceCaps(dc, PLANES) * GetDeviceCaps(dc, BITSPIXEL);
  ReleaseDC(nullptr, dc);
  unsigned a, b, c, d;
  ASSERT_TRUE(__get_cpuid(1, &a, &b, &c, &d));
  g_fullScreen = 1;
  const struct {
    const char* name;
    int32_t value;
  } cases[] = {
      {"fullscreen", 1},
      {"width", GetSystemMetrics(SM_CXSCREEN)},
      {"height", GetSystemMetrics(SM_CYSCREEN)},
      {"depth", depth},
      {"cpu_feature_eax", static_cast<int32_t>(a)},
      {"cpu_feature_ecx", static_cast<int32_t>(c)},
      {"cpu_feature_edx", static_cast<int32_t>(d)},
      {"os_platform", static_cast<int32_t>(g_osVersion.dwPlatformId)},
      {"os_major", static_cast<int32_t>(g_osVersion.dwMajorVersion)},
      {"os_minor", static_cast<int32_t>(g_osVersion.dwMinorVersion)},
      {"os_build", static_cast<int32_t>(g_osVersion.dwBuildNumber)},
      {"global_focus", g_globalFocus},
      {"global_sound", g_globalSound},
      {"color_mapping", 0},
      {"smoothing", g_smoothing},
      {"sp_count", 0},
      {"no_such_name", 0},
      {nullptr, 0},
  };
  // An unknown or null name reads as 0, which a known variable can also hold, so the result alone
  // does not tell them apart.
  for (const auto& c : cases) EXPECT_EQ(Get(c.name), c.value) << (c.name ? c.name : "null");
  g_fullScreen = 0;
  // The top byte of EBX is the initial APIC ID of the core that ran the instruction. It can differ
  // between two calls when the thread moves to another core, so only the low 24 bits are compared.
  EXPECT_EQ(Get("cpu_feature_ebx") & 0x00FFFFFF, static_cast<int32_t>(b & 0x00FFFFFF));
  EXPECT_GE(Get("cpu_vender"), 0);
  EXPECT_LE(Get("cpu_vender"), 5);
  // About a second: the time-stamp counter across a sleep.
  EXPECT_NE(Get("cpu_clock"), 0);
}

TEST(SystemVariables, WritableOnesWritten) {
  const int32_t focus = g_globalFocus, sound = g_globalSound, smoothing = g_smoothing;
  const struct {
    const char* name;
    int32_t* variable;
  } writable[] = {{"global_focus", &g_globalFocus},
                  {"GLOBAL_SOUND", &g_globalSound},
                  {"color_mapping", &g_colorMapping},
                  {"Smoothing", &g_smoothing}};
  for (const auto& w : writable) {
    // The 5 shows that a value is stored as given and not reduced to 0 or 1.
    for (int32_t value : {0, 1, 5}) {
      EXPECT_EQ(Set(w.name, value), 1) << w.name;
      EXPECT_EQ(*w.variable, value) << w.name;
      EXPECT_EQ(Get(w.name), value) << w.name;
    }
  }
  g_globalFocus = focus;
  g_globalSound = sound;
  g_smoothing = smoothing;
  // Back to 0, the value EveryValueRead expects for color_mapping.
  g_colorMapping = 0;

  // The others take nothing.
  for (const char* name : {"width", "height", "depth", "cpu_vender", "os_major", "sp_count", "nothing"})
    EXPECT_EQ(Set(name, 640), 0) << name;
  EXPECT_EQ(Set(nullptr, 1), 0);
  EXPECT_EQ(Get("width"), GetSystemMetrics(SM_CXSCREEN));
}

TEST(SystemVariables, FullScreenOnlyOnAChange) {
  // Static, so the lambda can count without a capture. The separate reset matters when the test is
  // repeated in one process, since a static is initialised only once.
  static int requests;
  requests = 0;
  g_performGuiRequest = [](UINT, WPARAM, LPARAM) { return ++requests; };
  for (int32_t state : {0, 1}) {
    g_fullScreen = state;
    EXPECT_EQ(Set("fullscreen", state), 0) << "the current state: nothing happens";
  }
  g_fullScreen = 0;
  g_performGuiRequest = PerformGuiRequest;
  EXPECT_EQ(requests, 0);
}
}  // namespace
