/*
 * Joins the bit streams to files: a reader draws its bytes from a FastFile and a writer sends its
 * bytes to a ReplacingFile, each reached through a callback's context pointer. Opening allocates
 * the stream before the file, and a failure of the second step frees the first. SavePackFile runs
 * the whole write path, and the result of its writes decides whether the new file is committed or
 * abandoned.
 */
#include "host/files/pack_file.h"

#include <windows.h>

#include "host/error_message.h"
#include "host/files/exp_file.h"
#include "host/files/pack_format.h"
#include "host/replacing_file.h"

static int32_t ReadFastFileSource(void* context, void* buffer, int32_t count) {
  uint32_t n = 0;
  if (!ReadFastFile(static_cast<FastFile*>(context), buffer, count, &n)) return -1;
  return static_cast<int32_t>(n);
}

static int WriteReplacingSink(void* context, const void* data, int32_t count) {
  return WriteReplacingFile(static_cast<ReplacingFile*>(context), data, static_cast<size_t>(count));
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
  // The stream holds the file pointer, so the file is closed before the stream is freed.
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
  ReplacingFile* file = BeginReplacingFile(path);
  if (!file) {
    ShowErrorMessage(2, "ファイルの作成に失敗しました FILE - %s", path ? path : "");
    GlobalFree(writer);
    return nullptr;
  }
  InitBitWriter(writer, ByteSink{WriteReplacingSink, file});
  return writer;
}

int CloseBitWriter(BitWriter* writer, bool keep) {
  if (!writer) return 0;
  auto* file = static_cast<ReplacingFile*>(writer->sink.context);
  // The flush stands first in the && so that it runs even when keep is false; a commit needs both.
  const int written = FlushBitWriter(writer) && keep;
  GlobalFree(writer);
  if (written) return CommitReplacingFile(file);
  AbandonReplacingFile(file);
  return 0;
}

int SavePackFile(const char* path, const uint8_t* data, uint32_t length) {
  BitWriter* writer = CreateBitWriter(path);
  if (!writer) return 0;
  return CloseBitWriter(writer, WritePackStream(writer, data, length) != 0);
}
