// The builtins of the host services.

#include <windows.h>

#include "host/clock.h"
#include "host/dll_table.h"
#include "host/wallpaper.h"
#include "script/builtins/builtin.h"

int32_t Builtin_getcount(uint32_t* args) { return GetCounter(ArgInt(args, 0)); }

int32_t Builtin_setcount(uint32_t* args) { return SetCounter(ArgInt(args, 0), ArgInt(args, 1)); }

int32_t Builtin_gettime(uint32_t* args) {
  if (SYSTEMTIME* record = ArgPtr<SYSTEMTIME>(args, 0)) GetLocalTime(record);
  return 1;
}

int32_t Builtin_fps(uint32_t*) { return CountFps(); }

int32_t Builtin_wallpaper(uint32_t* args) { return SetWallpaper(ArgPtr(args, 0), ArgInt(args, 1)); }

int32_t Builtin_dll_load(uint32_t* args) { return LoadDll(ArgPtr(args, 0)); }

int32_t Builtin_dll_unload(uint32_t* args) { return FreeDll(ArgInt(args, 0)); }

int32_t Builtin_dll_proc(uint32_t* args) {
  return static_cast<int32_t>(reinterpret_cast<uintptr_t>(GetDllProc(ArgInt(args, 0), ArgPtr(args, 1))));
}
