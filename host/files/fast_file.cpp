// Loose files and archive entries.
#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "host/error_message.h"
#include "host/files/archive_format.h"
#include "host/files/exp_file.h"
#include "host/settings.h"

// The read position is kept only as the handle's own file pointer, which for an archive entry
// counts from the start of the archive. Each open file has its own handle, so two entries of one
// archive move independently.
struct FastFile {
  int32_t inArchive;     // 1 for an archive entry, 0 for a loose file
  HANDLE handle;         // the loose file, or the archive file held open
  uint32_t entryOffset;  // the entry's first byte in the archive file
  uint32_t entrySize;
};

static HANDLE OpenForReading(const char* path) {
  return CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                     FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
}

// Adapts a Windows handle to the ByteSource callback. ReadFile succeeds with 0 bytes at the end of
// the file, which keeps the end apart from a failure, -1.
static int32_t ReadHandle(void* context, void* buffer, int32_t count) {
  DWORD n = 0;
  if (!ReadFile(static_cast<HANDLE>(context), buffer, static_cast<DWORD>(count), &n, nullptr))
    return -1;
  return static_cast<int32_t>(n);
}

static bool GetPosition(HANDLE handle, int64_t* position) {
  LARGE_INTEGER zero, now;
  zero.QuadPart = 0;
  // A move by zero from the current place changes nothing and reports the position.
  if (!SetFilePointerEx(handle, zero, &now, FILE_CURRENT)) return false;
  *position = now.QuadPart;
  return true;
}

// The position is 64 bits wide because an entry's unsigned 32-bit offset can pass the range of a
// signed 32-bit one.
static bool SetPosition(HANDLE handle, int64_t position) {
  LARGE_INTEGER to;
  to.QuadPart = position;
  return SetFilePointerEx(handle, to, nullptr, FILE_BEGIN) != 0;
}

// Looks the entry name up in one archive: 1 found (file holds the entry), 0 when the
// archive does not exist or lacks the name, -1 when the archive or the entry is damaged
// or its directory cannot be held (reported).
static int FindInArchive(FastFile* file, const char* archive_name, const char* entry_name) {
  HANDLE handle = OpenForReading(archive_name);
  if (handle == INVALID_HANDLE_VALUE) return 0;
  LARGE_INTEGER size;
  // An unknown size counts as 0, too small for a header, so the archive is then treated as
  // damaged.
  if (!GetFileSizeEx(handle, &size)) size.QuadPart = 0;
  ByteSource source{ReadHandle, handle};
  ArchiveDirectory directory;
  const ArchiveResult result =
      ReadArchiveDirectory(&source, static_cast<uint64_t>(size.QuadPart), &directory);
  if (result != kArchiveRead) {
    if (result == kArchiveNoMemory)
      ShowErrorMessage(2, "OpenFastFile : メモリ不足です。");
    else
      ShowErrorMessage(2, "ファイルの読み込みに失敗しました。FILE - %s", archive_name);
    CloseHandle(handle);
    return -1;
  }
  const ArchiveEntry* entry = FindArchiveEntry(&directory, entry_name);
  if (!entry) {
    FreeArchiveDirectory(&directory);
    CloseHandle(handle);
    return 0;
  }
  // The entry points into the directory, so its values are copied and checked before the directory
  // is freed.
  const uint32_t offset = entry->dataOffset;
  const uint32_t entry_size = entry->dataSize;
  const bool fits = ArchiveEntryFits(entry, static_cast<uint64_t>(size.QuadPart));
  FreeArchiveDirectory(&directory);
  if (!fits) {
    ShowErrorMessage(2, "ファイルの読み込みに失敗しました。FILE - %s", archive_name);
    CloseHandle(handle);
    return -1;
  }
  // Reading the directory has moved the file pointer, and reads start wherever it stands, so it
  // must be put on the entry's first byte.
  if (!SetPosition(handle, offset)) {
    ShowErrorMessage(2, "ファイルのシークに失敗しました。FILE - %s", archive_name);
    CloseHandle(handle);
    return -1;
  }
  // The file is filled in only on success and takes over the handle; after any other result it is
  // unchanged and can be used for the next archive.
  file->inArchive = 1;
  file->handle = handle;
  file->entryOffset = offset;
  file->entrySize = entry_size;
  return 1;
}

// Tries the archive of every prefix of the path, shortest first.
static int FindInArchives(FastFile* file, const char* path) {
  // The 5 extra bytes hold ".bin" and its NUL; one buffer serves every prefix, since each is
  // shorter than the path.
  char* archive_name = static_cast<char*>(std::malloc(std::strlen(path) + 5));
  if (!archive_name) {
    ShowErrorMessage(2, "OpenFastFile : メモリ不足です。");
    return -1;
  }
  int found = 0;
  // For data\img\a.bmp, i is 4 and then 8. Either a hit or a damaged archive makes found nonzero
  // and ends the loop.
  for (size_t i = NextArchiveSeparator(path, 0); i != 0 && found == 0;
       i = NextArchiveSeparator(path, i + 1)) {
    std::memcpy(archive_name, path, i);
    std::memcpy(archive_name + i, ".bin", 5);
    found = FindInArchive(file, archive_name, path + i + 1);
  }
  std::free(archive_name);
  return found;
}

FastFile* OpenFastFile(const char* path) {
  FastFile* file = static_cast<FastFile*>(GlobalAlloc(GPTR, sizeof(FastFile)));
  if (!file) {
    ShowErrorMessage(2, "OpenFastFile : メモリ不足です。");
    return nullptr;
  }
  if (!path) path = "";
  // A value with neither bit means both, as when the settings are read.
  const int32_t mode = (g_fileSystem & 3) ? (g_fileSystem & 3) : 3;
  if (mode & 2) {
    const HANDLE handle = OpenForReading(path);
    if (handle != INVALID_HANDLE_VALUE) {
      // GPTR zeroed the block, so inArchive is already 0 and the handle is all a loose file needs.
      file->handle = handle;
      return file;
    }
  }
  const int found = (mode & 1) ? FindInArchives(file, path) : 0;
  if (found > 0) return file;
  // A result of -1 has already been reported, so only a plain miss is reported here.
  if (found == 0) ShowErrorMessage(2, "ファイルのオープンに失敗しました。FILE - %s", path);
  GlobalFree(file);
  return nullptr;
}

int CloseFastFile(FastFile* file) {
  if (!file) return 0;
  CloseHandle(file->handle);
  GlobalFree(file);
  return 1;
}

int32_t SeekFastFile(FastFile* file, int32_t offset, int origin) {
  if (!file) return -1;
  if (!file->inArchive)
    return static_cast<int32_t>(SetFilePointer(file->handle, offset, nullptr, origin));
  // Targets are worked out in archive positions and turned back at the end. For an entry at 1000
  // of size 200, offset -50 from the end gives target 1150 and returns 150.
  const int64_t start = file->entryOffset;
  const int64_t end = start + file->entrySize;
  int64_t target;
  switch (origin) {
    case 0: target = start + offset; break;
    case 1:
      if (!GetPosition(file->handle, &target)) return -1;
      target += offset;
      break;
    case 2: target = end + offset; break;
    default: return offset;
  }
  // The range is tested before the pointer moves, so a refused seek leaves it in place. The end
  // itself is allowed, and a read there gets 0 bytes.
  if (target < start || target > end || !SetPosition(file->handle, target)) return -1;
  return static_cast<int32_t>(target - start);
}

int ReadFastFile(FastFile* file, void* buffer, int32_t count, uint32_t* bytes_read) {
  if (!file) return 0;
  DWORD want = static_cast<DWORD>(count);
  // Cleared first, so that the early return below also leaves a count of 0.
  if (bytes_read) *bytes_read = 0;
  if (file->inArchive) {
    int64_t position;
    if (!GetPosition(file->handle, &position)) return 0;
    const int64_t end = int64_t{file->entryOffset} + file->entrySize;
    // Without this limit a read would run on into whatever follows the entry in the archive. With
    // 50 bytes left, a request for 100 is cut to 50; a negative count, huge once unsigned, is cut
    // to the rest of the entry too.
    const int64_t left = position < end ? end - position : 0;
    if (want > left) want = static_cast<DWORD>(left);
  }
  DWORD n = 0;
  const BOOL ok = ReadFile(file->handle, buffer, want, &n, nullptr);
  if (bytes_read) *bytes_read = n;
  return ok ? 1 : 0;
}

int32_t GetFastFileSize(FastFile* file) {
  if (!file) return -1;
  if (file->inArchive) return static_cast<int32_t>(file->entrySize);
  return static_cast<int32_t>(GetFileSize(file->handle, nullptr));
}
