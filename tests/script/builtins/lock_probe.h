// Whether another thread can take the builtin lock now (the calling thread may hold it).
#pragma once

#include <thread>

#include "script/builtins/dispatcher.h"

inline bool LockIsFreeElsewhere() {
  bool free = false;
  std::thread([&free] {
    free = TryEnterCriticalSection(&g_builtinLock);
    if (free) LeaveCriticalSection(&g_builtinLock);
  }).join();
  return free;
}
