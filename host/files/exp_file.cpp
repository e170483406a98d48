// The handle of every loader: a loose file or archive entry read in place, or a pack file
// expanded whole into memory when it is opened.
#include "host/files/exp_file.h"

#include <windows.h>

#include <cstring>

#include "host/error_message.h"
#include "host/files/lzw.h"
#include "host/files/pack_file.h"
#include "host/files/pack_format.h"

struct ExpFile {
  int32_t inMemory;  // 1 for an expanded pack file held in data
  uint8_t* data;
  int32_t position;
  int32_t length;
  FastFile* file;  // the loose file or archive entry when inMemory is 0
};

// Expands the pack file whose header the reader has passed: 1, or 0 (nothing is left
// allocated then). A length that the file's codes cannot reach is refused before anything
// is allocated for it.
static int ExpandPackFile(ExpFile* file, BitReader* reader, uint32_t length) {
  const int32_t file_size = GetFastFileSize(static_cast<FastFile*>(reader->source.context));
  if (file_size < kPackHeaderSize || length > MaxLzwExpansion(file_size - kPackHeaderSize))
    return 0;
  // The handle holds its length as a signed 32-bit number.
  uint8_t* data = length <= INT32_MAX
                      ? static_cast<uint8_t*>(GlobalAlloc(GPTR, length ? length : 1))
                      : nullptr;
  if (!data) {
    ShowErrorMessage(2, "OpenExpFile : メモリ不足です。");
    return 0;
  }
  if (!DecodeLzw(reader, data, length)) {
    GlobalFree(data);
    return 0;
  }
  file->inMemory = 1;
  file->data = data;
  file->length = static_cast<int32_t>(length);
  return 1;
}

ExpFile* OpenExpFile(const char* path) {
  ExpFile* file = static_cast<ExpFile*>(GlobalAlloc(GPTR, sizeof(ExpFile)));
  if (!file) {
    ShowErrorMessage(2, "OpenExpFile : メモリ不足です。");
    return nullptr;
  }
  BitReader* reader = OpenBitReader(path);
  if (!reader) {
    GlobalFree(file);
    return nullptr;
  }
  uint32_t length = 0;
  const PackHeader header = ReadPackHeader(reader, &length);
  if (header == kNotPackFile) {
    // Not a pack file: open it again to read it from its start.
    CloseBitReader(reader);
    file->file = OpenFastFile(path);
    if (file->file) return file;
    GlobalFree(file);
    return nullptr;
  }
  const int expanded = header == kPackFile && ExpandPackFile(file, reader, length);
  CloseBitReader(reader);
  if (expanded) return file;
  GlobalFree(file);
  return nullptr;
}

int CloseExpFile(ExpFile* file) {
  if (!file) return 0;
  if (file->inMemory)
    GlobalFree(file->data);
  else
    CloseFastFile(file->file);
  GlobalFree(file);
  return 1;
}

int32_t GetExpFileSize(ExpFile* file) {
  if (!file) return -1;
  return file->inMemory ? file->length : GetFastFileSize(file->file);
}

int32_t SeekExpFile(ExpFile* file, int32_t offset, int origin) {
  if (!file) return -1;
  if (!file->inMemory) return SeekFastFile(file->file, offset, origin);
  int64_t target;
  switch (origin) {
    case 0: target = offset; break;
    case 1: target = int64_t{file->position} + offset; break;
    case 2: target = int64_t{file->length} + offset; break;
    default: return file->position;
  }
  if (target < 0 || target > file->length) return -1;
  file->position = static_cast<int32_t>(target);
  return file->position;
}

int ReadExpFile(ExpFile* file, void* buffer, int32_t count, uint32_t* bytes_read) {
  if (!file || !buffer) return 0;
  if (!file->inMemory) return ReadFastFile(file->file, buffer, count, bytes_read) ? 1 : 0;
  // A negative count stands for "all that is left".
  const uint32_t left = static_cast<uint32_t>(file->length - file->position);
  const uint32_t n = count < 0 || static_cast<uint32_t>(count) > left ? left
                                                                      : static_cast<uint32_t>(count);
  std::memcpy(buffer, file->data + file->position, n);
  file->position += static_cast<int32_t>(n);
  if (bytes_read) *bytes_read = n;
  return 1;
}
