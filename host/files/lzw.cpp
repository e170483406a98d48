#include "host/files/lzw.h"

#include <cstdlib>
#include <cstring>

#include "host/error_message.h"

LzwDictionary* CreateLzwDictionary() {
  LzwDictionary* dictionary = static_cast<LzwDictionary*>(std::calloc(1, sizeof(LzwDictionary)));
  if (!dictionary) ShowErrorMessage(2, "辞書オブジェクトの作成に失敗しました。");
  return dictionary;
}

void ResetLzwDictionary(LzwDictionary* dictionary) {
  for (LzwEntry& entry : dictionary->entries) entry.code = -1;
  dictionary->nextCode = kLzwFirstCode;
  dictionary->codeWidth = kLzwStartWidth;
  dictionary->capacity = (1 << kLzwStartWidth) - 1;
}

void FreeLzwDictionary(LzwDictionary* dictionary) { std::free(dictionary); }

int32_t FindLzwEntry(const LzwDictionary* dictionary, int32_t prefixCode, uint8_t byte) {
  int32_t h = prefixCode ^ (static_cast<int32_t>(byte) << 7);
  const int32_t step = h == 0 ? 1 : kLzwTableSize - h;
  for (;;) {
    const LzwEntry& entry = dictionary->entries[h];
    if (entry.code == -1 || (entry.prefixCode == prefixCode && entry.suffix == byte)) return h;
    h -= step;
    if (h < 0) h += kLzwTableSize;
  }
}

static int EncodeBytes(LzwDictionary* d, BitWriter* writer, const uint8_t* data,
                       uint32_t length) {
  int32_t w = data[0];
  for (uint32_t i = 1; i < length; ++i) {
    const uint8_t c = data[i];
    LzwEntry& entry = d->entries[FindLzwEntry(d, w, c)];
    if (entry.code != -1) {
      w = entry.code;  // the string grows
      continue;
    }
    entry = LzwEntry{d->nextCode++, w, c};
    if (!WriteBits(writer, static_cast<uint32_t>(w), d->codeWidth)) return 0;
    w = c;
    if (d->nextCode > kLzwLastCode) {
      if (!WriteBits(writer, kLzwResetCode, d->codeWidth)) return 0;
      ResetLzwDictionary(d);
    } else if (d->nextCode > d->capacity) {
      if (!WriteBits(writer, kLzwWidenCode, d->codeWidth)) return 0;
      ++d->codeWidth;
      d->capacity = 2 * d->capacity + 1;
    }
  }
  return WriteBits(writer, static_cast<uint32_t>(w), d->codeWidth) &&
         WriteBits(writer, kLzwEndCode, d->codeWidth);
}

int EncodeLzwWith(LzwDictionary* dictionary, BitWriter* writer, const uint8_t* data,
                  uint32_t length) {
  if (!writer || !data || length == 0 || !dictionary) return 0;
  ResetLzwDictionary(dictionary);
  return EncodeBytes(dictionary, writer, data, length);
}

int EncodeLzw(BitWriter* writer, const uint8_t* data, uint32_t length) {
  if (!writer || !data || length == 0) return 0;
  LzwDictionary* dictionary = CreateLzwDictionary();
  const int result = EncodeLzwWith(dictionary, writer, data, length);
  FreeLzwDictionary(dictionary);
  return result;
}

namespace {

// The decoder's view of the bit stream: whole bytes of the reader's buffer gathered into a
// local word, most significant bit first, so that a code costs a shift and a mask. The
// reader's buffer is refilled from its source as ReadBits refills it.
struct CodeReader {
  BitReader* reader;
  const uint8_t* bytes;  // the reader's buffer
  int32_t position;      // the next byte to gather
  int32_t fill;          // valid bytes in the buffer
  uint32_t bits;         // the gathered bits not yet taken are its low `count` bits
  int32_t count;

  explicit CodeReader(BitReader* r)
      : reader(r), bytes(r->buffer), position(r->bytePosition), fill(r->fill), bits(0), count(0) {
    if (position < fill && r->freeBits < 8) {  // the rest of a byte that was begun
      count = r->freeBits;
      bits = bytes[position++] & ((1u << count) - 1);
    }
  }

  // The reader is left after the last byte gathered.
  ~CodeReader() {
    reader->bytePosition = position;
    reader->fill = fill;
    reader->freeBits = 8;
  }

  // The next code of the width (at most 15 bits): false at the end of the data or on a
  // failed read, as for ReadBits.
  bool Read(int32_t width, uint32_t* code) {
    if (count < width) {
      if (fill - position >= 2) {
        bits = (bits << 16) | (static_cast<uint32_t>(bytes[position]) << 8) | bytes[position + 1];
        position += 2;
        count += 16;
      } else if (!Gather(width)) {
        return false;
      }
    }
    count -= width;
    *code = (bits >> count) & ((1u << width) - 1);
    return true;
  }

  // Byte by byte across the end of the buffer, refilling it.
  bool Gather(int32_t width) {
    while (count < width) {
      if (position >= fill) {
        const int32_t got = reader->source.read(reader->source.context, reader->buffer,
                                                kBitBufferSize);
        if (got <= 0) return false;
        fill = got;
        position = 0;
      }
      bits = (bits << 8) | bytes[position++];
      count += 8;
    }
    return true;
  }
};

// Copies a string of the output to its end, the source lying wholly below the
// destination. Lengths up to 32 take two moves of a size class that may overlap in the
// middle, so nothing past the string's end is written and few branches are taken.
inline void CopyString(uint8_t* to, const uint8_t* from, uint32_t length) {
  const auto move = [&](auto word) {
    std::memcpy(&word, from, sizeof word);
    std::memcpy(to, &word, sizeof word);
    std::memcpy(&word, from + length - sizeof word, sizeof word);
    std::memcpy(to + length - sizeof word, &word, sizeof word);
  };
  struct Bytes16 {
    uint64_t low, high;
  };
  if (length <= 3) {
    to[0] = from[0];
    to[length / 2] = from[length / 2];
    to[length - 1] = from[length - 1];
  } else if (length <= 8) {
    move(uint32_t{});
  } else if (length <= 16) {
    move(uint64_t{});
  } else if (length <= 32) {
    move(Bytes16{});
  } else {
    std::memcpy(to, from, length);
  }
}

}  // namespace

// Every string of the dictionary is a run of bytes already in the output: the previous
// code's string followed by the first byte of the string after it. So an entry keeps the
// place and length of its string, and a code's string is copied from there whole; the
// codes of single bytes name their byte in a table of all byte values. Only codes below
// the next code are looked up, and every entry made since the last reset lies in the
// output written so far and knows its length, so each string's fit is known before a byte
// of it is written; a damaged stream that would break this fails instead.
static int DecodeCodes(LzwDictionary* d, BitReader* bit_reader, uint8_t* const buffer,
                       uint8_t* const end) {
  static const struct ByteValues {
    uint8_t bytes[256];
    constexpr ByteValues() : bytes() {
      for (int i = 0; i < 256; ++i) bytes[i] = static_cast<uint8_t>(i);
    }
  } kByteValues;
  LzwString* const strings = d->strings;
  for (uint32_t c = 0; c < 256; ++c) strings[c] = LzwString{&kByteValues.bytes[c], 1};
  CodeReader reader(bit_reader);
  uint8_t* out = buffer;
  uint32_t code;
  for (;;) {
    // The dictionary starts afresh. The decoder keeps its next code and width in locals
    // and reads no entry at or above the next code, so the entries need no clearing.
    int32_t width = kLzwStartWidth;
    uint32_t next = kLzwFirstCode;
    if (!reader.Read(width, &code) || code == kLzwEndCode) return 1;
    if (code > 255) return 0;  // the first code of a dictionary is a single byte
    if (out == end) return 0;
    const uint8_t* previous_start = out;
    uint32_t previous_length = 1;
    *out++ = static_cast<uint8_t>(code);
    for (;;) {
      if (!reader.Read(width, &code)) return 1;
      if (code - kLzwEndCode < 3) {  // a control code
        if (code == kLzwEndCode) return 1;
        if (code == kLzwResetCode) break;
        if (width == kLzwMaxWidth) return 0;
        ++width;
        continue;
      }
      if (code > next || next > static_cast<uint32_t>(kLzwLastCode)) return 0;
      const uint32_t room = static_cast<uint32_t>(end - out);
      uint32_t length;
      if (code < next) {
        const LzwString string = strings[code];
        length = string.length;
        if (length > room) return 0;
        CopyString(out, string.start, length);
      } else {  // the string being defined: the previous one and its own first byte
        length = previous_length + 1;
        if (length > room) return 0;
        CopyString(out, previous_start, previous_length);
        out[previous_length] = previous_start[0];
      }
      strings[next++] = LzwString{previous_start, previous_length + 1};
      previous_start = out;
      previous_length = length;
      out += length;
    }
  }
}

int DecodeLzwWith(LzwDictionary* dictionary, BitReader* reader, uint8_t* buffer,
                  uint32_t length) {
  if (!reader || !buffer || length == 0 || !dictionary) return 0;
  return DecodeCodes(dictionary, reader, buffer, buffer + length);
}

int DecodeLzw(BitReader* reader, uint8_t* buffer, uint32_t length) {
  if (!reader || !buffer || length == 0) return 0;
  LzwDictionary* dictionary = CreateLzwDictionary();
  const int result = DecodeLzwWith(dictionary, reader, buffer, length);
  FreeLzwDictionary(dictionary);
  return result;
}
