// The BMP reader and writer.
#include <cstring>

#include "graphics/blend/host_seam.h"
#include "graphics/planes/image_codecs.h"

namespace {
constexpr uint16_t BMP_TYPE = 0x4D42;  // the bytes 42 4D, "BM"
constexpr uint32_t FILE_HEADER_SIZE = 14;
constexpr uint32_t INFO_HEADER_SIZE = 40;
constexpr uint32_t CORE_HEADER_SIZE = 12;
constexpr uint32_t BI_RGB = 0;
constexpr uint32_t BI_BITFIELDS = 3;

uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}
void Put16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
  Put16(p, v);
  Put16(p + 2, v >> 16);
}

// The source read in file order, with the bytes already taken for a header that turned
// out to be shorter (no file header, a core header) kept in front, and the position
// counted from the file's start.
struct BmpInput {
  ByteSource* source;
  uint8_t held[FILE_HEADER_SIZE + INFO_HEADER_SIZE];
  uint32_t held_begin, held_end;
  uint64_t position;
  bool failed;  // the source reported a failed read
};

// Up to count bytes: the held ones first, then the source's. The number read.
uint32_t Take(BmpInput* in, void* buffer, uint32_t count) {
  uint8_t* out = static_cast<uint8_t*>(buffer);
  uint32_t n = in->held_end - in->held_begin;
  if (n > count) n = count;
  std::memcpy(out, in->held + in->held_begin, n);
  in->held_begin += n;
  uint32_t total = n;
  while (total < count) {
    const uint32_t want = count - total < (1u << 30) ? count - total : (1u << 30);
    const int32_t got = in->source->read(in->source->context, out + total, static_cast<int32_t>(want));
    if (got < 0) in->failed = true;
    if (got <= 0) break;
    total += static_cast<uint32_t>(got);
  }
  in->position += total;
  return total;
}

// Gives back the last `count` bytes taken, which lie at the end of `bytes`.
void GiveBack(BmpInput* in, const uint8_t* bytes, uint32_t count) {
  std::memcpy(in->held, bytes, count);
  in->held_begin = 0;
  in->held_end = count;
  in->position -= count;
}

// Skips forward to an absolute position: false when it lies behind the current one.
bool SkipTo(BmpInput* in, uint64_t position) {
  if (position < in->position) return false;
  uint8_t scratch[512];
  while (in->position < position) {
    const uint64_t left = position - in->position;
    const uint32_t want = left < sizeof scratch ? static_cast<uint32_t>(left) : sizeof scratch;
    if (Take(in, scratch, want) < want) break;  // the rows are then all missing
  }
  return true;
}

bool IsBmpBitCount(uint32_t bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// BI_BITFIELDS is taken only when its masks are the plane's own 5:5:5 or 8:8:8 layout.
bool AreOwnMasks(uint32_t bits, const uint8_t masks[12]) {
  const uint32_t r = Get32(masks), g = Get32(masks + 4), b = Get32(masks + 8);
  if (bits == 16) return r == 0x7C00 && g == 0x03E0 && b == 0x001F;
  if (bits == 32) return r == 0xFF0000 && g == 0xFF00 && b == 0xFF;
  return false;
}

// Swaps rows i and height - 1 - i: a top-down image into the bottom-up plane.
void FlipRows(Plane* plane) {
  const int32_t height = plane->header->biHeight;
  const size_t stride = static_cast<size_t>(plane->stride);
  uint8_t scratch[256];
  for (int32_t i = 0; i < height / 2; ++i) {
    uint8_t* a = plane->bits + static_cast<size_t>(i) * stride;
    uint8_t* b = plane->bits + static_cast<size_t>(height - 1 - i) * stride;
    for (size_t done = 0; done < stride; done += sizeof scratch) {
      const size_t n = stride - done < sizeof scratch ? stride - done : sizeof scratch;
      std::memcpy(scratch, a + done, n);
      std::memcpy(a + done, b + done, n);
      std::memcpy(b + done, scratch, n);
    }
  }
}
}  // namespace

Plane* ReadBmpPlane(ByteSource* source, const char* name) {
  BmpInput in{};
  in.source = source;
  // The file header, when the file starts with "BM"; otherwise these bytes begin the
  // info header.
  uint8_t file_header[FILE_HEADER_SIZE] = {};
  const uint32_t got = Take(&in, file_header, FILE_HEADER_SIZE);
  if (in.failed) return nullptr;
  uint64_t data_offset = 0;
  if (got == FILE_HEADER_SIZE && Get16(file_header) == BMP_TYPE) {
    data_offset = Get32(file_header + 10);
  } else {
    GiveBack(&in, file_header, got);
  }
  // 40 bytes, zero where the file ends sooner: only a failed read fails here.
  uint8_t raw[INFO_HEADER_SIZE] = {};
  const uint32_t raw_size = Take(&in, raw, INFO_HEADER_SIZE);
  if (in.failed) return nullptr;

  BitmapInfoHeader info{};
  uint32_t entry_bytes = 4;
  const uint32_t header_size = Get32(raw);
  if (header_size == CORE_HEADER_SIZE) {
    // Widened: compression, image size, resolutions and colours 0. The palette starts
    // right after the 12 bytes.
    info.biWidth = Get16(raw + 4);
    info.biHeight = Get16(raw + 6);
    info.biPlanes = Get16(raw + 8);
    info.biBitCount = Get16(raw + 10);
    entry_bytes = 3;
    if (raw_size > CORE_HEADER_SIZE)
      GiveBack(&in, raw + CORE_HEADER_SIZE, raw_size - CORE_HEADER_SIZE);
  } else if (header_size == INFO_HEADER_SIZE) {
    std::memcpy(&info, raw, sizeof info);
  } else {
    return nullptr;
  }
  info.biSize = INFO_HEADER_SIZE;

  const uint32_t bits = info.biBitCount;
  const bool top_down = info.biHeight < 0;
  const int64_t height = top_down ? -static_cast<int64_t>(info.biHeight) : info.biHeight;
  if (!IsBmpBitCount(bits) || info.biWidth < 1 || height < 1 || info.biWidth > MAX_IMAGE_SIDE ||
      height > MAX_IMAGE_SIDE)
    return nullptr;
  if (info.biCompression == BI_BITFIELDS) {
    uint8_t masks[12] = {};
    if (Take(&in, masks, sizeof masks) < sizeof masks || !AreOwnMasks(bits, masks)) return nullptr;
  } else if (info.biCompression != BI_RGB) {
    return nullptr;
  }
  info.biCompression = BI_RGB;
  info.biHeight = static_cast<int32_t>(height);

  // The palette's entry count, bounded by what the depth can index (256 above 8 bits).
  uint32_t entries = info.biClrUsed;
  const uint32_t most = bits <= 8 ? 1u << bits : 256;
  if (header_size == CORE_HEADER_SIZE || entries == 0) entries = bits <= 8 ? 1u << bits : 0;
  if (entries > most) return nullptr;
  info.biClrUsed = entries;

  const uint64_t full_size = static_cast<uint64_t>(PlaneStride(info.biWidth, bits)) *
                             static_cast<uint64_t>(height);
  uint64_t image_size = info.biSizeImage;
  if (image_size == 0 || image_size > full_size) image_size = full_size;
  if (!IsPlaneSizeAllowed(info.biWidth, info.biHeight, static_cast<int32_t>(bits))) return nullptr;
  info.biSizeImage = static_cast<uint32_t>(image_size);

  BitmapInfoHeader* header = AllocatePlaneHeader(static_cast<int32_t>(bits), entries);
  if (!header) return nullptr;
  std::memcpy(header, &info, sizeof info);
  // The entries are read into the block and widened in place from the last to the first.
  uint8_t* palette = reinterpret_cast<uint8_t*>(PlanePaletteEntries(header));
  const uint32_t palette_bytes = entries * entry_bytes;
  if (Take(&in, palette, palette_bytes) < palette_bytes) {
    FreePlaneHeader(header);
    return nullptr;
  }
  if (entry_bytes == 3) {
    for (uint32_t i = entries; i-- > 0;) {
      const uint8_t b = palette[3 * i], g = palette[3 * i + 1], r = palette[3 * i + 2];
      palette[4 * i] = b;
      palette[4 * i + 1] = g;
      palette[4 * i + 2] = r;
      palette[4 * i + 3] = 0;
    }
  }
  // Pixel data at the file header's offset; one that points back into the headers is
  // refused.
  if (data_offset != 0 && !SkipTo(&in, data_offset)) {
    FreePlaneHeader(header);
    return nullptr;
  }

  Plane* plane = CreatePlaneFromHeader(header);
  if (!plane) return nullptr;
  // Rows the file lacks stay zero.
  Take(&in, plane->bits, static_cast<uint32_t>(image_size));
  if (in.failed) {
    DeletePlane(plane);
    return nullptr;
  }
  if (top_down) FlipRows(plane);
  if (name) {
    std::strncpy(plane->name, name, sizeof plane->name - 1);
    plane->name[sizeof plane->name - 1] = '\0';
  }
  return plane;
}

uint8_t* EncodeBmpFile(const Plane* plane, const Rect* rect, uint32_t* size) {
  Rect r;
  if (!plane || !ClipSaveRect(plane, rect, &r)) return nullptr;
  const uint32_t bits = static_cast<uint32_t>(GetPlaneBitCount(plane));
  const uint32_t width = static_cast<uint32_t>(r.right - r.left);
  const uint32_t height = static_cast<uint32_t>(r.bottom - r.top);
  uint32_t entries = bits <= 8 ? CountPlaneColors(plane) : 0;
  if (entries > 256) entries = 256;
  const uint32_t row_bytes = static_cast<uint32_t>(PlaneStride(width, bits));
  const uint32_t image_size = height * row_bytes;  // at most the plane's own size
  const uint32_t data_offset = FILE_HEADER_SIZE + INFO_HEADER_SIZE + 4 * entries;
  const uint32_t file_size = data_offset + image_size;
  uint8_t* file = static_cast<uint8_t*>(AllocGlobalMemory(file_size));
  if (!file) return nullptr;

  Put16(file, BMP_TYPE);
  Put32(file + 2, file_size);
  Put32(file + 10, data_offset);
  uint8_t* info = file + FILE_HEADER_SIZE;
  Put32(info, INFO_HEADER_SIZE);
  Put32(info + 4, width);
  Put32(info + 8, height);
  Put16(info + 12, 1);
  Put16(info + 14, bits);
  Put32(info + 20, image_size);
  Put32(info + 32, entries);
  Put32(info + 36, entries);
  GetPlanePalette(plane, 0, static_cast<int32_t>(entries),
                  reinterpret_cast<uint32_t*>(info + INFO_HEADER_SIZE));

  // Rows from the rectangle's bottom row upward. Pixels of 1 and 4 bits are moved to the
  // row's start when the left edge is not on a byte; the bits past the width stay zero.
  uint8_t* out = file + data_offset;
  for (int32_t y = r.bottom - 1; y >= r.top; --y, out += row_bytes) {
    const uint8_t* row = GetPlanePixelAddress(plane, 0, y);
    if (bits >= 8) {
      std::memcpy(out, row + static_cast<size_t>(r.left) * (bits / 8), width * (bits / 8));
      continue;
    }
    const uint32_t per_byte = 8 / bits, mask = (1u << bits) - 1;
    for (uint32_t i = 0; i < width; ++i) {
      const uint32_t x = static_cast<uint32_t>(r.left) + i;
      const uint32_t shift_in = (per_byte - 1 - x % per_byte) * bits;
      const uint32_t shift_out = (per_byte - 1 - i % per_byte) * bits;
      out[i / per_byte] |= static_cast<uint8_t>(((row[x / per_byte] >> shift_in) & mask) << shift_out);
    }
  }
  *size = file_size;
  return file;
}
