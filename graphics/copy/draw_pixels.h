// The blend of one pixel with a drawing colour at an opacity, one rule per pixel format.
// M is the multiply table, read as M[weight][value]:
//   8 bits   the index d' = M[a][index] + M[255 - a][d]
//   16 bits  each 5-bit channel min(31, M[a][Cs >> 3] + M[255 - a][c]), bit 15 cleared
//   24 bits  each of B, G, R: M[a][Cs] + M[255 - a][Cd]
//   32 bits  straight alpha: S = 255 a + Ad (255 - a); 0, 0, 0, 0 when S is 0, else each
//            channel floor((255 a Cs + Ad (255 - a) Cd) / S) and the alpha
//            floor(S 32897 / 2^23), the quotients through S's reciprocal (MulHigh64).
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

// The 32-bit rule at one opacity for many pixels: S depends only on the destination
// alpha, so its 256 reciprocals are formed once. From opacity 2 on, S is at least 510
// and the reciprocal fits 32 bits as m = ceil(2^40 / S): with e = m S - 2^40 below S and
// v at most 255 S, v e < 255 x 65025^2 < 2^40, so floor(v m / 2^40) is floor(v / S) and
// a quotient costs one 32 x 32-bit product. Below 2 it keeps MulHigh64.
struct Pixel32Table {
  static constexpr int kBytes = 4;
  bool narrow;
  uint32_t terms[3];
  uint32_t dest_weight[256];
  uint32_t sum[256];
  uint32_t narrow_reciprocal[256];
  uint8_t alpha[256];  // the alpha written, floor(S 32897 / 2^23)
  uint64_t reciprocal[256];
  Pixel32Table(const Colour& colour, uint32_t a) : narrow(a >= 2) {
    for (int i = 0; i < 3; ++i) terms[i] = 255 * a * colour.c[i];
    for (uint32_t ad = 0; ad < 256; ++ad) {
      dest_weight[ad] = ad * (255 - a);
      sum[ad] = 255 * a + dest_weight[ad];
      reciprocal[ad] = sum[ad] ? UINT64_MAX / sum[ad] : 0;
      narrow_reciprocal[ad] =
          narrow ? static_cast<uint32_t>(((uint64_t{1} << 40) + sum[ad] - 1) / sum[ad]) : 0;
      alpha[ad] = static_cast<uint8_t>((sum[ad] * 32897u) >> 23);
    }
  }
  void operator()(uint8_t* p) const {
    const uint8_t ad = p[3];
    if (!narrow) {
      Blend32(p, terms, dest_weight[ad], sum[ad], reciprocal[ad]);
      return;
    }
    const uint64_t m = narrow_reciprocal[ad];
    const uint32_t w = dest_weight[ad];
    for (int i = 0; i < 3; ++i)
      p[i] = static_cast<uint8_t>((uint64_t{terms[i] + w * p[i]} * m) >> 40);
    p[3] = alpha[ad];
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
        const Pixel32Table table(c, a);  // 5 KB
        fn(table);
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

// The 32-bit rule by table, four pixels at a time once the reciprocals are narrow: the
// same products as the table's operator(), Cd x Ad (255 - a) and v x m in the 32 x 32-bit
// multiplications of SSE2, two pixels per multiplication.
inline void BlendSpan(uint8_t* p, int32_t n, const Pixel32Table& px) {
  int32_t i = 0;
  if (px.narrow) {
    const __m128i low = _mm_set1_epi32(0xFF);
    for (; i + 4 <= n; i += 4) {
      uint8_t* q = p + 4 * i;
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
      const uint8_t a0 = q[3], a1 = q[7], a2 = q[11], a3 = q[15];
      const __m128i m = _mm_set_epi32(static_cast<int32_t>(px.narrow_reciprocal[a3]),
                                      static_cast<int32_t>(px.narrow_reciprocal[a2]),
                                      static_cast<int32_t>(px.narrow_reciprocal[a1]),
                                      static_cast<int32_t>(px.narrow_reciprocal[a0]));
      const __m128i w = _mm_set_epi32(static_cast<int32_t>(px.dest_weight[a3]),
                                      static_cast<int32_t>(px.dest_weight[a2]),
                                      static_cast<int32_t>(px.dest_weight[a1]),
                                      static_cast<int32_t>(px.dest_weight[a0]));
      const __m128i m_odd = _mm_srli_epi64(m, 32), w_odd = _mm_srli_epi64(w, 32);
      __m128i out = _mm_set_epi32(px.alpha[a3] << 24, px.alpha[a2] << 24, px.alpha[a1] << 24,
                                  px.alpha[a0] << 24);
      for (int c = 0; c < 3; ++c) {
        const __m128i cd = _mm_and_si128(_mm_srli_epi32(v, 8 * c), low);
        const __m128i terms = _mm_set_epi32(0, static_cast<int32_t>(px.terms[c]), 0,
                                            static_cast<int32_t>(px.terms[c]));
        const __m128i even = _mm_add_epi32(_mm_mul_epu32(w, cd), terms);
        const __m128i odd = _mm_add_epi32(_mm_mul_epu32(w_odd, _mm_srli_epi64(cd, 32)), terms);
        const __m128i q_even = _mm_srli_epi64(_mm_mul_epu32(even, m), 40);
        const __m128i q_odd = _mm_srli_epi64(_mm_mul_epu32(odd, m_odd), 40);
        out = _mm_or_si128(out, _mm_slli_epi32(_mm_or_si128(q_even, _mm_slli_epi64(q_odd, 32)), 8 * c));
      }
      _mm_storeu_si128(reinterpret_cast<__m128i*>(q), out);
    }
  }
  for (; i < n; ++i) px(p + 4 * i);
}

}  // namespace draw
