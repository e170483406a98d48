#include "host/files/pack_file.h"

#include <windows.h>

#include "host/error_message.h"
#include "host/files/exp_file.h"
#include "host/files/pack_format.h"

static int32_t ReadFastFileSource(void* context, void* buffer, int32_t count) {
  uint32_t n = 0;
  if (!ReadFastFile(static_cast<FastFile*>(context), buffer, count, &n)) return -1;
  return static_cast<int32_t>(n);
}

static int WriteHandleSink(void* context, const void* data, int32_t count) {
  DWORD n = 0;
  return WriteFile(static_cast<HANDLE>(context), data, static_cast<DWORD>(count), &n, nullptr) &&
         n == static_cast<DWORD>(count);
}

BitReader* OpenBitReader(const char* path) {
  BitReader* reader = static_cast<BitReader*>(GlobalAlloc(GPTR, sizeof(BitReader)));
  if (!reader) {
    ShowErrorMessage(2, "ファイル入力バッファのメモリ確保に失敗しました");
    return nullptr;
  }
  FastFile* file = OpenFastFile(path);
  if (!file) {
    GlobalFree(reader);
    return nullptr;
  }
  InitBitReader(reader, ByteSource{ReadFastFileSource, file});
  return reader;
}

int CloseBitReader(BitReader* reader) {
  if (!reader) return 0;
  CloseFastFile(static_cast<FastFile*>(reader->source.context));
  GlobalFree(reader);
  return 1;
}

BitWriter* CreateBitWriter(const char* path) {
  BitWriter* writer = static_cast<BitWriter*>(GlobalAlloc(GPTR, sizeof(BitWriter)));
  if (!writer) {
    ShowErrorMessage(2, "ファイル出力バッファのメモリ確保に失敗しました");
    return nullptr;
  }
  const HANDLE handle = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    ShowErrorMessage(2, "ファイルの作成に失敗しました FILE - %s", path ? path : "");
    GlobalFree(writer);
    return nullptr;
  }
  InitBitWriter(writer, ByteSink{WriteHandleSink, handle});
  return writer;
}

int CloseBitWriter(BitWriter* writer) {
  if (!writer) return 0;
  const int written = FlushBitWriter(writer);
  CloseHandle(static_cast<HANDLE>(writer->sink.context));
  GlobalFree(writer);
  return written;
}

int SavePackFile(const char* path, const uint8_t* data, uint32_t length) {
  BitWriter* writer = CreateBitWriter(path);
  if (!writer) return 0;
  const int encoded = WritePackStream(writer, data, length);
  const int closed = CloseBitWriter(writer);
  return encoded && closed;
}
