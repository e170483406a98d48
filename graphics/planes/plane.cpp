// The plane record: creation, deletion, sizes, addressing, palette counts and the clip.
#include "graphics/planes/plane.h"

#include "graphics/blend/host_seam.h"
#include "graphics/planes/dib_seam.h"
#include "graphics/planes/palette.h"

namespace {
// Builds planes in two stages: a zero-filled header block with its palette, then the record and
// DIB section around it. CreateDibPlane fills such a block itself and passes it to
// CreatePlaneFromHeader, which owns it from then on. Both test the size before pixel memory is
// allocated, and the addressing and clip functions rely on the positive sizes and the stride that
// result.
constexpr uint32_t CORE_HEADER_SIZE = 12;
constexpr uint32_t INFO_HEADER_SIZE = 40;

bool IsIndexedDepth(int32_t bit_count) { return bit_count == 1 || bit_count == 4 || bit_count == 8; }

// The default palette of a 4-bit plane. Each channel takes a two-bit level from the
// index, bit 3 being the high bit of every level: red from bits 3 and 2, green from 3 and
// 1, blue from 3 and 0. The levels are evenly spaced.
constexpr uint8_t FOUR_BIT_LEVELS[4] = {0, 85, 170, 255};

// Index 9 (binary 1001) has the high bit set, so red and green get level 2 and blue level 3: 170,
// 170, 255. Index 7 is the darker grey, 85 in each channel, and index 8 the lighter, 170.
RgbQuad FourBitDefault(uint32_t i) {
  const uint32_t high = (i >> 3) & 1;
  RgbQuad q{};
  q.red = FOUR_BIT_LEVELS[high << 1 | ((i >> 2) & 1)];
  q.green = FOUR_BIT_LEVELS[high << 1 | ((i >> 1) & 1)];
  q.blue = FOUR_BIT_LEVELS[high << 1 | (i & 1)];
  return q;
}

void WriteDefaultPalette(BitmapInfoHeader* header) {
  RgbQuad* entries = PlanePaletteEntries(header);
  switch (header->biBitCount) {
    case 1:
      // Entry 0 is not written: it is black because the block came zero-filled.
      entries[1] = RgbQuad{255, 255, 255, 0};
      break;
    case 4:
      for (uint32_t i = 0; i < 16; ++i) entries[i] = FourBitDefault(i);
      break;
    case 8:
      for (uint32_t i = 0; i < 256; ++i) entries[i] = DefaultPaletteEntry(i);
      break;
  }
}
}  // namespace

bool IsPlaneSizeAllowed(int32_t width, int32_t height, int32_t bit_count) {
  if (width < 1 || height < 1) return false;
  if (!IsIndexedDepth(bit_count) && bit_count != 16 && bit_count != 24 && bit_count != 32)
    return false;
  // Even the largest arguments, 2^31 - 1 rows of 4 x (2^31 - 1) bytes, stay below 2^64, so the
  // product cannot wrap past the limit.
  const uint64_t bytes = static_cast<uint64_t>(PlaneStride(width, bit_count)) *
                         static_cast<uint64_t>(height);
  return bytes <= MAX_PLANE_IMAGE_BYTES;
}

uint32_t CountPaletteEntries(const BitmapInfoHeader* header) {
  // The size is tested first because a core header ends after 12 bytes and has no biClrUsed field.
  // A non-zero count is returned as it stands, even above 256.
  if (header->biSize != CORE_HEADER_SIZE && header->biClrUsed != 0) return header->biClrUsed;
  // A core header holds 16-bit width, height and planes, so its bit count is the 16-bit
  // word at offset 10 (an info header's lies at offset 14).
  uint16_t bit_count = header->biBitCount;
  if (header->biSize == CORE_HEADER_SIZE) bit_count = reinterpret_cast<const uint16_t*>(header)[5];
  switch (bit_count) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
  }
}

uint32_t GetPaletteByteSize(const BitmapInfoHeader* header) {
  return CountPaletteEntries(header) * (header->biSize == CORE_HEADER_SIZE ? 3 : 4);
}

BitmapInfoHeader* AllocatePlaneHeader(int32_t bit_count, uint32_t entries) {
  if (entries > 256) return nullptr;
  uint32_t room = entries;
  // An 8-bit header with 16 entries still gets room for 256, a block of 40 + 256 x 4 = 1064 bytes.
  if (IsIndexedDepth(bit_count) && room < (1u << bit_count)) room = 1u << bit_count;
  return static_cast<BitmapInfoHeader*>(
      AllocGlobalMemory(INFO_HEADER_SIZE + room * sizeof(RgbQuad)));
}

void FreePlaneHeader(BitmapInfoHeader* header) { FreeGlobalMemory(header); }

Plane* CreatePlaneFromHeader(BitmapInfoHeader* header) {
  if (!header) return nullptr;
  if (!IsPlaneSizeAllowed(header->biWidth, header->biHeight, header->biBitCount)) {
    FreePlaneHeader(header);
    return nullptr;
  }
  auto* plane = static_cast<Plane*>(AllocGlobalMemory(sizeof(Plane)));
  if (!plane) {
    FreePlaneHeader(header);
    return nullptr;
  }
  // The record must hold the header before the DIB section is tried, since DeletePlane frees the
  // block through it when that fails. Until here the block is freed directly.
  plane->header = header;
  plane->dib = CreateDibMemory(header, &plane->bits);
  if (!plane->dib) {
    DeletePlane(plane);
    return nullptr;
  }
  // The size check bounds a row to 512 MB, so the stride fits 32 bits. Ten pixels at 24 bits take
  // 30 bytes, padded to 32.
  plane->stride = static_cast<int32_t>(PlaneStride(header->biWidth, header->biBitCount));
  plane->clip = Rect{0, 0, header->biWidth, header->biHeight};
  return plane;
}

Plane* CreateDibPlane(int32_t width, int32_t height, int32_t bit_count) {
  if (!IsPlaneSizeAllowed(width, height, bit_count)) return nullptr;
  const uint32_t entries = IsIndexedDepth(bit_count) ? 1u << bit_count : 0;
  BitmapInfoHeader* header = AllocatePlaneHeader(bit_count, entries);
  if (!header) return nullptr;
  header->biSize = INFO_HEADER_SIZE;
  header->biWidth = width;
  header->biHeight = height;
  header->biPlanes = 1;
  header->biBitCount = static_cast<uint16_t>(bit_count);
  header->biCompression = 0;
  header->biSizeImage = static_cast<uint32_t>(PlaneStride(width, bit_count) * height);
  header->biClrUsed = entries;
  header->biClrImportant = entries;
  // Needs biBitCount set, as the depth selects the palette; above 8 bits nothing is written.
  WriteDefaultPalette(header);
  return CreatePlaneFromHeader(header);
}

int DeletePlane(Plane* plane) {
  if (!plane) return 0;
  DeleteDibMemory(plane->dib);
  FreePlaneHeader(plane->header);
  // The record goes last because the DIB section and header are reached through it.
  FreeGlobalMemory(plane);
  return 1;
}

// Null gives 0 here and in the next getters, so ApplyPaletteTable can compare a depth with 8
// without a null test.
int32_t GetPlaneWidth(const Plane* plane) { return plane ? plane->header->biWidth : 0; }
int32_t GetPlaneHeight(const Plane* plane) { return plane ? plane->header->biHeight : 0; }
int32_t GetPlaneBitCount(const Plane* plane) { return plane ? plane->header->biBitCount : 0; }
uint32_t CountPlaneColors(const Plane* plane) {
  return plane ? CountPaletteEntries(plane->header) : 0;
}
RgbQuad* GetPlanePaletteEntries(const Plane* plane) {
  return plane ? PlanePaletteEntries(plane->header) : nullptr;
}

uint8_t* GetPlanePixelAddress(const Plane* plane, int32_t x, int32_t y) {
  if (!plane) return nullptr;
  const BitmapInfoHeader* h = plane->header;
  if (static_cast<uint32_t>(x) >= static_cast<uint32_t>(h->biWidth) ||
      static_cast<uint32_t>(y) >= static_cast<uint32_t>(h->biHeight))
    return nullptr;
  const int64_t row = static_cast<int64_t>(h->biHeight - 1 - y) * plane->stride;
  // Widened because a 32-bit row may hold 2^27 pixels, whose bit offsets pass 2^31. At 4 bits,
  // pixel 5 gives 20 / 8 = byte 2, shared with pixel 4.
  return plane->bits + row + static_cast<int64_t>(x) * h->biBitCount / 8;
}

int SetPlaneClip(Plane* plane, const Rect* rect) {
  if (!plane) return 0;
  const int32_t width = plane->header->biWidth, height = plane->header->biHeight;
  if (!rect) {
    plane->clip = Rect{0, 0, width, height};
    return 1;
  }
  Rect c = *rect;
  if (c.right < c.left) {
    const int32_t t = c.left;
    c.left = c.right;
    c.right = t;
  }
  if (c.bottom < c.top) {
    const int32_t t = c.top;
    c.top = c.bottom;
    c.bottom = t;
  }
  // Clamping must follow the swaps. On a plane 100 wide, left 150 and right 120 become 120 and
  // 150, then 120 and 100, which is empty; swapping afterwards would turn that into a strip
  // outside the plane.
  if (c.left < 0) c.left = 0;
  if (c.top < 0) c.top = 0;
  if (c.right > width) c.right = width;
  if (c.bottom > height) c.bottom = height;
  plane->clip = c;
  return 1;
}
