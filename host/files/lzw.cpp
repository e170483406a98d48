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

// The string of a code is written straight into the output, from its last byte back to
// its first, by following the prefix links. Every entry made since the last reset links to
// a code below its own and knows its length, so the walk always ends inside the string;
// a damaged stream that would break this fails instead.
static int DecodeCodes(LzwDictionary* d, BitReader* reader, uint8_t* out, uint8_t* const end) {
  LzwEntry* const entries = d->entries;
  uint32_t code;
  for (;;) {
    ResetLzwDictionary(d);
    if (!ReadBits(reader, &code, d->codeWidth) || code == kLzwEndCode) return 1;
    if (code > 255) return 0;  // the first code of a dictionary is a single byte
    if (out == end) return 0;
    *out++ = static_cast<uint8_t>(code);
    int32_t previous = static_cast<int32_t>(code);
    uint32_t previous_length = 1;
    uint8_t first = static_cast<uint8_t>(code);
    for (;;) {
      if (!ReadBits(reader, &code, d->codeWidth) || code == kLzwEndCode) return 1;
      if (code == kLzwWidenCode) {
        if (d->codeWidth == kLzwMaxWidth) return 0;
        ++d->codeWidth;
        continue;
      }
      if (code == kLzwResetCode) break;
      const int32_t next = d->nextCode;
      if (code > static_cast<uint32_t>(next) || next > kLzwLastCode) return 0;
      int32_t c = static_cast<int32_t>(code);
      const uint32_t length = c < 256 ? 1 : c == next ? previous_length + 1 : entries[c].length;
      if (length > static_cast<size_t>(end - out)) return 0;
      uint8_t* p = out + length;
      if (c == next) {  // the string being defined: previous + its first byte
        *--p = first;
        c = previous;
      }
      while (c >= kLzwFirstCode) {
        const LzwEntry& entry = entries[c];
        if (p == out || entry.prefixCode >= c) return 0;
        *--p = entry.suffix;
        c = entry.prefixCode;
      }
      if (p != out + 1 || c > 255) return 0;
      *out = static_cast<uint8_t>(c);
      first = static_cast<uint8_t>(c);
      entries[next] = LzwEntry{next, previous, first, static_cast<uint16_t>(previous_length + 1)};
      d->nextCode = next + 1;
      out += length;
      previous = static_cast<int32_t>(code);
      previous_length = length;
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
