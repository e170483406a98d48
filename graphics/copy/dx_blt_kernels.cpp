// The 56 kernels, each kind written once as a template over the pixel formats; both
// implementations run the same portable code, the MMX one with SSE2 rows where it has them
// (the constant blend of 32-bit and 24-bit rows, the mask-weighted blend of 24-bit and
// 5:5:5 rows), byte for byte the same.
#include <emmintrin.h>

#include <cstring>

#include "graphics/copy/dx_blt.h"
#include "graphics/copy/lerp_pixels24.h"

namespace {

// A pixel as 8-bit channels B, G, R, A; 16-bit channels widened by repeating their top bits.
struct Px {
  // Signed ints, because a blend subtracts channels and the difference can be negative. Formats
  // without alpha load 255 into c[3].
  int c[4];
};

// Assembled byte by byte, low byte first, so p needs no alignment.
inline uint32_t Load16(const uint8_t* p) { return p[0] | p[1] << 8; }
inline void Store16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
// Repeating the top bits makes the ends exact: 0 gives 0 and 31 gives 248 | 7 = 255, while 16
// gives 128 | 4 = 132. Shifting right by 3 gives x back.
inline int Widen5(uint32_t x) { return static_cast<int>((x << 3) | (x >> 2)); }
inline int Widen6(uint32_t x) { return static_cast<int>((x << 2) | (x >> 4)); }

// The primary template has no body, so a format number outside 0 to 3 fails to compile. kChannels
// is how many channels a blend moves. BlendKey serves the keyed blend, CopyKey the keyed copies
// and effects, and Keep is what a keyed copy does to a destination pixel it does not replace.
template <int F> struct DxFormat;
template <> struct DxFormat<0> {  // B, G, R, A
  static constexpr int kBytes = 4, kChannels = 4;
  static Px Load(const uint8_t* p) { return {{p[0], p[1], p[2], p[3]}}; }
  static void Store(uint8_t* p, const Px& v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v.c[i]);
  }
  static uint32_t Low24(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16; }
  // Alpha takes no part: the pixel's fourth byte is not read and the key's top byte is masked off.
  static bool BlendKey(const uint8_t* p, uint32_t key) { return Low24(p) == (key & 0xFFFFFF); }
  static bool CopyKey(const uint8_t* p, uint32_t key) { return BlendKey(p, key); }
  static void Keep(uint8_t*) {}
  static void Copy(uint8_t* d, const uint8_t* s) { std::memcpy(d, s, 4); }
};
template <> struct DxFormat<1> {  // B, G, R
  static constexpr int kBytes = 3, kChannels = 3;
  static Px Load(const uint8_t* p) { return {{p[0], p[1], p[2], 255}}; }
  static void Store(uint8_t* p, const Px& v) {
    for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>(v.c[i]);
  }
  static bool BlendKey(const uint8_t* p, uint32_t key) {
    return (p[0] | p[1] << 8 | p[2] << 16) == (key & 0xFFFFFF);
  }
  static bool CopyKey(const uint8_t* p, uint32_t key) { return BlendKey(p, key); }
  static void Keep(uint8_t*) {}
  static void Copy(uint8_t* d, const uint8_t* s) { std::memcpy(d, s, 3); }
};
template <> struct DxFormat<2> {  // 5:6:5
  static constexpr int kBytes = 2, kChannels = 3;
  static Px Load(const uint8_t* p) {
    const uint32_t v = Load16(p);
    return {{Widen5(v & 31), Widen6(v >> 5 & 63), Widen5(v >> 11 & 31), 255}};
  }
  static void Store(uint8_t* p, const Px& v) {
    // The low bits are cut off, not rounded. Nothing masks the channels, so each must lie in 0 to
    // 255: a green of 256 would spill into red.
    Store16(p, static_cast<uint32_t>(v.c[2] >> 3) << 11 | static_cast<uint32_t>(v.c[1] >> 2) << 5 |
                   static_cast<uint32_t>(v.c[0] >> 3));
  }
  static bool BlendKey(const uint8_t* p, uint32_t key) { return Load16(p) == (key & 0xFFFF); }
  static bool CopyKey(const uint8_t* p, uint32_t key) { return BlendKey(p, key); }
  static void Keep(uint8_t*) {}
  static void Copy(uint8_t* d, const uint8_t* s) { std::memcpy(d, s, 2); }
};
template <> struct DxFormat<3> {  // 5:5:5, bit 15 written 0
  static constexpr int kBytes = 2, kChannels = 3;
  static Px Load(const uint8_t* p) {
    const uint32_t v = Load16(p);
    return {{Widen5(v & 31), Widen5(v >> 5 & 31), Widen5(v >> 10 & 31), 255}};
  }
  static void Store(uint8_t* p, const Px& v) {
    Store16(p, static_cast<uint32_t>(v.c[2] >> 3) << 10 | static_cast<uint32_t>(v.c[1] >> 3) << 5 |
                   static_cast<uint32_t>(v.c[0] >> 3));
  }
  // The keyed blends compare the whole word: a pixel with bit 15 set never matches.
  static bool BlendKey(const uint8_t* p, uint32_t key) { return Load16(p) == (key & 0x7FFF); }
  // Bit 15 is ignored here, unlike in BlendKey: with key 0x001F the pixel 0x801F matches for a
  // copy but not for a blend.
  static bool CopyKey(const uint8_t* p, uint32_t key) {
    return (Load16(p) & 0x7FFF) == (key & 0x7FFF);
  }
  // Even a pixel that the copy skips is written, so that bit 15 is 0 over the whole rectangle,
  // just as Copy leaves it.
  static void Keep(uint8_t* p) { p[1] &= 0x7F; }
  static void Copy(uint8_t* d, const uint8_t* s) { Store16(d, Load16(s) & 0x7FFF); }
};

// Stretches 0 to 255 onto 0 to 256 so that full alpha reaches the second pixel exactly: 127 stays
// 127, 128 becomes 129 and 255 becomes 256. Only the low eight bits count, so 256 acts as 0.
inline int AlphaToWeight(int32_t alpha) {
  const int a = alpha & 255;
  return a + (a >> 7);
}
// a + floor((b - a) w / 256), the floor toward minus infinity.
inline int Mix(int a, int b, int w) { return a + ((b - a) * w >> 8); }

template <int F>
Px Blended(const Px& a, const Px& b, int w) {
  Px out = a;
  // Channels beyond kChannels keep a's value; in the 32-bit format alpha is mixed like the
  // colours. With a = 10, b = 7 and w = 129, -387 >> 8 is -2 and the result 8, where a division
  // rounding toward zero would give 9.
  for (int i = 0; i < DxFormat<F>::kChannels; ++i) out.c[i] = Mix(a.c[i], b.c[i], w);
  return out;
}
// The lowest byte is blue and the highest alpha, in the channel order of Px.
Px ColourPx(uint32_t colour) {
  return {{static_cast<int>(colour & 255), static_cast<int>(colour >> 8 & 255),
           static_cast<int>(colour >> 16 & 255), static_cast<int>(colour >> 24)}};
}

// The rows of a rectangle: body(i, j) for every pixel.
template <class Body>
void EachPixel(int32_t width, int32_t height, const Body& body) {
  // Strictly left to right and top to bottom, one pixel finished before the next is read, which
  // decides the result when source and destination overlap. A width or height of zero or less does
  // nothing.
  for (int32_t j = 0; j < height; ++j)
    for (int32_t i = 0; i < width; ++i) body(i, j);
}

// Takes i and j from the place of use, so both names must be in scope there. The row is widened
// before the multiplication, so a large offset does not overflow 32 bits where pointers are wider,
// and a negative stride walks upward.
#define DX_AT(p, stride, F) ((p) + static_cast<intptr_t>(j) * (stride) + i * DxFormat<F>::kBytes)

// The key is looked for in the second source: where it matches, the first source shows through
// unmixed. Vector changes nothing in this kernel.
template <int F, bool Vector = false>
void DxKeyedBlend(DX_PARAMS_KeyedBlend) {
  const int w = AlphaToWeight(alpha);
  EachPixel(width, height, [&](int32_t i, int32_t j) {
    const uint8_t* a = DX_AT(first, firstStride, F);
    const uint8_t* b = DX_AT(second, secondStride, F);
    uint8_t* d = DX_AT(dst, dstStride, F);
    if (DxFormat<F>::BlendKey(b, key)) {
      // The raw bytes move, with no Load and Store between, so alpha or bit 15 goes along
      // unchanged. In place there is nothing to move.
      if (d != a) std::memmove(d, a, DxFormat<F>::kBytes);
      return;
    }
    DxFormat<F>::Store(d, Blended<F>(DxFormat<F>::Load(a), DxFormat<F>::Load(b), w));
  });
}
// first + floor((second - first) w / 256) on n bytes, 16 at a time: the difference times
// the weight taken modulo 2^16 in 16-bit lanes, its high byte added modulo 256, which is
// the same byte; the rest one at a time.
void BlendBytes(uint8_t* d, const uint8_t* a, const uint8_t* b, int32_t n, int w) {
  const __m128i weight = _mm_set1_epi16(static_cast<int16_t>(w));
  const __m128i zero = _mm_setzero_si128(), low = _mm_set1_epi16(0xFF);
  int32_t i = 0;
  // Both blocks of 16 are loaded before the store, so d may be exactly a or b.
  for (; i + 16 <= n; i += 16) {
    const __m128i av = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
    const __m128i bv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
    const auto half = [&](__m128i ah, __m128i bh) {
      // With a = 10, b = 7 and w = 129 the product -387 is 65149 in the lane, its high byte is
      // 254, and 10 + 254 = 264 keeps the low byte 8, the same as Mix.
      const __m128i step = _mm_srli_epi16(_mm_mullo_epi16(_mm_sub_epi16(bh, ah), weight), 8);
      // The mask has to come before the pack, which saturates: an unmasked 264 would turn into 255
      // instead of 8.
      return _mm_and_si128(_mm_add_epi16(ah, step), low);
    };
    const __m128i lo = half(_mm_unpacklo_epi8(av, zero), _mm_unpacklo_epi8(bv, zero));
    const __m128i hi = half(_mm_unpackhi_epi8(av, zero), _mm_unpackhi_epi8(bv, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(lo, hi));
  }
  for (; i < n; ++i) d[i] = static_cast<uint8_t>(Mix(a[i], b[i], w));
}

template <int F, bool Vector = false>
void DxBlend(DX_PARAMS_Blend) {
  const int w = AlphaToWeight(alpha);
  // The 16-bit formats pack several channels into a word, so byte arithmetic cannot serve them and
  // they take the pixel loop below.
  if constexpr (Vector && F <= 1) {  // every byte of a 32-bit or 24-bit row is a channel
    // Row by row, since a stride may be larger than the row; the bytes between rows are not
    // touched.
    for (int32_t j = 0; j < height; ++j)
      BlendBytes(dst + static_cast<intptr_t>(j) * dstStride, first + static_cast<intptr_t>(j) * firstStride,
                 second + static_cast<intptr_t>(j) * secondStride, width * DxFormat<F>::kBytes, w);
    return;
  }
  EachPixel(width, height, [&](int32_t i, int32_t j) {
    const Px a = DxFormat<F>::Load(DX_AT(first, firstStride, F));
    const Px b = DxFormat<F>::Load(DX_AT(second, secondStride, F));
    DxFormat<F>::Store(DX_AT(dst, dstStride, F), Blended<F>(a, b, w));
  });
}
// Eight 5:5:5 pixels, each pair of channels widened to 8 bits (x << 3 | x >> 2), moved
// by its pixel's weight w (0 to 256) as (a (256 - w) + b w) >> 8 = a + floor((b - a) w /
// 256) in 16-bit lanes (at most 65280), narrowed to its top five bits, bit 15 written 0.
inline void Blend555x8(uint8_t* d, const uint8_t* a, const uint8_t* b, __m128i w) {
  const __m128i av = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
  const __m128i bv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
  const __m128i five = _mm_set1_epi16(31), u = _mm_sub_epi16(_mm_set1_epi16(256), w);
  __m128i out = _mm_setzero_si128();
  // One round for each channel: blue at bit 0, green at 5, red at 10. The shift count varies, so
  // it travels in a register.
  for (int shift = 0; shift <= 10; shift += 5) {
    const auto widen = [&](__m128i v) {
      // The mask removes the higher channels and, in the last round, bit 15.
      const __m128i x = _mm_and_si128(_mm_srl_epi16(v, _mm_cvtsi32_si128(shift)), five);
      return _mm_or_si128(_mm_slli_epi16(x, 3), _mm_srli_epi16(x, 2));
    };
    const __m128i mixed = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(widen(av), u), _mm_mullo_epi16(widen(bv), w)), 8);
    // A channel of 31 moved toward 0 by w = 129 widens to 255, gives 255 * 127 >> 8 = 126 and is
    // stored as 126 >> 3 = 15.
    out = _mm_or_si128(out, _mm_sll_epi16(_mm_srli_epi16(mixed, 3), _mm_cvtsi32_si128(shift)));
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(d), out);
}

template <int F, bool Vector = false>
void DxMaskedBlend(DX_PARAMS_MaskedBlend) {
  // The 32-bit and 5:6:5 formats have no row step here and use the pixel loop at the end even when
  // Vector is set.
  if constexpr (Vector && (F == 1 || F == 3)) {  // 24-bit and 5:5:5 rows eight pixels a step
    constexpr int kBytes = DxFormat<F>::kBytes;
    for (int32_t j = 0; j < height; ++j) {
      const intptr_t row = j;
      const uint8_t* m = mask + row * maskStride;
      uint8_t* d = dst + row * dstStride;
      const uint8_t* a = first + row * firstStride;
      const uint8_t* b = second + row * secondStride;
      int32_t i = 0;
      for (; i + 8 <= width; i += 8) {
        // Exactly eight mask bytes are read, one for each pixel of the step, so the load stays
        // within the row's width.
        const __m128i m16 = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(m + i)),
                                              _mm_setzero_si128());
        // AlphaToWeight in eight lanes: 255 becomes 256, 127 stays 127.
        const __m128i w = _mm_add_epi16(m16, _mm_srli_epi16(m16, 7));
        if constexpr (F == 1)
          LerpPixels24x8(d + kBytes * i, a + kBytes * i, b + kBytes * i, w);
        else
          Blend555x8(d + kBytes * i, a + kBytes * i, b + kBytes * i, w);
      }
      // The last width % 8 pixels use the scalar formula, which yields the same bytes: a width of
      // 10 takes one step of eight and two pixels here.
      for (; i < width; ++i) {
        const int w = AlphaToWeight(m[i]);
        DxFormat<F>::Store(d + kBytes * i, Blended<F>(DxFormat<F>::Load(a + kBytes * i),
                                                      DxFormat<F>::Load(b + kBytes * i), w));
      }
    }
    return;
  }
  EachPixel(width, height, [&](int32_t i, int32_t j) {
    // The mask has one byte per pixel whatever the format, so its index is not scaled by kBytes.
    const int w = AlphaToWeight(mask[static_cast<intptr_t>(j) * maskStride + i]);
    const Px a = DxFormat<F>::Load(DX_AT(first, firstStride, F));
    const Px b = DxFormat<F>::Load(DX_AT(second, secondStride, F));
    DxFormat<F>::Store(DX_AT(dst, dstStride, F), Blended<F>(a, b, w));
  });
}
template <int F, bool Vector = false>
void DxColorBlend(DX_PARAMS_ColorBlend) {
  const int w = AlphaToWeight(alpha);
  // The colour stays at 8 bits per channel in every format; a 16-bit row narrows only the mixed
  // result.
  const Px c = ColourPx(colour);
  EachPixel(width, height, [&](int32_t i, int32_t j) {
    const Px s = DxFormat<F>::Load(DX_AT(src, srcStride, F));
    DxFormat<F>::Store(DX_AT(dst, dstStride, F), Blended<F>(s, c, w));
  });
}
template <int F, bool Vector = false>
void DxMaskedColorBlend(DX_PARAMS_MaskedColorBlend) {
  const Px c = ColourPx(colour);
  EachPixel(width, height, [&](int32_t i, int32_t j) {
    // The mask byte is the whole weight; this kind has no constant alpha to combine it with.
    const int w = AlphaToWeight(mask[static_cast<intptr_t>(j) * maskStride + i]);
    const Px s = DxFormat<F>::Load(DX_AT(src, srcStride, F));
    DxFormat<F>::Store(DX_AT(dst, dstStride, F), Blended<F>(s, c, w));
  });
}
template <int F, bool Vector = false>
void DxKeyCopy(DX_PARAMS_KeyCopy) {
  EachPixel(width, height, [&](int32_t i, int32_t j) {
    const uint8_t* s = DX_AT(src, srcStride, F);
    uint8_t* d = DX_AT(dst, dstStride, F);
    // The key is tested on the source. On a match the destination colour stays.
    if (DxFormat<F>::CopyKey(s, key))
      DxFormat<F>::Keep(d);
    else
      DxFormat<F>::Copy(d, s);
  });
}
template <int S, int D, bool Vector = false>
void DxConvert(DX_PARAMS_Convert) {
  EachPixel(width, height, [&](int32_t i, int32_t j) {
    const uint8_t* s = src + static_cast<intptr_t>(j) * srcStride + i * DxFormat<S>::kBytes;
    uint8_t* d = dst + static_cast<intptr_t>(j) * dstStride + i * DxFormat<D>::kBytes;
    // Equal formats skip the trip through Px: 32-bit pixels keep their alpha, and 5:5:5 pixels
    // still lose bit 15 in Copy.
    if constexpr (S == D) {
      DxFormat<D>::Copy(d, s);
    } else {
      Px p = DxFormat<S>::Load(s);
      if (D == 0) p.c[3] = 255;
      DxFormat<D>::Store(d, p);
    }
  });
}

// Grey: c + floor(w (L - 128 c) / 32768), L = 38 R + 77 G + 13 B, the top byte kept.
template <int F>
Px Greyed(Px p, int w) {
  // The three weights add up to 128, so L / 128 is a grey from 0 to 255. It is taken before the
  // loop because the loop overwrites the channels it is made from.
  const int l = 38 * p.c[2] + 77 * p.c[1] + 13 * p.c[0];
  // At w = 256 each channel lands on floor(L / 128). Pure red 255 has L = 9690: red becomes 255 -
  // 180 = 75 and blue 0 + 75 = 75. Alpha is left alone.
  for (int i = 0; i < 3; ++i) p.c[i] += (w * (l - 128 * p.c[i])) >> 15;
  return p;
}
// Tint: floor(lum (t + 1) / 256), lum = floor(L / 128), the top byte kept.
template <int F>
Px Tinted(Px p, uint32_t tint) {
  const int lum = (38 * p.c[2] + 77 * p.c[1] + 13 * p.c[0]) >> 7;
  // Adding 1 lets a tint byte of 255 keep the full brightness, while 0 gives 0. With lum 75 and a
  // tint byte of 127 the channel is 75 * 128 >> 8 = 37.
  for (int i = 0; i < 3; ++i) p.c[i] = lum * (static_cast<int>(tint >> (8 * i) & 255) + 1) >> 8;
  return p;
}
template <int F, bool Keyed, class Op>
void SourceOp(int32_t width, int32_t height, uint8_t* dst, int32_t dstStride,
              const uint8_t* src, int32_t srcStride, uint32_t key, const Op& op) {
  EachPixel(width, height, [&](int32_t i, int32_t j) {
    const uint8_t* s = DX_AT(src, srcStride, F);
    uint8_t* d = DX_AT(dst, dstStride, F);
    // A key pixel leaves the destination wholly untouched, without the Keep step of DxKeyCopy.
    // When Keyed is false the key is never compared.
    if (Keyed && DxFormat<F>::CopyKey(s, key)) return;
    DxFormat<F>::Store(d, op(DxFormat<F>::Load(s)));
  });
}
template <int F, bool Vector = false>
void DxGreyKeyed(DX_PARAMS_GreyKeyed) {
  // The weight runs from 1 to 256, so level 255 is full grey. Level 0 still weighs 1, and the
  // floor then lowers a channel brighter than the grey by one.
  const int w = (level & 255) + 1;
  SourceOp<F, true>(width, height, dst, dstStride, src, srcStride, key,
                    [w](const Px& p) { return Greyed<F>(p, w); });
}
template <int F, bool Vector = false>
void DxGrey(DX_PARAMS_Grey) {
  const int w = (level & 255) + 1;
  SourceOp<F, false>(width, height, dst, dstStride, src, srcStride, 0,
                     [w](const Px& p) { return Greyed<F>(p, w); });
}
template <int F, bool Vector = false>
void DxTintKeyed(DX_PARAMS_TintKeyed) {
  SourceOp<F, true>(width, height, dst, dstStride, src, srcStride, key,
                    [tint](const Px& p) { return Tinted<F>(p, tint); });
}
template <int F, bool Vector = false>
void DxTint(DX_PARAMS_Tint) {
  SourceOp<F, false>(width, height, dst, dstStride, src, srcStride, 0,
                     [tint](const Px& p) { return Tinted<F>(p, tint); });
}

#undef DX_AT
// Strips the parentheses around a format list; they keep its commas from splitting the macro
// argument, so a conversion can pass two formats.
#define DX_UNPACK(...) __VA_ARGS__

}  // namespace

// Each operation becomes two member functions over one template. The MMX one appends true for
// Vector, the ASM one leaves it false, so a change to a kernel's scalar path must be matched in
// its vector path.
#define DX_BLT_DEFINE(slot, name, kind, formats) \
  void CDxBltMMX::name(DX_PARAMS_##kind) { Dx##kind<DX_UNPACK formats, true>(DX_ARGS_##kind); } \
  void CDxBltASM::name(DX_PARAMS_##kind) { Dx##kind<DX_UNPACK formats>(DX_ARGS_##kind); }
DX_BLT_OPERATIONS(DX_BLT_DEFINE)
#undef DX_BLT_DEFINE

CDxBltMMX::~CDxBltMMX() = default;
