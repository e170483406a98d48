/*
 * Serves the compiler's calls to its host from memory alone. Texts stored by name in one map act
 * as files, an open file being just a pointer to its text, and reported messages pile up in one
 * string. The texts and the heap block must be set before the compiler asks for them.
 */
#include "tests/script/compiler/memory_compiler_host.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>

#include "host/files/exp_file.h"
#include "script/compiler/compiler_host.h"

std::string g_memoryCompilerMessages;

namespace {
std::map<std::string, std::string> g_files;
uint8_t* g_heapBase;
uint32_t g_heapSize;
}  // namespace

void SetMemoryFile(const std::string& name, const std::string& text) { g_files[name] = text; }

void SetMemoryExternHeap(uint8_t* base, uint32_t size) {
  g_heapBase = base;
  g_heapSize = size;
}

struct ExpFile {
  // Points into g_files, whose entries stay put when others are added; setting the same name again
  // changes what an open file reads.
  const std::string* text;
};

ExpFile* OpenExpFile(const char* path) {
  const auto file = g_files.find(path);
  return file == g_files.end() ? nullptr : new ExpFile{&file->second};
}
int CloseExpFile(ExpFile* file) {
  delete file;
  return 1;
}
int32_t GetExpFileSize(ExpFile* file) { return static_cast<int32_t>(file->text->size()); }
int ReadExpFile(ExpFile* file, void* buffer, int32_t count, uint32_t* bytes_read) {
  // No position is kept, so each read starts at the first byte; a count of 10 on a 4-byte text
  // copies 4.
  const uint32_t n =
      std::min(static_cast<uint32_t>(count), static_cast<uint32_t>(file->text->size()));
  std::memcpy(buffer, file->text->data(), n);
  if (bytes_read) *bytes_read = n;
  return 1;
}

namespace compiler {

struct ImageHold {
  const uint8_t* image;
};

const char* ScriptFolder() { return ""; }
uint32_t MessageLevel() { return 1; }
void* AllocCompilerMemory(uint32_t bytes) { return std::calloc(bytes ? bytes : 1, 1); }
void FreeCompilerMemory(void* block) { std::free(block); }
void ShowCompilerMessages(const char* text) { g_memoryCompilerMessages += text; }
uint8_t* ExternHeapBase() { return g_heapBase; }
uint32_t ExternHeapSize() { return g_heapSize; }
ImageHold* HoldImage(const uint8_t* image, uint32_t) { return new ImageHold{image}; }
ImageHold* CopyImageHold(ImageHold* hold) { return new ImageHold{hold->image}; }
const uint8_t* ImageOfHold(const ImageHold* hold) { return hold->image; }
void ReleaseImageHold(ImageHold* hold) { delete hold; }

}  // namespace compiler
