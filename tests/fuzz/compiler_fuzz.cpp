// Compiles arbitrary source text: the input is the unit's root file "main.c", and
// "inc.h" is a small header it may include. Both passes run; a unit that measures must
// also emit, into an image of exactly the measured size with guard bytes behind it.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/files/exp_file.h"
#include "script/compiler/compiler.h"
#include "script/compiler/compiler_host.h"
#include "script/compiler/compiler_internal.h"

namespace {

std::string g_root;
const char kHeader[] = "#define TWICE(x) ((x) * 2)\nint shared;\nint helper(int a) { return a; }\n";
std::string g_messages;
uint8_t g_heap[256];

}  // namespace

// The file layer over the two files in memory.
struct ExpFile {
  const std::string* text;
};

ExpFile* OpenExpFile(const char* path) {
  static const std::string header = kHeader;
  if (std::strcmp(path, "main.c") == 0) return new ExpFile{&g_root};
  if (std::strcmp(path, "inc.h") == 0) return new ExpFile{&header};
  return nullptr;
}
int CloseExpFile(ExpFile* file) {
  delete file;
  return 1;
}
int32_t GetExpFileSize(ExpFile* file) { return static_cast<int32_t>(file->text->size()); }
int ReadExpFile(ExpFile* file, void* buffer, int32_t count, uint32_t* bytes_read) {
  const uint32_t n = static_cast<uint32_t>(count) < file->text->size()
                         ? static_cast<uint32_t>(count)
                         : static_cast<uint32_t>(file->text->size());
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
void ShowCompilerMessages(const char* text) { g_messages += text; }
uint8_t* ExternHeapBase() { return g_heap; }
uint32_t ExternHeapSize() { return sizeof g_heap; }
ImageHold* HoldImage(const uint8_t* image, uint32_t) { return new ImageHold{image}; }
ImageHold* CopyImageHold(ImageHold* hold) { return new ImageHold{hold->image}; }
const uint8_t* ImageOfHold(const ImageHold* hold) { return hold->image; }
void ReleaseImageHold(ImageHold* hold) { delete hold; }

}  // namespace compiler

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  g_root.assign(reinterpret_cast<const char*>(data), size);
  g_messages.clear();
  ClearExportTable();
  if (!CompileFile("main.c", nullptr, 0)) return 0;
  const uint32_t measured = CompiledSize();
  constexpr uint32_t kGuard = 64;
  auto* image = static_cast<uint8_t*>(std::calloc(measured + kGuard, 1));
  std::memset(image + measured, 0xA5, kGuard);
  const size_t before = g_messages.size();
  const int emitted = CompileFile("main.c", image, measured);
  // Only an export name of 32 or more bytes is checked in the emitting pass alone.
  const bool export_name = g_messages.find(compiler::kCompilerMessages[compiler::ERR_DECLARATION],
                                           before) != std::string::npos;
  if (!emitted && !export_name) __builtin_trap();
  if (emitted && CompiledSize() != measured) __builtin_trap();
  for (uint32_t i = 0; i < kGuard; ++i)
    if (image[measured + i] != 0xA5) __builtin_trap();
  ReleaseImageLinks(image);
  ClearExportTable();
  std::free(image);
  return 0;
}
