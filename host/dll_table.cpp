// The plug-in module table.
#include "host/dll_table.h"

#include <windows.h>

#include "host/text.h"

namespace {
HMODULE g_dllTable[DLL_SLOT_COUNT];

bool HasFolderPart(const char* path) {
  return FindLastSeparator(path) != nullptr || FindLastChar(path, ':') != nullptr;
}

// Newer than the headers' target version: the program folder, the system folders and
// folders added by the program, never the current directory or PATH.
constexpr DWORD kLoadLibrarySearchDefaultDirs = 0x00001000;

HMODULE LoadModule(const char* path) {
  if (!HasFolderPart(path)) {
    // A bare name is looked up in the program folder first. The current directory, which
    // scripts move with dir_setcur, is left out, so a module planted there is not taken;
    // the start-up removed it from the default search as well for systems without the
    // search flags.
    HMODULE module = LoadLibraryExA(path, nullptr, kLoadLibrarySearchDefaultDirs);
    if (!module && GetLastError() == ERROR_INVALID_PARAMETER) module = LoadLibraryA(path);
    return module;
  }
  // The loader resolves a relative path itself through its search order; resolving it
  // against the current directory first names exactly one file, and the altered search
  // path then finds the module's own dependencies beside it.
  char full[MAX_PATH];
  const DWORD length = GetFullPathNameA(path, sizeof full, full, nullptr);
  if (length == 0 || length >= sizeof full) return nullptr;
  return LoadLibraryExA(full, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}
}  // namespace

void RemoveCurrentDirectoryFromDllSearch() {
  // SetDllDirectoryA is newer than the headers' target version.
  using SetDllDirectoryFunction = BOOL(WINAPI*)(LPCSTR);
  HMODULE kernel = GetModuleHandleA("kernel32.dll");
  auto set_dll_directory = reinterpret_cast<SetDllDirectoryFunction>(
      reinterpret_cast<void*>(GetProcAddress(kernel, "SetDllDirectoryA")));
  if (set_dll_directory) set_dll_directory("");
}

int LoadDll(const char* path) {
  if (!path) return -1;
  int slot = 0;
  while (slot < DLL_SLOT_COUNT && g_dllTable[slot]) ++slot;
  if (slot == DLL_SLOT_COUNT) return -1;
  HMODULE module = LoadModule(path);
  if (!module) return -1;
  g_dllTable[slot] = module;
  return slot;
}

int FreeDll(int slot) {
  if (slot < 0 || slot >= DLL_SLOT_COUNT || !g_dllTable[slot]) return 0;
  FreeLibrary(g_dllTable[slot]);
  g_dllTable[slot] = nullptr;
  return 1;
}

void* GetDllProc(int slot, const char* name) {
  if (slot < 0 || slot >= DLL_SLOT_COUNT || !g_dllTable[slot] || !name) return nullptr;
  return reinterpret_cast<void*>(GetProcAddress(g_dllTable[slot], name));
}

int FreeAllDlls() {
  for (int slot = 0; slot < DLL_SLOT_COUNT; ++slot) FreeDll(slot);
  return 1;
}

int InitDlls() { return FreeAllDlls(); }
