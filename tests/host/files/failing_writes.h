// While an object lives, the writes of replacing files (pack_save, the system file, the
// settings files) stop once a budget of bytes is written: the write that crosses it
// writes the bytes up to the budget and fails, as on a full disk.
#pragma once

#include <cstdint>

#include "host/replacing_file.h"

class FailingWrites {
 public:
  using WriteFunction = decltype(g_replacingFileWrite);
  explicit FailingWrites(uint32_t budget) {
    Budget() = budget;
    Original() = g_replacingFileWrite;
    g_replacingFileWrite = Write;
  }
  ~FailingWrites() { g_replacingFileWrite = Original(); }
  FailingWrites(const FailingWrites&) = delete;
  FailingWrites& operator=(const FailingWrites&) = delete;

 private:
  static uint32_t& Budget() {
    static uint32_t budget;
    return budget;
  }
  static WriteFunction& Original() {
    static WriteFunction original;
    return original;
  }
  static int Write(void* handle, const void* data, uint32_t size, uint32_t* written) {
    const uint32_t n = size < Budget() ? size : Budget();
    Budget() -= n;
    uint32_t done = 0;
    const int ok = n == 0 || Original()(handle, data, n, &done);
    *written = done;
    return ok && n == size;
  }
};
