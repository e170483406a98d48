#include "net/net_ring.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr uint32_t kMask = NET_RING_SIZE - 1;
static_assert((NET_RING_SIZE & kMask) == 0, "the ring's size is a power of two");
}  // namespace

void ClearNetRing(NetRing* ring) {
  ring->read = 0;
  ring->write = 0;
}

uint32_t NetRingPending(const NetRing* ring) { return (ring->write - ring->read) & kMask; }

uint32_t NetRingFree(const NetRing* ring) { return (ring->read - ring->write - 1) & kMask; }

uint32_t PutNetRing(NetRing* ring, const void* data, uint32_t count) {
  count = std::min(count, NetRingFree(ring));
  if (count == 0) return 0;
  const uint32_t first = std::min(count, NET_RING_SIZE - ring->write);
  const auto* in = static_cast<const uint8_t*>(data);
  std::memcpy(ring->bytes + ring->write, in, first);
  std::memcpy(ring->bytes, in + first, count - first);
  ring->write = (ring->write + count) & kMask;
  return count;
}

uint32_t PeekNetRing(const NetRing* ring, void* out, uint32_t count) {
  count = std::min(count, NetRingPending(ring));
  if (count == 0) return 0;
  const uint32_t first = std::min(count, NET_RING_SIZE - ring->read);
  auto* to = static_cast<uint8_t*>(out);
  std::memcpy(to, ring->bytes + ring->read, first);
  std::memcpy(to + first, ring->bytes, count - first);
  return count;
}

void DropNetRing(NetRing* ring, uint32_t count) {
  count = std::min(count, NetRingPending(ring));
  ring->read = (ring->read + count) & kMask;
}

uint32_t TakeNetRing(NetRing* ring, void* out, uint32_t count) {
  count = PeekNetRing(ring, out, count);
  DropNetRing(ring, count);
  return count;
}
