// The copies weighted or chosen by a per-pixel value: one row template over a value
// source (the mask byte or the source's alpha) and a table of weights per call.
#include "graphics/copy/copy_mask.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>

#include "graphics/blend/blend_mode.h"
#include "graphics/blend/blend_rules.h"
#include "graphics/blend/pixel_formats.h"
#include "graphics/copy/copy_geometry.h"
#include "graphics/copy/copy_plane.h"
#include "graphics/copy/copy_rows.h"
#include "graphics/copy/dx_blt.h"
#include "graphics/copy/lerp_pixels24.h"
#include "host/settings.h"

namespace {

// The weight of each value 0..255 for one call: `u` 0..256, or kKeep where the pixel is
// left as it is; `lerp` the same with kKeep as 0, which leaves an 8-bit channel alike.
constexpr uint16_t kKeep = 0xFFFF;
struct ValueWeights {
  uint16_t u[256];
  uint16_t lerp[256];
  void Finish() {
    for (int v = 0; v < 256; ++v) lerp[v] = u[v] == kKeep ? 0 : u[v];
  }
};

// Over through a mask plane: m = 0 keeps; else ((m + 1) (alpha + 1)) >> 8.
void OverMaskedWeights(uint32_t alpha, ValueWeights* t) {
  t->u[0] = kKeep;
  for (uint32_t m = 1; m < 256; ++m) t->u[m] = static_cast<uint16_t>(((m + 1) * (alpha + 1)) >> 8);
  t->Finish();
}
// The soft ramp r: 0 keeps, 255 writes the source, else r + 1.
void SoftWeights(uint32_t alpha, uint32_t level, ValueWeights* t) {
  uint8_t ramp[256];
  BuildSoftMaskRamp(alpha, level, ramp);
  for (int v = 0; v < 256; ++v)
    t->u[v] = ramp[v] == 0 ? kKeep : ramp[v] == 255 ? 256 : static_cast<uint16_t>(ramp[v] + 1);
  t->Finish();
}
// The band: v - alpha, unsigned, at most level writes the source; the rest keeps.
void BandWeights(uint32_t alpha, uint32_t level, ValueWeights* t) {
  for (uint32_t v = 0; v < 256; ++v) t->u[v] = v - alpha <= level ? 256 : kKeep;
  t->Finish();
}

// Where a pixel's value comes from: the mask plane's byte, or the source's top byte (the
// alpha of B, G, R, A and of a 5:5:5 word with an alpha byte).
struct MaskByte {
  template <int SB>
  static uint32_t Get(const uint8_t*, const uint8_t* m, int32_t i) { return m[i]; }
};
struct SourceAlpha {
  template <int SB>
  static uint32_t Get(const uint8_t* s, const uint8_t*, int32_t i) { return s[i * SB + SB - 1]; }
};

// One pixel drawn with weight u (not kKeep): onto a 5:5:5 word from the source's 5:5:5
// word (bytes 0-1), or onto B, G, R from the source's B, G, R.
template <int DB>
inline void DrawPixel(uint8_t* d, const uint8_t* s, uint32_t u) {
  if constexpr (DB == 2) {
    if (u == 256) {
      std::memcpy(d, s, 2);
      return;
    }
    const uint32_t dv = pixel::Load16(d), sv = pixel::Load16(s);
    uint32_t out = 0;
    for (int shift = 0; shift <= 10; shift += 5)
      out |= static_cast<uint32_t>(LerpChannel(dv >> shift & 31, sv >> shift & 31, u)) << shift;
    pixel::Store16(d, out);
  } else {
    for (int i = 0; i < 3; ++i) d[i] = LerpChannel(d[i], s[i], u);
  }
}

// A row of n pixels: each pixel's value looked up in the call's weights, kept or drawn.
template <class Value, int SB, int DB>
void ValueRow(uint8_t* d, const uint8_t* s, const uint8_t* m, int32_t n, const ValueWeights& t) {
  for (int32_t i = 0; i < n; ++i) {
    const uint32_t u = t.u[Value::template Get<SB>(s, m, i)];
    if (u != kKeep) DrawPixel<DB>(d + i * DB, s + i * SB, u);
  }
}

// 3 -> 3 eight pixels a step, a kept pixel drawn with weight 0 (which leaves its bytes).
template <class Value>
void ValueRow33(uint8_t* d, const uint8_t* s, const uint8_t* m, int32_t n, const ValueWeights& t) {
  int32_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const auto u = [&](int k) { return static_cast<int16_t>(t.lerp[Value::template Get<3>(s, m, i + k)]); };
    LerpPixels24x8(d + 3 * i, d + 3 * i, s + 3 * i,
                   _mm_setr_epi16(u(0), u(1), u(2), u(3), u(4), u(5), u(6), u(7)));
  }
  for (; i < n; ++i) {
    const uint32_t u = t.u[Value::template Get<3>(s, m, i)];
    if (u != kKeep) DrawPixel<3>(d + 3 * i, s + 3 * i, u);
  }
}

// 4 -> 3 eight pixels a step: the sources' B, G, R packed pairwise (six bytes of each
// eight) into 24 bytes, then the 3 -> 3 step.
template <class Value>
void ValueRow43(uint8_t* d, const uint8_t* s, const uint8_t* m, int32_t n, const ValueWeights& t) {
  int32_t i = 0;
  for (; i + 8 <= n; i += 8) {
    alignas(16) uint8_t packed[32];
    for (int k = 0; k < 4; ++k) {
      uint64_t pair;
      std::memcpy(&pair, s + 4 * (i + 2 * k), 8);
      pair = (pair & 0xFFFFFFu) | ((pair >> 8) & 0xFFFFFF000000u);
      std::memcpy(packed + 6 * k, &pair, 8);
    }
    const auto u = [&](int k) { return static_cast<int16_t>(t.lerp[Value::template Get<4>(s, m, i + k)]); };
    LerpPixels24x8(d + 3 * i, d + 3 * i, packed,
                   _mm_setr_epi16(u(0), u(1), u(2), u(3), u(4), u(5), u(6), u(7)));
  }
  for (; i < n; ++i) {
    const uint32_t w = t.u[Value::template Get<4>(s, m, i)];
    if (w != kKeep) DrawPixel<3>(d + 3 * i, s + 4 * i, w);
  }
}

// 4 -> 4 four pixels a step: B, G, R by (d (256 - u) + s u) >> 8 in 16-bit lanes, the
// alpha lanes weighted 0 (the destination's alpha byte stays).
template <class Value>
void ValueRow44(uint8_t* d, const uint8_t* s, const uint8_t* m, int32_t n, const ValueWeights& t) {
  const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(256);
  const __m128i colour = _mm_setr_epi16(-1, -1, -1, 0, -1, -1, -1, 0);
  int32_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const auto u = [&](int k) { return static_cast<int16_t>(t.lerp[Value::template Get<4>(s, m, i + k)]); };
    const __m128i w = _mm_setr_epi16(u(0), u(1), u(2), u(3), 0, 0, 0, 0);
    const __m128i pairs = _mm_unpacklo_epi16(w, w);
    const __m128i w01 = _mm_and_si128(_mm_unpacklo_epi32(pairs, pairs), colour);
    const __m128i w23 = _mm_and_si128(_mm_unpackhi_epi32(pairs, pairs), colour);
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + 4 * i));
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * i));
    const auto mix = [&](__m128i dh, __m128i sh, __m128i wv) {
      const __m128i a = _mm_mullo_epi16(dh, _mm_sub_epi16(full, wv));
      return _mm_srli_epi16(_mm_add_epi16(a, _mm_mullo_epi16(sh, wv)), 8);
    };
    const __m128i lo = mix(_mm_unpacklo_epi8(dv, zero), _mm_unpacklo_epi8(sv, zero), w01);
    const __m128i hi = mix(_mm_unpackhi_epi8(dv, zero), _mm_unpackhi_epi8(sv, zero), w23);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * i), _mm_packus_epi16(lo, hi));
  }
  for (; i < n; ++i) {
    const uint32_t w = t.u[Value::template Get<4>(s, m, i)];
    if (w != kKeep) DrawPixel<4>(d + 4 * i, s + 4 * i, w);
  }
}

// 2 -> 2 eight pixels a step: each 5-bit channel (d (256 - u) + s u) >> 8 in 16-bit lanes
// (at most 7936), bit 15 clear; the whole source word where u is 256 and the destination
// word where the pixel is kept, chosen per lane.
template <class Value>
void ValueRow22(uint8_t* d, const uint8_t* s, const uint8_t* m, int32_t n, const ValueWeights& t) {
  const __m128i five = _mm_set1_epi16(31), full = _mm_set1_epi16(256);
  const __m128i kept = _mm_set1_epi16(static_cast<int16_t>(kKeep));
  int32_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const auto u = [&](int k) { return static_cast<int16_t>(t.u[Value::template Get<2>(s, m, i + k)]); };
    const __m128i w = _mm_setr_epi16(u(0), u(1), u(2), u(3), u(4), u(5), u(6), u(7));
    const __m128i keep = _mm_cmpeq_epi16(w, kept), whole = _mm_cmpeq_epi16(w, full);
    const __m128i wl = _mm_andnot_si128(keep, w), wd = _mm_sub_epi16(full, wl);
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + 2 * i));
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 2 * i));
    __m128i mixed = _mm_setzero_si128();
    for (int shift = 0; shift <= 10; shift += 5) {
      const __m128i count = _mm_cvtsi32_si128(shift);
      const __m128i dc = _mm_and_si128(_mm_srl_epi16(dv, count), five);
      const __m128i sc = _mm_and_si128(_mm_srl_epi16(sv, count), five);
      const __m128i c = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(dc, wd), _mm_mullo_epi16(sc, wl)), 8);
      mixed = _mm_or_si128(mixed, _mm_sll_epi16(c, count));
    }
    const __m128i drawn = _mm_or_si128(_mm_and_si128(whole, sv), _mm_andnot_si128(whole, mixed));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 2 * i),
                     _mm_or_si128(_mm_and_si128(keep, dv), _mm_andnot_si128(keep, drawn)));
  }
  for (; i < n; ++i) {
    const uint32_t w = t.u[Value::template Get<2>(s, m, i)];
    if (w != kKeep) DrawPixel<2>(d + 2 * i, s + 2 * i, w);
  }
}

using ValueRowFn = void (*)(uint8_t*, const uint8_t*, const uint8_t*, int32_t, const ValueWeights&);

// The pairs of each value source: X(source bytes, destination bytes).
#define MASK_BYTE_PAIRS(X) X(2, 2) X(3, 3) X(4, 3)
#define SOURCE_ALPHA_PAIRS(X) X(3, 2) X(4, 3) X(4, 4)
template <class Value, int SB, int DB>
constexpr ValueRowFn RowOf() {
  if constexpr (SB == 3 && DB == 3) return &ValueRow33<Value>;
  if constexpr (SB == 2 && DB == 2) return &ValueRow22<Value>;
  if constexpr (SB == 4 && DB == 3) return &ValueRow43<Value>;
  if constexpr (SB == 4 && DB == 4) return &ValueRow44<Value>;
  return &ValueRow<Value, SB, DB>;
}
struct ValueRowTable {
  ValueRowFn rows[16];
};
constexpr ValueRowTable kMaskByteRows = [] {
  ValueRowTable table{};
#define ENTRY(sb, db) table.rows[KernelCellIndex(sb, db)] = RowOf<MaskByte, sb, db>();
  MASK_BYTE_PAIRS(ENTRY)
#undef ENTRY
  return table;
}();
constexpr ValueRowTable kSourceAlphaRows = [] {
  ValueRowTable table{};
#define ENTRY(sb, db) table.rows[KernelCellIndex(sb, db)] = RowOf<SourceAlpha, sb, db>();
  SOURCE_ALPHA_PAIRS(ENTRY)
#undef ENTRY
  return table;
}();

int Bytes(const Plane* p) { return GetPlaneBitCount(p) / 8; }

// The row of the pair in the table, or null for another pair.
ValueRowFn PairRow(const ValueRowTable& table, const Plane* dst, const Plane* src) {
  const int sb = Bytes(src), db = Bytes(dst);
  if (GetPlaneBitCount(src) % 8 || GetPlaneBitCount(dst) % 8 || sb < 1 || sb > 4 || db < 1 || db > 4)
    return nullptr;
  return table.rows[KernelCellIndex(sb, db)];
}

// Clips (to the mask plane's part too, where there is one), then the kernel route where
// `kernel` takes it, else the rows on the team.
template <class Kernel>
int32_t RunValueCopy(const ValueRowTable& table, Plane* dst, int32_t x, int32_t y,
                     const Plane* src, int32_t sx, int32_t sy, int32_t w, int32_t h,
                     const Plane* mask, const ValueWeights& weights, const Kernel& kernel) {
  if (!dst || !src) return 0;
  const ValueRowFn row = PairRow(table, dst, src);
  if (!row) return 0;
  CopyArea area;
  const int32_t bound_w = mask ? std::min(GetPlaneWidth(src), GetPlaneWidth(mask)) : GetPlaneWidth(src);
  const int32_t bound_h = mask ? std::min(GetPlaneHeight(src), GetPlaneHeight(mask)) : GetPlaneHeight(src);
  if (!ClipCopyArea(dst, x, y, src, sx, sy, w, h, bound_w, bound_h, &area)) return 0;
  const int sb = Bytes(src), db = Bytes(dst);
  if (!ReadSourceBeforeWrites(&area, sb, db)) return 0;
  const uint8_t* mask_first = mask ? UncheckedPixelAddress(mask, area.sx, area.sy) : nullptr;
  const ptrdiff_t mask_step = mask ? -static_cast<ptrdiff_t>(mask->stride) : 0;
  if (kernel(area, sb, mask_first, static_cast<int32_t>(mask_step))) return 1;
  RunCopyRows(area.rows, area.columns, [&](int32_t j) {
    row(area.dst + j * area.dst_step, area.src + j * area.src_step,
        mask ? mask_first + j * mask_step : nullptr, area.columns, weights);
  });
  return 1;
}

const auto kNoKernel = [](const CopyArea&, int, const uint8_t*, int32_t) { return false; };

bool UsableMask(const Plane* mask) { return mask && GetPlaneBitCount(mask) == 8; }

template <int Bytes>
void BandRow(uint8_t* d, const uint8_t* s, const uint8_t* m, int32_t n, uint32_t alpha,
             uint32_t level) {
  for (int32_t i = 0; i < n; ++i)
    if (static_cast<uint32_t>(m[i]) - alpha <= level) std::memcpy(d + i * Bytes, s + i * Bytes, Bytes);
}
using BandRowFn = void (*)(uint8_t*, const uint8_t*, const uint8_t*, int32_t, uint32_t, uint32_t);
constexpr BandRowFn kBandRows[4] = {&BandRow<1>, &BandRow<2>, &BandRow<3>, &BandRow<4>};

}  // namespace

int32_t CopyPlaneOverMasked(Plane* dst, int32_t x, int32_t y, const Plane* src, int32_t sx,
                            int32_t sy, int32_t w, int32_t h, const Plane* mask, int32_t alpha) {
  if (!UsableMask(mask)) return 0;
  const uint32_t a = static_cast<uint32_t>(alpha) & 255;
  ValueWeights weights;
  OverMaskedWeights(a, &weights);
  return RunValueCopy(kMaskByteRows, dst, x, y, src, sx, sy, w, h, mask, weights,
                      [&](const CopyArea& r, int sb, const uint8_t* m, int32_t ms) {
                        CDxBltMMX* k = g_dxBlt.implementation;
                        if (!g_mmx || !k || a != 255 || sb != Bytes(dst)) return false;
                        uint8_t* d = r.dst;
                        if (sb == 3)
                          k->BlendMasked24(m, ms, r.columns, r.rows, d, r.dst_step, d, r.dst_step, r.src, r.src_step);
                        else
                          k->BlendMasked555(m, ms, r.columns, r.rows, d, r.dst_step, d, r.dst_step, r.src, r.src_step);
                        return true;
                      });
}

int32_t CopyPlaneSoftMask(Plane* dst, int32_t x, int32_t y, const Plane* src, int32_t sx,
                          int32_t sy, int32_t w, int32_t h, int32_t alpha, int32_t level) {
  ValueWeights weights;
  SoftWeights(static_cast<uint32_t>(alpha) & 255, static_cast<uint32_t>(level) & 255, &weights);
  return RunValueCopy(kSourceAlphaRows, dst, x, y, src, sx, sy, w, h, nullptr, weights, kNoKernel);
}

int32_t CopyPlaneSoftMaskMasked(Plane* dst, int32_t x, int32_t y, const Plane* src, int32_t sx,
                                int32_t sy, int32_t w, int32_t h, const Plane* mask,
                                int32_t alpha, int32_t level) {
  if (!UsableMask(mask)) return 0;
  ValueWeights weights;
  SoftWeights(static_cast<uint32_t>(alpha) & 255, static_cast<uint32_t>(level) & 255, &weights);
  return RunValueCopy(kMaskByteRows, dst, x, y, src, sx, sy, w, h, mask, weights, kNoKernel);
}

int32_t CopyPlaneBandMask(Plane* dst, int32_t x, int32_t y, const Plane* src, int32_t sx,
                          int32_t sy, int32_t w, int32_t h, int32_t alpha, int32_t level) {
  ValueWeights weights;
  BandWeights(static_cast<uint32_t>(alpha), static_cast<uint32_t>(level), &weights);
  return RunValueCopy(kSourceAlphaRows, dst, x, y, src, sx, sy, w, h, nullptr, weights, kNoKernel);
}

int32_t CopyPlaneBandMaskMasked(Plane* dst, int32_t x, int32_t y, const Plane* src, int32_t sx,
                                int32_t sy, int32_t w, int32_t h, const Plane* mask,
                                int32_t alpha, int32_t level) {
  if (!dst || !src || !UsableMask(mask)) return 0;
  const int bits = GetPlaneBitCount(src);
  if (bits != GetPlaneBitCount(dst) || bits < 8 || bits % 8) return 0;
  const int bytes = bits / 8;
  CopyArea area;
  if (!ClipCopyArea(dst, x, y, src, sx, sy, w, h,
                    std::min(GetPlaneWidth(src), GetPlaneWidth(mask)),
                    std::min(GetPlaneHeight(src), GetPlaneHeight(mask)), &area))
    return 0;
  if (!ReadSourceBeforeWrites(&area, bytes, bytes)) return 0;
  const uint8_t* mask_first = UncheckedPixelAddress(mask, area.sx, area.sy);
  const ptrdiff_t mask_step = -static_cast<ptrdiff_t>(mask->stride);
  const BandRowFn row = kBandRows[bytes - 1];
  const uint32_t a = static_cast<uint32_t>(alpha), l = static_cast<uint32_t>(level);
  RunCopyRows(area.rows, area.columns, [&](int32_t j) {
    row(area.dst + j * area.dst_step, area.src + j * area.src_step, mask_first + j * mask_step,
        area.columns, a, l);
  });
  return 1;
}
