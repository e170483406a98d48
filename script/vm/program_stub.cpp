// Program images are not built yet; the extern heap is a plain zero-filled block.
#include "script/vm/program.h"

#include <windows.h>

namespace {
void* g_externHeap;
uint32_t g_externHeapSize;
}  // namespace

int DeleteContext(ScriptContext*) { return 1; }

int AllocExternHeap(uint32_t bytes) {
  FreeExternHeap();
  if (bytes == 0) return 1;
  g_externHeap = GlobalAlloc(GPTR, bytes);
  if (!g_externHeap) return 0;
  g_externHeapSize = bytes;
  return 1;
}

int FreeExternHeap() {
  if (g_externHeap) GlobalFree(g_externHeap);
  g_externHeap = nullptr;
  g_externHeapSize = 0;
  return 1;
}
