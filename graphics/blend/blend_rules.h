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
//                       prefix of the run and returns its length (Channel does the rest).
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
