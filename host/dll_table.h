// The plug-in modules (DLLs) that scripts load: 256 slots, 0 to 255.
#pragma once

constexpr int DLL_SLOT_COUNT = 256;

// Takes the current directory out of the loader's search for every later load; called
// once at start-up, right after the program folder is known.
void RemoveCurrentDirectoryFromDllSearch();

// Loads the module into the lowest empty slot: the slot, or -1 when all are in use or the
// module cannot be loaded. A path with a folder part is taken relative to the current
// directory; a bare name is searched in the program folder and the system folders,
// never in the current directory.
int LoadDll(const char* path);
// Unloads the module of the slot: 1, or 0 for a slot outside 0..255 or an empty one.
int FreeDll(int slot);
// The address of the module's export name; null for a bad or empty slot, a null name or
// a name that the module does not export.
void* GetDllProc(int slot, const char* name);
// Unloads every module and empties the table. Returns 1.
int FreeAllDlls();
// The script runtime's start: the same as FreeAllDlls. Returns 1.
int InitDlls();
