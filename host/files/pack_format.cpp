/*
 * Handles the pack header as two 32-bit fields; when writing, the codes follow in the same stream
 * and the first failure stops the rest.
 */
#include "host/files/pack_format.h"

#include "host/files/lzw.h"

PackHeader ReadPackHeader(BitReader* reader, uint32_t* length) {
  uint32_t magic;
  if (!ReadBits(reader, &magic, 32) || magic != PACK_MAGIC) return kNotPackFile;
  return ReadBits(reader, length, 32) ? kPackFile : kPackFileDamaged;
}

int WritePackStream(BitWriter* writer, const uint8_t* data, uint32_t length) {
  return WriteBits(writer, PACK_MAGIC, 32) && WriteBits(writer, length, 32) &&
         EncodeLzw(writer, data, length);
}
