// The system variables of getsystem and setsystem.
#pragma once

#include <cstdint>

// g_colorMapping (color_mapping) belongs to the blits that read it: written only by
// setsystem.
#include "graphics/blend/blend_mode.h"

// The names of the system variables, in key order; compared without regard to case.
#define SYSTEM_VARIABLE_LIST(X) \
  X(fullscreen)                 \
  X(width)                      \
  X(height)                     \
  X(depth)                      \
  X(cpu_clock)                  \
  X(cpu_vender)                 \
  X(cpu_feature_eax)            \
  X(cpu_feature_ebx)            \
  X(cpu_feature_ecx)            \
  X(cpu_feature_edx)            \
  X(os_platform)                \
  X(os_major)                   \
  X(os_minor)                   \
  X(os_build)                   \
  X(global_focus)               \
  X(global_sound)               \
  X(color_mapping)              \
  X(smoothing)                  \
  X(sp_count)

enum SystemVariable {
#define SYSTEM_VARIABLE_KEY(name) SYSTEM_##name,
  SYSTEM_VARIABLE_LIST(SYSTEM_VARIABLE_KEY)
#undef SYSTEM_VARIABLE_KEY
  SYSTEM_VARIABLE_COUNT
};

extern const char* const SystemVariableNames[SYSTEM_VARIABLE_COUNT];

// The key of a name, or -1 for a null name or one that the table lacks.
int FindSystemVariable(const char* name);
