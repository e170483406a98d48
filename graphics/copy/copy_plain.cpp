// The plain, key and destination-key copies, the fill and the unchecked pixel address.
#include <emmintrin.h>

#include <algorithm>

#include "graphics/copy/copy_cells.h"
#include "graphics/copy/copy_plane.h"
#include "graphics/planes/plane_table.h"
#include "host/settings.h"

namespace {

int Bytes(const Plane* p) { return GetPlaneBitCount(p) / 8; }

// 3 -> 4 as one 32-bit store a pixel: B, G, R and 255 (the cell Cell<SourceRule,
// Rgb24Opaque, Rgba32, CELL_ALPHA> written for speed; the key copies use that cell).
// Four pixels a step from 16 bytes read (while at least 6 pixels remain, so that the read
// stays inside the row): the 3-byte groups moved into 32-bit lanes by byte shifts.
void Opaque24To32Row(uint8_t* d, const uint8_t* s, int32_t n, const BlitContext&) {
  const __m128i opaque = _mm_set1_epi32(static_cast<int32_t>(0xFF000000u));
  int32_t i = 0;
  for (; i + 6 <= n; i += 4, s += 12) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    const __m128i p01 = _mm_unpacklo_epi32(a, _mm_srli_si128(a, 3));
    const __m128i p23 = _mm_unpacklo_epi32(_mm_srli_si128(a, 6), _mm_srli_si128(a, 9));
    const __m128i bgr = _mm_and_si128(_mm_unpacklo_epi64(p01, p23), _mm_set1_epi32(0x00FFFFFF));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * i), _mm_or_si128(bgr, opaque));
  }
  for (; i < n; ++i, s += 3)
    pixel::Store32(d + 4 * i, 0xFF000000u | s[2] << 16 | s[1] << 8 | s[0]);
}

// CopyPlane: equal widths as bytes, 3 -> 4 with alpha 255, 4 -> 3 without it.
#define COPY_PLAIN_CELLS(X)                                                    \
  X(1, 1, (&RawRow<1>))                                                        \
  X(2, 2, (&RawRow<2>))                                                        \
  X(3, 3, (&RawRow<3>))                                                        \
  X(4, 4, (&RawRow<4>))                                                        \
  X(3, 4, (&Opaque24To32Row))                                                  \
  X(4, 3, (&CellRow<Cell<SourceRule, Rgb24, Rgb24, 0>, 4, 3>))
COPY_ROW_TABLE(kPlainRows, COPY_PLAIN_CELLS);

// The 4 -> 4 key copy, four pixels at a time: a pixel whose B, G, R equal the key keeps
// the destination, any other is copied whole; the same bytes as the cell row.
void KeyRow32(uint8_t* d, const uint8_t* s, int32_t n, const BlitContext& c) {
  const __m128i low24 = _mm_set1_epi32(0x00FFFFFF);
  const __m128i key = _mm_set1_epi32(static_cast<int32_t>(c.key));
  int32_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * i));
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + 4 * i));
    const __m128i keyed = _mm_cmpeq_epi32(_mm_and_si128(sv, low24), key);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * i),
                     _mm_or_si128(_mm_and_si128(keyed, dv), _mm_andnot_si128(keyed, sv)));
  }
  for (; i < n; ++i)
    if ((pixel::Load32(s + 4 * i) & 0xFFFFFF) != c.key) std::memcpy(d + 4 * i, s + 4 * i, 4);
}

// CopyPlaneKey: the source test; 4 -> 4 and 2 -> 2 write the whole source pixel (alpha,
// bit 15), 8 bits into 24 or 32 the palette colour, keeping a 32-bit destination's alpha.
template <class Src, class Dst, uint32_t Flags, int SB, int DB>
constexpr CopyRow kKeyRow = &CellRow<Cell<SourceRule, Src, Dst, CELL_KEY_SOURCE | Flags>, SB, DB>;
#define COPY_KEY_CELLS(X)                                                              \
  X(1, 1, (kKeyRow<IndexNumber8, IndexNumber8, CELL_RAW, 1, 1>))                       \
  X(1, 3, (kKeyRow<IndexColor8, Rgb24, 0, 1, 3>))                                      \
  X(1, 4, (kKeyRow<IndexColor8, Rgb24, 0, 1, 4>))                                      \
  X(2, 2, (kKeyRow<Rgb555, Rgb555, CELL_RAW | CELL_KEY_IGNORES_BIT15, 2, 2>))          \
  X(3, 3, (kKeyRow<Rgb24, Rgb24, 0, 3, 3>))                                            \
  X(3, 4, (kKeyRow<Rgb24Opaque, Rgba32, CELL_ALPHA, 3, 4>))                            \
  X(4, 3, (kKeyRow<Rgb24, Rgb24, 0, 4, 3>))                                            \
  X(4, 4, (&KeyRow32))
COPY_ROW_TABLE(kKeyRows, COPY_KEY_CELLS);

// CopyPlaneDestKey: the destination test (a 16-bit destination without its bit 15).
template <class Src, class Dst, uint32_t Flags, int SB, int DB>
constexpr CopyRow kDestKeyRow = &CellRow<Cell<SourceRule, Src, Dst, CELL_KEY_DEST | Flags>, SB, DB>;
#define COPY_DEST_KEY_CELLS(X)                                                   \
  X(1, 1, (kDestKeyRow<IndexNumber8, IndexNumber8, CELL_RAW, 1, 1>))             \
  X(1, 3, (kDestKeyRow<IndexColor8, Rgb24, 0, 1, 3>))                            \
  X(1, 4, (kDestKeyRow<IndexColor8, Rgb24, 0, 1, 4>))                            \
  X(2, 2, (kDestKeyRow<Rgb555, Rgb555Low15, CELL_RAW, 2, 2>))                    \
  X(3, 3, (kDestKeyRow<Rgb24, Rgb24, 0, 3, 3>))                                  \
  X(3, 4, (kDestKeyRow<Rgb24Opaque, Rgba32, CELL_ALPHA, 3, 4>))                  \
  X(4, 3, (kDestKeyRow<Rgb24, Rgb24, 0, 4, 3>))                                  \
  X(4, 4, (kDestKeyRow<Rgba32, Rgba32, CELL_RAW, 4, 4>))
COPY_ROW_TABLE(kDestKeyRows, COPY_DEST_KEY_CELLS);

// The key in the form of the pixel it is compared with: the index byte, the 5:5:5
// narrowing, or B, G, R.
uint32_t KeyOfWidth(uint32_t key, int bytes) {
  return bytes == 1 ? key & 0xFF : bytes == 2 ? Narrow555(key & 0xFFFFFF) : key & 0xFFFFFF;
}

int32_t KeyCopy(const CopyRowTable& table, Plane* dst, int32_t x, int32_t y, const Plane* src,
                int32_t sx, int32_t sy, int32_t w, int32_t h, uint32_t key, bool dest_key) {
  CopyArea area;
  if (!ClipCopy(dst, x, y, src, sx, sy, w, h, &area)) return 0;
  const int sb = Bytes(src), db = Bytes(dst);
  const CopyRow row = sb >= 1 && sb <= 4 && db >= 1 && db <= 4
                          ? table.rows[KernelCellIndex(sb, db)] : nullptr;
  if (!row) return 0;
  BlitPalette palette;
  BlitContext c = CopyContext(src, &palette);
  c.key = KeyOfWidth(key, dest_key ? db : sb);
  return RunCopyArea(area, sb, db, row, c);
}

}  // namespace

int32_t CopyPlane(Plane* dst, int32_t x, int32_t y, const Plane* src, int32_t sx, int32_t sy,
                  int32_t w, int32_t h) {
  CopyArea area;
  if (!ClipCopy(dst, x, y, src, sx, sy, w, h, &area)) return 0;
  const int sb = Bytes(src), db = Bytes(dst);
  const CopyRow row = sb >= 1 && sb <= 4 && db >= 1 && db <= 4
                          ? kPlainRows.rows[KernelCellIndex(sb, db)] : nullptr;
  if (!row)
    return BitBltPlanes(dst, area.dx, area.dy, src, area.sx, area.sy, area.columns, area.rows,
                        COPY_SRCCOPY);
  // Whole rows of two planes of one row length, where the rows run on one thread: the
  // rows lie back to back in both, so the area is one block of memory (one large copy,
  // which the C library streams past the cache).
  const int32_t row_bytes = area.columns * sb;
  const bool one_thread =
      !g_multiThreading || int64_t{area.columns} * area.rows < kCopyParallelMinPixels;
  if (sb == db && one_thread && area.dst_step == area.src_step &&
      -area.dst_step == row_bytes && area.dst_step < 0) {
    const size_t offset = static_cast<size_t>(area.rows - 1) * row_bytes;
    std::memmove(area.dst - offset, area.src - offset, offset + row_bytes);
    return 1;
  }
  BlitPalette palette;
  return RunCopyArea(area, sb, db, row, CopyContext(src, &palette));
}

int32_t CopyPlaneKey(Plane* dst, int32_t x, int32_t y, const Plane* src, int32_t sx,
                     int32_t sy, int32_t w, int32_t h, uint32_t key) {
  return KeyCopy(kKeyRows, dst, x, y, src, sx, sy, w, h, key, false);
}

int32_t CopyPlaneDestKey(Plane* dst, int32_t x, int32_t y, const Plane* src, int32_t sx,
                         int32_t sy, int32_t w, int32_t h, uint32_t key) {
  return KeyCopy(kDestKeyRows, dst, x, y, src, sx, sy, w, h, key, true);
}

uint8_t* UncheckedPixelAddress(const Plane* plane, int32_t x, int32_t y) {
  const int32_t row = GetPlaneHeight(plane) - 1 - y;
  return plane->bits + static_cast<ptrdiff_t>(row) * plane->stride +
         ((static_cast<ptrdiff_t>(x) * GetPlaneBitCount(plane)) >> 3);
}

namespace {

// One row of n pixels of a fill value already in the pixel's form.
void FillRow(uint8_t* row, int32_t n, int bytes, uint32_t pixel) {
  switch (bytes) {
    case 1: std::memset(row, static_cast<int>(pixel), static_cast<size_t>(n)); break;
    case 2: for (int32_t i = 0; i < n; ++i) pixel::Store16(row + 2 * i, pixel); break;
    case 3:
      for (int32_t i = 0; i < n; ++i) {
        row[3 * i] = static_cast<uint8_t>(pixel);
        row[3 * i + 1] = static_cast<uint8_t>(pixel >> 8);
        row[3 * i + 2] = static_cast<uint8_t>(pixel >> 16);
      }
      break;
    default: for (int32_t i = 0; i < n; ++i) pixel::Store32(row + 4 * i, pixel); break;
  }
}

}  // namespace

int32_t FillPlaneRect(Plane* plane, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t value) {
  if (!plane) return 0;
  const int64_t left = std::max<int64_t>({int64_t{x}, plane->clip.left, 0});
  const int64_t top = std::max<int64_t>({int64_t{y}, plane->clip.top, 0});
  const int64_t right = std::min<int64_t>({int64_t{x} + w, plane->clip.right, GetPlaneWidth(plane)});
  const int64_t bottom =
      std::min<int64_t>({int64_t{y} + h, plane->clip.bottom, GetPlaneHeight(plane)});
  if (left >= right || top >= bottom) return 0;
  const int bits = GetPlaneBitCount(plane);
  if (bits < 8 || bits > 32 || bits % 8) return 1;
  const int bytes = bits / 8;
  const uint32_t pixel = bytes == 1 ? value & 0xFF : bytes == 2 ? Narrow555(value & 0xFFFFFF) : value;
  const int32_t columns = static_cast<int32_t>(right - left), rows = static_cast<int32_t>(bottom - top);
  uint8_t* first = UncheckedPixelAddress(plane, static_cast<int32_t>(left), static_cast<int32_t>(top));
  const int32_t step = -plane->stride;
  RunCopyRows(rows, columns, [&](int32_t j) { FillRow(first + j * step, columns, bytes, pixel); });
  return 1;
}

// gclear and the text backgrounds fill through the plane table's hook.
[[maybe_unused]] const bool kFillsPlanes = SetPlaneFill(FillPlaneRect);
