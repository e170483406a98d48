// Placeholder until the file layer lands: loose files only.
#include "host/files/exp_file.h"

#include <windows.h>

struct FastFile {
  HANDLE handle;
};
struct ExpFile {
  FastFile* file;
};

FastFile* OpenFastFile(const char* path) {
  // Other handles may read the file while this one is open, but none may open it for writing.
  HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (h == INVALID_HANDLE_VALUE) return nullptr;
  return new FastFile{h};
}
int CloseFastFile(FastFile* f) {
  if (!f) return 0;
  CloseHandle(f->handle);
  delete f;
  return 1;
}
int32_t SeekFastFile(FastFile* f, int32_t offset, int origin) {
  if (!f) return -1;
  // The origins 0, 1 and 2 equal FILE_BEGIN, FILE_CURRENT and FILE_END, so they pass through
  // unchanged. A failed move gives INVALID_SET_FILE_POINTER, which becomes -1 here.
  return static_cast<int32_t>(SetFilePointer(f->handle, offset, nullptr, origin));
}
int ReadFastFile(FastFile* f, void* buffer, int32_t count, uint32_t* bytes_read) {
  if (!f) return 0;
  DWORD n = 0;
  const BOOL ok = ReadFile(f->handle, buffer, static_cast<DWORD>(count), &n, nullptr);
  // At the end of the file ReadFile succeeds with n at 0, so callers see the end by this count and
  // not by the result.
  if (bytes_read) *bytes_read = n;
  return ok;
}
ExpFile* OpenExpFile(const char* path) {
  FastFile* f = OpenFastFile(path);
  return f ? new ExpFile{f} : nullptr;
}
int CloseExpFile(ExpFile* f) {
  if (!f) return 0;
  // The ExpFile owns its FastFile, so closing it also closes the Windows handle.
  CloseFastFile(f->file);
  delete f;
  return 1;
}
int32_t GetExpFileSize(ExpFile* f) {
  return f ? static_cast<int32_t>(GetFileSize(f->file->handle, nullptr)) : -1;
}
int32_t SeekExpFile(ExpFile* f, int32_t offset, int origin) {
  return f ? SeekFastFile(f->file, offset, origin) : -1;
}
int ReadExpFile(ExpFile* f, void* buffer, int32_t count, uint32_t* bytes_read) {
  return f && buffer ? ReadFastFile(f->file, buffer, count, bytes_read) : 0;
}
