// The compile driver: one pass from a root file into an image (or into sizes only), the
// loop over external declarations, and the end of a unit, where calls to functions the
// unit does not define are bound to the functions exported by earlier units.
#include <new>
#include <string>

#include "script/compiler/compiler.h"
#include "script/compiler/compiler_host.h"
#include "script/compiler/compiler_internal.h"

void (*g_compileMessageHook)(const char* text);

namespace compiler {

namespace {

uint32_t g_compiledSize;
// The last measuring pass: an emitting pass of the same unit must fill exactly its size.
bool g_measured;
std::string g_measuredPath;
uint32_t g_measuredSize;
bool g_exactSize;

// Binds each function the unit calls but does not define to its export, and lists every
// function and label that stays undefined, in table order.
bool ResolveLabels() {
  bool ok = true;
  for (int i = 0; i < kGlobalSymbols; ++i) {
    const SymbolEntry* e = SymbolAt(i);
    if (e->kind == SYMBOL_FUNCTION && !IsLabelDefined(e->value)) {
      uint32_t address;
      if (BindExport(e->name, &address)) {
        BindLabel(e->value, address);
      } else {
        ErrorPrintf("%s 関数は定義されていません。\n", e->name);
        ok = false;
      }
    } else if (e->kind == SYMBOL_LABEL_USED) {
      ErrorPrintf("%s ラベルは定義されていません。\n", e->name);
      ok = false;
    }
  }
  return ok;
}

int CompileUnit(const char* path) {
  int value;
  try {
    InitCompiler(path);
    for (;;) {
      ClearLocalSymbols();
      g_declState = STATE_BETWEEN;
      do NextToken();
      while (g_token == TOKEN_SEMICOLON);
      g_declState = STATE_FILE;
      g_paramOffset = 0;
      ParseDeclaration();
    }
  } catch (const CompileAbort& abort) {
    value = abort.value;
  } catch (const std::bad_alloc&) {
    ErrorPrintf("%s。\n", kCompilerMessages[ERR_NO_MEMORY]);
    value = -1;
  }
  g_compiledSize = g_codeLength + g_dataSize;
  FreeCompiler();
  return value > 0 ? 1 : 0;
}

}  // namespace

bool FinishUnit() {
  if (!g_work || !ResolveLabels()) return false;
  if (!AllLabelsPlaced()) CompileError(ERR_INTERNAL);
  CheckCapacity();
  // Both passes must agree on every byte they place.
  if (g_exactSize && g_codeLength + g_dataSize != g_capacity) CompileError(ERR_INTERNAL);
  return true;
}

}  // namespace compiler

int CompileFile(const char* path, uint8_t* image, uint32_t capacity) {
  using namespace compiler;
  char* text = nullptr;
  if (MessageLevel() != 0) text = static_cast<char*>(AllocCompilerMemory(kErrorTextSize));
  BeginErrorText(text);
  g_image = image;
  g_capacity = image ? capacity : 0;
  g_exactSize = image && g_measured && g_measuredPath == path && g_measuredSize == capacity;
  BeginExports();
  const int result = CompileUnit(path);
  if (image) {
    if (result) CommitExports(image, capacity);
    g_measured = false;
  } else {
    g_measured = result != 0;
    g_measuredPath = path;
    g_measuredSize = g_compiledSize;
  }
  BeginExports();
  g_image = nullptr;
  if (text && g_errorLength > 0) {
    if (g_compileMessageHook) g_compileMessageHook(text);
    else ShowCompilerMessages(text);
  }
  BeginErrorText(nullptr);
  FreeCompilerMemory(text);
  return result;
}

uint32_t CompiledSize() { return compiler::g_compiledSize; }
