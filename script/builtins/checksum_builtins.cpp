// The string hash and the two CRCs of the scripts. The CRC tables are built once, at
// compile time; a table step is the same as eight bit steps of the register.
#include <array>

#include "script/builtins/builtin.h"

namespace {
// Table of a CRC processed most significant bit first, for a register of `bits` bits.
template <typename T, int bits>
constexpr std::array<T, 256> MakeCrcTable(T polynomial) {
  std::array<T, 256> table{};
  constexpr T top = static_cast<T>(T(1) << (bits - 1));
  for (unsigned i = 0; i < 256; ++i) {
    T r = static_cast<T>(i << (bits - 8));
    for (int k = 0; k < 8; ++k) r = static_cast<T>((r & top) ? (r << 1) ^ polynomial : r << 1);
    table[i] = r;
  }
  return table;
}

constexpr auto kCrc16Table = MakeCrcTable<uint16_t, 16>(0x1021);
constexpr auto kCrc32Table = MakeCrcTable<uint32_t, 32>(0x04C11DB7);

// Adler's sums are reduced after at most this many bytes, before a can overflow 32 bits.
constexpr uint32_t kHashBlock = 5552;
constexpr uint32_t kHashModulus = 65521;
}  // namespace

// Two running sums over the bytes, reduced every 5552 bytes: Adler-32 with b starting at 0.
int32_t Builtin_hash32(uint32_t* args) {
  const unsigned char* s = ArgPtr<const unsigned char>(args, 0);
  if (!s) return 0;
  uint32_t a = 0, b = 0;
  while (*s) {
    for (uint32_t n = 0; n < kHashBlock && *s; ++n, ++s) {
      b += *s;
      a += b;
    }
    a %= kHashModulus;
    b %= kHashModulus;
  }
  return static_cast<int32_t>(a << 16 | b);
}

// CRC-16 with polynomial 0x1021 from 0xFFFF, returned as the complement of the register
// widened to 32 bits, so the high half is always 0xFFFF.
int32_t Builtin_crc16(uint32_t* args) {
  const unsigned char* p = ArgPtr<const unsigned char>(args, 0);
  const int32_t length = ArgInt(args, 1);
  if (!p && length > 0) return 0;
  uint16_t crc = 0xFFFF;
  for (int32_t i = 0; i < length; ++i)
    crc = static_cast<uint16_t>(crc << 8 ^ kCrc16Table[(crc >> 8 ^ p[i]) & 0xFF]);
  return static_cast<int32_t>(~static_cast<uint32_t>(crc));
}

// CRC-32 with polynomial 0x04C11DB7 from 0xFFFFFFFF, unreflected, complemented.
int32_t Builtin_crc32(uint32_t* args) {
  const unsigned char* p = ArgPtr<const unsigned char>(args, 0);
  const int32_t length = ArgInt(args, 1);
  if (!p && length > 0) return 0;
  uint32_t crc = 0xFFFFFFFF;
  for (int32_t i = 0; i < length; ++i) crc = crc << 8 ^ kCrc32Table[(crc >> 24 ^ p[i]) & 0xFF];
  return static_cast<int32_t>(~crc);
}
