// The pack decoder over any bytes. An input that starts with the pack magic is decoded as
// the file layer decodes a pack file, and also by a plain decoder that walks the prefix
// links of every string: both must give the same result and leave the same bytes in a
// buffer of known contents. Any other input is encoded and decoded again, and must come
// back unchanged.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/files/lzw.h"
#include "host/files/pack_format.h"

static BitReader g_reader;
static BitWriter g_writer;
// One dictionary for all runs: a fresh one per run would spend the time in the allocator.
static LzwDictionary* const g_dictionary = CreateLzwDictionary();

// The decoder in its plainest form: codes read one by one with ReadBits, each string
// collected backwards on a stack by following its prefix links down to a single byte.
static int PlainDecode(BitReader* reader, uint8_t* out, uint32_t length) {
  static int32_t prefix[kLzwLastCode + 1];
  static uint8_t suffix[kLzwLastCode + 1];
  static uint8_t stack[kLzwLastCode + 2];
  uint32_t written = 0, code;
  for (;;) {
    int width = kLzwStartWidth;
    uint32_t next = kLzwFirstCode;
    if (!ReadBits(reader, &code, width) || code == kLzwEndCode) return 1;
    if (code > 255 || written == length) return 0;
    out[written++] = static_cast<uint8_t>(code);
    uint32_t previous = code;
    uint8_t first = static_cast<uint8_t>(code);
    for (;;) {
      if (!ReadBits(reader, &code, width) || code == kLzwEndCode) return 1;
      if (code == kLzwWidenCode) {
        if (++width > kLzwMaxWidth) return 0;
        continue;
      }
      if (code == kLzwResetCode) break;
      if (code > next || next > kLzwLastCode) return 0;
      size_t depth = 0;
      uint32_t c = code;
      if (c == next) {
        stack[depth++] = first;
        c = previous;
      }
      while (c > 255) {
        stack[depth++] = suffix[c];
        c = static_cast<uint32_t>(prefix[c]);
      }
      stack[depth++] = static_cast<uint8_t>(c);
      if (depth > length - written) return 0;
      while (depth) out[written++] = stack[--depth];
      first = static_cast<uint8_t>(c);
      prefix[next] = static_cast<int32_t>(previous);
      suffix[next] = first;
      ++next;
      previous = code;
    }
  }
}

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
    std::memset(out, 0xA5, length);
    const int result = DecodeLzwWith(g_dictionary, &g_reader, out, length);
    // The plain decoder over the same codes, from just after the header.
    std::vector<uint8_t> plain(length, 0xA5);
    MemorySource again{data, size, 0};
    InitBitReader(&g_reader, MakeMemorySource(&again));
    ReadPackHeader(&g_reader, &length);
    if (length > (1u << 18)) length = 1u << 18;
    const int plain_result = length ? PlainDecode(&g_reader, plain.data(), length) : 0;
    if (result != plain_result || (length && std::memcmp(out, plain.data(), length) != 0))
      std::abort();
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
