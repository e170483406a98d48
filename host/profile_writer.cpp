#include "host/profile_writer.h"

#include <windows.h>

#include <new>
#include <string>

#include "host/replacing_file.h"
#include "host/profile_edit.h"
#include "host/text.h"

namespace {
// Text files larger than this are not settings files.
constexpr DWORD kMaxProfileSize = 64u << 20;

// Where the platform's profile functions look for a file of this name.
bool ProfilePath(const char* file, std::string* path) {
  if (FindLastSeparator(file)) {
    *path = file;
    return true;
  }
  char folder[MAX_PATH];
  const UINT n = GetWindowsDirectoryA(folder, sizeof folder);
  if (n == 0 || n >= sizeof folder) return false;
  *path = std::string(folder) + (EndsWithSeparator(folder) ? "" : "\\") + file;
  return true;
}

// The whole file, or an empty text when it does not exist; false when it cannot be read.
bool ReadProfile(const std::string& path, std::string* text) {
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND;
  }
  const DWORD size = GetFileSize(file, nullptr);
  bool ok = size != INVALID_FILE_SIZE && size <= kMaxProfileSize;
  if (ok) {
    text->resize(size);
    DWORD read = 0;
    ok = (size == 0 || ReadFile(file, &(*text)[0], size, &read, nullptr)) && read == size;
  }
  CloseHandle(file);
  // Files in UTF-16 are not ours to rewrite byte by byte.
  if (ok && text->size() >= 2 &&
      (text->compare(0, 2, "\xFF\xFE") == 0 || text->compare(0, 2, "\xFE\xFF") == 0))
    ok = false;
  return ok;
}
}  // namespace

int WriteProfileChanges(const char* file, const ProfileChange* changes, size_t count) {
  if (!file || !file[0]) return 0;
  for (size_t i = 0; i < count; ++i)
    if (!changes[i].section) return 0;
  try {
    std::string path, text;
    if (!ProfilePath(file, &path) || !ReadProfile(path, &text)) return 0;
    for (size_t i = 0; i < count; ++i)
      EditProfileText(&text, changes[i].section, changes[i].key, changes[i].value);
    if (!SaveFileReplacing(path.c_str(), text.data(), text.size())) return 0;
    // The platform may keep the old text of the file cached: let it read the file anew.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, path.c_str());
    return 1;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}
