#include "host/replacing_file.h"

#include <windows.h>

#include <cwchar>

namespace {
// An ANSI path has fewer than MAX_PATH characters; made absolute against a current folder
// of as many, with a long-path prefix, it still fits.
constexpr DWORD kLongPathChars = 2 * MAX_PATH + 16;

int WriteToHandle(void* handle, const void* data, uint32_t size, uint32_t* written) {
  DWORD n = 0;
  const BOOL ok = WriteFile(handle, data, size, &n, nullptr);
  *written = n;
  return ok;
}
}  // namespace

int (*g_replacingFileWrite)(void*, const void*, uint32_t, uint32_t*) = WriteToHandle;

struct ReplacingFile {
  HANDLE handle;
  bool failed;
  wchar_t target[kLongPathChars];  // the long-path forms of the two names
  wchar_t temporary[kLongPathChars + 16];
};

namespace {
constexpr wchar_t kLongPrefix[] = L"\\\\?\\";
constexpr wchar_t kLongUncPrefix[] = L"\\\\?\\UNC\\";

// The absolute long-path form (\\?\C:\... or \\?\UNC\server\...) of an ANSI path.
bool LongPath(const char* path, wchar_t* out) {
  wchar_t wide[MAX_PATH + 1];
  if (!path || !path[0] || !MultiByteToWideChar(CP_ACP, 0, path, -1, wide, MAX_PATH + 1))
    return false;
  wchar_t full[kLongPathChars];
  const DWORD n = GetFullPathNameW(wide, kLongPathChars, full, nullptr);
  if (n == 0 || n >= kLongPathChars - 8) return false;
  if (std::wcsncmp(full, kLongPrefix, 4) == 0) {
    std::wcscpy(out, full);
  } else if (full[0] == L'\\' && full[1] == L'\\') {
    std::wcscpy(out, kLongUncPrefix);
    std::wcscat(out, full + 2);
  } else {
    std::wcscpy(out, kLongPrefix);
    std::wcscat(out, full);
  }
  return true;
}

// A new file "~XXXXXXXX.tmp" in the target's folder, created exclusively.
HANDLE CreateTemporary(const wchar_t* target, wchar_t* temporary) {
  const wchar_t* slash = std::wcsrchr(target, L'\\');
  const size_t folder = static_cast<size_t>(slash - target) + 1;
  static volatile LONG counter;
  for (int attempt = 0; attempt < 64; ++attempt) {
    const DWORD unique = (GetCurrentProcessId() << 16) ^ GetTickCount() ^
                         static_cast<DWORD>(InterlockedIncrement(&counter)) * 0x9E3779B9u;
    std::wmemcpy(temporary, target, folder);
    swprintf(temporary + folder, 16, L"~%08lX.tmp", static_cast<unsigned long>(unique));
    const HANDLE handle = CreateFileW(temporary, GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return handle;
  }
  return INVALID_HANDLE_VALUE;
}
}  // namespace

ReplacingFile* BeginReplacingFile(const char* path) {
  auto* file = static_cast<ReplacingFile*>(HeapAlloc(GetProcessHeap(), 0, sizeof(ReplacingFile)));
  if (!file) return nullptr;
  file->failed = false;
  if (!LongPath(path, file->target) ||
      (file->handle = CreateTemporary(file->target, file->temporary)) == INVALID_HANDLE_VALUE) {
    HeapFree(GetProcessHeap(), 0, file);
    return nullptr;
  }
  return file;
}

int WriteReplacingFile(ReplacingFile* file, const void* data, size_t size) {
  if (!file || file->failed) return 0;
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const DWORD chunk = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
    uint32_t written = 0;
    if (!g_replacingFileWrite(file->handle, bytes, chunk, &written) || written != chunk) {
      file->failed = true;
      return 0;
    }
    bytes += chunk;
    size -= chunk;
  }
  return 1;
}

int CommitReplacingFile(ReplacingFile* file) {
  if (!file) return 0;
  bool ok = !file->failed && FlushFileBuffers(file->handle);
  ok = CloseHandle(file->handle) && ok;
  ok = ok && MoveFileExW(file->temporary, file->target,
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  if (!ok) DeleteFileW(file->temporary);
  HeapFree(GetProcessHeap(), 0, file);
  return ok ? 1 : 0;
}

void AbandonReplacingFile(ReplacingFile* file) {
  if (!file) return;
  CloseHandle(file->handle);
  DeleteFileW(file->temporary);
  HeapFree(GetProcessHeap(), 0, file);
}

int SaveFileReplacing(const char* path, const void* data, size_t size) {
  ReplacingFile* file = BeginReplacingFile(path);
  if (!file) return 0;
  WriteReplacingFile(file, data, size);
  return CommitReplacingFile(file);
}
