// The pack coder natively, under AddressSanitizer and UndefinedBehaviorSanitizer: round
// trips over inputs that fill the dictionary, widen every code and reset it, and
// expansions into buffers of exactly the expanded length, so that one byte written past
// the end fails the run.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/files/lzw.h"
#include "host/files/pack_format.h"

namespace {

int Append(void* context, const void* data, int32_t count) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  const auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + count);
  return 1;
}

std::vector<uint8_t> Pack(const std::vector<uint8_t>& data) {
  std::vector<uint8_t> out;
  BitWriter writer;
  InitBitWriter(&writer, ByteSink{Append, &out});
  EXPECT_EQ(WritePackStream(&writer, data.data(), static_cast<uint32_t>(data.size())), 1);
  EXPECT_EQ(FlushBitWriter(&writer), 1);
  return out;
}

std::vector<uint8_t> Unpack(const std::vector<uint8_t>& packed) {
  MemorySource memory{packed.data(), packed.size(), 0};
  BitReader reader;
  InitBitReader(&reader, MakeMemorySource(&memory));
  uint32_t length = 0;
  EXPECT_EQ(ReadPackHeader(&reader, &length), kPackFile);
  std::vector<uint8_t> out(length);
  EXPECT_EQ(DecodeLzw(&reader, out.data(), length), 1);
  return out;
}

std::vector<uint8_t> Random(size_t n, uint32_t seed, uint32_t alphabet) {
  std::vector<uint8_t> data(n);
  for (auto& byte : data) {
    seed = seed * 1103515245u + 12345u;
    byte = static_cast<uint8_t>((seed >> 16) % alphabet);
  }
  return data;
}

TEST(LzwNative, RoundTripsThroughEveryWidthAndReset) {
  std::vector<std::vector<uint8_t>> inputs = {
      {0x41},
      std::vector<uint8_t>(100000, 0x00),  // long runs: the longest strings
      Random(300000, 1, 256),              // noise: the dictionary fills and resets
      Random(300000, 2, 4),                // few symbols: every width in turn
  };
  for (const auto& data : inputs) {
    SCOPED_TRACE(data.size());
    EXPECT_EQ(Unpack(Pack(data)), data);
  }
}

}  // namespace
