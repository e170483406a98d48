// The builtins of the host services: stopwatch counters, date and time, frames per second,
// the wallpaper and the plug-in modules.
#pragma once

#include <cstdint>

int32_t Builtin_getcount(uint32_t* args);
int32_t Builtin_setcount(uint32_t* args);
int32_t Builtin_gettime(uint32_t* args);
int32_t Builtin_fps(uint32_t* args);
int32_t Builtin_wallpaper(uint32_t* args);
int32_t Builtin_dll_load(uint32_t* args);
int32_t Builtin_dll_unload(uint32_t* args);
int32_t Builtin_dll_proc(uint32_t* args);
