// A byte ring of one direction of one connection: the producer puts bytes in at the write
// index, the consumer takes them out at the read index, and both wrap at the end of the
// buffer. One byte always stays empty, so read == write means empty and at most
// NET_RING_SIZE - 1 bytes are held. The ring takes no lock: its owner serialises access.
#pragma once

#include <cstdint>

constexpr uint32_t NET_RING_SIZE = 8192;

struct NetRing {
  uint32_t read;   // 0 .. NET_RING_SIZE - 1
  uint32_t write;  // 0 .. NET_RING_SIZE - 1
  uint8_t bytes[NET_RING_SIZE];
};

// Empties the ring.
void ClearNetRing(NetRing* ring);
// Bytes waiting to be taken, and room for more.
uint32_t NetRingPending(const NetRing* ring);
uint32_t NetRingFree(const NetRing* ring);

// Copies the smaller of count and the free space in, in at most two pieces (up to the end
// of the buffer, then from its start), and advances the write index. Returns the count.
uint32_t PutNetRing(NetRing* ring, const void* data, uint32_t count);
// Copies the smaller of count and the pending bytes out without taking them.
uint32_t PeekNetRing(const NetRing* ring, void* out, uint32_t count);
// Takes count pending bytes (at most all of them) by advancing the read index.
void DropNetRing(NetRing* ring, uint32_t count);
// Peek and drop in one: copies up to count pending bytes out and takes them.
uint32_t TakeNetRing(NetRing* ring, void* out, uint32_t count);
