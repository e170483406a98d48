// Compiles arbitrary source text: the input is the unit's root file "main.c", and
// "inc.h" is a small header it may include. Both passes run; a unit that measures must
// also emit, into an image of exactly the measured size with guard bytes behind it.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "script/compiler/compiler.h"
#include "script/compiler/compiler_internal.h"
#include "tests/script/compiler/memory_compiler_host.h"

namespace {

const char kHeader[] = "#define TWICE(x) ((x) * 2)\nint shared;\nint helper(int a) { return a; }\n";
uint8_t g_heap[256];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    SetMemoryFile("inc.h", kHeader);
    SetMemoryExternHeap(g_heap, sizeof g_heap);
    return true;
  }();
  (void)ready;
  SetMemoryFile("main.c", std::string(reinterpret_cast<const char*>(data), size));
  g_memoryCompilerMessages.clear();
  ClearExportTable();
  if (!CompileFile("main.c", nullptr, 0)) return 0;
  const uint32_t measured = CompiledSize();
  constexpr uint32_t kGuard = 64;
  auto* image = static_cast<uint8_t*>(std::calloc(measured + kGuard, 1));
  std::memset(image + measured, 0xA5, kGuard);
  const size_t before = g_memoryCompilerMessages.size();
  const int emitted = CompileFile("main.c", image, measured);
  // Only an export name of 32 or more bytes is checked in the emitting pass alone.
  const bool export_name =
      g_memoryCompilerMessages.find(compiler::kCompilerMessages[compiler::ERR_DECLARATION],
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
