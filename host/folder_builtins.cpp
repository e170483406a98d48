// Folder builtins: directory searches, the special folders, the current directory and
// folder creation and removal.
#include <windows.h>

#include <cstring>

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
}  // namespace

int32_t Builtin_find_first(uint32_t* args) {
  const HANDLE find = FindFirstFileA(ArgPtr(args, 0), ArgPtr<WIN32_FIND_DATAA>(args, 1));
  return static_cast<int32_t>(reinterpret_cast<uintptr_t>(find));
}

int32_t Builtin_find_next(uint32_t* args) {
  return FindNextFileA(ArgPtr<void>(args, 0), ArgPtr<WIN32_FIND_DATAA>(args, 1));
}

int32_t Builtin_find_close(uint32_t* args) { return FindClose(ArgPtr<void>(args, 0)); }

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
  return EndFolderPath(buffer, GetCurrentDirectoryA(kPathSize, buffer));
}

int32_t Builtin_dir_setcur(uint32_t* args) { return SetCurrentDirectoryA(ArgPtr(args, 0)); }

int32_t Builtin_dir_create(uint32_t* args) { return CreateDirectoryA(ArgPtr(args, 0), nullptr); }

int32_t Builtin_dir_delete(uint32_t* args) { return RemoveDirectoryA(ArgPtr(args, 0)); }
