// File builtins: the C runtime's buffered files, whole-file loads through the file layer,
// file management, attributes and times, and the start of other programs. Each calls one
// platform operation and reports failure by its result only.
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

int32_t Builtin_fopen(uint32_t* args) { return Address(std::fopen(ArgPtr(args, 0), ArgPtr(args, 1))); }

int32_t Builtin_fclose(uint32_t* args) { return std::fclose(ArgPtr<FILE>(args, 0)); }

int32_t Builtin_fread(uint32_t* args) {
  return static_cast<int32_t>(std::fread(ArgPtr<void>(args, 0), ArgWord(args, 1), ArgWord(args, 2),
                                         ArgPtr<FILE>(args, 3)));
}

int32_t Builtin_fwrite(uint32_t* args) {
  return static_cast<int32_t>(std::fwrite(ArgPtr<void>(args, 0), ArgWord(args, 1), ArgWord(args, 2),
                                          ArgPtr<FILE>(args, 3)));
}

int32_t Builtin_fseek(uint32_t* args) {
  return std::fseek(ArgPtr<FILE>(args, 0), ArgInt(args, 1), ArgInt(args, 2));
}

int32_t Builtin_ftell(uint32_t* args) { return std::ftell(ArgPtr<FILE>(args, 0)); }

int32_t Builtin_fgets(uint32_t* args) {
  return Address(std::fgets(ArgPtr(args, 0), ArgInt(args, 1), ArgPtr<FILE>(args, 2)));
}

int32_t Builtin_fputs(uint32_t* args) { return std::fputs(ArgPtr(args, 0), ArgPtr<FILE>(args, 1)); }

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
  return CopyFileA(ArgPtr(args, 0), ArgPtr(args, 1), ArgInt(args, 2));
}

int32_t Builtin_file_move(uint32_t* args) { return MoveFileA(ArgPtr(args, 0), ArgPtr(args, 1)); }

int32_t Builtin_file_delete(uint32_t* args) { return DeleteFileA(ArgPtr(args, 0)); }

// The low 32 bits of the size of the first entry that a directory search finds.
int32_t Builtin_file_size(uint32_t* args) {
  WIN32_FIND_DATAA data;
  const HANDLE find = FindFirstFileA(ArgPtr(args, 0), &data);
  if (find == INVALID_HANDLE_VALUE) return 0;
  FindClose(find);
  return static_cast<int32_t>(data.nFileSizeLow);
}

int32_t Builtin_file_check(uint32_t* args) { return FileExists(ArgPtr(args, 0)); }

int32_t Builtin_file_getattr(uint32_t* args) {
  return static_cast<int32_t>(GetFileAttributesA(ArgPtr(args, 0)));
}

int32_t Builtin_file_setattr(uint32_t* args) {
  return SetFileAttributesA(ArgPtr(args, 0), ArgWord(args, 1));
}

// The creation, access and write times in local time, each into its date record when
// that record is given.
int32_t Builtin_file_gettime(uint32_t* args) {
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
  const HINSTANCE result = ShellExecuteA(nullptr, ArgPtr(args, 0), ArgPtr(args, 1), ArgPtr(args, 2),
                                         nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(result) > 32 ? 1 : 0;
}

int32_t Builtin_exec(uint32_t* args) { return WinExec(ArgPtr(args, 0), SW_SHOWNORMAL) > 31 ? 1 : 0; }
