// The per-pixel rules of the blend modes, each written once, on 8-bit channels and
// knowing nothing of pixel formats or samplers. A rule is a struct with:
//   kReadsDest          whether the destination pixel is read (else its channels are 0);
//   kWeight             the record field whose AlphaWeight is the call's weight;
//   kUsesColor, kUsesMask  whether the kernel entry converts `color` / builds the mask;
//   kPixelWeight        whether the weight is the pixel's own (0 then leaves the pixel);
//   Weight(s, d, c)     the pixel's weight;
//   Channel(i, d, s, w, c)  channel i (0 B, 1 G, 2 R, 3 A) of the pixel written;
//   kRun32, Run32(d, s, n, c)  optionally, the same rule on the bytes of a run of 32-bit
//                       pixels read and written in order, several at a time: it does a
//                       prefix of the run and returns its length (Channel does the rest);
//   optionally Source(s, c)  the source colour the channels work on (a tint, a table, the
//                       luminance), once per pixel; kSourceWeight, the weight at which the
//                       pixel is the source colour itself (CELL_COPY_WORD); kUsesRamp, whether
//                       the kernel entry builds the soft-mask ramp.
// Rules that weight every pixel alike derive from ConstantWeight. A kernel (blit_kernel.h)
// applies the rule to the channels its cell writes.
#pragma once

#include <emmintrin.h>

#include <cstdint>

#include "graphics/blend/blend_mode.h"
#include "graphics/blend/pixel_formats.h"

enum RuleWeight { WEIGHT_NONE, WEIGHT_ALPHA, WEIGHT_LEVEL };

struct ConstantWeight {
  static constexpr bool kPixelWeight = false;
  static constexpr bool kRun32 = false;
  static constexpr bool kUsesColor = false;
  static constexpr bool kUsesMask = false;
  static uint32_t Weight(const Channels&, const Channels&, const BlitContext& c) {
    return c.weight;
  }
};

// BLEND_COPY, BLEND_KEY, BLEND_DEST_KEY, and BLEND_TOP_BYTE (which writes only the top
// byte): out = s.
struct SourceRule : ConstantWeight {
  static constexpr bool kReadsDest = false;
  static constexpr RuleWeight kWeight = WEIGHT_NONE;
  static uint8_t Channel(int, uint8_t, uint8_t s, uint32_t, const BlitContext&) { return s; }
};

// BLEND_ALPHA, BLEND_ALPHA_KEY: out = LerpChannel(d, s, w), w = AlphaWeight(alpha).
struct ConstAlphaRule : ConstantWeight {
  static constexpr bool kReadsDest = true;
  static constexpr RuleWeight kWeight = WEIGHT_ALPHA;
  static uint8_t Channel(int, uint8_t d, uint8_t s, uint32_t w, const BlitContext&) {
    return LerpChannel(d, s, w);
  }
};

// BLEND_TINT, BLEND_KEY_TINT: out = LerpChannel(s, K, w), K the colour, w =
// AlphaWeight(level); the destination is not read.
struct TintRule : ConstantWeight {
  static constexpr bool kReadsDest = false;
  static constexpr RuleWeight kWeight = WEIGHT_LEVEL;
  static constexpr bool kUsesColor = true;
  static uint8_t Channel(int i, uint8_t, uint8_t s, uint32_t w, const BlitContext& c) {
    return LerpChannel(s, c.color.c[i], w);
  }
};

// The combining operations of the arithmetic modes: x = Op(s, d).
struct MultiplyOp {  // g_multiplyTable[s][d]
  static uint32_t Apply(uint32_t s, uint32_t d, const BlitContext& c) {
    return c.multiply[s << 8 | d];
  }
};
struct AndOp {
  static uint32_t Apply(uint32_t s, uint32_t d, const BlitContext&) { return s & d; }
};
struct OrOp {
  static uint32_t Apply(uint32_t s, uint32_t d, const BlitContext&) { return s | d; }
};
struct XorOp {
  static uint32_t Apply(uint32_t s, uint32_t d, const BlitContext&) { return s ^ d; }
};
struct ScreenOp {  // 255 - g_multiplyTable[255 - d][255 - s]
  static uint32_t Apply(uint32_t s, uint32_t d, const BlitContext& c) {
    return 255 - c.multiply[(255 - d) << 8 | (255 - s)];
  }
};
struct LightenOp {
  static uint32_t Apply(uint32_t s, uint32_t d, const BlitContext&) { return s > d ? s : d; }
};
struct DarkenOp {
  static uint32_t Apply(uint32_t s, uint32_t d, const BlitContext&) { return s < d ? s : d; }
};

// BLEND_MUL to BLEND_DARKEN: combine, then move toward the result:
// out = LerpChannel(d, Op(s, d), w), w = AlphaWeight(alpha).
template <class Op>
struct CombineRule : ConstantWeight {
  static constexpr bool kReadsDest = true;
  static constexpr RuleWeight kWeight = WEIGHT_ALPHA;
  static uint8_t Channel(int, uint8_t d, uint8_t s, uint32_t w, const BlitContext& c) {
    return LerpChannel(d, Op::Apply(s, d, c), w);
  }
};

// d + floor(s w / 256) (Add) or d - floor(s w / 256), saturated to 0..255, on every byte
// of n 32-bit pixels, four at a time: the source bytes widened to 16 bits, multiplied by
// w (at most 255 x 256, which fits), shifted back and added or subtracted with unsigned
// saturation. Returns the pixels done, a multiple of 4.
template <bool Add>
int32_t SaturatingRun32(uint8_t* d, const uint8_t* s, int32_t n, uint32_t w) {
  const __m128i weight = _mm_set1_epi16(static_cast<int16_t>(w));
  const __m128i zero = _mm_setzero_si128();
  int32_t i = 0;
  if (w == 256) {  // the full weight: the source bytes themselves
    for (; i + 4 <= n; i += 4) {
      const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * i));
      const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + 4 * i));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * i),
                       Add ? _mm_adds_epu8(dv, sv) : _mm_subs_epu8(dv, sv));
    }
    return i;
  }
  for (; i + 4 <= n; i += 4) {
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * i));
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + 4 * i));
    const __m128i lo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(sv, zero), weight), 8);
    const __m128i hi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(sv, zero), weight), 8);
    const __m128i scaled = _mm_packus_epi16(lo, hi);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * i),
                     Add ? _mm_adds_epu8(dv, scaled) : _mm_subs_epu8(dv, scaled));
  }
  return i;
}

// BLEND_ADD: out = g_saturationTable[d + floor(s w / 256)], w = AlphaWeight(alpha).
struct AddRule : ConstantWeight {
  static constexpr bool kReadsDest = true;
  static constexpr RuleWeight kWeight = WEIGHT_ALPHA;
  static constexpr bool kRun32 = true;
  static uint8_t Channel(int, uint8_t d, uint8_t s, uint32_t w, const BlitContext& c) {
    return c.saturation[static_cast<int32_t>(d + ((s * w) >> 8))];
  }
  static int32_t Run32(uint8_t* d, const uint8_t* s, int32_t n, const BlitContext& c) {
    return SaturatingRun32<true>(d, s, n, c.weight);
  }
};
// BLEND_SUB: out = g_saturationTable[d - floor(s w / 256)].
struct SubRule : ConstantWeight {
  static constexpr bool kReadsDest = true;
  static constexpr RuleWeight kWeight = WEIGHT_ALPHA;
  static constexpr bool kRun32 = true;
  static uint8_t Channel(int, uint8_t d, uint8_t s, uint32_t w, const BlitContext& c) {
    return c.saturation[static_cast<int32_t>(d) - static_cast<int32_t>((s * w) >> 8)];
  }
  static int32_t Run32(uint8_t* d, const uint8_t* s, int32_t n, const BlitContext& c) {
    return SaturatingRun32<false>(d, s, n, c.weight);
  }
};

// BLEND_CHANNEL: out = (s AND M) OR (d AND NOT M), M the chosen channels' mask bytes.
struct ChannelRule : ConstantWeight {
  static constexpr bool kReadsDest = true;
  static constexpr RuleWeight kWeight = WEIGHT_NONE;
  static constexpr bool kUsesMask = true;
  static uint8_t Channel(int i, uint8_t d, uint8_t s, uint32_t, const BlitContext& c) {
    return static_cast<uint8_t>((s & c.mask.c[i]) | (d & ~c.mask.c[i]));
  }
};

// BLEND_COVERAGE: the source's top byte is a coverage value v; u = CoverageWeight(v, w),
// w = AlphaWeight(alpha); out = LerpChannel(d, K, u), K the colour with alpha 255; u = 0
// leaves the pixel.
struct CoverageRule {
  static constexpr bool kPixelWeight = true;
  static constexpr bool kRun32 = false;
  static constexpr bool kReadsDest = true;
  static constexpr RuleWeight kWeight = WEIGHT_ALPHA;
  static constexpr bool kUsesColor = true;
  static constexpr bool kUsesMask = false;
  static uint32_t Weight(const Channels& s, const Channels&, const BlitContext& c) {
    return CoverageWeight(s.c[3], c.weight);
  }
  static uint8_t Channel(int i, uint8_t d, uint8_t, uint32_t u, const BlitContext& c) {
    return LerpChannel(d, c.color.c[i], u);
  }
};

// ---------------------------------------------------------------------------------------
// Compositing: the rules that weight each pixel by a per-pixel value.

// The straight-alpha "over" of colour s with coverage a / 255 (a in 1..254) onto a 32-bit
// pixel d whose colour is not premultiplied; dA = d's alpha:
//   T = 255 dA + a (255 - dA)            (255 times the new alpha, 255..65025)
//   R = floor((2^32 - 1) / T)
//   channel = floor((R N + 65536) / 2^32), N = 255 a s + (255 - a) dA d   (N < 2^24)
//   alpha   = floor(T 32897 / 2^23)
// The channel is floor(N / T) or one less; the alpha is 255 for dA = 255 and a for dA = 0.
inline Channels CompositeStraightAlpha(const Channels& d, const Channels& s, uint32_t a) {
  const uint32_t da = d.c[3];
  const uint32_t t = 255 * da + a * (255 - da);
  const uint32_t r = 0xFFFFFFFFu / t;
  Channels out;
  for (int i = 0; i < 3; ++i) {
    const uint32_t n = 255 * a * s.c[i] + (255 - a) * da * d.c[i];
    out.c[i] = static_cast<uint8_t>((static_cast<uint64_t>(r) * n + 65536) >> 32);
  }
  out.c[3] = static_cast<uint8_t>((t * 32897u) >> 23);
  return out;
}

// The soft-mask ramp: the weight of each mask value i (255 full, 0 nothing) for a
// threshold at `position` with `softness`: 255 below the position, 0 from position +
// softness on (the sum up to 510), and 255 + (position - i) 255 / softness in between, the
// division truncating toward zero. Softness 0 gives a hard step.
inline void BuildSoftMaskRamp(uint32_t position, uint32_t softness, uint8_t ramp[256]) {
  for (int32_t i = 0; i < 256; ++i) {
    const int32_t p = static_cast<int32_t>(position), k = static_cast<int32_t>(softness);
    if (i < p)
      ramp[i] = 255;
    else if (i >= p + k)
      ramp[i] = 0;
    else
      ramp[i] = static_cast<uint8_t>(255 + (p - i) * 255 / k);
  }
}

// Where a compositing rule's per-pixel value v comes from: the source's alpha channel (a
// masked kernel puts the attached plane's byte there). Each gives the LerpChannel weight
// of the pixel: 0 leaves it, 256 writes the source colour itself.
struct CoverageValue {  // CoverageWeight(v, AlphaWeight(alpha))
  static constexpr bool kReadsDest = true;
  static constexpr bool kUsesRamp = false;
  static uint32_t Weight(uint32_t v, const BlitContext& c) { return CoverageWeight(v, c.weight); }
};
struct BandValue {  // 256 where v - alpha, unsigned, is at most level; else 0
  static constexpr bool kReadsDest = false;
  static constexpr bool kUsesRamp = false;
  static uint32_t Weight(uint32_t v, const BlitContext& c) {
    return v - c.band_low <= c.band_width ? 256 : 0;
  }
};
struct RampValue {  // m = ramp[v]; m + 1, or 0 for m = 0
  static constexpr bool kReadsDest = true;
  static constexpr bool kUsesRamp = true;
  static uint32_t Weight(uint32_t v, const BlitContext& c) {
    const uint32_t m = c.ramp[v];
    return m ? m + 1 : 0;
  }
};

// What the pixel moves toward: Source(s) once per pixel (the alpha channel kept), then
// Target(d, s) per channel.
struct IdentitySource {  // the source colour
  static constexpr bool kUsesColor = false;
  static Channels Source(const Channels& s, const BlitContext&) { return s; }
  static uint8_t Target(uint8_t, uint8_t s, const BlitContext&) { return s; }
};
struct TintSource {  // LerpChannel(s, K, AlphaWeight(level)), K the colour
  static constexpr bool kUsesColor = true;
  static Channels Source(const Channels& s, const BlitContext& c) {
    Channels t = s;
    for (int i = 0; i < 3; ++i) t.c[i] = LerpChannel(s.c[i], c.color.c[i], c.level_weight);
    return t;
  }
  static uint8_t Target(uint8_t, uint8_t s, const BlitContext&) { return s; }
};
struct TableSource {  // LerpChannel(s, Tb[s][K], AlphaWeight(level)), Tb the blend table
  static constexpr bool kUsesColor = true;
  static Channels Source(const Channels& s, const BlitContext& c) {
    Channels t = s;
    for (int i = 0; i < 3; ++i)
      t.c[i] = LerpChannel(s.c[i], c.table[s.c[i] << 8 | c.color.c[i]], c.level_weight);
    return t;
  }
  static uint8_t Target(uint8_t, uint8_t s, const BlitContext&) { return s; }
};
// lum = (19595 R + 38470 G + 7471 B) >> 16, then LerpChannel(lum, K, AlphaWeight(level)).
// The weights sum to 65536, so a grey (an index taken as a number) is its own luminance.
struct LuminanceSource {
  static constexpr bool kUsesColor = true;
  static Channels Source(const Channels& s, const BlitContext& c) {
    const uint32_t lum = (19595u * s.c[2] + 38470u * s.c[1] + 7471u * s.c[0]) >> 16;
    Channels t = s;
    for (int i = 0; i < 3; ++i) t.c[i] = LerpChannel(lum, c.color.c[i], c.level_weight);
    return t;
  }
  static uint8_t Target(uint8_t, uint8_t s, const BlitContext&) { return s; }
};
struct OverlaySource {  // T[s][d], T the blend table
  static constexpr bool kUsesColor = false;
  static Channels Source(const Channels& s, const BlitContext&) { return s; }
  static uint8_t Target(uint8_t d, uint8_t s, const BlitContext& c) { return c.table[s << 8 | d]; }
};

// BLEND_OVER, BLEND_OVER_TINT, BLEND_OVER_TABLE, BLEND_BAND_MASK, BLEND_SOFT_MASK,
// BLEND_MONOTONE and BLEND_OVERLAY_ALPHA: u from the pixel's value, t from its source;
// out = LerpChannel(d, t, u) (u = 256: t itself). What a 32-bit destination's alpha becomes
// is the cell's (CELL_ALPHA_COMPOSITE, CELL_ALPHA_OPAQUE; else kept).
template <class Value, class From>
struct WeightedRule {
  static constexpr bool kPixelWeight = true;
  static constexpr bool kRun32 = false;
  static constexpr bool kReadsDest = Value::kReadsDest;
  static constexpr RuleWeight kWeight = WEIGHT_ALPHA;
  static constexpr bool kUsesColor = From::kUsesColor;
  static constexpr bool kUsesMask = false;
  static constexpr bool kUsesRamp = Value::kUsesRamp;
  static constexpr uint32_t kSourceWeight = 256;  // the weight that writes t itself
  static uint32_t Weight(const Channels& s, const Channels&, const BlitContext& c) {
    return Value::Weight(s.c[3], c);
  }
  static Channels Source(const Channels& s, const BlitContext& c) { return From::Source(s, c); }
  static uint8_t Channel(int, uint8_t d, uint8_t s, uint32_t u, const BlitContext& c) {
    return LerpChannel(d, From::Target(d, s, c), u);
  }
};

// BLEND_OVERLAY: out = LerpChannel(d, T[s][d], AlphaWeight(alpha)).
struct OverlayRule : ConstantWeight {
  static constexpr bool kReadsDest = true;
  static constexpr RuleWeight kWeight = WEIGHT_ALPHA;
  static uint8_t Channel(int, uint8_t d, uint8_t s, uint32_t w, const BlitContext& c) {
    return LerpChannel(d, c.table[s << 8 | d], w);
  }
};

// BLEND_BENEATH (b = dA AlphaWeight(alpha) >> 8) and BLEND_ATOP (b = g_alphaRatioTable[dA]
// [255 - sA]): the source moved toward the destination by b: b = 0 writes the source
// colour, b = 255 leaves the pixel, else out = LerpChannel(s, d, b + 1). The weight passed
// on is b + 1 (1 is the source itself), or 0 for b = 255.
struct DestAlphaValue {
  static uint32_t Weight(const Channels&, const Channels& d, const BlitContext& c) {
    return (d.c[3] * c.weight) >> 8;
  }
};
struct AlphaRatioValue {
  static uint32_t Weight(const Channels& s, const Channels& d, const BlitContext& c) {
    return c.alpha_ratio[d.c[3] << 8 | (255u - s.c[3])];
  }
};
template <class Value>
struct BeneathRule {
  static constexpr bool kPixelWeight = true;
  static constexpr bool kRun32 = false;
  static constexpr bool kReadsDest = true;
  static constexpr RuleWeight kWeight = WEIGHT_ALPHA;
  static constexpr bool kUsesColor = false;
  static constexpr bool kUsesMask = false;
  static constexpr uint32_t kSourceWeight = 1;
  static uint32_t Weight(const Channels& s, const Channels& d, const BlitContext& c) {
    const uint32_t b = Value::Weight(s, d, c);
    return b == 255 ? 0 : b + 1;
  }
  static uint8_t Channel(int, uint8_t d, uint8_t s, uint32_t u, const BlitContext&) {
    return u == kSourceWeight ? s : LerpChannel(s, d, u);
  }
};

// The compositing modes' rules, by name.
using OverRule = WeightedRule<CoverageValue, IdentitySource>;
using OverTintRule = WeightedRule<CoverageValue, TintSource>;
using OverTableRule = WeightedRule<CoverageValue, TableSource>;
using BandMaskRule = WeightedRule<BandValue, IdentitySource>;
using SoftMaskRule = WeightedRule<RampValue, IdentitySource>;
using MonotoneRule = WeightedRule<CoverageValue, LuminanceSource>;
using OverlayAlphaRule = WeightedRule<CoverageValue, OverlaySource>;
using BeneathDestRule = BeneathRule<DestAlphaValue>;
using AtopRule = BeneathRule<AlphaRatioValue>;
