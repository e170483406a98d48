// The arithmetic copies: four families of rows (4 -> 4, mixed 3/4-byte pairs, 2 -> 2 and
// the palette family), each operation written once as a channel rule. The weights:
// alpha + 1 in 256ths for the 4 -> 4 add and subtract and the 4 -> 4 and mixed logic;
// the rows M[alpha] and M[255 - alpha] of the multiply table for every multiply but
// 2 -> 2, the mixed and palette add and subtract (M[alpha] alone) and the palette logic;
// (alpha + 1) >> 3 in 32nds for 2 -> 2. At alpha 255 each weighted rule is its full rule,
// except that 2 -> 2 keeps bit 15 only at full strength.
#include "graphics/copy/copy_arith.h"

#include <emmintrin.h>

#include "graphics/blend/blend_rules.h"
#include "graphics/copy/copy_cells.h"
#include "graphics/copy/copy_plane.h"

namespace {

// x = Op(s, d) moved from d by the table rows: M[alpha][x] + M[255 - alpha][d]; the
// weight is alpha.
template <class Op>
struct TableLerpRule : ConstantWeight {
  static constexpr bool kReadsDest = true;
  static constexpr RuleWeight kWeight = WEIGHT_ALPHA;
  static uint8_t Channel(int, uint8_t d, uint8_t s, uint32_t a, const BlitContext& c) {
    return static_cast<uint8_t>(c.multiply[a << 8 | Op::Apply(s, d, c)] +
                                c.multiply[(255 - a) << 8 | d]);
  }
};
// g_saturationTable[d + M[alpha][s]] or [d - M[alpha][s]].
template <bool Add>
struct TableSaturateRule : ConstantWeight {
  static constexpr bool kReadsDest = true;
  static constexpr RuleWeight kWeight = WEIGHT_ALPHA;
  static uint8_t Channel(int, uint8_t d, uint8_t s, uint32_t a, const BlitContext& c) {
    const int32_t v = c.multiply[a << 8 | s];
    return c.saturation[Add ? d + v : d - v];
  }
};
// Every byte floor(d (256 - w) / 256) + floor(Op(s, d) w / 256): LerpPixel32 of d and
// d op s, two bytes per multiplication in its word form.
template <class Op>
struct LerpOpRule : ConstantWeight {
  static constexpr bool kReadsDest = true;
  static constexpr RuleWeight kWeight = WEIGHT_ALPHA;
  static uint8_t Channel(int, uint8_t d, uint8_t s, uint32_t w, const BlitContext& c) {
    return static_cast<uint8_t>((d * (256 - w) >> 8) + (Op::Apply(s, d, c) * w >> 8));
  }
};

// The rows of each operation, by family; the 4 -> 4 add and subtract are the saturating
// rules with their SSE2 runs.
#define ARITH_ROW_ENTRY(sb, db, Rule, Src, Dst, flags) \
  table.rows[KernelCellIndex(sb, db)] = &CellRow<Cell<Rule, Src, Dst, (flags)>, sb, db>;
// One operation's table over the 4 -> 4, mixed and palette families.
#define ARITH_ROW_TABLE(name, Rule44, RuleMixed, RulePalette)        \
  constexpr CopyRowTable name = [] {                                  \
    CopyRowTable table{};                                             \
    ARITH_ROW_ENTRY(4, 4, Rule44, Rgba32, Rgba32, CELL_ALPHA)          \
    ARITH_ROW_ENTRY(3, 3, RuleMixed, Rgb24, Rgb24, 0)                  \
    ARITH_ROW_ENTRY(3, 4, RuleMixed, Rgb24, Rgb24, 0)                  \
    ARITH_ROW_ENTRY(4, 3, RuleMixed, Rgb24, Rgb24, 0)                  \
    ARITH_ROW_ENTRY(1, 3, RulePalette, IndexColor8, Rgb24, 0)          \
    ARITH_ROW_ENTRY(1, 4, RulePalette, IndexColor8, Rgb24, 0)          \
    return table;                                                     \
  }()
ARITH_ROW_TABLE(kAddRows, AddRule, TableSaturateRule<true>, TableSaturateRule<true>);
ARITH_ROW_TABLE(kSubRows, SubRule, TableSaturateRule<false>, TableSaturateRule<false>);
// The multiply between equal widths of 3 or 4 bytes, where every byte is a channel: 16
// bytes at a time in 16-bit lanes, each M[x][y] = trunc((x y + 128) / 255) formed as the
// high half of t x 32897 shifted by 7, t = x y + 128 <= 65153: t x 32897 / 2^23 exceeds
// t / 255 by t x 127 / (255 x 2^23) < 1/255, which never carries a fraction of at most
// 254/255 past an integer, so it equals the table for every pair; the tail through the
// table rule.
template <int Bytes>
void MultiplyBytesRow(uint8_t* d, const uint8_t* s, int32_t n, const BlitContext& c) {
  using Rule = TableLerpRule<MultiplyOp>;
  const int32_t total = n * Bytes;
  const __m128i a = _mm_set1_epi16(static_cast<int16_t>(c.weight));
  const __m128i rest = _mm_set1_epi16(static_cast<int16_t>(255 - c.weight));
  const __m128i half = _mm_set1_epi16(128), k = _mm_set1_epi16(static_cast<int16_t>(32897));
  const __m128i zero = _mm_setzero_si128();
  const auto m = [&](__m128i x, __m128i y) {
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, y), half);
    return _mm_srli_epi16(_mm_mulhi_epu16(t, k), 7);
  };
  const auto lanes = [&](__m128i dv, __m128i sv) {
    return _mm_add_epi16(m(a, m(sv, dv)), m(rest, dv));
  };
  int32_t i = 0;
  for (; i + 16 <= total; i += 16) {
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    const __m128i lo = lanes(_mm_unpacklo_epi8(dv, zero), _mm_unpacklo_epi8(sv, zero));
    const __m128i hi = lanes(_mm_unpackhi_epi8(dv, zero), _mm_unpackhi_epi8(sv, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(lo, hi));
  }
  for (; i < total; ++i) d[i] = Rule::Channel(0, d[i], s[i], c.weight, c);
}
constexpr CopyRowTable kMulRows = [] {
  CopyRowTable table{};
  ARITH_ROW_ENTRY(3, 4, TableLerpRule<MultiplyOp>, Rgb24, Rgb24, 0)
  ARITH_ROW_ENTRY(4, 3, TableLerpRule<MultiplyOp>, Rgb24, Rgb24, 0)
  ARITH_ROW_ENTRY(1, 3, TableLerpRule<MultiplyOp>, IndexColor8, Rgb24, 0)
  ARITH_ROW_ENTRY(1, 4, TableLerpRule<MultiplyOp>, IndexColor8, Rgb24, 0)
  table.rows[KernelCellIndex(3, 3)] = &MultiplyBytesRow<3>;
  table.rows[KernelCellIndex(4, 4)] = &MultiplyBytesRow<4>;
  return table;
}();
ARITH_ROW_TABLE(kAndRows, LerpOpRule<AndOp>, CombineRule<AndOp>, TableLerpRule<AndOp>);
ARITH_ROW_TABLE(kOrRows, LerpOpRule<OrOp>, CombineRule<OrOp>, TableLerpRule<OrOp>);
ARITH_ROW_TABLE(kXorRows, LerpOpRule<XorOp>, CombineRule<XorOp>, TableLerpRule<XorOp>);
const CopyRowTable* const kArithRows[ARITH_OPERATION_COUNT] = {&kAddRows, &kSubRows, &kMulRows,
                                                               &kAndRows, &kOrRows,  &kXorRows};
// Which weight each family of an operation reads: alpha + 1, or alpha itself (M rows).
constexpr bool kQuadWeightIsAlpha[ARITH_OPERATION_COUNT] = {false, false, true, false, false, false};
constexpr bool kMixedWeightIsAlpha[ARITH_OPERATION_COUNT] = {true, true, true, false, false, false};

// 2 -> 2 on 5-bit channels: the context's weight is w5 = (alpha + 1) >> 3 and its table
// the call's products P5[d][s] = trunc(d s / 31).
uint32_t Channel555(int op, uint32_t d, uint32_t s, const uint8_t* p5) {
  switch (op) {
    case ARITH_ADD: return d + s > 31 ? 31 : d + s;
    case ARITH_SUB: return d > s ? d - s : 0;
    case ARITH_MUL: return p5[d << 5 | s];
    case ARITH_AND: return d & s;
    case ARITH_OR: return d | s;
    default: return d ^ s;
  }
}
template <int Op, bool Full>
void Row555(uint8_t* d, const uint8_t* s, int32_t n, const BlitContext& c) {
  for (int32_t i = 0; i < n; ++i, d += 2, s += 2) {
    const uint32_t dv = pixel::Load16(d), sv = pixel::Load16(s);
    uint32_t out = 0;
    if constexpr (Full && (Op == ARITH_ADD || Op == ARITH_SUB)) {
      out = Op == ARITH_ADD ? AddWords555(dv, sv) : SubWords555(dv, sv);
    } else if constexpr (Full && Op != ARITH_MUL) {
      out = Op == ARITH_AND ? dv & sv : Op == ARITH_OR ? dv | sv : dv ^ sv;
    } else {
      const uint32_t w5 = Full ? 32 : c.weight;
      for (int shift = 0; shift <= 10; shift += 5) {
        const uint32_t dc = dv >> shift & 31, sc = sv >> shift & 31;
        uint32_t v;
        if (Op == ARITH_ADD) v = Channel555(Op, dc, sc * w5 >> 5, c.table);
        else if (Op == ARITH_SUB) v = Channel555(Op, dc, sc * w5 >> 5, c.table);
        else v = (dc * (32 - w5) >> 5) + (Channel555(Op, dc, sc, c.table) * w5 >> 5);
        out |= v << shift;
      }
    }
    pixel::Store16(d, out);
  }
}
template <bool Full>
constexpr CopyRow kRows555[ARITH_OPERATION_COUNT] = {
    &Row555<ARITH_ADD, Full>, &Row555<ARITH_SUB, Full>, &Row555<ARITH_MUL, Full>,
    &Row555<ARITH_AND, Full>, &Row555<ARITH_OR, Full>,  &Row555<ARITH_XOR, Full>};

int Bytes(const Plane* p) { return GetPlaneBitCount(p) / 8; }

}  // namespace

int32_t CopyPlaneArith(Plane* dst, int32_t x, int32_t y, const Plane* src, int32_t sx,
                       int32_t sy, int32_t w, int32_t h, int32_t operation, int32_t alpha) {
  CopyArea area;
  if (!ClipCopy(dst, x, y, src, sx, sy, w, h, &area)) return 0;
  if (operation < 0 || operation >= ARITH_OPERATION_COUNT) return 1;
  const uint32_t a = static_cast<uint32_t>(alpha) & 255;
  const int sb = Bytes(src), db = Bytes(dst);
  BlitPalette palette;
  BlitContext c = CopyContext(src, &palette);
  CopyRow row = nullptr;
  uint8_t products[32 * 32];
  if (sb == 2 && db == 2) {
    for (uint32_t i = 0; i < 32; ++i)
      for (uint32_t j = 0; j < 32; ++j) products[i << 5 | j] = static_cast<uint8_t>(i * j / 31);
    c.table = products;
    c.weight = (a + 1) >> 3;
    row = a == 255 ? kRows555<true>[operation] : kRows555<false>[operation];
  } else if (sb >= 1 && sb <= 4 && db >= 3 && db <= 4 && sb != 2) {
    row = kArithRows[operation]->rows[KernelCellIndex(sb, db)];
    const bool by_alpha = sb == 4 && db == 4 ? kQuadWeightIsAlpha[operation]
                          : sb == 1         ? true
                                            : kMixedWeightIsAlpha[operation];
    c.weight = by_alpha ? a : a + 1;
  }
  if (!row) return 1;
  return RunCopyArea(area, sb, db, row, c);
}
