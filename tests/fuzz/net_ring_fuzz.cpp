// The network's byte ring under any sequence of puts, takes, peeks and drops, checked
// against a plain queue. Each operation is three input bytes: the kind and a count.
#include <cstdlib>
#include <deque>
#include <memory>

#include "net/net_ring.h"

// Applies each operation to the ring and to a deque, and aborts at the first difference in count,
// bytes, pending or free total, or when an index leaves the buffer. Leftover input of one or two
// bytes is ignored.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static uint8_t buffer[NET_RING_SIZE * 2];
  auto ring = std::make_unique<NetRing>();
  ClearNetRing(ring.get());
  std::deque<uint8_t> model;
  uint8_t next = 0;
  for (size_t at = 0; at + 3 <= size; at += 3) {
    // Counts reach twice the ring's size less one, so puts that overfill and takes that ask too
    // much both occur; buffer is sized for this.
    const uint32_t count = (data[at + 1] | data[at + 2] << 8) % (NET_RING_SIZE * 2);
    uint32_t done = 0;
    switch (data[at] % 4) {
      case 0:
        for (uint32_t i = 0; i < count; ++i) buffer[i] = static_cast<uint8_t>(next + i);
        done = PutNetRing(ring.get(), buffer, count);
        // The ring must accept what fits and refuse the rest; it holds at most NET_RING_SIZE - 1
        // bytes.
        if (done != std::min<uint32_t>(count, NET_RING_SIZE - 1 - model.size())) abort();
        // next advances only for accepted bytes, so refused ones are offered again by the next
        // put.
        for (uint32_t i = 0; i < done; ++i) model.push_back(next++);
        break;
      case 1:
      case 2:
        done = data[at] % 4 == 1 ? TakeNetRing(ring.get(), buffer, count)
                                 : PeekNetRing(ring.get(), buffer, count);
        if (done != std::min<uint32_t>(count, model.size())) abort();
        for (uint32_t i = 0; i < done; ++i) {
          if (buffer[i] != model[i]) abort();
        }
        // A peek must leave the contents in place, so only a take shortens the model.
        if (data[at] % 4 == 1) model.erase(model.begin(), model.begin() + done);
        break;
      default:
        DropNetRing(ring.get(), count);
        model.erase(model.begin(), model.begin() + std::min<size_t>(count, model.size()));
    }
    if (NetRingPending(ring.get()) != model.size()) abort();
    if (NetRingFree(ring.get()) != NET_RING_SIZE - 1 - model.size()) abort();
    if (ring->read >= NET_RING_SIZE || ring->write >= NET_RING_SIZE) abort();
  }
  return 0;
}
