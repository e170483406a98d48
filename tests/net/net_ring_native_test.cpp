// The byte ring natively, under AddressSanitizer and UndefinedBehaviorSanitizer: every
// operation against a plain queue, from every kind of starting position, so that a piece
// copied past the end of the buffer or a wrong wrap fails the run.
#include "net/net_ring.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <random>
#include <vector>

namespace {
// A ring on the heap, so that a byte past its buffer hits the allocator's red zone, with
// both indices at start.
std::unique_ptr<NetRing> RingAt(uint32_t start) {
  auto ring = std::make_unique<NetRing>();
  ring->read = ring->write = start;
  return ring;
}

std::vector<uint8_t> Bytes(uint32_t count, uint32_t seed) {
  std::vector<uint8_t> out(count);
  for (uint32_t i = 0; i < count; ++i) out[i] = static_cast<uint8_t>(seed * 31 + i * 7 + i / 251);
  return out;
}

TEST(NetRing, HoldsOneByteLessThanItsSizeFromAnyStart) {
  for (uint32_t start : {0u, 1u, 4096u, 8000u, 8191u}) {
    auto ring = RingAt(start);
    EXPECT_EQ(NetRingPending(ring.get()), 0u);
    EXPECT_EQ(NetRingFree(ring.get()), 8191u);
    const std::vector<uint8_t> data = Bytes(10000, start);
    EXPECT_EQ(PutNetRing(ring.get(), data.data(), 10000), 8191u) << start;
    EXPECT_EQ(NetRingPending(ring.get()), 8191u);
    EXPECT_EQ(NetRingFree(ring.get()), 0u);
    EXPECT_EQ(PutNetRing(ring.get(), data.data(), 1), 0u);
    // Out in two takes whose boundary moves with the start.
    std::vector<uint8_t> out(8191);
    const uint32_t first = (start * 3) % 8191;
    EXPECT_EQ(TakeNetRing(ring.get(), out.data(), first), first);
    EXPECT_EQ(TakeNetRing(ring.get(), out.data() + first, 10000), 8191u - first);
    EXPECT_EQ(std::vector<uint8_t>(data.begin(), data.begin() + 8191), out) << start;
    EXPECT_EQ(ring->read, ring->write);
    EXPECT_EQ(ring->read, (start + 8191) % NET_RING_SIZE);
  }
}

TEST(NetRing, PeekLeavesTheBytesAndDropTakesAtMostThePending) {
  auto ring = RingAt(8190);
  const std::vector<uint8_t> data = Bytes(5, 1);
  ASSERT_EQ(PutNetRing(ring.get(), data.data(), 5), 5u);
  uint8_t out[8] = {};
  EXPECT_EQ(PeekNetRing(ring.get(), out, 8), 5u);
  EXPECT_EQ(std::vector<uint8_t>(out, out + 5), data);
  EXPECT_EQ(NetRingPending(ring.get()), 5u);
  DropNetRing(ring.get(), 2);
  EXPECT_EQ(PeekNetRing(ring.get(), out, 8), 3u);
  EXPECT_EQ(std::vector<uint8_t>(out, out + 3), std::vector<uint8_t>(data.begin() + 2, data.end()));
  DropNetRing(ring.get(), 100);
  EXPECT_EQ(NetRingPending(ring.get()), 0u);
  EXPECT_EQ(NetRingFree(ring.get()), 8191u);
  // Nothing to copy: null buffers are never touched.
  EXPECT_EQ(TakeNetRing(ring.get(), nullptr, 10), 0u);
  EXPECT_EQ(PutNetRing(ring.get(), nullptr, 0), 0u);
  ClearNetRing(ring.get());
  EXPECT_EQ(ring->read, 0u);
  EXPECT_EQ(ring->write, 0u);
}

TEST(NetRing, RandomTrafficMatchesAQueue) {
  std::mt19937 random(12345);
  auto ring = RingAt(0);
  std::deque<uint8_t> model;
  std::vector<uint8_t> buffer(9000);
  uint32_t next = 0;
  for (int step = 0; step < 20000; ++step) {
    const uint32_t count = random() % (random() % 4 == 0 ? 9000 : 600);
    switch (random() % 3) {
      case 0: {
        for (uint32_t i = 0; i < count; ++i) buffer[i] = static_cast<uint8_t>(next + i);
        const uint32_t put = PutNetRing(ring.get(), buffer.data(), count);
        ASSERT_EQ(put, std::min<uint32_t>(count, 8191 - model.size()));
        for (uint32_t i = 0; i < put; ++i) model.push_back(static_cast<uint8_t>(next + i));
        next += put;
        break;
      }
      case 1: {
        const uint32_t took = TakeNetRing(ring.get(), buffer.data(), count);
        ASSERT_EQ(took, std::min<uint32_t>(count, model.size()));
        for (uint32_t i = 0; i < took; ++i) {
          ASSERT_EQ(buffer[i], model.front());
          model.pop_front();
        }
        break;
      }
      default: {
        const uint32_t seen = PeekNetRing(ring.get(), buffer.data(), count);
        ASSERT_EQ(seen, std::min<uint32_t>(count, model.size()));
        for (uint32_t i = 0; i < seen; ++i) ASSERT_EQ(buffer[i], model[i]);
        const uint32_t dropped = seen / 2;
        DropNetRing(ring.get(), dropped);
        model.erase(model.begin(), model.begin() + dropped);
      }
    }
    ASSERT_EQ(NetRingPending(ring.get()), model.size());
    ASSERT_EQ(NetRingFree(ring.get()), 8191 - model.size());
    ASSERT_LT(ring->read, NET_RING_SIZE);
    ASSERT_LT(ring->write, NET_RING_SIZE);
  }
}
}  // namespace
