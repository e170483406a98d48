// The pack file: the magic bytes 61 63 70 00, the expanded length (32 bits, big-endian),
// then the LZW codes, all written through one bit stream.
#pragma once

#include <cstdint>

#include "host/files/bit_stream.h"

constexpr uint32_t PACK_MAGIC = 0x61637000;
constexpr int32_t kPackHeaderSize = 8;  // the magic and the expanded length

enum PackHeader {
  kNotPackFile,      // the first four bytes are missing or are not the magic
  kPackFile,         // the magic and the expanded length were read
  kPackFileDamaged,  // the magic was read but the length was not
};

PackHeader ReadPackHeader(BitReader* reader, uint32_t* length);
// Writes the magic, the length and the codes of data: 1, or 0 when any of them fails
// (the encoder refuses a length of 0 after the header is written).
int WritePackStream(BitWriter* writer, const uint8_t* data, uint32_t length);
