// The compiler's host in the runtime: the script folder and Error setting of the settings,
// the global heap, the error box, the extern heap and the reference counts of images.
#include "script/compiler/compiler_host.h"

#include <windows.h>

#include <new>

#include "host/error_message.h"
#include "host/settings.h"
#include "host/startup.h"
#include "script/compiler/compiler.h"
#include "script/vm/program.h"

namespace compiler {

// A reference on an image is a context of its own on it, with a stack of one word.
struct ImageHold {
  ScriptContext* keeper;
};

const char* ScriptFolder() { return g_scriptDir; }
uint32_t MessageLevel() { return static_cast<uint32_t>(g_errorLevel); }
void* AllocCompilerMemory(uint32_t bytes) { return GlobalAlloc(GPTR, bytes ? bytes : 1); }
void FreeCompilerMemory(void* block) {
  if (block) GlobalFree(block);
}
void ShowCompilerMessages(const char* text) { ShowErrorText(1, text); }
uint8_t* ExternHeapBase() { return g_externHeap; }
uint32_t ExternHeapSize() { return g_externHeapSize; }

namespace {

// A freed image no longer keeps the images whose exports its calls were bound to.
void ReleaseLinksOfFreedImage(const void* block, uint32_t, bool image) {
  if (image) ReleaseImageLinks(static_cast<const uint8_t*>(block));
}
const bool kReleasesLinks = AddScriptBlockFreedHook(ReleaseLinksOfFreedImage);

ImageHold* HoldContext(const ScriptContext* context) {
  ScriptContext* keeper = CloneContext(context, 4);
  if (!keeper) return nullptr;
  auto* hold = new (std::nothrow) ImageHold{keeper};
  if (!hold) DeleteContext(keeper);
  return hold;
}

}  // namespace

ImageHold* HoldImage(const uint8_t* image, uint32_t size) {
  ScriptContext context{};
  context.imageBase = ScriptAddress(image);
  context.imageSize = size;
  context.refCount = context.imageBase + size;
  context.stackSize = 4;
  return HoldContext(&context);
}

ImageHold* CopyImageHold(ImageHold* hold) { return hold ? HoldContext(hold->keeper) : nullptr; }

const uint8_t* ImageOfHold(const ImageHold* hold) {
  return hold ? ScriptPointer(hold->keeper->imageBase) : nullptr;
}

void ReleaseImageHold(ImageHold* hold) {
  if (!hold) return;
  DeleteContext(hold->keeper);
  delete hold;
}

}  // namespace compiler
