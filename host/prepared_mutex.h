// A std::mutex of the platform's thread library allocates its state at its first lock, and
// that lock throws when memory has run out; the exception then needs memory too, and the
// thread ends in a stack overflow. A mutex taken once at start never allocates again, so
// every module-level mutex is prepared from the initialiser of a constant:
//
//   std::mutex g_tableLock;
//   const bool kTableLockReady = PrepareMutex(g_tableLock);
//
// (A std::mutex is initialised as a constant, before any initialiser runs.)
#pragma once

#include <mutex>

inline bool PrepareMutex(std::mutex& mutex) {
  mutex.lock();
  mutex.unlock();
  return true;
}
