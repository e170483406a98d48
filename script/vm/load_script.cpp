// Compiling a script file into a runnable context.
#include <windows.h>

#include <cstring>

#include "host/text.h"
#include "script/compiler/compiler.h"
#include "script/vm/program.h"
#include "script/vm/script_host.h"

ScriptContext* LoadScript(const char* path, int32_t program_size, int32_t stack_size) {
  if (!path) return nullptr;
  const char* dot = FindLastChar(path, '.');
  if (!dot || lstrcmpiA(dot, ".c") != 0) return nullptr;
  // The compiler keeps the name while it works; a name that does not fit a path is refused.
  char name[260];
  if (std::strlen(path) >= sizeof name) return nullptr;
  std::strcpy(name, path);
  uint32_t size = static_cast<uint32_t>(program_size);
  if (size == 0) {
    if (!CompileFile(name, nullptr, 0)) return nullptr;
    size = CompiledSize();
  }
  ScriptContext* context = CreateProgram(size, static_cast<uint32_t>(stack_size));
  if (!context) return nullptr;
  if (!CompileFile(name, ScriptPointer(context->imageBase), size)) {
    DeleteContext(context);
    return nullptr;
  }
  return context;
}
