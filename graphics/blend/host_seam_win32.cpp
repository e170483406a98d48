/*
 * Hands out global heap blocks as locked pointers without keeping their handles; freeing finds the
 * handle again from the pointer.
 */
#include "graphics/blend/host_seam.h"

#include <windows.h>

int32_t g_failGlobalAllocation;

void* AllocGlobalMemory(size_t bytes) {
  if (g_failGlobalAllocation > 0 && --g_failGlobalAllocation == 0) return nullptr;
  HGLOBAL handle = GlobalAlloc(GMEM_ZEROINIT, bytes);
  if (!handle) return nullptr;
  void* memory = GlobalLock(handle);
  // Without a pointer the caller could never release the block.
  if (!memory) GlobalFree(handle);
  return memory;
}

void FreeGlobalMemory(void* memory) {
  if (!memory) return;
  HGLOBAL handle = GlobalHandle(memory);
  GlobalUnlock(handle);
  GlobalFree(handle);
}

uint32_t ReadTickCount() { return GetTickCount(); }
