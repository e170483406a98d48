#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "tests/script/builtins/builtin_call.h"

namespace {
// 100000 bytes of a pattern that takes every byte value.
std::vector<unsigned char> LongData() {
  std::vector<unsigned char> data(100000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i * 131 + 7);
  return data;
}

TEST(ChecksumBuiltins, CrcCheckValues) {
  const char* digits = "123456789";
  const std::vector<unsigned char> data = LongData();
  struct Case {
    const void* data;
    int length;
    uint32_t crc16, crc32;
  };
  const Case cases[] = {
      {digits, 9, 0xFFFFD64E, 0xFC891918},
      {digits, 0, 0xFFFF0000, 0},
      {digits, -4, 0xFFFF0000, 0},
      {data.data(), static_cast<int>(data.size()), 0xFFFFC8D8, 0xC78CE907},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<uint32_t>(Call(Builtin_crc16, c.data, c.length)), c.crc16) << c.length;
    EXPECT_EQ(static_cast<uint32_t>(Call(Builtin_crc32, c.data, c.length)), c.crc32) << c.length;
  }
}

// hash32 is Adler-32 with both sums starting at 0, which is zlib's adler32 started from 0
// instead of 1. Texts of 0xFF bytes overflow 32 bits soonest when a reduction is missing.
TEST(ChecksumBuiltins, HashIsAdler32StartedFromZero) {
  EXPECT_EQ(static_cast<uint32_t>(Call(Builtin_hash32, "abc")), 0x024A0126u);
  EXPECT_EQ(Call(Builtin_hash32, ""), 0);
  EXPECT_EQ(Call(Builtin_hash32, 0), 0);
  for (size_t n : {size_t{1}, size_t{5551}, size_t{5552}, size_t{5553}, size_t{11104}, size_t{200000}}) {
    const std::string text(n, '\xFF');
    const uLong expected = adler32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(n));
    EXPECT_EQ(static_cast<uint32_t>(Call(Builtin_hash32, text.c_str())), expected) << n;
  }
  // The text ends at its terminator.
  EXPECT_EQ(Call(Builtin_hash32, "abc\0def"), Call(Builtin_hash32, "abc"));
}
}  // namespace
