// The pixel formats of the blit kernels as traits: how a pixel of each width is read into
// four 8-bit channels (B, G, R, A) and written back from them, and what its key test
// compares. Every rule of blend_rules.h works on channels only; a kernel is a rule
// instantiated over a source and a destination format (blit_kernel.h).
//
// Colour forms (the copy, key, alpha, tint, arithmetic and channel modes, and every pixel
// that a mode reads without alpha):
//   IndexColor8   an index read as its palette entry; written through the inverse palette
//   IndexNumber8  an index (or a plain byte) taken as a number in every channel; written
//                 as channel B, or as channel A by kernels that write only the top byte
//   Rgb555        5:5:5 widened through g_rgb555ToRgb (bit 15 ignored); written narrowed
//                 with bit 15 clear, or kept with CELL_KEEP_BIT15
//   Rgb24         bytes B, G, R
//   Rgba32        bytes B, G, R, A; the alpha byte is written only by cells that say so
// Alpha forms (modes that carry a per-pixel alpha; the alpha is always the top byte):
//   IndexAlpha16  byte 0 an index into the palette (IndexNumberAlpha16: as a number),
//                 byte 1 the alpha
//   Rgb555Alpha24 bytes 0-1 a 5:5:5 colour, byte 2 the alpha
//   Rgba32        as above; IndexNumber8 is the 1-byte alpha form (the byte is its alpha)
// A 24-bit format serves 32-bit pixels too where a kernel reads or writes only B, G, R:
// the pixel step comes from the kernel's arguments, not from the format.
#pragma once

#include <cstdint>
#include <cstring>

#include "graphics/blend/blend_mode.h"

// A pixel as channels, in memory order: c[0] blue, c[1] green, c[2] red, c[3] alpha.
struct Channels {
  uint8_t c[4];
};

// What a kernel's rows read besides the pixels: computed once per call by the kernel
// entry (blit_kernel.h), before the rows fork, and only read by them.
struct BlitContext {
  const RgbQuad* dst_palette;  // the blit's 256-entry copies (BlitPalette)
  const RgbQuad* src_palette;
  const uint32_t* rgb555;      // g_rgb555ToRgb
  const uint8_t* inverse;      // g_inversePalette
  const uint8_t* saturation;   // g_saturationTable, entry 0; -256..511 valid
  const uint8_t* multiply;     // g_multiplyTable
  const uint8_t* table;        // the family's blend-table global (rows 26 to 28)
  uint32_t weight;             // AlphaWeight of alpha or level, as the rule says
  uint32_t key;                // the key in the compared pixel's form (ConvertBlendKey)
  Channels color;              // the colour's B, G, R and 255, or its index in B, G, R
  Channels mask;               // BLEND_CHANNEL: 0xFF in each chosen channel
  // The compositing rules' constants:
  uint32_t level_weight;       // AlphaWeight(level), beside an alpha weight
  uint32_t band_low;           // the record's alpha and level bytes as they are (band)
  uint32_t band_width;
  const uint8_t* alpha_ratio;  // g_alphaRatioTable
  uint8_t ramp[256];           // the soft-mask ramp (BuildSoftMaskRamp), where a rule uses it
};

// Which channels a store writes: the colour (B, G, R) and the alpha (A).
enum ChannelWrite : uint32_t { WRITE_COLOR = 1, WRITE_ALPHA = 2 };

namespace pixel {

inline uint16_t Load16(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}
inline void Store16(uint8_t* p, uint32_t v) {
  const uint16_t w = static_cast<uint16_t>(v);
  std::memcpy(p, &w, 2);
}
inline uint32_t Load32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
inline void Store32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

// A word 0xAARRGGBB (a palette entry, a widened 5:5:5 colour) as channels.
inline Channels FromWord(uint32_t w) {
  return {{static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8), static_cast<uint8_t>(w >> 16),
           static_cast<uint8_t>(w >> 24)}};
}
inline Channels FromEntry(const RgbQuad& q) { return {{q.blue, q.green, q.red, q.reserved}}; }
inline uint32_t Narrow(const Channels& v) { return Narrow555(v.c[0], v.c[1], v.c[2]); }

}  // namespace pixel

struct IndexColor8 {
  static constexpr int kBytes = 1;
  static constexpr bool kIndexNumbers = false;
  static Channels Load(const uint8_t* p, const RgbQuad* palette, const BlitContext&) {
    return pixel::FromEntry(palette[p[0]]);
  }
  template <uint32_t Write, bool KeepBit15>
  static void Store(uint8_t* p, const Channels& v, const BlitContext& c) {
    if (Write & WRITE_COLOR) p[0] = c.inverse[pixel::Narrow(v)];
  }
  static uint32_t KeyValue(const uint8_t* p, bool) { return p[0]; }
};

struct IndexNumber8 {
  static constexpr int kBytes = 1;
  static constexpr bool kIndexNumbers = true;
  static Channels Load(const uint8_t* p, const RgbQuad*, const BlitContext&) {
    return {{p[0], p[0], p[0], p[0]}};
  }
  template <uint32_t Write, bool KeepBit15>
  static void Store(uint8_t* p, const Channels& v, const BlitContext&) {
    static_assert(Write != (WRITE_COLOR | WRITE_ALPHA), "an 8-bit number is one channel");
    if (Write & WRITE_COLOR) p[0] = v.c[0];
    if (Write & WRITE_ALPHA) p[0] = v.c[3];
  }
  static uint32_t KeyValue(const uint8_t* p, bool) { return p[0]; }
};

struct Rgb555 {
  static constexpr int kBytes = 2;
  static constexpr bool kIndexNumbers = false;
  static Channels Load(const uint8_t* p, const RgbQuad*, const BlitContext& c) {
    Channels v = pixel::FromWord(c.rgb555[pixel::Load16(p) & 0x7FFF]);
    v.c[3] = 0;
    return v;
  }
  template <uint32_t Write, bool KeepBit15>
  static void Store(uint8_t* p, const Channels& v, const BlitContext&) {
    if (!(Write & WRITE_COLOR)) return;
    const uint32_t kept = KeepBit15 ? pixel::Load16(p) & 0x8000u : 0u;
    pixel::Store16(p, pixel::Narrow(v) | kept);
  }
  // The whole word, or its low 15 bits where the test ignores bit 15.
  static uint32_t KeyValue(const uint8_t* p, bool ignore_bit15) {
    return pixel::Load16(p) & (ignore_bit15 ? 0x7FFFu : 0xFFFFu);
  }
};

struct Rgb24 {
  static constexpr int kBytes = 3;
  static constexpr bool kIndexNumbers = false;
  static Channels Load(const uint8_t* p, const RgbQuad*, const BlitContext&) {
    return {{p[0], p[1], p[2], 0}};
  }
  template <uint32_t Write, bool KeepBit15>
  static void Store(uint8_t* p, const Channels& v, const BlitContext&) {
    if (!(Write & WRITE_COLOR)) return;
    p[0] = v.c[0];
    p[1] = v.c[1];
    p[2] = v.c[2];
  }
  static uint32_t KeyValue(const uint8_t* p, bool) {
    return static_cast<uint32_t>(p[0]) | p[1] << 8 | p[2] << 16;
  }
};

struct Rgba32 {
  static constexpr int kBytes = 4;
  static constexpr bool kIndexNumbers = false;
  static Channels Load(const uint8_t* p, const RgbQuad*, const BlitContext&) {
    return pixel::FromWord(pixel::Load32(p));
  }
  template <uint32_t Write, bool KeepBit15>
  static void Store(uint8_t* p, const Channels& v, const BlitContext&) {
    const uint32_t w = static_cast<uint32_t>(v.c[0]) | v.c[1] << 8 | v.c[2] << 16 |
                       static_cast<uint32_t>(v.c[3]) << 24;
    if (Write == (WRITE_COLOR | WRITE_ALPHA))
      pixel::Store32(p, w);
    else if (Write == WRITE_COLOR)
      pixel::Store32(p, (pixel::Load32(p) & 0xFF000000u) | (w & 0x00FFFFFFu));
    else if (Write == WRITE_ALPHA)
      p[3] = v.c[3];
  }
  // B, G, R: the alpha takes no part in a key test.
  static uint32_t KeyValue(const uint8_t* p, bool) { return pixel::Load32(p) & 0xFFFFFFu; }
};

template <bool Numbers>
struct IndexAlpha16Form {
  static constexpr int kBytes = 2;
  static constexpr bool kIndexNumbers = Numbers;
  static Channels Load(const uint8_t* p, const RgbQuad* palette, const BlitContext&) {
    if (Numbers) return {{p[0], p[0], p[0], p[1]}};
    Channels v = pixel::FromEntry(palette[p[0]]);
    v.c[3] = p[1];
    return v;
  }
  template <uint32_t Write, bool KeepBit15>
  static void Store(uint8_t* p, const Channels& v, const BlitContext& c) {
    if (Write & WRITE_COLOR) p[0] = Numbers ? v.c[0] : c.inverse[pixel::Narrow(v)];
    if (Write & WRITE_ALPHA) p[1] = v.c[3];
  }
};
using IndexAlpha16 = IndexAlpha16Form<false>;
using IndexNumberAlpha16 = IndexAlpha16Form<true>;

struct Rgb555Alpha24 {
  static constexpr int kBytes = 3;
  static constexpr bool kIndexNumbers = false;
  static Channels Load(const uint8_t* p, const RgbQuad*, const BlitContext& c) {
    Channels v = pixel::FromWord(c.rgb555[pixel::Load16(p) & 0x7FFF]);
    v.c[3] = p[2];
    return v;
  }
  template <uint32_t Write, bool KeepBit15>
  static void Store(uint8_t* p, const Channels& v, const BlitContext&) {
    if (Write & WRITE_COLOR) pixel::Store16(p, pixel::Narrow(v));
    if (Write & WRITE_ALPHA) p[2] = v.c[3];
  }
};

// The alpha form of each width, for the kernels that move or weight by the top byte.
template <int Bytes> struct AlphaFormOf;
template <> struct AlphaFormOf<1> { using Type = IndexNumber8; };
template <> struct AlphaFormOf<2> { using Type = IndexAlpha16; };
template <> struct AlphaFormOf<3> { using Type = Rgb555Alpha24; };
template <> struct AlphaFormOf<4> { using Type = Rgba32; };
template <int Bytes> using AlphaForm = typename AlphaFormOf<Bytes>::Type;
