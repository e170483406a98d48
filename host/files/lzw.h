// The LZW coder of the pack files. Codes 0 to 255 are single bytes; 256 ends the data,
// 257 makes every following code one bit wider, 258 starts the dictionary afresh; codes
// from 259 up name the dictionary's strings in the order they were made. Codes start at
// 9 bits after every start and reset and grow to at most 15.
#pragma once

#include <cstdint>

#include "host/files/bit_stream.h"

constexpr int32_t kLzwTableSize = 35023;  // a prime, for the encoder's double hashing
constexpr uint32_t kLzwEndCode = 256;
constexpr uint32_t kLzwWidenCode = 257;
constexpr uint32_t kLzwResetCode = 258;
constexpr int32_t kLzwFirstCode = 259;
constexpr int32_t kLzwLastCode = 32767;
constexpr int32_t kLzwStartWidth = 9;
constexpr int32_t kLzwMaxWidth = 15;

// The longest string a dictionary can hold: every entry is one byte longer than the string
// of the code before it at most, and the first entry after a reset is at most 2 bytes.
constexpr uint32_t kLzwLongestString = kLzwLastCode - 257;

// The most bytes that streamBytes bytes of codes can expand to: every code has at least 9
// bits and yields at most the longest string. A pack file that declares more is damaged.
inline uint64_t MaxLzwExpansion(uint64_t streamBytes) {
  return streamBytes * 8 / kLzwStartWidth * kLzwLongestString;
}

struct LzwEntry {
  int32_t code;  // -1 for a free slot
  int32_t prefixCode;
  uint8_t suffix;
};

// The decoder's entry: a code's string is a run of bytes already in the output (or, for
// the codes of single bytes, in a table of all 256 byte values).
struct LzwString {
  const uint8_t* start;
  uint32_t length;
};

// One coder's dictionary and state. Each encode or decode makes its own, so coders on
// different threads never share one.
struct LzwDictionary {
  LzwEntry entries[kLzwTableSize];  // the encoder's hash table
  LzwString strings[kLzwLastCode + 1];  // the decoder's, indexed by code
  // The encoder's state (the decoder keeps its own in locals):
  int32_t nextCode;   // the next free code
  int32_t codeWidth;  // bits per code
  int32_t capacity;   // the highest code of the current width
};

// A zero-filled dictionary, or null (reported at level 2).
LzwDictionary* CreateLzwDictionary();
// Frees every slot: next code 259, width 9, capacity 511.
void ResetLzwDictionary(LzwDictionary* dictionary);
void FreeLzwDictionary(LzwDictionary* dictionary);
// The slot that holds the string prefixCode + byte, or the free slot where it belongs.
int32_t FindLzwEntry(const LzwDictionary* dictionary, int32_t prefixCode, uint8_t byte);

// Writes the codes of data: 1, or 0 for a null writer or data, a length of 0, no
// dictionary, or a failed write (the encode stops at the first one).
int EncodeLzw(BitWriter* writer, const uint8_t* data, uint32_t length);
// Expands codes into buffer (length bytes): 1, or 0 for a null reader or buffer, a length
// of 0, no dictionary, too much data or a damaged stream. A stream that ends early (end of
// data or code 256) leaves the rest of the buffer as it was and succeeds. The reader is
// left after the last byte the decoder took from it.
int DecodeLzw(BitReader* reader, uint8_t* buffer, uint32_t length);

// The same two with a dictionary of the caller's, for callers that code many small
// streams in a row (the dictionary is reset at the start).
int EncodeLzwWith(LzwDictionary* dictionary, BitWriter* writer, const uint8_t* data,
                  uint32_t length);
int DecodeLzwWith(LzwDictionary* dictionary, BitReader* reader, uint8_t* buffer,
                  uint32_t length);
