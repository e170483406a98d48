// The scaled blit's kernels: nearest sampling through one source offset per destination
// column and per destination row, built by StretchBlitPlane (stretch_blit.h).
//
// Destination pixel (i, j) of the area lies at dst + j row_step + i pixel_step and takes
// the source pixel at src + rows[j] + columns[i] (and, in the masked kernels, the mask
// byte at mask + mask_rows[j] + mask_columns[i]). Mirroring is carried by the signs of the
// two destination steps.
//
// The tables are filled at compile time from the cell lists of stretch_cells.h: a mode's
// row names, for each kernel, the cells it serves, its source and destination formats and
// its descriptor flags. To add a mode, add its rule to blend_rules.h and its row there
// (STRETCH_KERNEL_ROWS, or STRETCH_MASKED_KERNEL_ROWS for the masked table).
#pragma once

#include <cstdint>

#include "graphics/blend/blend_mode.h"
#include "graphics/blend/blit_kernel.h"
#include "host/settings.h"

using StretchBlitKernel = void (*)(uint8_t* dst, int32_t pixel_step, int32_t row_step,
                                   const uint8_t* src, const int32_t* columns,
                                   const int32_t* rows, int32_t width, int32_t height,
                                   const BlendParams* blend, const RgbQuad* dst_palette,
                                   const RgbQuad* src_palette);
using StretchBlitMaskedKernel = void (*)(uint8_t* dst, int32_t pixel_step, int32_t row_step,
                                         const uint8_t* src, const int32_t* columns,
                                         const int32_t* rows, const uint8_t* mask,
                                         const int32_t* mask_columns, const int32_t* mask_rows,
                                         int32_t width, int32_t height,
                                         const BlendParams* blend, const RgbQuad* dst_palette,
                                         const RgbQuad* src_palette);

// Row mode (0 to 28), column KernelCellIndex; null: an empty cell.
extern const StretchBlitKernel (&g_stretchBlitKernels)[BLEND_KERNEL_ROWS][BLEND_KERNEL_CELLS];
// Row mode - 7 (modes 7 to 12), column KernelCellIndex.
extern const StretchBlitMaskedKernel (&g_stretchBlitMaskedKernels)[BLEND_MASKED_ROWS]
                                                                   [BLEND_KERNEL_CELLS];
// The 256 x 256 table that the kernels of BLEND_OVER_TABLE and modes 27 and 28 read;
// StretchBlitPlane writes it just before the kernel call.
extern const uint8_t* g_stretchBlendTable;

// Areas of fewer pixels run on the calling thread even with MultiThreading on: forking the
// team costs more than it saves there (bench/stretch_bench.sh: a frame of 500 sprites of
// 32 x 32 ran at 0.6x on eight threads without it). The bytes are the same either way.
constexpr int64_t kParallelMinPixels = 4096;

// The rows of a nearest-sampled area, forked over the OpenMP team with a static schedule
// when MultiThreading is on; rows never share a destination pixel. Where the samples of a
// row are the source pixels in order and the row is written in order (step 1.0, not
// mirrored), a cell with a run form does the whole row at once. columns[i] - i x bytes is
// monotone in i, so it is 0 throughout when it is 0 at both ends.
template <class C>
void NearestRows(uint8_t* dst, int32_t pixel_step, int32_t row_step, const uint8_t* src,
                 const int32_t* columns, const int32_t* rows, int32_t width, int32_t height,
                 const BlitContext& context) {
  if (width <= 0 || height <= 0) return;
  bool runs = false;
  if constexpr (C::kRuns)
    runs = pixel_step == C::kDstBytes && columns[0] == 0 &&
           columns[width - 1] == (width - 1) * C::kSrcBytes;
  [[maybe_unused]] const bool team =
      g_multiThreading && int64_t{width} * height >= kParallelMinPixels;
#pragma omp parallel for schedule(static) if (team)
  for (int32_t j = 0; j < height; ++j) {
    const BlitContext c = context;  // a local copy: no pixel store can alias it
    uint8_t* d = dst + j * row_step;
    const uint8_t* s = src + rows[j];
    if constexpr (C::kRuns) {
      if (runs) {
        C::ApplyRun(d, s, width, c);
        continue;
      }
    }
    for (int32_t i = 0; i < width; ++i, d += pixel_step) C::Apply(d, s + columns[i], c);
  }
}

// A kernel of the plain table: the cell's per-call constants, then its rows.
template <class C>
void StretchKernel(uint8_t* dst, int32_t pixel_step, int32_t row_step, const uint8_t* src,
                   const int32_t* columns, const int32_t* rows, int32_t width, int32_t height,
                   const BlendParams* blend, const RgbQuad* dst_palette,
                   const RgbQuad* src_palette) {
  BlitContext c = C::Prepare(*blend, dst_palette, src_palette);
  c.table = g_stretchBlendTable;
  NearestRows<C>(dst, pixel_step, row_step, src, columns, rows, width, height, c);
}

// The rows of a masked area: as NearestRows, with the attached plane's byte at
// mask + mask_rows[j] + mask_columns[i] beside each source sample, given to the cell as
// the source's alpha.
template <class C>
void NearestMaskedRows(uint8_t* dst, int32_t pixel_step, int32_t row_step, const uint8_t* src,
                       const int32_t* columns, const int32_t* rows, const uint8_t* mask,
                       const int32_t* mask_columns, const int32_t* mask_rows, int32_t width,
                       int32_t height, const BlitContext& context) {
  if (width <= 0 || height <= 0) return;
  [[maybe_unused]] const bool team =
      g_multiThreading && int64_t{width} * height >= kParallelMinPixels;
#pragma omp parallel for schedule(static) if (team)
  for (int32_t j = 0; j < height; ++j) {
    const BlitContext c = context;
    uint8_t* d = dst + j * row_step;
    const uint8_t* s = src + rows[j];
    const uint8_t* m = mask + mask_rows[j];
    for (int32_t i = 0; i < width; ++i, d += pixel_step)
      C::ApplyMasked(d, s + columns[i], m[mask_columns[i]], c);
  }
}

// A kernel of the masked table.
template <class C>
void StretchMaskedKernel(uint8_t* dst, int32_t pixel_step, int32_t row_step, const uint8_t* src,
                         const int32_t* columns, const int32_t* rows, const uint8_t* mask,
                         const int32_t* mask_columns, const int32_t* mask_rows, int32_t width,
                         int32_t height, const BlendParams* blend, const RgbQuad* dst_palette,
                         const RgbQuad* src_palette) {
  BlitContext c = C::Prepare(*blend, dst_palette, src_palette);
  c.table = g_stretchBlendTable;
  NearestMaskedRows<C>(dst, pixel_step, row_step, src, columns, rows, mask, mask_columns,
                       mask_rows, width, height, c);
}

// The 8-bit to 8-bit kernel of a rule that follows color_mapping, chosen once per call.
template <class Rule, uint32_t Flags>
void StretchIndexKernel(uint8_t* dst, int32_t pixel_step, int32_t row_step,
                        const uint8_t* src, const int32_t* columns, const int32_t* rows,
                        int32_t width, int32_t height, const BlendParams* blend,
                        const RgbQuad* dst_palette, const RgbQuad* src_palette) {
  if (g_colorMapping)
    StretchKernel<Cell<Rule, IndexColor8, IndexColor8, Flags>>(
        dst, pixel_step, row_step, src, columns, rows, width, height, blend, dst_palette,
        src_palette);
  else
    StretchKernel<Cell<Rule, IndexNumber8, IndexNumber8, Flags>>(
        dst, pixel_step, row_step, src, columns, rows, width, height, blend, dst_palette,
        src_palette);
}

// The same for a masked kernel.
template <class Rule, uint32_t Flags>
void StretchIndexMaskedKernel(uint8_t* dst, int32_t pixel_step, int32_t row_step,
                              const uint8_t* src, const int32_t* columns, const int32_t* rows,
                              const uint8_t* mask, const int32_t* mask_columns,
                              const int32_t* mask_rows, int32_t width, int32_t height,
                              const BlendParams* blend, const RgbQuad* dst_palette,
                              const RgbQuad* src_palette) {
  if (g_colorMapping)
    StretchMaskedKernel<Cell<Rule, IndexColor8, IndexColor8, Flags>>(
        dst, pixel_step, row_step, src, columns, rows, mask, mask_columns, mask_rows, width,
        height, blend, dst_palette, src_palette);
  else
    StretchMaskedKernel<Cell<Rule, IndexNumber8, IndexNumber8, Flags>>(
        dst, pixel_step, row_step, src, columns, rows, mask, mask_columns, mask_rows, width,
        height, blend, dst_palette, src_palette);
}

// The kernel functions of one list entry, plain and masked.
template <class Rule, class Src, class Dst, uint32_t Flags>
struct StretchKernelOf {
  static constexpr StretchBlitKernel kFunction = &StretchKernel<Cell<Rule, Src, Dst, Flags>>;
  static constexpr StretchBlitMaskedKernel kMasked =
      &StretchMaskedKernel<Cell<Rule, Src, Dst, Flags>>;
};
template <class Rule, uint32_t Flags>
struct StretchKernelOf<Rule, IndexPair, IndexPair, Flags> {
  static constexpr StretchBlitKernel kFunction = &StretchIndexKernel<Rule, Flags>;
  static constexpr StretchBlitMaskedKernel kMasked = &StretchIndexMaskedKernel<Rule, Flags>;
};

// The 2-byte alpha-form to 8-bit kernel of a rule that follows color_mapping.
template <class Rule, uint32_t Flags>
void StretchIndexAlphaKernel(uint8_t* dst, int32_t pixel_step, int32_t row_step,
                             const uint8_t* src, const int32_t* columns, const int32_t* rows,
                             int32_t width, int32_t height, const BlendParams* blend,
                             const RgbQuad* dst_palette, const RgbQuad* src_palette) {
  if (g_colorMapping)
    StretchKernel<Cell<Rule, IndexAlpha16, IndexColor8, Flags>>(
        dst, pixel_step, row_step, src, columns, rows, width, height, blend, dst_palette,
        src_palette);
  else
    StretchKernel<Cell<Rule, IndexNumberAlpha16, IndexNumber8, Flags>>(
        dst, pixel_step, row_step, src, columns, rows, width, height, blend, dst_palette,
        src_palette);
}
template <class Rule, uint32_t Flags>
struct StretchKernelOf<Rule, IndexAlphaPair, IndexPair, Flags> {
  static constexpr StretchBlitKernel kFunction = &StretchIndexAlphaKernel<Rule, Flags>;
};
