// The smooth family's sampler and kernel classes. A bilinear kernel is its nearest twin's
// cell (the same rule and destination format, the same flags but for raw copies) whose
// source is the interpolated sample: the sampler reads the four neighbours in the twin's
// source format (a palette index as its entry, 5:5:5 widened, an alpha form with its alpha
// byte as one more channel), interpolates every channel and hands the cell the result as
// four channels in memory order.
#pragma once

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "graphics/rotate/rotate_kernels.h"
#include "graphics/rotate_bilinear/rotate_blit_smooth.h"

namespace rotate {

// One channel of the sample from the four neighbours' values and the fractions fx, fy
// (0 to 255): the bilinear value with weights fx / 256 and fy / 256, rounded down. Every
// product fits in 32 bits; the shift of a negative sum is arithmetic.
inline uint8_t BilinearChannel(int32_t c00, int32_t c10, int32_t c01, int32_t c11, int32_t fx,
                               int32_t fy) {
  return static_cast<uint8_t>(
      c00 + ((fx * fy * (c00 - c10 - c01 + c11) + 256 * fx * (c10 - c00) +
              256 * fy * (c01 - c00)) >> 16));
}

// BilinearChannel on all four bytes of four pixels at once (SSE2), the same values: the
// weighted sum c00 (256 - fx)(256 - fy) + c10 fx (256 - fy) + c01 (256 - fx) fy + c11 fx fy,
// which the channel formula equals, shifted down 16 bits, formed in two exact steps. Along
// the rows t = c00 (256 - fx) + c10 fx (at most 65280) by pmaddwd; down the column each row
// value is split into its high and low bytes, so that pmaddwd's signed 16-bit inputs hold
// them: H = th (256 - fy) + bh fy, L = tl (256 - fy) + bl fy, and the channel is
// (256 H + L) >> 16 = (H + (L >> 8)) >> 8.
inline uint32_t BilinearPixel(uint32_t c00, uint32_t c10, uint32_t c01, uint32_t c11, int32_t fx,
                              int32_t fy) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i wx = _mm_set1_epi32(fx << 16 | (256 - fx));  // 16-bit pairs 256 - fx, fx
  const __m128i wy = _mm_set1_epi32(fy << 16 | (256 - fy));
  const __m128i top = _mm_madd_epi16(
      _mm_unpacklo_epi8(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int32_t>(c00)),
                                          _mm_cvtsi32_si128(static_cast<int32_t>(c10))),
                        zero),
      wx);
  const __m128i bottom = _mm_madd_epi16(
      _mm_unpacklo_epi8(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int32_t>(c01)),
                                          _mm_cvtsi32_si128(static_cast<int32_t>(c11))),
                        zero),
      wx);
  const __m128i byte = _mm_set1_epi32(255);
  const __m128i highs =
      _mm_or_si128(_mm_srli_epi32(top, 8), _mm_slli_epi32(_mm_srli_epi32(bottom, 8), 16));
  const __m128i lows =
      _mm_or_si128(_mm_and_si128(top, byte), _mm_slli_epi32(_mm_and_si128(bottom, byte), 16));
  const __m128i h = _mm_madd_epi16(highs, wy), l = _mm_madd_epi16(lows, wy);
  const __m128i v = _mm_srli_epi32(_mm_add_epi32(h, _mm_srli_epi32(l, 8)), 8);
  return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(v, zero), zero)));
}

// The interpolated sample as a cell's source: B, G, R, A in memory order.
struct SampleChannels {
  static constexpr int kBytes = 4;
  static constexpr bool kIndexNumbers = false;
  static Channels Load(const uint8_t* p, const RgbQuad*, const BlitContext&) {
    Channels v;
    std::memcpy(v.c, p, 4);
    return v;
  }
};

// The bilinear sample of pixel (x, y) at (u, v): its right and lower neighbours are read
// only while they lie inside the source clip, else the edge pixel stands for them. With a
// KeyDst format (the destination-key cells) the destination is compared with the key
// first, so that a pixel the key leaves alone costs no source reads. AlphaOnly: only the
// alpha channel is interpolated, the colour channels are the pixel's own (an index with
// interpolated alpha).
template <class Src, class KeyDst = void, bool AlphaOnly = false>
struct BilinearSample {
  static uint32_t Word(const Channels& v) {
    uint32_t w;
    std::memcpy(&w, v.c, 4);
    return w;
  }

  // Inlined into the row loop: as a call it cost a quarter of the turned copy's time.
  template <class C>
  [[gnu::always_inline]] void Draw(uint8_t* d, const RotateFrame& f, uint32_t u, uint32_t v,
                                   int32_t x, int32_t y, const BlitContext& c) const {
    if constexpr (!std::is_void_v<KeyDst>)
      if (KeyDst::KeyValue(d, false) != c.key) return;
    const SourceView& s = f.source;
    const uint8_t* p00 = s.first + static_cast<ptrdiff_t>(y - s.top) * s.row_step +
                         static_cast<ptrdiff_t>(x - s.left) * s.bytes;
    const ptrdiff_t right = x + 1 < f.clip.right ? s.bytes : 0;
    const ptrdiff_t down = y + 1 < f.clip.bottom ? s.row_step : 0;
    const int32_t fx = static_cast<int32_t>(u >> 8 & 255), fy = static_cast<int32_t>(v >> 8 & 255);
    const uint32_t c00 = Word(Src::Load(p00, c.src_palette, c));
    uint32_t sample = BilinearPixel(c00, Word(Src::Load(p00 + right, c.src_palette, c)),
                                    Word(Src::Load(p00 + down, c.src_palette, c)),
                                    Word(Src::Load(p00 + right + down, c.src_palette, c)), fx, fy);
    if constexpr (AlphaOnly) sample = (c00 & 0x00FFFFFFu) | (sample & 0xFF000000u);
    uint8_t bytes[4];
    std::memcpy(bytes, &sample, 4);
    C::Apply(d, bytes, c);
  }
};

// A bilinear cell packs what it writes: no raw copy, no unchanged 5:5:5 word; the raw
// four-byte copy becomes a write of all four interpolated channels.
constexpr uint32_t SmoothFlags(uint32_t flags, int src_bytes) {
  const uint32_t raw = flags & CELL_RAW;
  return (flags & ~(CELL_RAW | CELL_COPY_WORD)) | (raw && src_bytes == 4 ? CELL_ALPHA : 0u);
}

// The sampler of a cell reading Src and writing Dst under the flags.
template <class Src, class Dst, uint32_t Flags>
using BilinearOf =
    BilinearSample<Src, std::conditional_t<(Flags & CELL_KEY_DEST) != 0, Dst, void>>;

template <class C, class Sampler>
void SmoothKernel(const RotateFrame& f, const BlendParams* blend, const RgbQuad* dst_palette,
                  const RgbQuad* src_palette) {
  RotateKernel<C, Sampler, &g_rotateSmoothBlendTable>(f, blend, dst_palette, src_palette);
}

}  // namespace rotate

// How a bilinear cell into an 8-bit plane that follows color_mapping (an 8-bit or an index
// + alpha source) samples with color_mapping 0, the index bytes as numbers; with
// color_mapping set it always interpolates the palette colours. Rows without such a cell
// name SMOOTH_INDEX_NONE.
enum SmoothIndexKind : int {
  SMOOTH_INDEX_NONE = -1,
  SMOOTH_INDEX_NEAREST = 0,        // the nearest index itself, no sample
  SMOOTH_INDEX_NUMBERS = 1,        // the four index numbers (and alphas) interpolated
  SMOOTH_INDEX_NEAREST_ALPHA = 2,  // the nearest index with the four alphas interpolated
};

// The bilinear kernel of one line of the smooth cell lists.
template <class Rule, class Src, class Dst, uint32_t Flags, int IndexKind>
struct RotateSmoothKernelOf {
  static void Run(const RotateFrame& f, const BlendParams* blend, const RgbQuad* dst_palette,
                  const RgbQuad* src_palette) {
    rotate::SmoothKernel<Cell<Rule, rotate::SampleChannels, Dst,
                              rotate::SmoothFlags(Flags, Src::kBytes)>,
                         rotate::BilinearOf<Src, Dst, Flags>>(f, blend, dst_palette, src_palette);
  }
};
template <class Rule, uint32_t Flags, int IndexKind>
struct RotateSmoothKernelOf<Rule, IndexPair, IndexPair, Flags, IndexKind> {
  static_assert(IndexKind == SMOOTH_INDEX_NEAREST || IndexKind == SMOOTH_INDEX_NUMBERS,
                "an 8-bit to 8-bit cell takes the nearest index or interpolates numbers");
  static void Run(const RotateFrame& f, const BlendParams* blend, const RgbQuad* dst_palette,
                  const RgbQuad* src_palette) {
    constexpr uint32_t kFlags = rotate::SmoothFlags(Flags, 1);
    if (g_colorMapping)
      rotate::SmoothKernel<Cell<Rule, rotate::SampleChannels, IndexColor8, kFlags>,
                           rotate::BilinearOf<IndexColor8, IndexColor8, Flags>>(
          f, blend, dst_palette, src_palette);
    else if constexpr (IndexKind == SMOOTH_INDEX_NEAREST)
      rotate::SmoothKernel<Cell<Rule, IndexNumber8, IndexNumber8, Flags>, rotate::NearestSample>(
          f, blend, dst_palette, src_palette);
    else
      rotate::SmoothKernel<Cell<Rule, rotate::SampleChannels, IndexNumber8, kFlags>,
                           rotate::BilinearOf<IndexNumber8, IndexNumber8, Flags>>(
          f, blend, dst_palette, src_palette);
  }
};
// An index + alpha source into an 8-bit plane: palette colours and alpha interpolated with
// color_mapping set; without it the index as a number, interpolated or the nearest one,
// with the interpolated alpha.
template <class Rule, uint32_t Flags, int IndexKind>
struct RotateSmoothKernelOf<Rule, IndexAlphaPair, IndexPair, Flags, IndexKind> {
  static_assert(IndexKind == SMOOTH_INDEX_NUMBERS || IndexKind == SMOOTH_INDEX_NEAREST_ALPHA,
                "an index + alpha cell interpolates its alpha");
  static void Run(const RotateFrame& f, const BlendParams* blend, const RgbQuad* dst_palette,
                  const RgbQuad* src_palette) {
    constexpr uint32_t kFlags = rotate::SmoothFlags(Flags, 2);
    if (g_colorMapping)
      rotate::SmoothKernel<Cell<Rule, rotate::SampleChannels, IndexColor8, kFlags>,
                           rotate::BilinearSample<IndexAlpha16>>(f, blend, dst_palette,
                                                                 src_palette);
    else
      rotate::SmoothKernel<
          Cell<Rule, rotate::SampleChannels, IndexNumber8, kFlags>,
          rotate::BilinearSample<IndexNumberAlpha16, void,
                                 IndexKind == SMOOTH_INDEX_NEAREST_ALPHA>>(f, blend, dst_palette,
                                                                           src_palette);
  }
};
