// The settings chain: up to three configure.cfg files read into the globals at start, and
// the write-back of the full-screen state and the window bounds at exit.
#include "host/settings.h"

#include <windows.h>
#include <shlobj.h>

#include <cstring>

#include "host/profile_writer.h"
#include "host/startup.h"
#include "host/text.h"

char g_company[260];
char g_product[260];
int32_t g_inheritance;
int32_t g_debugMode;
int32_t g_errorLevel;
int32_t g_multiInstance;
char g_title[256];
int32_t g_fileSystem;
int32_t g_resize;
int32_t g_restoreBounds;
int32_t g_windowLeft;
int32_t g_windowTop;
int32_t g_windowWidth;
int32_t g_windowHeight;
int32_t g_screenWidth;
int32_t g_screenHeight;
int32_t g_screenDepth;
int32_t g_startFullScreen;
int32_t g_fixedAspectRatio;
int32_t g_smoothing;
int32_t g_mmx;
int32_t g_multiThreading;
int32_t g_useDirect3D;
int32_t g_useDirectSound;
int32_t g_useDirectMusic;
int32_t g_useDirectInput;
int32_t g_useNet;
int32_t g_useCdAudio;
int32_t g_globalFocus;
int32_t g_globalSound;
int32_t g_confirmation;
char g_scriptFile[260];
int32_t g_programSize;
int32_t g_stackSize;
int32_t g_heapSize;
char g_settingsPath[260];

namespace {
// A FileSystem value that names neither archives (1) nor loose files (2) means both.
int32_t FixFileSystem(int32_t value) { return (value & 3) ? value : 3; }

// One key of configure.cfg. A string key has text and its buffer size (values are cut to
// size - 1 bytes); an integer key has number and its default. String defaults are empty.
struct SettingKey {
  const char* section;
  const char* key;
  int32_t* number;
  int32_t default_number;
  char* text;
  size_t text_size;
  int32_t (*fix)(int32_t);  // applied after each file is read, when set
};

#define INTEGER(section, key, global, value) {section, key, &global, value, nullptr, 0, nullptr}
#define STRING(section, key, global) {section, key, nullptr, 0, global, sizeof global, nullptr}

// Every key the runtime reads, in reading order. ([Font] belongs to the settings tool.)
const SettingKey kSettingKeys[] = {
    STRING("General", "Company", g_company),
    STRING("General", "Product", g_product),
    INTEGER("General", "Inheritance", g_inheritance, 1),
    INTEGER("General", "DebugMode", g_debugMode, 0),
    INTEGER("General", "Error", g_errorLevel, 1),
    INTEGER("General", "MultiInstance", g_multiInstance, 0),
    STRING("General", "Title", g_title),
    {"General", "FileSystem", &g_fileSystem, 1, nullptr, 0, FixFileSystem},
    INTEGER("Window", "Resize", g_resize, 0),
    INTEGER("Window", "RestoreBounds", g_restoreBounds, 1),
    INTEGER("Window", "WindowLeft", g_windowLeft, 0),
    INTEGER("Window", "WindowTop", g_windowTop, 0),
    INTEGER("Window", "WindowWidth", g_windowWidth, 0),
    INTEGER("Window", "WindowHeight", g_windowHeight, 0),
    INTEGER("Screen", "Width", g_screenWidth, 1280),
    INTEGER("Screen", "Height", g_screenHeight, 720),
    INTEGER("Screen", "Depth", g_screenDepth, 24),
    INTEGER("Screen", "FullScreen", g_startFullScreen, 0),
    INTEGER("Screen", "FixedAspectRatio", g_fixedAspectRatio, 1),
    INTEGER("Screen", "Smoothing", g_smoothing, 1),
    INTEGER("System", "MMX", g_mmx, 1),
    INTEGER("System", "MultiThreading", g_multiThreading, 1),
    INTEGER("System", "Direct3D", g_useDirect3D, 1),
    INTEGER("System", "DirectSound", g_useDirectSound, 1),
    INTEGER("System", "DirectMusic", g_useDirectMusic, 0),
    INTEGER("System", "DirectInput", g_useDirectInput, 0),
    INTEGER("System", "Net", g_useNet, 0),
    INTEGER("Drive", "CD", g_useCdAudio, 0),
    INTEGER("Option", "GlobalFocus", g_globalFocus, 1),
    INTEGER("Option", "GlobalSound", g_globalSound, 1),
    INTEGER("Option", "Confirmation", g_confirmation, 1),
    STRING("Script", "Load", g_scriptFile),
    INTEGER("Script", "ProgramSize", g_programSize, 0),
    INTEGER("Script", "StackSize", g_stackSize, 0x40000),
    INTEGER("Script", "HeapSize", g_heapSize, 0x800000),
};

#undef INTEGER
#undef STRING

// The globals hold their defaults from the start, before the chain runs.
const bool kDefaultsSet = (SetDefaultSettings(), true);

// path := the parts joined; false (path untouched) when the result would not fit in a
// path buffer of 260 bytes.
bool JoinPath(char* path, const char* a, const char* b, const char* c = "") {
  const size_t la = std::strlen(a), lb = std::strlen(b), lc = std::strlen(c);
  if (la + lb + lc >= MAX_PATH) return false;
  char joined[MAX_PATH];
  std::memcpy(joined, a, la);
  std::memcpy(joined + la, b, lb);
  std::memcpy(joined + la + lb, c, lc + 1);
  std::memcpy(path, joined, la + lb + lc + 1);
  return true;
}

// The separator to put between folder and a name: none when the folder ends in one (the
// shell can give My Documents as a path ending in a backslash).
const char* Separator(const char* folder) { return EndsWithSeparator(folder) ? "" : "\\"; }

// Appends "\" and name to folder and creates that folder when it does not exist (one level).
bool EnterFolder(char* folder, const char* name) {
  if (!JoinPath(folder, folder, Separator(folder), name)) return false;
  return FileExists(folder) || CreateDirectoryA(folder, nullptr);
}

// The third file: configure.cfg in My Documents\Company\Product, its folders created.
bool FindUserSettings(char* path) {
  if (!GetSpecialFolderPath(nullptr, CSIDL_PERSONAL, path)) return false;
  return EnterFolder(path, g_company) && EnterFolder(path, g_product) &&
         JoinPath(path, path, Separator(path), "configure.cfg");
}

// Makes path the last file of the chain and reads it when it exists.
void ReadChainFile(const char* path) {
  CopyText(g_settingsPath, sizeof g_settingsPath, path);
  if (FileExists(path)) ReadSettings(path);
}
}  // namespace

void SetDefaultSettings() {
  for (const SettingKey& k : kSettingKeys) {
    if (k.text)
      k.text[0] = 0;
    else
      *k.number = k.default_number;
  }
}

int ReadSettings(const char* path) {
  for (const SettingKey& k : kSettingKeys) {
    if (k.text) {
      // Read whole, then cut at a character boundary: the profile reader may cut a
      // double-byte character in two.
      char value[4096] = {};
      GetPrivateProfileStringA(k.section, k.key, k.text, value, sizeof value, path);
      CopyText(k.text, k.text_size, value);
    } else {
      *k.number = static_cast<int32_t>(GetPrivateProfileIntA(k.section, k.key, *k.number, path));
    }
  }
  for (const SettingKey& k : kSettingKeys)
    if (k.fix) *k.number = k.fix(*k.number);
  return 1;
}

int WriteSettings(const char* path) {
  if (!path || !path[0]) return 1;
  const char* const keys[] = {"WindowLeft", "WindowTop", "WindowWidth", "WindowHeight"};
  const int32_t values[] = {g_windowLeft, g_windowTop, g_windowWidth, g_windowHeight};
  char numbers[4][16];
  ProfileChange changes[5] = {{"Screen", "FullScreen", g_fullScreen ? "1" : "0"}};
  for (int i = 0; i < 4; ++i) {
    FormatText(numbers[i], sizeof numbers[i], "%d", g_restoreBounds ? static_cast<int>(values[i]) : 0);
    changes[i + 1] = {"Window", keys[i], numbers[i]};
  }
  WriteProfileChanges(path, changes, 5);
  return 1;
}

// Each file of the chain becomes g_settingsPath when it is reached, whether or not it
// exists. A path that would not fit in 259 characters ends the chain where it stands, as a
// folder that cannot be created does.
void ReadSettingsChain(const char* program_folder, const char* base_name) {
  SetDefaultSettings();
  g_settingsPath[0] = 0;
  char path[MAX_PATH];
  if (!JoinPath(path, program_folder, base_name, ".cfg")) return;
  ReadChainFile(path);
  if (!g_inheritance) return;
  if (!JoinPath(path, program_folder, "configure.cfg")) return;
  ReadChainFile(path);
  if (!g_inheritance || !g_company[0] || !g_product[0]) return;
  if (!FindUserSettings(path)) return;
  ReadChainFile(path);
}

int FileExists(const char* path) {
  if (!path) return 0;
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA(path, &data);
  if (find == INVALID_HANDLE_VALUE) return 0;
  FindClose(find);
  return 1;
}

int GetSpecialFolderPath(HWND__* owner_window, int folder_id, char* out) {
  IMalloc* allocator = nullptr;
  if (FAILED(SHGetMalloc(&allocator)) || !allocator) return 0;
  LPITEMIDLIST items = nullptr;
  if (FAILED(SHGetSpecialFolderLocation(owner_window, folder_id, &items)) || !items) {
    allocator->Release();
    return 0;
  }
  const BOOL converted = SHGetPathFromIDListA(items, out);
  allocator->Free(items);
  allocator->Release();
  return converted ? 1 : 0;
}
