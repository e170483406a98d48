// The per-pixel-alpha copies: one rule over three weight policies (over, beneath, atop),
// instantiated over the cells' formats, and the over 4->3 rows in SSE2, which also make
// BlendRowMMX with its own weights.
#include "graphics/copy/copy_pixel_alpha.h"

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

#include "graphics/blend/tables.h"
#include "graphics/copy/bits555_formats.h"
#include "graphics/copy/copy_cells.h"
#include "graphics/copy/copy_plane.h"
#include "host/settings.h"

namespace {

// The weight a policy gives a pixel: 0 keeps it, kCopyWeight writes the source colour (or
// copies the source's 5:5:5 word), v + 1 blends with LerpChannel weight v (0 to 256).
constexpr uint32_t kCopyWeight = 0x200;

// Over: the source's alpha a against w = alpha + 1. Below alpha 255, a = 0 keeps and
// otherwise v = ((a + 1) w) >> 8; at alpha 255, a = 255 copies, a = 0 keeps and otherwise
// v = a + 1. The destination moves toward the source.
struct OverPolicy {
  static uint32_t Weight(const Channels& s, const Channels&, const BlitContext& c) {
    const uint32_t a = s.c[3];
    if (a == 0) return 0;
    if (c.weight == 256) return a == 255 ? kCopyWeight : a + 2;
    return (((a + 1) * c.weight) >> 8) + 1;
  }
  static uint8_t Lerp(uint8_t d, uint8_t s, uint32_t v) { return LerpChannel(d, s, v); }
};
// Beneath: the destination's alpha a. a = 0 copies, a = 255 keeps, otherwise v = ((a + 1)
// w) >> 8, or a + 1 at alpha 255; the source moves toward the destination.
struct BeneathPolicy {
  static uint32_t Weight(const Channels&, const Channels& d, const BlitContext& c) {
    const uint32_t a = d.c[3];
    if (a == 0) return kCopyWeight;
    if (a == 255) return 0;
    return (c.weight == 256 ? a + 1 : ((a + 1) * c.weight) >> 8) + 1;
  }
  static uint8_t Lerp(uint8_t d, uint8_t s, uint32_t v) { return LerpChannel(s, d, v); }
};
// Atop: r = g_alphaRatioTable[destination alpha][255 - source alpha]; r = 0 copies, r of
// 255 keeps, otherwise v = r + 1, the source moving toward the destination. The call's
// alpha is not read.
struct AtopPolicy {
  static uint32_t Weight(const Channels& s, const Channels& d, const BlitContext& c) {
    const uint32_t r = c.alpha_ratio[static_cast<uint32_t>(d.c[3]) << 8 | (255u - s.c[3])];
    if (r == 0) return kCopyWeight;
    if (r >= 255) return 0;
    return r + 2;
  }
  static uint8_t Lerp(uint8_t d, uint8_t s, uint32_t v) { return LerpChannel(s, d, v); }
};

// The pixel-alpha rule of a policy, in the form of the blend rules (blend_rules.h).
template <class Policy>
struct PixelAlphaRule {
  static constexpr bool kPixelWeight = true;
  static constexpr bool kRun32 = false;
  static constexpr bool kReadsDest = true;
  static constexpr RuleWeight kWeight = WEIGHT_ALPHA;
  static constexpr bool kUsesColor = false;
  static constexpr bool kUsesMask = false;
  static constexpr uint32_t kSourceWeight = kCopyWeight;
  static uint32_t Weight(const Channels& s, const Channels& d, const BlitContext& c) {
    return Policy::Weight(s, d, c);
  }
  static uint8_t Channel(int, uint8_t d, uint8_t s, uint32_t w, const BlitContext&) {
    return w == kCopyWeight ? s : Policy::Lerp(d, s, w - 1);
  }
};

// n pixels of B, G, R, A over B, G, R: each channel LerpChannel(d, s, v), with v from the
// source alpha by Weigh, computed as d + mulhi((s - d) << 7, 2 v): the product is
// (s - d) v 256 exactly (|s - d| << 7 and 2 v <= 512 fit 16 bits) and the high half of a
// signed product floors, as LerpChannel does. Eight pixels per iteration, the 24
// destination bytes in three registers of 16-bit lanes: the source's B, G, R packed into
// the same order (alpha dropped within each pair of pixels, then the pairs joined) and
// the weights spread to it; the rest one pixel at a time. Steps of eight transparent or
// (where Weigh copies them) opaque sources skip the blend. Reads the destination from
// `in`, writes it to `out`.
template <class Weigh>
void OverRun43(uint8_t* out, const uint8_t* in, const uint8_t* s, int32_t n, const Weigh weigh) {
  const __m128i zero = _mm_setzero_si128();
  // Bytes 0-2 and 3-5 of each 64-bit lane.
  const __m128i first_bgr = _mm_set_epi32(0, 0x00FFFFFF, 0, 0x00FFFFFF);
  const __m128i second_bgr = _mm_set_epi32(0x0000FFFF, static_cast<int32_t>(0xFF000000u), 0x0000FFFF,
                                           static_cast<int32_t>(0xFF000000u));
  // Two pixel pairs: B, G, R of each pair in bytes 0-5 of its 64-bit lane, 6 and 7 zero.
  const auto pairs = [&](__m128i p) {
    return _mm_or_si128(_mm_and_si128(p, first_bgr), _mm_and_si128(_mm_srli_epi64(p, 8), second_bgr));
  };
  const auto blend = [](__m128i d, __m128i sv, __m128i w2) {
    return _mm_add_epi16(d, _mm_mulhi_epi16(_mm_slli_epi16(_mm_sub_epi16(sv, d), 7), w2));
  };
  const auto load8 = [&](const uint8_t* p) {
    return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero);
  };
  int32_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m128i sa = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * i));
    const __m128i sb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * i + 16));
    // Lanes P0 P1 0 0, P2 P3 0 0, P4 P5 0 0, P6 P7 0 0 (three lanes a pixel), joined into
    // the destination's order.
    const __m128i ca = pairs(sa), cb = pairs(sb);
    const __m128i a1 = _mm_unpackhi_epi8(ca, zero), b0 = _mm_unpacklo_epi8(cb, zero);
    const __m128i s0 = _mm_or_si128(_mm_unpacklo_epi8(ca, zero), _mm_slli_si128(a1, 12));
    const __m128i s1 = _mm_or_si128(_mm_srli_si128(a1, 4), _mm_slli_si128(b0, 8));
    const __m128i s2 = _mm_or_si128(_mm_srli_si128(b0, 8), _mm_slli_si128(_mm_unpackhi_epi8(cb, zero), 4));
    const uint8_t* dp = in + 3 * i;
    uint8_t* op = out + 3 * i;
    // Eight source alphas of 0 keep the destination (v is 0 for every weight); eight of
    // 255 copy the source where the weights make that v = 256.
    const __m128i alphas = _mm_packs_epi32(_mm_srli_epi32(sa, 24), _mm_srli_epi32(sb, 24));
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(alphas, zero)) == 0xFFFF) {
      if (op != dp) {
        const __m128i d01 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dp));
        const __m128i d2 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(dp + 16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(op), d01);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(op + 16), d2);
      }
      continue;
    }
    if (Weigh::kOpaqueCopies &&
        _mm_movemask_epi8(_mm_cmpeq_epi16(alphas, _mm_set1_epi16(255))) == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(op), _mm_packus_epi16(s0, s1));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(op + 16), _mm_packus_epi16(s2, s2));
      continue;
    }
    // 2 v of pixels 0-7 in 16-bit lanes, then v0 v0 v0 v1 v1 v1 v2 v2,
    // v2 v3 v3 v3 v4 v4 v4 v5 and v5 v5 v6 v6 v6 v7 v7 v7.
    const __m128i once = weigh.Lanes(alphas);
    const __m128i v = _mm_add_epi16(once, once);
    const __m128i w0 = _mm_shufflehi_epi16(
        _mm_shufflelo_epi16(_mm_unpacklo_epi64(v, v), _MM_SHUFFLE(1, 0, 0, 0)), _MM_SHUFFLE(2, 2, 1, 1));
    const __m128i w1 =
        _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, _MM_SHUFFLE(3, 3, 3, 2)), _MM_SHUFFLE(1, 0, 0, 0));
    const __m128i w2 = _mm_shufflehi_epi16(
        _mm_shufflelo_epi16(_mm_unpackhi_epi64(v, v), _MM_SHUFFLE(2, 2, 1, 1)), _MM_SHUFFLE(3, 3, 3, 2));
    const __m128i d01 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dp));
    const __m128i o0 = blend(_mm_unpacklo_epi8(d01, zero), s0, w0);
    const __m128i o1 = blend(_mm_unpackhi_epi8(d01, zero), s1, w1);
    const __m128i o2 = blend(load8(dp + 16), s2, w2);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(op), _mm_packus_epi16(o0, o1));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(op + 16), _mm_packus_epi16(o2, o2));
  }
  for (; i < n; ++i) {
    const uint32_t v = weigh.Scalar(s[4 * i + 3]);
    for (int k = 0; k < 3; ++k) out[3 * i + k] = LerpChannel(in[3 * i + k], s[4 * i + k], v);
  }
}

// The over rows' weights (OverPolicy as v, 0 for a = 0 and 256 for a copy), from source
// alphas in 16-bit lanes.
struct OverFullWeigh {  // alpha 255: a + 1, but 0 for a = 0
  static constexpr bool kOpaqueCopies = true;  // a = 255: v = 256, LerpChannel gives s
  __m128i Lanes(__m128i a) const {
    return _mm_add_epi16(_mm_sub_epi16(a, _mm_set1_epi16(-1)), _mm_cmpeq_epi16(a, _mm_setzero_si128()));
  }
  uint32_t Scalar(uint32_t a) const { return a ? a + 1 : 0; }
};
struct OverPartWeigh {  // alpha below 255: ((a + 1) w) >> 8, which is 0 for a = 0
  static constexpr bool kOpaqueCopies = false;
  __m128i w;  // alpha + 1
  uint32_t scalar_w;
  explicit OverPartWeigh(uint32_t weight)
      : w(_mm_set1_epi16(static_cast<int16_t>(weight))), scalar_w(weight) {}
  // (a + 1) w <= 256 x 255 fits the lane, unsigned.
  __m128i Lanes(__m128i a) const {
    return _mm_srli_epi16(_mm_mullo_epi16(_mm_sub_epi16(a, _mm_set1_epi16(-1)), w), 8);
  }
  uint32_t Scalar(uint32_t a) const { return ((a + 1) * scalar_w) >> 8; }
};
// BlendRowMMX's weights: (a a') >> 8.
struct MmxRowWeigh {
  static constexpr bool kOpaqueCopies = false;  // (255 a') >> 8 < 256
  __m128i factor;  // a', at most 256
  uint32_t scalar_factor;
  explicit MmxRowWeigh(uint32_t f) : factor(_mm_set1_epi16(static_cast<int16_t>(f))), scalar_factor(f) {}
  __m128i Lanes(__m128i a) const { return _mm_srli_epi16(_mm_mullo_epi16(a, factor), 8); }
  uint32_t Scalar(uint32_t a) const { return (a * scalar_factor) >> 8; }
};

// The over 4->3 rows on the team, their weights made once per call.
template <class Weigh>
void RunOverRows(const CopyArea& area, const Weigh& weigh) {
  RunAreaRows(area.dst, area.dst_step, 3, area.src, area.src_step, 4, area.rows, area.columns,
              [&](uint8_t* d, const uint8_t* s, int32_t n) { OverRun43(d, d, s, n, weigh); });
}

using OverPixelRule = PixelAlphaRule<OverPolicy>;
using BeneathPixelRule = PixelAlphaRule<BeneathPolicy>;
using AtopPixelRule = PixelAlphaRule<AtopPolicy>;
#define PIXEL_ALPHA_ROW(sb, db, Rule, Src, Dst, flags) \
  table.rows[KernelCellIndex(sb, db)] = &CellRow<Cell<Rule, Src, Dst, (flags)>, sb, db>;
// The rows of each kind, by pair (over 4->3 runs its own rows); 4-byte sources of beneath
// are read as B, G, R.
constexpr CopyRowTable kPixelAlphaRows[3] = {
    [] {
      CopyRowTable table{};
      PIXEL_ALPHA_ROW(3, 2, OverPixelRule, Bits555Alpha24, Bits555, CELL_COPY_WORD)
      return table;
    }(),
    [] {
      CopyRowTable table{};
      PIXEL_ALPHA_ROW(2, 3, BeneathPixelRule, Bits555, Bits555Alpha24, CELL_COPY_WORD)
      PIXEL_ALPHA_ROW(3, 4, BeneathPixelRule, Rgb24, Rgba32, 0)
      PIXEL_ALPHA_ROW(4, 4, BeneathPixelRule, Rgb24, Rgba32, 0)
      return table;
    }(),
    [] {
      CopyRowTable table{};
      PIXEL_ALPHA_ROW(3, 3, AtopPixelRule, Bits555Alpha24, Bits555Alpha24, CELL_COPY_WORD)
      PIXEL_ALPHA_ROW(4, 4, AtopPixelRule, Rgba32, Rgba32, 0)
      return table;
    }(),
};
#undef PIXEL_ALPHA_ROW

}  // namespace

void BlendRowMMX(int32_t alpha, int32_t width, int32_t height, uint8_t* out, int32_t out_step,
                 const uint8_t* in, int32_t in_step, const uint8_t* src, int32_t src_step) {
  const uint32_t a = static_cast<uint32_t>(alpha) & 255;
  const MmxRowWeigh weigh(a >= 128 ? a + 1 : a);
  for (int32_t j = 0; j < height; ++j)
    OverRun43(out + ptrdiff_t{j} * out_step, in + ptrdiff_t{j} * in_step,
              src + ptrdiff_t{j} * src_step, width, weigh);
}

int32_t CopyPlanePixelAlpha(Plane* dst, int32_t x, int32_t y, const Plane* src, int32_t sx,
                            int32_t sy, int32_t w, int32_t h, int32_t kind, int32_t alpha) {
  if (kind < PIXEL_ALPHA_OVER || kind > PIXEL_ALPHA_ATOP) return 0;
  CopyArea area;
  if (!ClipCopy(dst, x, y, src, sx, sy, w, h, &area)) return 0;
  const int sb = GetPlaneBitCount(src) / 8, db = GetPlaneBitCount(dst) / 8;
  if (sb < 1 || sb > 4 || db < 1 || db > 4) return 1;
  const uint32_t weight = (static_cast<uint32_t>(alpha) & 255) + 1;
  if (kind == PIXEL_ALPHA_OVER && sb == 4 && db == 3) {
    if (!ReadSourceBeforeWrites(&area, sb, db)) return 0;
    if (g_mmx) {
      // On the calling thread: the rows from the lowest address on (both steps turned, each
      // destination row still with its source row), unpadded rows as one.
      CopyArea a = area;
      if (a.dst_step < 0) {
        a.dst += ptrdiff_t{a.rows - 1} * a.dst_step, a.dst_step = -a.dst_step;
        a.src += ptrdiff_t{a.rows - 1} * a.src_step, a.src_step = -a.src_step;
      }
      if (a.dst_step == 3 * a.columns && a.src_step == 4 * a.columns &&
          int64_t{a.rows} * a.columns <= INT32_MAX)
        a.columns *= a.rows, a.rows = 1;
      BlendRowMMX(alpha, a.columns, a.rows, a.dst, a.dst_step, a.dst, a.dst_step, a.src, a.src_step);
    }
    else if (weight == 256)
      RunOverRows(area, OverFullWeigh{});
    else
      RunOverRows(area, OverPartWeigh(weight));
    return 1;
  }
  const CopyRow row = kPixelAlphaRows[kind - 1].rows[KernelCellIndex(sb, db)];
  if (!row) return 1;
  BlitPalette palette;
  BlitContext c = CopyContext(src, &palette);
  c.weight = weight;
  c.alpha_ratio = g_alphaRatioTable;
  return RunCopyArea(area, sb, db, row, c);
}
