// The host services that the portable graphics cores (the lookup tables, the generator,
// the pixel kernels, the plane and image cores) use, so that they build without Windows
// headers. host_seam_win32.cpp gives them the Windows global heap and tick count;
// host_seam_native.cpp gives the native builds the C library's.
#pragma once

#include <cstddef>
#include <cstdint>

// Zero-filled memory of at least `bytes` bytes, or null. In the runtime this is a
// GlobalAlloc(GMEM_ZEROINIT) block, locked with GlobalLock.
void* AllocGlobalMemory(size_t bytes);
// Releases memory of AllocGlobalMemory (GlobalHandle, GlobalUnlock, GlobalFree); null is
// ignored.
void FreeGlobalMemory(void* memory);

// Milliseconds since the system started (GetTickCount), wrapping at 2^32.
uint32_t ReadTickCount();

// Test hook: when n > 0, the n-th AllocGlobalMemory from now fails (returns null) and the
// hook turns itself off. Nothing in the runtime sets it.
extern int32_t g_failGlobalAllocation;
