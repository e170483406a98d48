/*
 * Gathers short reads from a source into one full block, and lets a block of memory act as a
 * source.
 */
#include "host/files/byte_stream.h"

#include <cstring>

uint32_t ReadFully(ByteSource* source, void* buffer, uint32_t count) {
  uint8_t* out = static_cast<uint8_t*>(buffer);
  uint32_t total = 0;
  while (total < count) {
    // A request is capped at 1 GiB so that it fits the signed count of the callback.
    const uint32_t want = count - total < (1u << 30) ? count - total : (1u << 30);
    const int32_t n = source->read(source->context, out + total, static_cast<int32_t>(want));
    if (n <= 0) break;
    total += static_cast<uint32_t>(n);
  }
  return total;
}

static int32_t ReadMemory(void* context, void* buffer, int32_t count) {
  MemorySource* memory = static_cast<MemorySource*>(context);
  if (count < 0) return -1;
  size_t n = memory->size - memory->position;
  if (n > static_cast<size_t>(count)) n = static_cast<size_t>(count);
  if (n > 0) std::memcpy(buffer, memory->data + memory->position, n);
  memory->position += n;
  return static_cast<int32_t>(n);
}

// The source keeps only the pointer, so memory must outlive it, and reading advances memory's own
// position.
ByteSource MakeMemorySource(MemorySource* memory) { return ByteSource{ReadMemory, memory}; }
