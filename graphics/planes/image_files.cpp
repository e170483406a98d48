// Image files behind the file layer, and their builtins.
#include "graphics/planes/image_files.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "graphics/blend/host_seam.h"
#include "graphics/planes/image_codecs.h"
#include "graphics/planes/plane_table.h"
#include "host/files/exp_file.h"
#include "script/builtins/builtin.h"

namespace {
enum class ImageFormat { Bmp, Png, Jpeg };

// By the last four characters, compared without regard to case; ".jpeg" is no ".jpg".
ImageFormat FormatOfPath(const char* path) {
  const size_t length = std::strlen(path);
  if (length < 4) return ImageFormat::Bmp;
  char tail[5] = {};
  for (int i = 0; i < 4; ++i) {
    const char c = path[length - 4 + i];
    tail[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  if (std::strcmp(tail, ".png") == 0) return ImageFormat::Png;
  if (std::strcmp(tail, ".jpg") == 0) return ImageFormat::Jpeg;
  return ImageFormat::Bmp;
}

// The readers ask for a few bytes at a time (PNG chunk headers and CRCs, JPEG's 4096-byte
// buffers); each read of a loose file or archive entry is a system call, so they read
// through a buffer of their own. Reads of a buffer's size or more go straight through.
constexpr int32_t READ_BUFFER_BYTES = 65536;
struct BufferedFile {
  ExpFile* file;
  int32_t at, end;
  bool failed;
  uint8_t buffer[READ_BUFFER_BYTES];
};

int32_t ReadBufferedFile(void* context, void* out, int32_t count) {
  BufferedFile* b = static_cast<BufferedFile*>(context);
  if (count <= 0) return 0;
  if (b->at == b->end) {
    if (b->failed) return -1;
    uint32_t got = 0;
    if (count >= READ_BUFFER_BYTES) {
      if (!ReadExpFile(b->file, out, count, &got)) return -1;
      return static_cast<int32_t>(got);
    }
    if (!ReadExpFile(b->file, b->buffer, READ_BUFFER_BYTES, &got)) b->failed = true;
    b->at = 0;
    b->end = static_cast<int32_t>(got);
    if (got == 0) return b->failed ? -1 : 0;
  }
  const int32_t n = count < b->end - b->at ? count : b->end - b->at;
  std::memcpy(out, b->buffer + b->at, static_cast<size_t>(n));
  b->at += n;
  return n;
}

// Runs a reader over the file at path, opened through the file layer.
template <typename Reader>
Plane* ReadThroughFileLayer(const char* path, Reader read) {
  ExpFile* file = OpenExpFile(path);
  if (!file) return nullptr;
  auto* buffered = static_cast<BufferedFile*>(AllocGlobalMemory(sizeof(BufferedFile)));
  Plane* plane = nullptr;
  if (buffered) {
    buffered->file = file;
    ByteSource source{ReadBufferedFile, buffered};
    plane = read(&source);
    FreeGlobalMemory(buffered);
  }
  CloseExpFile(file);
  return plane;
}

// Shows a message of the form "...\nFile : <path>", the path never taken as a format.
int ReportWithPath(const char* text, const char* path) {
  char message[512];
  std::snprintf(message, sizeof message, "%s\nFile : %s", text, path);
  return ReportMessage(message);
}
}  // namespace

Plane* LoadBmpPlane(const char* path) {
  return ReadThroughFileLayer(path, [path](ByteSource* s) { return ReadBmpPlane(s, path); });
}
Plane* LoadPngPlane(const char* path) { return ReadThroughFileLayer(path, ReadPngPlane); }
Plane* LoadJpegPlane(const char* path) { return ReadThroughFileLayer(path, ReadJpegPlane); }

int LoadPlane(uint32_t target, const char* path) {
  if (!path) return 0;
  const int32_t slot = TakePlaneSlot(target);
  if (slot < 0) return 0;
  Plane* plane = nullptr;
  switch (FormatOfPath(path)) {
    case ImageFormat::Png: plane = LoadPngPlane(path); break;
    case ImageFormat::Jpeg: plane = LoadJpegPlane(path); break;
    case ImageFormat::Bmp: plane = LoadBmpPlane(path); break;
  }
  ReplaceSlotPlane(static_cast<uint32_t>(slot), plane);
  if (!plane) return ReportWithPath("LoadPlane : 画像ファイルの読み込みに失敗しました。", path);
  return 1;
}

int SaveBmpPlane(const char* path, const Plane* plane, const Rect* rect) {
  uint32_t size = 0;
  uint8_t* bytes = EncodeBmpFile(plane, rect, &size);
  if (!bytes) return 0;
  HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  DWORD written = 0;
  const bool ok = file != INVALID_HANDLE_VALUE && WriteFile(file, bytes, size, &written, nullptr) &&
                  written == size;
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  FreeGlobalMemory(bytes);
  return ok ? 1 : 0;
}

int SavePlane(const char* path, uint32_t n, const Rect* rect) {
  const Plane* plane = GetPlane(n);
  if (!path || !plane) return 0;
  int saved = 0;
  switch (FormatOfPath(path)) {
    case ImageFormat::Png: saved = SavePngPlane(path, plane, rect); break;
    case ImageFormat::Jpeg: saved = SaveJpegPlane(path, plane, rect, 100); break;
    case ImageFormat::Bmp: saved = SaveBmpPlane(path, plane, rect); break;
  }
  if (!saved) return ReportWithPath("SavePlane : 画像ファイルの書き込みに失敗しました。", path);
  return 1;
}

int ApplyDiffImage(uint32_t n, int32_t x, int32_t y, const uint8_t* data, Rect* rect_out) {
  // Script memory has no stated end: the codes are bounded by the plane alone.
  if (!data) return 0;
  const size_t unbounded = SIZE_MAX - reinterpret_cast<uintptr_t>(data);
  return RunDiffImage(GetPlane(n), x, y, data, unbounded, rect_out);
}

int LoadDiffImage(uint32_t n, int32_t x, int32_t y, const char* path, Rect* rect_out) {
  if (!path) return 0;
  ExpFile* file = OpenExpFile(path);
  if (!file) return 0;
  const int32_t size = GetExpFileSize(file);
  uint8_t* data = size > 0 ? static_cast<uint8_t*>(AllocGlobalMemory(static_cast<size_t>(size))) : nullptr;
  uint32_t got = 0;
  const bool read = data && ReadExpFile(file, data, size, &got) && got == static_cast<uint32_t>(size);
  CloseExpFile(file);
  const int result = read ? RunDiffImage(GetPlane(n), x, y, data, got, rect_out) : 0;
  FreeGlobalMemory(data);
  return result;
}

int32_t Builtin_gload(uint32_t* args) { return LoadPlane(ArgWord(args, 0), ArgPtr(args, 1)); }
int32_t Builtin_gsave(uint32_t* args) {
  return SavePlane(ArgPtr(args, 0), ArgWord(args, 1), ArgPtr<const Rect>(args, 2));
}
int32_t Builtin_dload(uint32_t* args) {
  return LoadDiffImage(ArgWord(args, 0), ArgInt(args, 1), ArgInt(args, 2), ArgPtr(args, 3),
                       ArgPtr<Rect>(args, 4));
}
int32_t Builtin_dcopy(uint32_t* args) {
  return ApplyDiffImage(ArgWord(args, 0), ArgInt(args, 1), ArgInt(args, 2),
                        ArgPtr<const uint8_t>(args, 3), ArgPtr<Rect>(args, 4));
}
