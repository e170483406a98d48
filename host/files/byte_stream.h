// The byte streams that the decoding and encoding cores read from and write to. A source
// can be a loose file, an archive entry or a block of memory; the cores never know which,
// so that they build and run the same on every platform.
#pragma once

#include <cstddef>
#include <cstdint>

struct ByteSource {
  // Reads up to count bytes into buffer: the number read (0 at the end), or -1 when the
  // read fails.
  int32_t (*read)(void* context, void* buffer, int32_t count);
  void* context;
};

struct ByteSink {
  // Writes count bytes: 1 when all of them were written, else 0.
  int (*write)(void* context, const void* data, int32_t count);
  void* context;
};

// Reads until count bytes are in or the source ends or fails: the number read.
uint32_t ReadFully(ByteSource* source, void* buffer, uint32_t count);

// A source over bytes in memory.
struct MemorySource {
  const uint8_t* data;
  size_t size;
  size_t position;
};
ByteSource MakeMemorySource(MemorySource* memory);
