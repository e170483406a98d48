// Eight 3-byte pixels moved toward eight others, each by a weight of its own: the row step
// that the masked 24-bit rows (the mask copies and the processor kernel BlendMasked24)
// share.
#pragma once

#include <emmintrin.h>

#include <cstdint>

// out = a + floor((b - a) u / 256) on each of the 24 bytes at a and b, u the 16-bit lane of
// `weights` (0 to 256) of the byte's pixel. Each byte's weight is spread over its three
// lanes and (a (256 - u) + b u) >> 8, the same value, formed in 16 bits (at most 65280).
// All 24 bytes are read before any is written, so out may be a or b.
inline void LerpPixels24x8(uint8_t* out, const uint8_t* a, const uint8_t* b, __m128i weights) {
  const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(256);
  const __m128i lo = _mm_unpacklo_epi64(weights, weights), hi = _mm_unpackhi_epi64(weights, weights);
  // Bytes 0-7 belong to pixels 0 0 0 1 1 1 2 2, bytes 8-15 to 2 3 3 3 4 4 4 5, bytes 16-23
  // to 5 5 6 6 6 7 7 7.
  const __m128i w0 = _mm_shufflehi_epi16(_mm_shufflelo_epi16(lo, _MM_SHUFFLE(1, 0, 0, 0)), _MM_SHUFFLE(2, 2, 1, 1));
  const __m128i w1 = _mm_shufflehi_epi16(_mm_shufflelo_epi16(weights, _MM_SHUFFLE(3, 3, 3, 2)), _MM_SHUFFLE(1, 0, 0, 0));
  const __m128i w2 = _mm_shufflehi_epi16(_mm_shufflelo_epi16(hi, _MM_SHUFFLE(2, 2, 1, 1)), _MM_SHUFFLE(3, 3, 3, 2));
  const __m128i a01 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
  const __m128i a2 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(a + 16));
  const __m128i b01 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
  const __m128i b2 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(b + 16));
  const auto mix = [&](__m128i av, __m128i bv, __m128i wv) {
    const __m128i t = _mm_mullo_epi16(av, _mm_sub_epi16(full, wv));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_mullo_epi16(bv, wv)), 8);
  };
  const __m128i r0 = mix(_mm_unpacklo_epi8(a01, zero), _mm_unpacklo_epi8(b01, zero), w0);
  const __m128i r1 = mix(_mm_unpackhi_epi8(a01, zero), _mm_unpackhi_epi8(b01, zero), w1);
  const __m128i r2 = mix(_mm_unpacklo_epi8(a2, zero), _mm_unpacklo_epi8(b2, zero), w2);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(r0, r1));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 16), _mm_packus_epi16(r2, zero));
}
