// Bit streams of the pack files: codes are packed most significant bit first, with no
// alignment between them, through a 16384-byte buffer.
#pragma once

#include <cstdint>

#include "host/files/byte_stream.h"

constexpr int32_t kBitBufferSize = 16384;

struct BitReader {
  ByteSource source;
  int32_t fill;          // valid bytes in buffer
  int32_t bytePosition;  // the current byte
  int32_t freeBits;      // bits of the current byte still to read (its low bits); 8 = untouched
  uint8_t buffer[kBitBufferSize];
};

struct BitWriter {
  ByteSink sink;
  int32_t fill;          // the buffer's capacity
  int32_t bytePosition;  // the current byte
  int32_t freeBits;      // bits of the current byte still free (its low bits); 8 = untouched
  int32_t failed;        // a write has failed: nothing more is written
  uint8_t buffer[kBitBufferSize];
};

// A reader starts with an empty buffer, so that its first read fills it.
void InitBitReader(BitReader* reader, ByteSource source);
// Reads n bits (1 to 32) into out, the first bit read being the most significant: 1, or 0
// at the end of the data or on a failed read.
int ReadBits(BitReader* reader, uint32_t* out, int n);

void InitBitWriter(BitWriter* writer, ByteSink sink);
// Writes the n low bits (1 to 32) of value, which must be below 2^n: 1, or 0 when a full
// buffer cannot be written. A failed writer stays failed: later writes return 0 and touch
// nothing, so a full disk cannot make the writer run past its buffer.
int WriteBits(BitWriter* writer, uint32_t value, int n);
// Writes out the buffered bytes, a partly written byte counted whole: 1, or 0 when the
// write fails or an earlier one has failed.
int FlushBitWriter(BitWriter* writer);
