// The frame every blit kernel is made of, for any sampler: a cell is a rule of
// blend_rules.h over a source and a destination format of pixel_formats.h with a few
// descriptor flags, and gives
//   Cell::Prepare(record, palettes)  the per-call constants (BlitContext), computed before
//                                    the rows fork;
//   Cell::Apply(d, s, context)       one destination pixel from one source pixel;
//   Cell::ApplyMasked(d, s, m, context)  the same with the attached plane's byte m as the
//                                    source's alpha (the masked kernels);
//   Cell::ApplyRun(d, s, n, context) n pixels read and written in order, where kRuns.
// A sampler family's row template (stretch_kernels.h: nearest, with offset tables; the
// rotating families add their own) owns the rows, the row step and the parallel loop and
// calls Apply per pixel; nothing in Apply tests the mode or the pixel width.
//
// Cells whose two planes are 8-bit and which follow color_mapping name IndexPair as both
// formats: the family's entry then picks, once per call, IndexNumber8 (the index bytes as
// numbers) or IndexColor8 (palette colours and the inverse palette).
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "graphics/blend/blend_mode.h"
#include "graphics/blend/blend_rules.h"
#include "graphics/blend/pixel_formats.h"
#include "graphics/blend/tables.h"

// Descriptor flags of a cell.
enum CellFlag : uint32_t {
  CELL_KEY_SOURCE = 1,       // skip source pixels equal to the key
  CELL_KEY_DEST = 2,         // write only where the destination equals the key
  CELL_KEY_IGNORES_BIT15 = 4,  // a 16-bit source is compared without its bit 15
  CELL_RAW = 8,              // the source bytes copied unchanged (same widths, full weight)
  CELL_ALPHA = 16,           // the alpha channel is written too
  CELL_ALPHA_ONLY = 32,      // only the alpha channel (the top byte) is written
  CELL_KEEP_BIT15 = 64,      // a 16-bit destination keeps its bit 15
  CELL_WIDE_MASK = 128,      // BLEND_CHANNEL's mask from sub & 15 (alpha bit) not sub & 7
  // What a per-pixel-weighted rule does to a 32-bit destination's alpha (else it is kept):
  CELL_ALPHA_COMPOSITE = 256,  // CompositeStraightAlpha below full weight, 255 at full
  CELL_ALPHA_OPAQUE = 512,     // LerpChannel(A, 255, u): moved toward 255 by the weight
  // At the rule's source weight a 5:5:5 source word goes into a 5:5:5 destination word
  // unchanged, bit 15 included (bytes 0-1 of either form).
  CELL_COPY_WORD = 1024,
};

// The source a rule works on: Rule::Source where the rule has one, else the pixel.
template <class Rule, class = void>
struct RuleSourceOf {
  static Channels Source(const Channels& s, const BlitContext&) { return s; }
};
template <class Rule>
struct RuleSourceOf<Rule, std::void_t<decltype(&Rule::Source)>> {
  static Channels Source(const Channels& s, const BlitContext& c) { return Rule::Source(s, c); }
};
template <class Rule, class = void>
struct RuleUsesRamp : std::false_type {};
template <class Rule>
struct RuleUsesRamp<Rule, std::void_t<decltype(Rule::kUsesRamp)>>
    : std::integral_constant<bool, Rule::kUsesRamp> {};

// The marker format of the cells that follow color_mapping (see above).
struct IndexPair {
  static constexpr int kBytes = 1;
};
// The same for a 2-byte alpha-form source (index + alpha) into an 8-bit destination, as
// the source format with IndexPair as the destination's: IndexNumberAlpha16 with numbers,
// IndexAlpha16 with palette colours.
struct IndexAlphaPair {
  static constexpr int kBytes = 2;
};

template <class Rule, class Src, class Dst, uint32_t Flags>
struct Cell {
  static constexpr uint32_t kWrite =
      (Flags & CELL_ALPHA_ONLY) ? WRITE_ALPHA
      : (Flags & (CELL_ALPHA | CELL_ALPHA_COMPOSITE | CELL_ALPHA_OPAQUE))
          ? (WRITE_COLOR | WRITE_ALPHA)
          : WRITE_COLOR;
  static_assert(!(Flags & CELL_RAW) || Src::kBytes == Dst::kBytes, "raw copies keep widths");
  static constexpr int kSrcBytes = Src::kBytes;
  static constexpr int kDstBytes = Dst::kBytes;
  // Whether a run of pixels read and written in order may go through ApplyRun: raw copies,
  // and rules with a vector form between 32-bit pixels that write all four bytes.
  static constexpr bool kRuns =
      (Flags & (CELL_KEY_SOURCE | CELL_KEY_DEST)) == 0 &&
      ((Flags & CELL_RAW) != 0 ||
       (Rule::kRun32 && Src::kBytes == 4 && Dst::kBytes == 4 &&
        kWrite == (WRITE_COLOR | WRITE_ALPHA)));

  static BlitContext Prepare(const BlendParams& b, const RgbQuad* dst_palette,
                             const RgbQuad* src_palette) {
    BlitContext c{};
    c.dst_palette = dst_palette;
    c.src_palette = src_palette;
    c.rgb555 = g_rgb555ToRgb;
    c.inverse = g_inversePalette;
    c.saturation = g_saturationTable;
    c.multiply = g_multiplyTable;
    c.weight = AlphaWeight(Rule::kWeight == WEIGHT_LEVEL ? b.level : b.alpha);
    c.level_weight = AlphaWeight(b.level);
    c.band_low = b.alpha;
    c.band_width = b.level;
    c.alpha_ratio = g_alphaRatioTable;
    if constexpr (RuleUsesRamp<Rule>::value) BuildSoftMaskRamp(b.alpha, b.level, c.ramp);
    if constexpr ((Flags & (CELL_KEY_SOURCE | CELL_KEY_DEST)) != 0)
      c.key = ConvertBlendKey(b.key, (Flags & CELL_KEY_DEST) ? Dst::kBytes : Src::kBytes);
    if constexpr (Rule::kUsesColor) {
      if constexpr (Dst::kIndexNumbers) {
        const uint8_t index = static_cast<uint8_t>(ConvertBlendColorIndex(b.color));
        c.color = {{index, index, index, 255}};
      } else {
        c.color = pixel::FromWord(ConvertBlendColor(b.color) | 0xFF000000u);
      }
    }
    if constexpr (Rule::kUsesMask)
      c.mask = pixel::FromWord(g_channelMask32[b.sub & ((Flags & CELL_WIDE_MASK) ? 15 : 7)]);
    return c;
  }

  // n pixels from d and s on, both in order: the same bytes as n calls of Apply.
  static void ApplyRun(uint8_t* d, const uint8_t* s, int32_t n, const BlitContext& c) {
    static_assert(kRuns, "the cell has no run form");
    int32_t done = 0;
    if constexpr ((Flags & CELL_RAW) != 0) {
      std::memcpy(d, s, static_cast<size_t>(n) * Src::kBytes);
      return;
    } else {
      done = Rule::Run32(d, s, n, c);
    }
    for (; done < n; ++done) Apply(d + done * Dst::kBytes, s + done * Src::kBytes, c);
  }

  static void Apply(uint8_t* d, const uint8_t* s, const BlitContext& c) {
    if constexpr ((Flags & CELL_KEY_SOURCE) != 0)
      if (Src::KeyValue(s, (Flags & CELL_KEY_IGNORES_BIT15) != 0) == c.key) return;
    if constexpr ((Flags & CELL_KEY_DEST) != 0)
      if (Dst::KeyValue(d, false) != c.key) return;
    if constexpr ((Flags & CELL_RAW) != 0)
      std::memcpy(d, s, Src::kBytes);
    else
      Blend(d, s, Src::Load(s, c.src_palette, c), c);
  }

  // The pixel of a masked kernel: the source in its colour form, with the attached plane's
  // byte in place of its alpha (the source's own alpha plays no part).
  static void ApplyMasked(uint8_t* d, const uint8_t* s, uint8_t mask, const BlitContext& c) {
    static_assert((Flags & (CELL_KEY_SOURCE | CELL_KEY_DEST | CELL_RAW)) == 0,
                  "masked cells neither test keys nor copy raw bytes");
    Channels sv = Src::Load(s, c.src_palette, c);
    sv.c[3] = mask;
    Blend(d, s, sv, c);
  }

 private:
  // The rule on source channels sv (read from s) and the destination pixel at d.
  static void Blend(uint8_t* d, const uint8_t* s, const Channels& sv, const BlitContext& c) {
    const Channels dv = Rule::kReadsDest ? Dst::Load(d, c.dst_palette, c) : Channels{};
    const uint32_t w = Rule::Weight(sv, dv, c);
    if constexpr (Rule::kPixelWeight)
      if (w == 0) return;
    if constexpr ((Flags & CELL_COPY_WORD) != 0) {
      if (w == Rule::kSourceWeight) {
        std::memcpy(d, s, 2);
        return;
      }
    }
    const Channels tv = RuleSourceOf<Rule>::Source(sv, c);
    if constexpr ((Flags & CELL_ALPHA_COMPOSITE) != 0) {
      if (w != 256) {
        Dst::template Store<kWrite, false>(d, CompositeStraightAlpha(dv, tv, w - 1), c);
        return;
      }
    }
    Channels out;
    for (int i = 0; i < 4; ++i) out.c[i] = Rule::Channel(i, dv.c[i], tv.c[i], w, c);
    if constexpr ((Flags & CELL_ALPHA_COMPOSITE) != 0) out.c[3] = 255;
    if constexpr ((Flags & CELL_ALPHA_OPAQUE) != 0) out.c[3] = LerpChannel(dv.c[3], 255, w);
    Dst::template Store<kWrite, (Flags & CELL_KEEP_BIT15) != 0>(d, out, c);
  }
};
