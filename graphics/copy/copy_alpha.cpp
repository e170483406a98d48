// The constant-alpha and tint rows, and their route to the processor kernels.
#include "graphics/copy/copy_alpha.h"

#include <emmintrin.h>

#include "graphics/copy/copy_cells.h"
#include "graphics/copy/copy_plane.h"
#include "graphics/copy/dx_blt.h"
#include "host/settings.h"

namespace {

// The spread form of a 5:5:5 word: blue in bits 0-4, red in 10-14, green in 21-25, far
// enough apart that each channel times a weight of up to 32 stays in its field; folded
// back with bit 15 clear.
constexpr uint32_t kSpreadMask = 0x03E07C1Fu;
inline uint32_t Spread(uint32_t p) { return ((p << 16) | p) & kSpreadMask; }
inline uint32_t Fold(uint32_t q) { return ((q >> 16) | q) & 0x7FFFu; }

// The 16-bit rows of a 32nds rule on spread forms, all three channels per multiplication;
// a keyed row skips sources whose low 15 bits are the key.
template <class Rule, bool Keyed>
void SpreadRow(uint8_t* d, const uint8_t* s, int32_t n, const BlitContext& c) {
  const uint32_t w5 = c.weight >> 3;
  const uint32_t colour = Rule::SpreadColour(c, w5);
  for (int32_t i = 0; i < n; ++i) {
    const uint32_t sv = pixel::Load16(s + 2 * i);
    if (Keyed && ((sv ^ c.key) & 0x7FFF) == 0) continue;
    const uint32_t dv = Rule::kReadsDest ? pixel::Load16(d + 2 * i) : 0;
    pixel::Store16(d + 2 * i, Fold(Rule::Mix(Spread(dv), Spread(sv), w5, colour)));
  }
}

// 4 -> 4 constant alpha: LerpPixel32 on all four bytes.
struct LerpPixelRule : ConstantWeight {
  static constexpr bool kReadsDest = true;
  static constexpr bool kRun32 = true;
  static uint8_t Channel(int, uint8_t d, uint8_t s, uint32_t w, const BlitContext&) {
    return static_cast<uint8_t>(d * (256 - w) / 256 + s * w / 256);
  }
  // Four pixels at a time: each byte widened to 16 bits, where d (256 - w) and s w (at
  // most 255 x 256) fit, both shifted back apart and added: the same bytes as LerpPixel32.
  static int32_t Run32(uint8_t* d, const uint8_t* s, int32_t n, const BlitContext& c) {
    const __m128i t = _mm_set1_epi16(static_cast<int16_t>(c.weight));
    const __m128i u = _mm_set1_epi16(static_cast<int16_t>(256 - c.weight));
    const __m128i zero = _mm_setzero_si128();
    int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
      const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + 4 * i));
      const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * i));
      const auto half = [&](__m128i dh, __m128i sh) {
        return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(dh, u), 8),
                             _mm_srli_epi16(_mm_mullo_epi16(sh, t), 8));
      };
      const __m128i lo = half(_mm_unpacklo_epi8(dv, zero), _mm_unpacklo_epi8(sv, zero));
      const __m128i hi = half(_mm_unpackhi_epi8(dv, zero), _mm_unpackhi_epi8(sv, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * i), _mm_packus_epi16(lo, hi));
    }
    for (; i < n; ++i)
      pixel::Store32(d + 4 * i, LerpPixel32(pixel::Load32(d + 4 * i), pixel::Load32(s + 4 * i), c.weight));
    return n;
  }
};

// 2 -> 2 constant alpha on 5-bit channels, w5 = w >> 3: floor(d (32 - w5) / 32) +
// floor(s w5 / 32).
struct Lerp32ndsRule {
  static constexpr bool kReadsDest = true;
  static uint32_t SpreadColour(const BlitContext&, uint32_t) { return 0; }
  static uint32_t Mix(uint32_t d, uint32_t s, uint32_t w5, uint32_t) {
    return ((d * (32 - w5) >> 5) & kSpreadMask) + ((s * w5 >> 5) & kSpreadMask);
  }
};

// 2 -> 2 tint on 5-bit channels: floor((s (32 - w5) + c5 w5) / 32), c5 the colour's top
// five bits (kept in the context's colour), its spread form times w5 computed per row.
struct Tint32ndsRule {
  static constexpr bool kReadsDest = false;
  static uint32_t SpreadColour(const BlitContext& c, uint32_t w5) {
    return Spread(static_cast<uint32_t>(c.color.c[2]) << 10 | c.color.c[1] << 5 | c.color.c[0]) * w5;
  }
  static uint32_t Mix(uint32_t, uint32_t s, uint32_t w5, uint32_t colour) {
    return ((s * (32 - w5) + colour) >> 5) & kSpreadMask;
  }
};

// The rows of both paths, plain and keyed from one list each:
//   X(source bytes, destination bytes, rule, source format, destination format, flags).
#define CONST_ALPHA_CELLS(X, key)                                               \
  X(4, 4, LerpPixelRule, Rgba32, Rgba32, CELL_ALPHA | (key))                    \
  X(3, 3, ConstAlphaRule, Rgb24, Rgb24, (key))                                  \
  X(3, 4, ConstAlphaRule, Rgb24, Rgb24, (key))                                  \
  X(4, 3, ConstAlphaRule, Rgb24, Rgb24, (key))                                  \
  X(2, 2, Lerp32ndsRule, Spread555, Spread555, (key))                            \
  X(1, 3, ConstAlphaRule, IndexColor8, Rgb24, (key))                            \
  X(1, 4, ConstAlphaRule, IndexColor8, Rgb24, (key))
#define TINT_CELLS(X, key)                                                      \
  X(4, 4, TintRule, Rgba32, Rgba32, CELL_ALPHA | (key))                         \
  X(3, 3, TintRule, Rgb24, Rgb24, (key))                                        \
  X(3, 4, TintRule, Rgb24, Rgb24, (key))                                        \
  X(4, 3, TintRule, Rgb24, Rgb24, (key))                                        \
  X(2, 2, Tint32ndsRule, Spread555, Spread555, (key))                            \
  X(1, 3, TintRule, IndexColor8, Rgb24, (key))                                  \
  X(1, 4, TintRule, IndexColor8, Rgb24, (key))

// The row of a list entry: a cell row, or the spread row of the 16-bit rules.
struct Spread555 {};
template <class Rule, class Src, class Dst, uint32_t Flags, int SB, int DB>
struct RowOf {
  static constexpr CopyRow kRow = &CellRow<Cell<Rule, Src, Dst, Flags>, SB, DB>;
};
template <class Rule, uint32_t Flags>
struct RowOf<Rule, Spread555, Spread555, Flags, 2, 2> {
  static constexpr CopyRow kRow = &SpreadRow<Rule, (Flags & CELL_KEY_SOURCE) != 0>;
};
#define ALPHA_ROW_ENTRY(sb, db, Rule, Src, Dst, flags) \
  table.rows[KernelCellIndex(sb, db)] = RowOf<Rule, Src, Dst, (flags), sb, db>::kRow;
#define ALPHA_ROW_TABLE(name, CELLS, key) \
  constexpr CopyRowTable name = [] {      \
    CopyRowTable table{};                 \
    CELLS(ALPHA_ROW_ENTRY, key)           \
    return table;                         \
  }()
ALPHA_ROW_TABLE(kConstAlphaRows, CONST_ALPHA_CELLS, 0u);
ALPHA_ROW_TABLE(kConstAlphaKeyRows, CONST_ALPHA_CELLS, CELL_KEY_SOURCE);
ALPHA_ROW_TABLE(kTintRows, TINT_CELLS, 0u);
ALPHA_ROW_TABLE(kTintKeyRows, TINT_CELLS, CELL_KEY_SOURCE);

int Bytes(const Plane* p) { return GetPlaneBitCount(p) / 8; }

// The key in the compared form: the index byte, the 5:5:5 narrowing, or B, G, R.
uint32_t KeyOfWidth(uint32_t key, int bytes) {
  return bytes == 1 ? key & 0xFF : bytes == 2 ? Narrow555(key & 0xFFFFFF) : key & 0xFFFFFF;
}

// Clips, picks the row of the pair (keyed or not) and runs it with the weight.
int32_t ConstantCopy(const CopyRowTable& plain, const CopyRowTable& keyed, Plane* dst,
                     int32_t x, int32_t y, const Plane* src, int32_t sx, int32_t sy, int32_t w,
                     int32_t h, uint32_t weight, uint32_t key, Channels colour) {
  CopyArea area;
  if (!ClipCopy(dst, x, y, src, sx, sy, w, h, &area)) return 0;
  const int sb = Bytes(src), db = Bytes(dst);
  const bool has_key = (key >> 24) == 0;
  const CopyRow row = sb >= 1 && sb <= 4 && db >= 1 && db <= 4
                          ? (has_key ? keyed : plain).rows[KernelCellIndex(sb, db)] : nullptr;
  if (!row) return 1;
  BlitPalette palette;
  BlitContext c = CopyContext(src, &palette);
  c.weight = weight;
  c.key = KeyOfWidth(key, sb);
  c.color = colour;
  return RunCopyArea(area, sb, db, row, c);
}

// The processor kernels' route, taken with MMX on between equal widths of 2 to 4 bytes:
// the whole clipped rectangle in one call on the calling thread, the destination passed
// as output and first input. False when the route is not taken.
template <class Call>
bool KernelRoute(Plane* dst, int32_t x, int32_t y, const Plane* src, int32_t sx, int32_t sy,
                 int32_t w, int32_t h, bool allowed, int32_t* result, const Call& call) {
  CDxBltMMX* kernels = g_dxBlt.implementation;
  if (!g_mmx || !kernels || !allowed || !dst || !src) return false;
  const int sb = Bytes(src), db = Bytes(dst);
  if (sb != db || sb < 2 || sb > 4) return false;
  CopyArea area;
  *result = 0;
  if (!ClipCopy(dst, x, y, src, sx, sy, w, h, &area)) return true;
  if (!ReadSourceBeforeWrites(&area, sb, db)) return true;
  call(*kernels, sb, area);
  *result = 1;
  return true;
}

}  // namespace

int32_t CopyPlaneConstAlpha(Plane* dst, int32_t x, int32_t y, const Plane* src, int32_t sx,
                            int32_t sy, int32_t w, int32_t h, int32_t alpha, uint32_t key) {
  int32_t result;
  const bool keyed = (key >> 24) == 0;
  if (KernelRoute(dst, x, y, src, sx, sy, w, h, true, &result,
                  [&](CDxBltMMX& k, int bytes, const CopyArea& a) {
                    uint8_t* d = a.dst;
                    const int32_t n = a.columns, m = a.rows, ds = a.dst_step, ss = a.src_step;
                    if (bytes == 4 && keyed) k.BlendKeyed32(alpha, n, m, d, ds, d, ds, a.src, ss, key);
                    if (bytes == 4 && !keyed) k.Blend32(alpha, n, m, d, ds, d, ds, a.src, ss);
                    if (bytes == 3 && keyed) k.BlendKeyed24(alpha, n, m, d, ds, d, ds, a.src, ss, key);
                    if (bytes == 3 && !keyed) k.Blend24(alpha, n, m, d, ds, d, ds, a.src, ss);
                    if (bytes == 2 && keyed)
                      k.BlendKeyed555(alpha, n, m, d, ds, d, ds, a.src, ss, Narrow555(key & 0xFFFFFF));
                    if (bytes == 2 && !keyed) k.Blend555(alpha, n, m, d, ds, d, ds, a.src, ss);
                  }))
    return result;
  return ConstantCopy(kConstAlphaRows, kConstAlphaKeyRows, dst, x, y, src, sx, sy, w, h,
                      static_cast<uint32_t>(alpha & 255) + 1, key, Channels{});
}

int32_t CopyPlaneTint(Plane* dst, int32_t x, int32_t y, const Plane* src, int32_t sx,
                      int32_t sy, int32_t w, int32_t h, int32_t level, uint32_t colour,
                      uint32_t key) {
  int32_t result;
  if (KernelRoute(dst, x, y, src, sx, sy, w, h, (key >> 24) != 0, &result,
                  [&](CDxBltMMX& k, int bytes, const CopyArea& a) {
                    const int32_t n = a.columns, m = a.rows;
                    if (bytes == 4) k.BlendColor32(level, n, m, a.dst, a.dst_step, a.src, a.src_step, colour);
                    if (bytes == 3) k.BlendColor24(level, n, m, a.dst, a.dst_step, a.src, a.src_step, colour);
                    if (bytes == 2) k.BlendColor555(level, n, m, a.dst, a.dst_step, a.src, a.src_step, colour);
                  }))
    return result;
  // The colour's channels, its alpha 0; for 16-bit pixels their top five bits.
  Channels c = pixel::FromWord(colour & 0xFFFFFF);
  if (src && GetPlaneBitCount(src) == 16)
    for (int i = 0; i < 3; ++i) c.c[i] = static_cast<uint8_t>(c.c[i] >> 3);
  return ConstantCopy(kTintRows, kTintKeyRows, dst, x, y, src, sx, sy, w, h,
                      static_cast<uint32_t>(level & 255) + 1, key, c);
}
