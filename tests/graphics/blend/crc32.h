// CRC-32 (the zlib polynomial) of table bytes, for checking tables against their sums.
#pragma once

#include <cstddef>
#include <cstdint>

inline uint32_t Crc32(const void* data, size_t bytes) {
  const auto* p = static_cast<const uint8_t*>(data);
  uint32_t crc = 0xffffffffu;
  for (size_t i = 0; i < bytes; ++i) {
    crc ^= p[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1)));
  }
  return ~crc;
}
