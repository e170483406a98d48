// The system file of sysfile and sysio.
#include "script/builtins/system_file.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "host/prepared_mutex.h"
#include "host/replacing_file.h"
#include "host/text.h"
#include "script/builtins/builtin.h"
#include "script/vm/program.h"

namespace {
// The builtins run under the builtin lock, but programs are also freed outside it, when a
// script thread ends: the registration has a small lock of its own.
std::mutex g_sysFileLock;
const bool kSysFileLockReady = PrepareMutex(g_sysFileLock);
char g_sysFilePath[260];  // empty = none registered
void* g_sysFileBuffer;
size_t g_sysFileSize;
void* g_sysFileRescued;  // the runtime's copy of a buffer whose program has gone

void Unregister() {
  g_sysFilePath[0] = 0;
  g_sysFileBuffer = nullptr;
  g_sysFileSize = 0;
  std::free(g_sysFileRescued);
  g_sysFileRescued = nullptr;
}

// Reads up to size bytes into the buffer; false when the file cannot be opened. A file
// shorter than the buffer fills its start.
bool LoadSystemFile() {
  HANDLE file = CreateFileA(g_sysFilePath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD got = 0;
  ReadFile(file, g_sysFileBuffer, static_cast<DWORD>(g_sysFileSize), &got, nullptr);
  CloseHandle(file);
  return true;
}
}  // namespace

int WriteBackSystemFile() {
  std::lock_guard<std::mutex> hold(g_sysFileLock);
  if (!g_sysFilePath[0]) return 0;
  const int saved = SaveFileReplacing(g_sysFilePath, g_sysFileBuffer, g_sysFileSize);
  Unregister();
  return saved;
}

void RescueSystemFileBuffer(const void* block, size_t size) {
  std::lock_guard<std::mutex> hold(g_sysFileLock);
  if (!g_sysFilePath[0] || g_sysFileBuffer == g_sysFileRescued) return;
  const uintptr_t start = reinterpret_cast<uintptr_t>(block);
  const uintptr_t buffer = reinterpret_cast<uintptr_t>(g_sysFileBuffer);
  if (buffer + g_sysFileSize <= start || buffer >= start + size) return;
  void* copy = std::malloc(g_sysFileSize);
  if (!copy) return;
  std::memcpy(copy, g_sysFileBuffer, g_sysFileSize);
  g_sysFileBuffer = g_sysFileRescued = copy;
}

namespace {
// Every program image and stack that is freed may hold the registered buffer.
void RescueFromFreedBlock(const void* block, uint32_t size, bool) { RescueSystemFileBuffer(block, size); }
const bool kRescuesFromFreedBlocks = AddScriptBlockFreedHook(RescueFromFreedBlock);
}  // namespace

int32_t Builtin_sysfile(uint32_t* args) {
  const char* path = ArgPtr(args, 0);
  void* buffer = ArgPtr<void>(args, 1);
  const int32_t size = ArgInt(args, 2);
  if (!path || !buffer || size == 0) return 0;
  // A path that does not fit, or a negative size, registers nothing.
  if (size < 0 || std::strlen(path) >= sizeof g_sysFilePath) return 0;
  std::lock_guard<std::mutex> hold(g_sysFileLock);
  Unregister();
  CopyText(g_sysFilePath, sizeof g_sysFilePath, path);
  g_sysFileBuffer = buffer;
  g_sysFileSize = static_cast<size_t>(size);
  return LoadSystemFile() ? 1 : 0;
}

int32_t Builtin_sysio(uint32_t* args) {
  std::lock_guard<std::mutex> hold(g_sysFileLock);
  if (!g_sysFilePath[0]) return 0;
  if (ArgInt(args, 0)) return SaveFileReplacing(g_sysFilePath, g_sysFileBuffer, g_sysFileSize);
  return LoadSystemFile() ? 1 : 0;
}
