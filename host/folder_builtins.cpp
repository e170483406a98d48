// Folder builtins: directory searches, the special folders, the current directory and
// folder creation and removal. A null path, pattern, record or buffer gives the failure
// result without calling anything.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "host/frame_window.h"
#include "host/settings.h"
#include "host/text.h"
#include "script/builtins/builtin.h"

namespace {
constexpr size_t kPathSize = MAX_PATH;

static_assert(sizeof(WIN32_FIND_DATAA) == 320, "the search record scripts pass is 320 bytes");
static_assert(offsetof(WIN32_FIND_DATAA, cFileName) == 44, "the name lies at offset 44");

// A folder path of length bytes in buffer, with a final separator: its length, or 0 when
// it is empty, too long, or the separator would not fit.
int32_t EndFolderPath(char* buffer, size_t length) {
  if (length == 0 || length >= kPathSize) return 0;
  if (EndsWithSeparator(buffer)) return static_cast<int32_t>(length);
  if (length + 2 > kPathSize) return 0;
  buffer[length] = '\\';
  buffer[length + 1] = 0;
  return static_cast<int32_t>(length + 1);
}

// The searches that find_first began and find_close has not ended: find_next and
// find_close take no other handle. Builtins run under the builtin lock, which guards it.
std::vector<HANDLE> g_searches;

std::vector<HANDLE>::iterator FindSearch(const uint32_t* args) {
  return std::find(g_searches.begin(), g_searches.end(), ArgPtr<void>(args, 0));
}
}  // namespace

int32_t Builtin_find_first(uint32_t* args) {
  const char* pattern = ArgPtr(args, 0);
  WIN32_FIND_DATAA* record = ArgPtr<WIN32_FIND_DATAA>(args, 1);
  if (!pattern || !record) return -1;
  const HANDLE find = FindFirstFileA(pattern, record);
  if (find == INVALID_HANDLE_VALUE) return -1;
  try {
    g_searches.push_back(find);
  } catch (const std::bad_alloc&) {
    FindClose(find);
    return -1;
  }
  return static_cast<int32_t>(reinterpret_cast<uintptr_t>(find));
}

int32_t Builtin_find_next(uint32_t* args) {
  WIN32_FIND_DATAA* record = ArgPtr<WIN32_FIND_DATAA>(args, 1);
  if (!record || FindSearch(args) == g_searches.end()) return 0;
  return FindNextFileA(ArgPtr<void>(args, 0), record);
}

int32_t Builtin_find_close(uint32_t* args) {
  const auto search = FindSearch(args);
  if (search == g_searches.end()) return 0;
  g_searches.erase(search);
  return FindClose(ArgPtr<void>(args, 0));
}

// '$' is the Windows folder, '%' the system folder, anything else a special-folder id.
int32_t Builtin_dir_getpath(uint32_t* args) {
  const int32_t folder = ArgInt(args, 0);
  char* buffer = ArgPtr(args, 1);
  if (!buffer) return 0;
  buffer[0] = 0;
  size_t length;
  if (folder == '$') {
    length = GetWindowsDirectoryA(buffer, kPathSize);
  } else if (folder == '%') {
    length = GetSystemDirectoryA(buffer, kPathSize);
  } else {
    if (!GetSpecialFolderPath(g_frameWindow, folder, buffer)) return 0;
    length = std::strlen(buffer);
  }
  return EndFolderPath(buffer, length);
}

int32_t Builtin_dir_getcur(uint32_t* args) {
  char* buffer = ArgPtr(args, 0);
  if (!buffer) return 0;
  return EndFolderPath(buffer, GetCurrentDirectoryA(kPathSize, buffer));
}

int32_t Builtin_dir_setcur(uint32_t* args) {
  const char* path = ArgPtr(args, 0);
  return path ? SetCurrentDirectoryA(path) : 0;
}

int32_t Builtin_dir_create(uint32_t* args) {
  const char* path = ArgPtr(args, 0);
  return path ? CreateDirectoryA(path, nullptr) : 0;
}

int32_t Builtin_dir_delete(uint32_t* args) {
  const char* path = ArgPtr(args, 0);
  return path ? RemoveDirectoryA(path) : 0;
}
