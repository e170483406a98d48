// File builtins: the C runtime's buffered files, whole-file loads through the file layer,
// file management, attributes and times, and the start of other programs. Each calls one
// platform operation and reports failure by its result only; a null path, file, buffer or
// text gives that failure result without calling anything.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/files/exp_file.h"
#include "host/settings.h"
#include "script/builtins/builtin.h"

namespace {
int32_t Address(const void* p) { return static_cast<int32_t>(reinterpret_cast<uintptr_t>(p)); }

static_assert(sizeof(SYSTEMTIME) == 16, "the date record scripts pass is 16 bytes");

void FreeAndClose(void* block, ExpFile* file) {
  std::free(block);
  CloseExpFile(file);
}
}  // namespace

int32_t Builtin_fopen(uint32_t* args) {
  const char* path = ArgPtr(args, 0);
  const char* mode = ArgPtr(args, 1);
  return path && mode ? Address(std::fopen(path, mode)) : 0;
}

int32_t Builtin_fclose(uint32_t* args) {
  FILE* file = ArgPtr<FILE>(args, 0);
  return file ? std::fclose(file) : -1;
}

int32_t Builtin_fread(uint32_t* args) {
  void* buffer = ArgPtr<void>(args, 0);
  FILE* file = ArgPtr<FILE>(args, 3);
  if (!buffer || !file) return 0;
  return static_cast<int32_t>(std::fread(buffer, ArgWord(args, 1), ArgWord(args, 2), file));
}

int32_t Builtin_fwrite(uint32_t* args) {
  const void* buffer = ArgPtr<void>(args, 0);
  FILE* file = ArgPtr<FILE>(args, 3);
  if (!buffer || !file) return 0;
  return static_cast<int32_t>(std::fwrite(buffer, ArgWord(args, 1), ArgWord(args, 2), file));
}

int32_t Builtin_fseek(uint32_t* args) {
  FILE* file = ArgPtr<FILE>(args, 0);
  return file ? std::fseek(file, ArgInt(args, 1), ArgInt(args, 2)) : -1;
}

int32_t Builtin_ftell(uint32_t* args) {
  FILE* file = ArgPtr<FILE>(args, 0);
  return file ? std::ftell(file) : -1;
}

int32_t Builtin_fgets(uint32_t* args) {
  char* buffer = ArgPtr(args, 0);
  FILE* file = ArgPtr<FILE>(args, 2);
  return buffer && file ? Address(std::fgets(buffer, ArgInt(args, 1), file)) : 0;
}

int32_t Builtin_fputs(uint32_t* args) {
  const char* text = ArgPtr(args, 0);
  FILE* file = ArgPtr<FILE>(args, 1);
  return text && file ? std::fputs(text, file) : -1;
}

// Loads size bytes from offset (size <= 0: the whole file) into a new block of the C
// runtime's heap, which the script frees. An offset beyond the end or a failed read gives
// 0, never a block of wrong bytes; bytes after a short read are zero.
int32_t Builtin_mload(uint32_t* args) {
  ExpFile* file = OpenExpFile(ArgPtr(args, 0));
  if (!file) return 0;
  const int32_t offset = ArgInt(args, 1);
  int32_t size = ArgInt(args, 2);
  const int32_t file_size = GetExpFileSize(file);
  if (size <= 0) size = file_size;
  char* block = static_cast<char*>(std::malloc(static_cast<size_t>(size)));
  if (!block) {
    CloseExpFile(file);
    return 0;
  }
  if (offset > 0 && (offset > file_size || SeekExpFile(file, offset, 0) == -1)) {
    FreeAndClose(block, file);
    return 0;
  }
  uint32_t read = 0;
  if (!ReadExpFile(file, block, size, &read)) {
    FreeAndClose(block, file);
    return 0;
  }
  if (read < static_cast<uint32_t>(size)) std::memset(block + read, 0, size - read);
  CloseExpFile(file);
  return Address(block);
}

int32_t Builtin_file_copy(uint32_t* args) {
  const char* from = ArgPtr(args, 0);
  const char* to = ArgPtr(args, 1);
  return from && to ? CopyFileA(from, to, ArgInt(args, 2)) : 0;
}

int32_t Builtin_file_move(uint32_t* args) {
  const char* from = ArgPtr(args, 0);
  const char* to = ArgPtr(args, 1);
  return from && to ? MoveFileA(from, to) : 0;
}

int32_t Builtin_file_delete(uint32_t* args) {
  const char* path = ArgPtr(args, 0);
  return path ? DeleteFileA(path) : 0;
}

// The low 32 bits of the size of the first entry that a directory search finds.
int32_t Builtin_file_size(uint32_t* args) {
  const char* path = ArgPtr(args, 0);
  if (!path) return 0;
  WIN32_FIND_DATAA data;
  const HANDLE find = FindFirstFileA(path, &data);
  if (find == INVALID_HANDLE_VALUE) return 0;
  FindClose(find);
  return static_cast<int32_t>(data.nFileSizeLow);
}

int32_t Builtin_file_check(uint32_t* args) { return FileExists(ArgPtr(args, 0)); }

int32_t Builtin_file_getattr(uint32_t* args) {
  const char* path = ArgPtr(args, 0);
  return path ? static_cast<int32_t>(GetFileAttributesA(path)) : -1;
}

int32_t Builtin_file_setattr(uint32_t* args) {
  const char* path = ArgPtr(args, 0);
  return path ? SetFileAttributesA(path, ArgWord(args, 1)) : 0;
}

// The creation, access and write times in local time, each into its date record when
// that record is given.
int32_t Builtin_file_gettime(uint32_t* args) {
  if (!ArgPtr(args, 0)) return 0;
  const HANDLE file = CreateFileA(ArgPtr(args, 0), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  FILETIME times[3];
  BOOL ok = GetFileTime(file, &times[0], &times[1], &times[2]);
  for (int k = 0; k < 3 && ok; ++k) {
    SYSTEMTIME* record = ArgPtr<SYSTEMTIME>(args, 1 + k);
    FILETIME local;
    if (record) ok = FileTimeToLocalFileTime(&times[k], &local) && FileTimeToSystemTime(&local, record);
  }
  CloseHandle(file);
  return ok ? 1 : 0;
}

// Sets the times whose date records are given (read as local time); the others stay. A
// record that is no valid date sets nothing.
int32_t Builtin_file_settime(uint32_t* args) {
  if (!ArgPtr(args, 0)) return 0;
  const HANDLE file =
      CreateFileA(ArgPtr(args, 0), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  FILETIME times[3];
  const FILETIME* given[3] = {};
  BOOL ok = TRUE;
  for (int k = 0; k < 3 && ok; ++k) {
    const SYSTEMTIME* record = ArgPtr<SYSTEMTIME>(args, 1 + k);
    FILETIME local;
    if (!record) continue;
    ok = SystemTimeToFileTime(record, &local) && LocalFileTimeToFileTime(&local, &times[k]);
    given[k] = &times[k];
  }
  if (ok) ok = SetFileTime(file, given[0], given[1], given[2]);
  CloseHandle(file);
  return ok ? 1 : 0;
}

// Opens or runs file with the shell verb (null: the default verb).
int32_t Builtin_shell(uint32_t* args) {
  if (!ArgPtr(args, 1)) return 0;
  const HINSTANCE result = ShellExecuteA(nullptr, ArgPtr(args, 0), ArgPtr(args, 1), ArgPtr(args, 2),
                                         nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(result) > 32 ? 1 : 0;
}

int32_t Builtin_exec(uint32_t* args) {
  const char* command = ArgPtr(args, 0);
  return command && WinExec(command, SW_SHOWNORMAL) > 31 ? 1 : 0;
}
