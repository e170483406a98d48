// The blend of one pixel with a drawing colour at an opacity, one rule per pixel format.
// M is the multiply table, read as M[weight][value]:
//   8 bits   the index d' = M[a][index] + M[255 - a][d]
//   16 bits  each 5-bit channel min(31, M[a][Cs >> 3] + M[255 - a][c]), bit 15 cleared
//   24 bits  each of B, G, R: M[a][Cs] + M[255 - a][Cd]
//   32 bits  straight alpha: S = 255 a + Ad (255 - a); 0, 0, 0, 0 when S is 0, else each
//            channel floor((255 a Cs + Ad (255 - a) Cd) / S) and the alpha
//            floor(S 32897 / 2^23); the quotients through S's reciprocal (MulHigh64)
//            for single pixels, in single precision for runs at one opacity.
// The two products of a 5-bit channel can add up to 32; the clamp keeps it from spilling
// into its neighbour.
#pragma once

#include <emmintrin.h>

#include <algorithm>
#include <cstdint>

#include "graphics/blend/tables.h"
#include "graphics/copy/draw.h"

namespace draw {

// The colour's parts that the rules read.
struct Colour {
  uint8_t c[3];   // B, G, R
  uint8_t index;  // the low byte, for 8-bit planes
};
inline Colour ColourOf(uint32_t colour) {
  return {{static_cast<uint8_t>(colour), static_cast<uint8_t>(colour >> 8),
           static_cast<uint8_t>(colour >> 16)},
          static_cast<uint8_t>(colour)};
}

// The two rows of M for a weight.
struct Rows {
  const uint8_t* a;
  const uint8_t* rest;
};
inline Rows RowsOf(uint32_t a) {
  return {g_multiplyTable + 256 * a, g_multiplyTable + 256 * (255 - a)};
}

struct Pixel8 {
  static constexpr int kBytes = 1;
  Rows m;
  uint8_t index;
  Pixel8(const Colour& c, uint32_t a) : m(RowsOf(a)), index(c.index) {}
  void operator()(uint8_t* p) const { p[0] = static_cast<uint8_t>(m.a[index] + m.rest[p[0]]); }
};

struct Pixel16 {
  static constexpr int kBytes = 2;
  Rows m;
  uint8_t c[3];  // the colour's 5-bit channels
  Pixel16(const Colour& colour, uint32_t a) : m(RowsOf(a)) {
    for (int i = 0; i < 3; ++i) c[i] = colour.c[i] >> 3;
  }
  void operator()(uint8_t* p) const {
    const uint32_t d = static_cast<uint32_t>(p[0] | p[1] << 8);
    uint32_t out = 0;
    for (int i = 0; i < 3; ++i)
      out |= std::min<uint32_t>(31, m.a[c[i]] + m.rest[(d >> (5 * i)) & 31]) << (5 * i);
    p[0] = static_cast<uint8_t>(out);
    p[1] = static_cast<uint8_t>(out >> 8);
  }
};

struct Pixel24 {
  static constexpr int kBytes = 3;
  Rows m;
  uint8_t c[3];
  Pixel24(const Colour& colour, uint32_t a) : m(RowsOf(a)) {
    for (int i = 0; i < 3; ++i) c[i] = colour.c[i];
  }
  void operator()(uint8_t* p) const {
    for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>(m.a[c[i]] + m.rest[p[i]]);
  }
};

// The 32-bit rule for a pixel whose sum S and reciprocal are known; colour_terms[i] is
// 255 a Cs of channel i and dest_weight Ad (255 - a).
inline void Blend32(uint8_t* p, const uint32_t colour_terms[3], uint32_t dest_weight,
                    uint32_t sum, uint64_t reciprocal) {
  if (sum == 0) {
    p[0] = p[1] = p[2] = p[3] = 0;
    return;
  }
  for (int i = 0; i < 3; ++i)
    p[i] = static_cast<uint8_t>(MulHigh64(colour_terms[i] + dest_weight * p[i], reciprocal));
  p[3] = static_cast<uint8_t>((sum * 32897u) >> 23);
}

// The 32-bit rule, S and its reciprocal formed for each pixel: for weights that change
// from pixel to pixel.
struct Pixel32 {
  static constexpr int kBytes = 4;
  uint32_t a;
  uint32_t terms[3];
  Pixel32(const Colour& colour, uint32_t weight) : a(weight) {
    for (int i = 0; i < 3; ++i) terms[i] = 255 * a * colour.c[i];
  }
  void operator()(uint8_t* p) const {
    const uint32_t dest_weight = p[3] * (255 - a);
    const uint32_t sum = 255 * a + dest_weight;
    Blend32(p, terms, dest_weight, sum, sum ? UINT64_MAX / sum : 0);
  }
};

// The 32-bit rule at one opacity for many pixels, its quotients in single precision:
// v = 255 a Cs + Ad (255 - a) Cd < 2^24 and S <= 65025 are exact floats, and the
// correctly rounded quotient truncates to floor(v / S): a fraction r / S of the true
// quotient k + r / S stays at least 1/S > 2^-16 below k + 1 <= 256, farther than the
// spacing of floats below 256, so it never rounds up to k + 1. S = 0 (a and Ad both 0, so
// v = 0) is divided as 1 and gives 0. The alpha floor(S 32897 / 2^23) fits 32 bits.
struct Pixel32Run {
  static constexpr int kBytes = 4;
  uint32_t opacity;
  uint8_t colour[3];  // B, G, R
  float terms[3];     // 255 a Cs
  Pixel32Run(const Colour& c, uint32_t a) : opacity(a) {
    for (int i = 0; i < 3; ++i) colour[i] = c.c[i], terms[i] = static_cast<float>(255 * a * c.c[i]);
  }
  void operator()(uint8_t* p) const {
    const uint32_t w = p[3] * (255 - opacity), sum = 255 * opacity + w;
    const float weight = static_cast<float>(w), divisor = sum ? static_cast<float>(sum) : 1.0f;
    for (int i = 0; i < 3; ++i)
      p[i] = static_cast<uint8_t>(
          static_cast<uint32_t>((terms[i] + weight * static_cast<float>(p[i])) / divisor));
    p[3] = static_cast<uint8_t>((sum * 32897u) >> 23);
  }
};

// fn(pixel) with the pixel rule of the width (1 to 4 bytes) for the colour at opacity a;
// the 32-bit rule by table when `many` pixels share the opacity. False for other widths.
template <class Fn>
bool WithPixelRule(int bytes, uint32_t colour, uint32_t a, bool many, const Fn& fn) {
  const Colour c = ColourOf(colour);
  switch (bytes) {
    case 1: fn(Pixel8(c, a)); return true;
    case 2: fn(Pixel16(c, a)); return true;
    case 3: fn(Pixel24(c, a)); return true;
    case 4:
      if (many) {
        fn(Pixel32Run(c, a));
      } else {
        fn(Pixel32(c, a));
      }
      return true;
    default: return false;
  }
}

// Blends n pixels from p on with one rule.
template <class Px>
void BlendSpan(uint8_t* p, int32_t n, const Px& px) {
  for (int32_t i = 0; i < n; ++i) px(p + i * Px::kBytes);
}

// The 32-bit rule at one opacity, four pixels at a time in SSE2:
// - a step whose four destination alphas are 255 is the plain lerp: S is 65025, so each
//   channel is floor(t / 255) with t = a Cs + (255 - a) Cd <= 65025, which is
//   (t x 32897) >> 23 (the error t x 127 / (255 x 2^23) < 1/256 never carries a fraction
//   of at most 254/255 past an integer), and the alpha stays 255;
// - a step whose four destination alphas are 0 writes Cs and the opacity itself (S is
//   255 a; 0 when a is 0, which writes 0, 0, 0, 0 as the rule says);
// - any other step divides in single precision as Pixel32Run does, the alpha from the
//   high half of S x 32897.
inline void BlendSpan(uint8_t* p, int32_t n, const Pixel32Run& px) {
  const uint32_t a = px.opacity;
  const __m128i low = _mm_set1_epi32(0xFF), k32897 = _mm_set1_epi32(32897);
  const __m128i rest32 = _mm_set1_epi32(static_cast<int32_t>(255 - a));
  const __m128i base = _mm_set1_epi32(static_cast<int32_t>(255 * a));
  const __m128i opaque = _mm_set1_epi32(static_cast<int32_t>(0xFF000000u));
  const __m128 one = _mm_set1_ps(1.0f);
  __m128 terms[3];
  for (int c = 0; c < 3; ++c) terms[c] = _mm_set1_ps(px.terms[c]);
  // The plain lerp's constants in 16-bit lanes, two pixels of B, G, R, A each: a Cs per
  // channel (0 in the alpha lanes) and 255 - a.
  const __m128i lerp_terms = _mm_set_epi16(
      0, static_cast<int16_t>(a * px.colour[2]), static_cast<int16_t>(a * px.colour[1]),
      static_cast<int16_t>(a * px.colour[0]), 0, static_cast<int16_t>(a * px.colour[2]),
      static_cast<int16_t>(a * px.colour[1]), static_cast<int16_t>(a * px.colour[0]));
  const __m128i rest16 = _mm_set1_epi16(static_cast<int16_t>(255 - a));
  const __m128i k16 = _mm_set1_epi16(static_cast<int16_t>(32897)), zero = _mm_setzero_si128();
  const uint32_t clear_word =
      a == 0 ? 0u
             : (a << 24 | uint32_t{px.colour[2]} << 16 | uint32_t{px.colour[1]} << 8 | px.colour[0]);
  const __m128i clear = _mm_set1_epi32(static_cast<int32_t>(clear_word));
  int32_t i = 0;
  for (; i + 4 <= n; i += 4) {
    __m128i* q = reinterpret_cast<__m128i*>(p + 4 * i);
    const __m128i v = _mm_loadu_si128(q);
    const __m128i ad = _mm_srli_epi32(v, 24);
    const int full = _mm_movemask_epi8(_mm_cmpeq_epi32(ad, low));
    if (full == 0xFFFF) {
      const auto lerp = [&](__m128i d16) {
        const __m128i t = _mm_add_epi16(_mm_mullo_epi16(d16, rest16), lerp_terms);
        return _mm_srli_epi16(_mm_mulhi_epu16(t, k16), 7);
      };
      const __m128i out = _mm_packus_epi16(lerp(_mm_unpacklo_epi8(v, zero)),
                                           lerp(_mm_unpackhi_epi8(v, zero)));
      _mm_storeu_si128(q, _mm_or_si128(out, opaque));
      continue;
    }
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(ad, zero)) == 0xFFFF) {
      _mm_storeu_si128(q, clear);
      continue;
    }
    // Ad (255 - a) and S fit the low 16 bits of each lane, whose high halves are 0.
    const __m128i w = _mm_mullo_epi16(ad, rest32);
    const __m128i sum = _mm_add_epi32(w, base);
    const __m128 divisor = _mm_max_ps(_mm_cvtepi32_ps(sum), one);
    const __m128 weight = _mm_cvtepi32_ps(w);
    __m128i out = _mm_slli_epi32(_mm_srli_epi32(_mm_mulhi_epu16(sum, k32897), 7), 24);
    for (int c = 0; c < 3; ++c) {
      const __m128 cd = _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(v, 8 * c), low));
      const __m128 num = _mm_add_ps(terms[c], _mm_mul_ps(weight, cd));
      out = _mm_or_si128(out, _mm_slli_epi32(_mm_cvttps_epi32(_mm_div_ps(num, divisor)), 8 * c));
    }
    _mm_storeu_si128(q, out);
  }
  for (; i < n; ++i) px(p + 4 * i);
}

}  // namespace draw
