// The per-pixel rules of the blend modes, each written once, on 8-bit channels and
// knowing nothing of pixel formats or samplers. A rule is a struct with:
//   kReadsDest          whether the destination pixel is read (else its channels are 0);
//   kWeight             the record field whose AlphaWeight is the call's weight;
//   kUsesColor, kUsesMask  whether the kernel entry converts `color` / builds the mask;
//   kPixelWeight        whether the weight is the pixel's own (0 then leaves the pixel);
//   Weight(s, d, c)     the pixel's weight;
//   Channel(i, d, s, w, c)  channel i (0 B, 1 G, 2 R, 3 A) of the pixel written.
// Rules that weight every pixel alike derive from ConstantWeight. A kernel (blit_kernel.h)
// applies the rule to the channels its cell writes.
#pragma once

#include <cstdint>

#include "graphics/blend/blend_mode.h"
#include "graphics/blend/pixel_formats.h"

enum RuleWeight { WEIGHT_NONE, WEIGHT_ALPHA, WEIGHT_LEVEL };

struct ConstantWeight {
  static constexpr bool kPixelWeight = false;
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

// BLEND_ADD: out = g_saturationTable[d + floor(s w / 256)], w = AlphaWeight(alpha).
struct AddRule : ConstantWeight {
  static constexpr bool kReadsDest = true;
  static constexpr RuleWeight kWeight = WEIGHT_ALPHA;
  static uint8_t Channel(int, uint8_t d, uint8_t s, uint32_t w, const BlitContext& c) {
    return c.saturation[static_cast<int32_t>(d + ((s * w) >> 8))];
  }
};
// BLEND_SUB: out = g_saturationTable[d - floor(s w / 256)].
struct SubRule : ConstantWeight {
  static constexpr bool kReadsDest = true;
  static constexpr RuleWeight kWeight = WEIGHT_ALPHA;
  static uint8_t Channel(int, uint8_t d, uint8_t s, uint32_t w, const BlitContext& c) {
    return c.saturation[static_cast<int32_t>(d) - static_cast<int32_t>((s * w) >> 8)];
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
