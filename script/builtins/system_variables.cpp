// getsystem and setsystem.
#include "script/builtins/system_variables.h"

#include <windows.h>

#include "graphics/planes/plane.h"
#include "graphics/sprites/sprites.h"
#include "host/cpu_info.h"
#include "host/settings.h"
#include "host/startup.h"
#include "script/builtins/builtin.h"
#include "script/builtins/gui_requests.h"

// Lets scripts read and write system values by name. Both builtins turn the name into a key by a
// linear search of a table built from the same list as the enum, so that table index and key
// agree, and then switch on the key. A null or unknown name gives -1, matches no case and returns
// 0, which a script cannot tell from a value of 0. Reads cover the whole list; only five names can
// be written, of which fullscreen goes out as a GUI request and the others are plain assignments.
const char* const SystemVariableNames[SYSTEM_VARIABLE_COUNT] = {
#define SYSTEM_VARIABLE_NAME(name) #name,
    SYSTEM_VARIABLE_LIST(SYSTEM_VARIABLE_NAME)
#undef SYSTEM_VARIABLE_NAME
};

namespace {
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameNameIgnoringCase(const char* a, const char* b) {
  // A shorter name stops the loop where its NUL meets a letter, so "wid" does not match "width".
  for (; LowerAscii(*a) == LowerAscii(*b); ++a, ++b)
    if (*a == 0) return true;
  return false;
}

int32_t DesktopDepth() {
  HDC dc = GetDC(nullptr);
  if (!dc) return 0;
  // Colour bits are planes times bits per pixel: 1 * 32 gives 32.
  const int32_t depth = GetDeviceCaps(dc, PLANES) * GetDeviceCaps(dc, BITSPIXEL);
  ReleaseDC(nullptr, dc);
  return depth;
}

// k indexes the four registers eax, ebx, ecx, edx and must be 0 to 3.
uint32_t CpuFeature(int k) {
  uint32_t features[4];
  GetCpuFeatures(features);
  return features[k];
}
}  // namespace

int FindSystemVariable(const char* name) {
  if (!name) return -1;
  for (int key = 0; key < SYSTEM_VARIABLE_COUNT; ++key)
    if (SameNameIgnoringCase(name, SystemVariableNames[key])) return key;
  return -1;
}

int32_t Builtin_getsystem(uint32_t* args) {
  switch (FindSystemVariable(ArgPtr(args, 0))) {
    case SYSTEM_fullscreen: return g_fullScreen;
    case SYSTEM_width: return GetSystemMetrics(SM_CXSCREEN);
    case SYSTEM_height: return GetSystemMetrics(SM_CYSCREEN);
    case SYSTEM_depth: return DesktopDepth();
    case SYSTEM_cpu_clock: return static_cast<int32_t>(MeasureCpuClock());
    case SYSTEM_cpu_vender: return GetCpuVendor();
    case SYSTEM_cpu_feature_eax: return static_cast<int32_t>(CpuFeature(0));
    case SYSTEM_cpu_feature_ebx: return static_cast<int32_t>(CpuFeature(1));
    case SYSTEM_cpu_feature_ecx: return static_cast<int32_t>(CpuFeature(2));
    case SYSTEM_cpu_feature_edx: return static_cast<int32_t>(CpuFeature(3));
    case SYSTEM_os_platform: return static_cast<int32_t>(g_osVersion.dwPlatformId);
    case SYSTEM_os_major: return static_cast<int32_t>(g_osVersion.dwMajorVersion);
    case SYSTEM_os_minor: return static_cast<int32_t>(g_osVersion.dwMinorVersion);
    case SYSTEM_os_build: return static_cast<int32_t>(g_osVersion.dwBuildNumber);
    case SYSTEM_global_focus: return g_globalFocus;
    case SYSTEM_global_sound: return g_globalSound;
    case SYSTEM_color_mapping: return g_colorMapping;
    case SYSTEM_smoothing: return g_smoothing;
    case SYSTEM_sp_count: return CountSprites();
  }
  return 0;
}

int32_t Builtin_setsystem(uint32_t* args) {
  const int32_t value = ArgInt(args, 1);
  switch (FindSystemVariable(ArgPtr(args, 0))) {
    case SYSTEM_fullscreen:
      // Setting the mode already in force sends no request and returns 0, just as an unknown name
      // does.
      if (value == g_fullScreen) return 0;
      return SendGuiRequest(WM_SET_FULLSCREEN, static_cast<WPARAM>(value), 0);
    case SYSTEM_global_focus: g_globalFocus = value; return 1;
    case SYSTEM_global_sound: g_globalSound = value; return 1;
    case SYSTEM_color_mapping: g_colorMapping = value; return 1;
    case SYSTEM_smoothing: g_smoothing = value; return 1;
  }
  return 0;
}
