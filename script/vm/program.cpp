// Program images, contexts and the extern heap, all from the zero-filling global heap.
#include "script/vm/program.h"

#include <windows.h>

#include <cstring>

// Creates, shares and frees the memory that scripts run in. A new program gets a context, a stack
// and an image whose last word counts its holders; clones take a new stack but raise that same
// count, and deletion lowers it and frees the image with its last holder. Registered hooks hear of
// a block before it goes. The extern heap stands apart, as one global block replaced or freed as a
// whole.
uint8_t* g_externHeap;
uint32_t g_externHeapSize;

namespace {

// Guards every change of an image's reference count. Contexts are cloned by thread starts
// under the builtin lock and deleted by ending threads outside it, and the count need not
// be aligned, so neither that lock nor interlocked operations would do.
struct ImageCountLock {
  CRITICAL_SECTION section;
  ImageCountLock() { InitializeCriticalSection(&section); }
  ~ImageCountLock() { DeleteCriticalSection(&section); }
};
ImageCountLock g_imageCountLock;

ScriptBlockFreedHook g_blockFreedHooks[kMaxScriptBlockFreedHooks];
int g_blockFreedHookCount;

void BeforeFreeing(uint32_t address, uint32_t size, bool image) {
  for (int i = 0; i < g_blockFreedHookCount; ++i) g_blockFreedHooks[i](ScriptPointer(address), size, image);
}

// GPTR memory is fixed, so the returned handle is itself the pointer.
void* AllocZeroed(uint32_t bytes) { return GlobalAlloc(GPTR, bytes); }
void FreeBlock(uint32_t address) {
  if (address) GlobalFree(ScriptPointer(address));
}

// Copies bytewise because the address may be odd; callers hold the count lock wherever other
// contexts could share the image.
int32_t ReadCount(uint32_t address) {
  int32_t count;
  std::memcpy(&count, ScriptPointer(address), sizeof count);
  return count;
}
void WriteCount(uint32_t address, int32_t count) {
  std::memcpy(ScriptPointer(address), &count, sizeof count);
}

// A zero-filled context with a new stack of stack_size bytes and r7 at its end.
ScriptContext* NewContext(uint32_t stack_size) {
  auto* context = static_cast<ScriptContext*>(AllocZeroed(sizeof(ScriptContext)));
  if (!context) return nullptr;
  void* stack = AllocZeroed(stack_size);
  if (!stack) {
    GlobalFree(context);
    return nullptr;
  }
  context->stackBase = ScriptAddress(stack);
  context->stackSize = stack_size;
  // One past the last byte, since pushes move down: base 0x20000 and size 0x1000 give 0x21000, and
  // BeginScriptThread puts its 8-byte frame at 0x20FF8.
  context->r[7] = context->stackBase + stack_size;
  return context;
}

}  // namespace

ScriptContext* CreateProgram(uint32_t image_size, uint32_t stack_size) {
  // Keeps the added 4 bytes from wrapping: 0xFFFFFFFC would otherwise ask for 0 bytes.
  if (image_size > UINT32_MAX - sizeof(int32_t)) return nullptr;
  ScriptContext* context = NewContext(stack_size);
  if (!context) return nullptr;
  void* image = AllocZeroed(image_size + sizeof(int32_t));
  if (!image) {
    // refCount is still 0 here, so this releases just the stack and the context.
    DeleteContext(context);
    return nullptr;
  }
  context->imageBase = ScriptAddress(image);
  context->imageSize = image_size;
  context->refCount = context->imageBase + image_size;
  WriteCount(context->refCount, 1);
  context->pc = context->imageBase;
  return context;
}

ScriptContext* CloneContext(const ScriptContext* context, int32_t stack_size) {
  if (!context) return nullptr;
  ScriptContext* clone =
      NewContext(stack_size > 0 ? static_cast<uint32_t>(stack_size) : context->stackSize);
  if (!clone) return nullptr;
  clone->imageBase = context->imageBase;
  clone->imageSize = context->imageSize;
  clone->refCount = context->refCount;
  EnterCriticalSection(&g_imageCountLock.section);
  // Raised only after the allocations succeeded, so the failure path has nothing to undo.
  WriteCount(clone->refCount, ReadCount(clone->refCount) + 1);
  LeaveCriticalSection(&g_imageCountLock.section);
  return clone;
}

int DeleteContext(ScriptContext* context) {
  if (!context) return 1;
  if (context->refCount) {
    EnterCriticalSection(&g_imageCountLock.section);
    // The result is kept locally under the lock: of two threads dropping a count of 2, one gets 1
    // and the other 0, so just one frees.
    const int32_t count = ReadCount(context->refCount) - 1;
    WriteCount(context->refCount, count);
    LeaveCriticalSection(&g_imageCountLock.section);
    if (count <= 0) {
      // Runs outside the lock, while the block is still readable.
      BeforeFreeing(context->imageBase, context->imageSize + sizeof(int32_t), true);
      FreeBlock(context->imageBase);
    }
  }
  BeforeFreeing(context->stackBase, context->stackSize, false);
  FreeBlock(context->stackBase);
  GlobalFree(context);
  return 1;
}

int32_t ImageReferenceCount(const ScriptContext* context) {
  EnterCriticalSection(&g_imageCountLock.section);
  const int32_t count = ReadCount(context->refCount);
  LeaveCriticalSection(&g_imageCountLock.section);
  return count;
}

bool AddScriptBlockFreedHook(ScriptBlockFreedHook hook) {
  for (int i = 0; i < g_blockFreedHookCount; ++i) {
    if (g_blockFreedHooks[i] == hook) return true;
  }
  // Tested after the duplicate search, so repeating a hook succeeds even when the table is full.
  if (g_blockFreedHookCount == kMaxScriptBlockFreedHooks) return false;
  g_blockFreedHooks[g_blockFreedHookCount++] = hook;
  return true;
}

int AllocExternHeap(uint32_t bytes) {
  FreeExternHeap();
  if (bytes == 0) return 1;
  g_externHeap = static_cast<uint8_t*>(AllocZeroed(bytes));
  if (!g_externHeap) return 0;
  g_externHeapSize = bytes;
  return 1;
}

int FreeExternHeap() {
  if (g_externHeap) GlobalFree(g_externHeap);
  // Cleared so that a repeated call frees nothing twice and a failed AllocExternHeap leaves no
  // stale pointer.
  g_externHeap = nullptr;
  g_externHeapSize = 0;
  return 1;
}
