// The pack decoder over any bytes. An input that starts with the pack magic is decoded as
// the file layer decodes a pack file; any other input is encoded and decoded again, and
// must come back unchanged.
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/files/lzw.h"
#include "host/files/pack_format.h"

static BitReader g_reader;
static BitWriter g_writer;
// One dictionary for all runs: a fresh one per run would spend the time in the allocator.
static LzwDictionary* const g_dictionary = CreateLzwDictionary();

static int AppendToString(void* context, const void* data, int32_t count) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), count);
  return 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MemorySource memory{data, size, 0};
  InitBitReader(&g_reader, MakeMemorySource(&memory));
  uint32_t length = 0;
  if (ReadPackHeader(&g_reader, &length) == kPackFile) {
    // The file layer refuses a length that the codes cannot reach and allocates the rest;
    // here it is bounded to keep runs quick. The buffer is allocated to the byte, so that
    // ASan sees any overrun.
    if (length > MaxLzwExpansion(size - kPackHeaderSize)) return 0;
    if (length > (1u << 18)) length = 1u << 18;
    uint8_t* out = static_cast<uint8_t*>(std::malloc(length ? length : 1));
    DecodeLzwWith(g_dictionary, &g_reader, out, length);
    std::free(out);
    return 0;
  }
  if (size == 0) return 0;
  std::string pack;
  InitBitWriter(&g_writer, ByteSink{AppendToString, &pack});
  if (!WriteBits(&g_writer, PACK_MAGIC, 32) || !WriteBits(&g_writer, static_cast<uint32_t>(size), 32) ||
      !EncodeLzwWith(g_dictionary, &g_writer, data, static_cast<uint32_t>(size)) ||
      !FlushBitWriter(&g_writer))
    std::abort();
  MemorySource packed{reinterpret_cast<const uint8_t*>(pack.data()), pack.size(), 0};
  InitBitReader(&g_reader, MakeMemorySource(&packed));
  if (ReadPackHeader(&g_reader, &length) != kPackFile || length != size) std::abort();
  // No file that the encoder writes is refused as declaring too much.
  if (length > MaxLzwExpansion(pack.size() - kPackHeaderSize)) std::abort();
  uint8_t* out = static_cast<uint8_t*>(std::malloc(size));
  if (!DecodeLzwWith(g_dictionary, &g_reader, out, length) || std::memcmp(out, data, size) != 0)
    std::abort();
  std::free(out);
  return 0;
}
