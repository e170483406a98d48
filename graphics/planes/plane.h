// The software image plane: a device-independent bitmap whose pixels the graphics code
// reads and writes directly. This header holds the record and the operations on one
// record; the plane table, the pages and graphics start and stop are in plane_table.h.
//
// Rows are stored bottom-up: pixel (x, y), y counted from the top, lies at
//   bits + (height - 1 - y) * stride + (x * bitCount) / 8
// so the top row is at bits + (height - 1) * stride and one row down is -stride bytes.
// Formats by bit count: 1 and 4 = palette indexes, most significant bits first within a
// byte; 8 = palette index; 16 = 5:5:5 (bit 15 unused); 24 = B, G, R; 32 = B, G, R, A.
//
// No Windows header here: the types below are laid out as RECT, RGBQUAD and
// BITMAPINFOHEADER (dib_seam_windows.cpp checks that), and the DIB section is made behind
// the seam of dib_seam.h, so this core also builds natively.
#pragma once

#include <cstdint>

// Left, top, right, bottom; right and bottom exclusive.
struct Rect {
  int32_t left, top, right, bottom;
};
static_assert(sizeof(Rect) == 16, "a rectangle is four words");

// A palette entry: blue, green, red, reserved. As a little-endian word it is 0x00RRGGBB
// while the reserved byte is 0, the form scripts use for palettes.
struct RgbQuad {
  uint8_t blue, green, red, reserved;
};
static_assert(sizeof(RgbQuad) == 4, "a palette entry is four bytes");
inline uint32_t RgbQuadWord(const RgbQuad& q) {
  return static_cast<uint32_t>(q.reserved) << 24 | q.red << 16 | q.green << 8 | q.blue;
}

struct BitmapInfoHeader {
  uint32_t biSize;
  int32_t biWidth;
  int32_t biHeight;
  uint16_t biPlanes;
  uint16_t biBitCount;
  uint32_t biCompression;
  uint32_t biSizeImage;
  int32_t biXPelsPerMeter;
  int32_t biYPelsPerMeter;
  uint32_t biClrUsed;
  uint32_t biClrImportant;
};
static_assert(sizeof(BitmapInfoHeader) == 40, "the info header is 40 bytes");

// The header block of a plane: the info header, then its palette.
inline RgbQuad* PlanePaletteEntries(BitmapInfoHeader* header) {
  return reinterpret_cast<RgbQuad*>(reinterpret_cast<uint8_t*>(header) + sizeof *header);
}

// Record fields in this order; records come zero-filled from the global heap
// (AllocGlobalMemory of graphics/blend/host_seam.h).
struct Plane {
  BitmapInfoHeader* header;  // the plane's own header block, palette behind it
  uint8_t* bits;             // first byte of the pixel memory, owned by the DIB section
  void* dib;                 // the DIB section (HBITMAP under Windows); deleting it frees bits
  int32_t stride;            // bytes per row, a multiple of 4
  Rect clip;                 // the clip rectangle that blits honour
  char name[260];            // the path a BMP file was loaded from; empty otherwise
};

// The largest pixel memory a plane may have, checked in 64 bits before anything is
// allocated; image-file decoders refuse larger images with the same bound.
constexpr uint64_t MAX_PLANE_IMAGE_BYTES = 512u << 20;

// Bytes per row of a width at a bit count, rows padded to 4 bytes, in 64 bits.
inline int64_t PlaneStride(int64_t width, int64_t bit_count) {
  return (bit_count * width + 31) / 32 * 4;
}
// Whether a plane of this size can be made: width and height at least 1, a bit count of
// 1, 4, 8, 16, 24 or 32, and at most MAX_PLANE_IMAGE_BYTES of pixels.
bool IsPlaneSizeAllowed(int32_t width, int32_t height, int32_t bit_count);

// Palette entries that a header counts: biClrUsed when not 0, else 2, 16 or 256 for 1, 4
// or 8 bits and 0 otherwise; a core header (biSize 12) by its bit count alone.
uint32_t CountPaletteEntries(const BitmapInfoHeader* header);
// 4 bytes an entry after an info header, 3 after a core header.
uint32_t GetPaletteByteSize(const BitmapInfoHeader* header);

// A zero-filled header block for `entries` palette entries (at most 256). Planes of 8 bits
// or fewer always get room for 1 << bitCount entries, so that a pixel index past a short
// palette reads a zero (black) entry and never memory behind the block; biClrUsed keeps
// the real count. Only the block is made: the caller fills the header. Null on failure.
BitmapInfoHeader* AllocatePlaneHeader(int32_t bit_count, uint32_t entries);
void FreePlaneHeader(BitmapInfoHeader* header);

// Makes a plane from a filled header block (AllocatePlaneHeader), which it takes over:
// checks the size (IsPlaneSizeAllowed; the height must be positive, rows bottom-up),
// creates the zero-filled DIB section, sets the stride and the clip (0, 0, width, height).
// Null on any failure, with the block freed. The image-file loaders build on it.
Plane* CreatePlaneFromHeader(BitmapInfoHeader* header);
// A new zero-filled plane with the default palette of its depth (1 bit black and white,
// 4 bits the level palette, 8 bits 3:3:2); null for a refused size or a failed allocation.
Plane* CreateDibPlane(int32_t width, int32_t height, int32_t bit_count);
// Deletes the DIB section, the header block and the record: 1, or 0 for null. Only the
// plane table's ReplaceSlotPlane calls it for planes in slots.
int DeletePlane(Plane* plane);

int32_t GetPlaneWidth(const Plane* plane);
int32_t GetPlaneHeight(const Plane* plane);
int32_t GetPlaneBitCount(const Plane* plane);
uint32_t CountPlaneColors(const Plane* plane);
// The palette entries of a plane's header block; past the header for planes above 8 bits.
RgbQuad* GetPlanePaletteEntries(const Plane* plane);

// The address of pixel (x, y) by the addressing rule; null for a null plane and for x or
// y at or past the width or height, compared unsigned (negative ones included).
uint8_t* GetPlanePixelAddress(const Plane* plane, int32_t x, int32_t y);

// Sets the clip: the whole plane for null, else the rectangle with each pair swapped into
// order, left and top raised to 0 and right and bottom lowered to the size. A rectangle
// outside the plane leaves left > right or top > bottom, which every blit takes as empty.
// 1, or 0 for a null plane.
int SetPlaneClip(Plane* plane, const Rect* rect);

// The colour 0x00RRGGBB of pixel (x, y): indexed formats through the plane's palette,
// 5:5:5 channels widened as (c << 3) | (c >> 2), alpha dropped. 0 for a null plane or a
// pixel outside it (compared unsigned).
uint32_t GetPlanePixel(const Plane* plane, int32_t x, int32_t y);

// Copy palette entries (32-bit RGBQUAD words, reserved byte included) out of or into the
// plane's header block: entries first, first + 1, ... while below the plane's entry count
// and fewer than n. The count copied; 0 for a null plane, above 8 bits or first < 0.
int32_t GetPlanePalette(const Plane* plane, int32_t first, int32_t n, uint32_t* out);
int32_t SetPlanePalette(Plane* plane, int32_t first, int32_t n, const uint32_t* in);
