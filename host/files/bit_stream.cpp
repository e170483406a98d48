/*
 * Packs and unpacks codes of 1 to 32 bits through a byte buffer joined to a source or sink. Both
 * directions walk the buffer by bytePosition, and freeBits tells how much of the current byte
 * remains; a code takes what is left there, then runs on into the next bytes. A writer must be
 * flushed after its last code, or the bytes still in the buffer never reach the sink.
 */
#include "host/files/bit_stream.h"

#include <cstring>

#include "host/error_message.h"

void InitBitReader(BitReader* reader, ByteSource source) {
  reader->source = source;
  reader->fill = kBitBufferSize;
  reader->bytePosition = kBitBufferSize;
  reader->freeBits = 8;
}

int ReadBits(BitReader* reader, uint32_t* out, int n) {
  uint32_t value = 0;
  while (n > 0) {
    if (reader->bytePosition >= reader->fill) {
      const int32_t got = reader->source.read(reader->source.context, reader->buffer,
                                              kBitBufferSize);
      // The cut-off code's bits so far still go to out, in their final places.
      if (got <= 0) {
        *out = value;
        return 0;
      }
      reader->fill = got;
      reader->bytePosition = 0;
    }
    uint8_t& byte = reader->buffer[reader->bytePosition];
    n -= reader->freeBits;
    if (n >= 0) {
      value |= static_cast<uint32_t>(byte) << n;
      ++reader->bytePosition;
      reader->freeBits = 8;
    } else {
      // Only the high bits of the byte are taken; its low bits wait for the next read.
      value |= static_cast<uint32_t>(byte) >> -n;
      reader->freeBits = -n;
      // The next read shifts the whole byte, so bits already taken must be cleared. A 9-bit read
      // from a fresh byte takes all 8 bits, then 1 bit of the next byte, leaving freeBits 7 and
      // mask 0x7F.
      byte &= static_cast<uint8_t>((1u << reader->freeBits) - 1);
      break;
    }
  }
  *out = value;
  return 1;
}

void InitBitWriter(BitWriter* writer, ByteSink sink) {
  writer->sink = sink;
  writer->fill = kBitBufferSize;
  writer->bytePosition = 0;
  writer->freeBits = 8;
  writer->failed = 0;
  std::memset(writer->buffer, 0, sizeof writer->buffer);
}

int WriteBits(BitWriter* writer, uint32_t value, int n) {
  if (writer->failed) return 0;
  while (n > 0) {
    n -= writer->freeBits;
    uint8_t& byte = writer->buffer[writer->bytePosition];
    if (n < 0) {
      byte |= static_cast<uint8_t>(value << -n);
      writer->freeBits = -n;
      return 1;
    }
    byte |= static_cast<uint8_t>(value >> n);
    writer->freeBits = 8;
    if (++writer->bytePosition == writer->fill) {
      if (!writer->sink.write(writer->sink.context, writer->buffer, writer->fill)) {
        writer->failed = 1;
        ShowErrorMessage(2, "ビットデータの書き込みに失敗しました");
        return 0;
      }
      // Bits are ORed into the buffer, so it must be zero before reuse.
      std::memset(writer->buffer, 0, sizeof writer->buffer);
      writer->bytePosition = 0;
    }
  }
  return 1;
}

int FlushBitWriter(BitWriter* writer) {
  if (writer->failed) return 0;
  // A begun byte goes out padded with zero bits, and the next code starts on a new byte.
  const int32_t count = writer->bytePosition + (writer->freeBits < 8 ? 1 : 0);
  if (count > 0 && !writer->sink.write(writer->sink.context, writer->buffer, count)) {
    writer->failed = 1;
    ShowErrorMessage(2, "ファイルの書き込みに失敗しました");
    return 0;
  }
  std::memset(writer->buffer, 0, sizeof writer->buffer);
  writer->bytePosition = 0;
  writer->freeBits = 8;
  return 1;
}
