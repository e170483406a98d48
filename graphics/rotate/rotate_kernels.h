// The rotating blits' kernel contract and frame: what a kernel receives, how it walks the
// destination rows and finds each sample, and the kernel tables of the nearest family.
//
// A kernel draws the clipped box of RotateBlitPlane: destination pixel i of row r takes
// the source coordinate (u, v) = (u0 + r du/dy + i du/dx, v0 + r dv/dy + i dv/dx) in 16.16
// fixed point, 32-bit and wrapping; the sample is pixel (u >> 16, v >> 16) (floors) and is
// taken only inside the source clip [left, right) x [top, bottom); elsewhere the
// destination pixel stays. The source is read through a view (its clip's first pixel, a
// row step and a pixel step), so a snapshot of the source is just another view.
//
// The kernels are the cells of blit_kernel.h (a rule of blend_rules.h over two pixel
// formats) in the rows template below; a sampler family only supplies how a sample is
// taken (NearestSample here; the bilinear family adds its own). The tables are built at
// compile time from graphics/rotate/rotate_cells.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "graphics/blend/blend_mode.h"
#include "graphics/blend/blit_kernel.h"
#include "graphics/blend/stretch_kernels.h"
#include "graphics/planes/plane.h"
#include "host/settings.h"

// Pixels of a plane (or of a copy of a rectangle of it) as a kernel reads them: the pixel
// (x, y) at first + (y - top) row_step + (x - left) bytes, for (x, y) in the clip.
struct SourceView {
  const uint8_t* first;  // pixel (left, top)
  int32_t row_step;      // bytes from one row to the next row down (minus the stride)
  int32_t bytes;         // bytes per pixel
  int32_t left, top;
};

// The attached plane as the masked kernels read it: the first byte of pixel (x, y) at its
// own depth (1 to 32 bits), first + (y - top) row_step + (x bits / 8 - left_byte), for
// (x, y) in the clip; `first` is that byte of pixel (left, top).
struct MaskView {
  const uint8_t* first;
  int32_t row_step;
  int32_t bits;
  int32_t left_byte;  // left bits / 8
  int32_t top;
  uint8_t At(int32_t x, int32_t y) const {
    return first[static_cast<ptrdiff_t>(y - top) * row_step +
                 (static_cast<ptrdiff_t>(x) * bits / 8 - left_byte)];
  }
};

// Everything a kernel's rows need besides the record and palettes.
struct RotateFrame {
  uint8_t* dst;          // the box's first pixel (left, top)
  int32_t dst_bytes;     // step from one destination pixel to the next in a row
  int32_t dst_row_step;  // from one destination row to the next row down
  SourceView source;
  int32_t width, height;  // the clipped box
  Rect clip;              // source coordinates that may be sampled
  uint32_t u0, v0;        // 16.16 source coordinate of the box's first pixel
  uint32_t du_dx, dv_dx;  // along a row
  uint32_t du_dy, dv_dy;  // from one row to the next
};

using RotateBlitKernel = void (*)(const RotateFrame& frame, const BlendParams* blend,
                                  const RgbQuad* dst_palette, const RgbQuad* src_palette);
// The masked kernels also read the attached plane at each sample point, through `mask`
// (a view of the same clip).
using RotateBlitMaskedKernel = void (*)(const RotateFrame& frame, const MaskView& mask,
                                        const BlendParams* blend, const RgbQuad* dst_palette,
                                        const RgbQuad* src_palette);

// Row mode (0 to 28), column KernelCellIndex; null: an empty cell.
extern const RotateBlitKernel (&g_rotateBlitKernels)[BLEND_KERNEL_ROWS][BLEND_KERNEL_CELLS];
// Row mode - 7 (modes 7 to 12); the rows of modes 8 and 9 are empty.
extern const RotateBlitMaskedKernel (&g_rotateBlitMaskedKernels)[BLEND_MASKED_ROWS]
                                                                [BLEND_KERNEL_CELLS];
// The 256 x 256 table that the kernels of modes 26 to 28 read; RotateBlitPlane sets it on
// the calls whose record names one, and leaves it otherwise.
extern const uint8_t* g_rotateBlendTable;

// A family of kernels as the dispatcher sees it: its two tables and its blend-table global.
struct RotateFamily {
  const RotateBlitKernel (*kernels)[BLEND_KERNEL_CELLS];
  const RotateBlitMaskedKernel (*masked)[BLEND_KERNEL_CELLS];
  const uint8_t** blend_table;
};
// RotateBlitPlane's dispatch (rotate_blit.h) drawing with the family's kernels and setting
// its blend table: every check, remap, rounding and result is the same for every family.
int RotateBlitWith(const RotateFamily& family, Plane* dst, const Rect* dst_rect,
                   const Plane* src, const Rect* src_rect, const Plane* attached,
                   const BlendParams* blend, int32_t angle);

namespace rotate {

// Boxes of fewer pixels stay on the calling thread even with MultiThreading on: the fork
// costs more than it saves there. Measured with bench/rotate_bench.sh on the shared
// machine: a frame of turned 64 x 64 sprites (about 8100 pixels per box) ran at 0.04x on
// four threads under Wine and 0.6x to 1.4x natively, while boxes of 1024 x 768 gain.
constexpr int64_t kRotateParallelMinPixels = 16384;

// floor(v / 65536) of the signed 16.16 coordinate v held in a wrapped 32-bit word: v + 2^31
// shifted as an unsigned word, less 2^15 (no shift of a negative value).
inline int32_t FloorShr16(uint32_t value) {
  return static_cast<int32_t>((value ^ 0x80000000u) >> 16) - 32768;
}

// floor(a / b) and ceil(a / b) for b > 0; in 32 bits where both fit (the common case, and a
// 64-bit division is a library call on this target).
inline int64_t FloorDiv(int64_t a, int64_t b) {
  if (a >= INT32_MIN + 1 && a <= INT32_MAX && b <= INT32_MAX) {
    const int32_t a32 = static_cast<int32_t>(a), b32 = static_cast<int32_t>(b);
    return a32 >= 0 ? a32 / b32 : -((-a32 - 1) / b32) - 1;
  }
  return a >= 0 ? a / b : -((-a - 1) / b) - 1;
}
inline int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

// The pixels i in [*first, *end) of a row of n whose coordinate a + i step (a signed 32-bit
// start, no wrap along the row) lies in [low, high]; clips the range given.
inline void ClipSpan(int64_t a, int64_t step, int64_t low, int64_t high, int64_t* first,
                     int64_t* end) {
  if (step == 0) {
    if (a < low || a > high) *end = *first;
    return;
  }
  int64_t i0, i1;  // i0 <= i <= i1
  if (step > 0) {
    i0 = CeilDiv(low - a, step);
    i1 = FloorDiv(high - a, step);
  } else {
    i0 = CeilDiv(a - high, -step);
    i1 = FloorDiv(a - low, -step);
  }
  if (i0 > *first) *first = i0;
  if (i1 + 1 < *end) *end = i1 + 1;
  if (*end < *first) *end = *first;
}

// Whether a + i step stays a signed 32-bit value for every i in [0, n): then the wrapped
// walk equals the plain one along the whole row.
inline bool NoWrap(int64_t a, int64_t step, int64_t n) {
  const int64_t last = a + (n - 1) * step;
  return last >= INT32_MIN && last <= INT32_MAX;
}

// A sampler (an instance, holding what it needs beside the frame) draws destination pixel
// d from the sample at the 16.16 coordinate (u, v), whose pixel (x, y) (the floors) has
// passed the clip test. The nearest sample: the source pixel itself.
struct NearestSample {
  template <class C>
  void Draw(uint8_t* d, const RotateFrame& f, uint32_t, uint32_t, int32_t x, int32_t y,
            const BlitContext& c) const {
    const SourceView& s = f.source;
    C::Apply(d, s.first + static_cast<ptrdiff_t>(y - s.top) * s.row_step +
                    static_cast<ptrdiff_t>(x - s.left) * s.bytes,
             c);
  }
};

// The masked sample: the source pixel, with the attached plane's byte at the same (x, y) as
// its alpha.
struct MaskedSample {
  MaskView mask;
  template <class C>
  void Draw(uint8_t* d, const RotateFrame& f, uint32_t, uint32_t, int32_t x, int32_t y,
            const BlitContext& c) const {
    const SourceView& s = f.source;
    C::ApplyMasked(d,
                   s.first + static_cast<ptrdiff_t>(y - s.top) * s.row_step +
                       static_cast<ptrdiff_t>(x - s.left) * s.bytes,
                   mask.At(x, y), c);
  }
};

// One row of a kernel: the pixels of row r that pass the clip test are found from the
// walk's two lines, not pixel by pixel, wherever the row's coordinates do not wrap; where
// they do, every pixel is tested.
template <class C, class Sampler>
struct RowWalk {
  const RotateFrame& f;
  const BlitContext& context;
  const Sampler& sampler;
  int64_t u_low, u_high, v_low, v_high, du, dv;
  bool runs;  // rows read their source row in order at the cell's own widths
  // The address of source pixel (x, y) is origin + (y + 32768) row_step + (x + 32768) bytes,
  // in the wrapping arithmetic of addresses (the sum is the pixel's address for every
  // (x, y) of the clip).
  uintptr_t origin;

  RowWalk(const RotateFrame& frame, const BlitContext& c, const Sampler& s)
      : f(frame),
        context(c),
        sampler(s),
        u_low(int64_t{frame.clip.left} * 65536),
        u_high(int64_t{frame.clip.right} * 65536 - 1),
        v_low(int64_t{frame.clip.top} * 65536),
        v_high(int64_t{frame.clip.bottom} * 65536 - 1),
        du(static_cast<int32_t>(frame.du_dx)),
        dv(static_cast<int32_t>(frame.dv_dx)),
        runs(du == 65536 && dv == 0 && frame.dst_bytes == C::kDstBytes &&
             frame.source.bytes == C::kSrcBytes),
        origin(reinterpret_cast<uintptr_t>(frame.source.first) -
               static_cast<uintptr_t>(frame.source.top + 32768) *
                   static_cast<uintptr_t>(frame.source.row_step) -
               static_cast<uintptr_t>(frame.source.left + 32768) *
                   static_cast<uintptr_t>(frame.source.bytes)) {}

  void Row(int32_t r) const {
    const BlitContext c = context;  // a local copy: no pixel store can alias it
    uint8_t* row = f.dst + static_cast<ptrdiff_t>(r) * f.dst_row_step;
    uint32_t u = f.u0 + static_cast<uint32_t>(r) * f.du_dy;
    uint32_t v = f.v0 + static_cast<uint32_t>(r) * f.dv_dy;
    const int64_t ua = static_cast<int32_t>(u), va = static_cast<int32_t>(v);
    if (NoWrap(ua, du, f.width) && NoWrap(va, dv, f.width)) {
      int64_t first = 0, end = f.width;
      ClipSpan(ua, du, u_low, u_high, &first, &end);
      ClipSpan(va, dv, v_low, v_high, &first, &end);
      u += static_cast<uint32_t>(first) * f.du_dx;
      v += static_cast<uint32_t>(first) * f.dv_dx;
      uint8_t* d = row + static_cast<ptrdiff_t>(first) * f.dst_bytes;
      if constexpr (C::kRuns && std::is_same_v<Sampler, NearestSample>) {
        // Unit step along x, none along y: the cell's run form.
        if (runs && end > first) {
          const SourceView& s = f.source;
          C::ApplyRun(d,
                      s.first + static_cast<ptrdiff_t>(FloorShr16(v) - s.top) * s.row_step +
                          static_cast<ptrdiff_t>(FloorShr16(u) - s.left) * s.bytes,
                      static_cast<int32_t>(end - first), c);
          return;
        }
      }
      if constexpr (std::is_same_v<Sampler, NearestSample>) {
        // The same addresses with the floors and the view's origin folded together: with
        // u and v biased by 2^31, x + 32768 = u >> 16 and y + 32768 = v >> 16.
        uint32_t ub = u ^ 0x80000000u, vb = v ^ 0x80000000u;
        const uintptr_t step = static_cast<uintptr_t>(f.source.row_step);
        const uintptr_t bytes = static_cast<uintptr_t>(f.source.bytes);
        for (int64_t i = first; i < end; ++i, ub += f.du_dx, vb += f.dv_dx, d += f.dst_bytes) {
          const uintptr_t at = origin + uintptr_t{vb >> 16} * step + uintptr_t{ub >> 16} * bytes;
          C::Apply(d, reinterpret_cast<const uint8_t*>(at), c);
        }
        return;
      }
      for (int64_t i = first; i < end; ++i, u += f.du_dx, v += f.dv_dx, d += f.dst_bytes)
        sampler.template Draw<C>(d, f, u, v, FloorShr16(u), FloorShr16(v), c);
      return;
    }
    uint8_t* d = row;
    for (int32_t i = 0; i < f.width; ++i, u += f.du_dx, v += f.dv_dx, d += f.dst_bytes) {
      const int32_t x = FloorShr16(u), y = FloorShr16(v);
      if (x >= f.clip.left && x < f.clip.right && y >= f.clip.top && y < f.clip.bottom)
        sampler.template Draw<C>(d, f, u, v, x, y, c);
    }
  }
};

// The rows of a kernel: one static OpenMP loop over the box's rows when MultiThreading is
// on and the box has kRotateParallelMinPixels or more; otherwise the calling thread runs
// them without entering a parallel region at all (under Wine even a region of one thread
// costs about 0.1 ms per call). The bytes are the same either way.
template <class C, class Sampler = NearestSample>
void RotateRows(const RotateFrame& f, const BlitContext& context,
                const Sampler& sampler = Sampler{}) {
  if (f.width <= 0 || f.height <= 0) return;
  const RowWalk<C, Sampler> walk(f, context, sampler);
  if (g_multiThreading && int64_t{f.width} * f.height >= kRotateParallelMinPixels) {
#pragma omp parallel for schedule(static)
    for (int32_t r = 0; r < f.height; ++r) walk.Row(r);
    return;
  }
  for (int32_t r = 0; r < f.height; ++r) walk.Row(r);
}

// A kernel of the plain table: the cell's per-call values, then the rows.
// (Table: the family's blend-table global.)
template <class C, class Sampler = NearestSample, const uint8_t** Table = &g_rotateBlendTable>
void RotateKernel(const RotateFrame& f, const BlendParams* blend, const RgbQuad* dst_palette,
                  const RgbQuad* src_palette) {
  BlitContext c = C::Prepare(*blend, dst_palette, src_palette);
  c.table = *Table;
  RotateRows<C, Sampler>(f, c);
}

// A kernel of the masked table.
template <class C>
void RotateMaskedKernel(const RotateFrame& f, const MaskView& mask, const BlendParams* blend,
                        const RgbQuad* dst_palette, const RgbQuad* src_palette) {
  BlitContext c = C::Prepare(*blend, dst_palette, src_palette);
  c.table = g_rotateBlendTable;
  RotateRows<C, MaskedSample>(f, c, MaskedSample{mask});
}

}  // namespace rotate

// The kernel of one cell-list line (rotate_cells.h) as a class, so that each group of
// modes instantiates its kernels in a source of its own (`template struct`) and the table
// only names them (`extern template struct`). The 8-bit to 8-bit cells that follow
// color_mapping pick their formats once per call.
template <class Rule, class Src, class Dst, uint32_t Flags>
struct RotateKernelOf {
  static void Run(const RotateFrame& f, const BlendParams* blend, const RgbQuad* dst_palette,
                  const RgbQuad* src_palette) {
    rotate::RotateKernel<Cell<Rule, Src, Dst, Flags>>(f, blend, dst_palette, src_palette);
  }
};
template <class Rule, uint32_t Flags>
struct RotateKernelOf<Rule, IndexPair, IndexPair, Flags> {
  static void Run(const RotateFrame& f, const BlendParams* blend, const RgbQuad* dst_palette,
                  const RgbQuad* src_palette) {
    if (g_colorMapping)
      rotate::RotateKernel<Cell<Rule, IndexColor8, IndexColor8, Flags>>(f, blend, dst_palette,
                                                                        src_palette);
    else
      rotate::RotateKernel<Cell<Rule, IndexNumber8, IndexNumber8, Flags>>(f, blend, dst_palette,
                                                                          src_palette);
  }
};
// The 2-byte alpha-form to 8-bit cells that follow color_mapping: the index as a number
// without it.
template <class Rule, uint32_t Flags>
struct RotateKernelOf<Rule, IndexAlphaPair, IndexPair, Flags> {
  static void Run(const RotateFrame& f, const BlendParams* blend, const RgbQuad* dst_palette,
                  const RgbQuad* src_palette) {
    if (g_colorMapping)
      rotate::RotateKernel<Cell<Rule, IndexAlpha16, IndexColor8, Flags>>(f, blend, dst_palette,
                                                                         src_palette);
    else
      rotate::RotateKernel<Cell<Rule, IndexNumberAlpha16, IndexNumber8, Flags>>(
          f, blend, dst_palette, src_palette);
  }
};

// The same for a line of the masked table.
template <class Rule, class Src, class Dst, uint32_t Flags>
struct RotateMaskedKernelOf {
  static void Run(const RotateFrame& f, const MaskView& mask, const BlendParams* blend,
                  const RgbQuad* dst_palette, const RgbQuad* src_palette) {
    rotate::RotateMaskedKernel<Cell<Rule, Src, Dst, Flags>>(f, mask, blend, dst_palette,
                                                            src_palette);
  }
};
template <class Rule, uint32_t Flags>
struct RotateMaskedKernelOf<Rule, IndexPair, IndexPair, Flags> {
  static void Run(const RotateFrame& f, const MaskView& mask, const BlendParams* blend,
                  const RgbQuad* dst_palette, const RgbQuad* src_palette) {
    if (g_colorMapping)
      rotate::RotateMaskedKernel<Cell<Rule, IndexColor8, IndexColor8, Flags>>(
          f, mask, blend, dst_palette, src_palette);
    else
      rotate::RotateMaskedKernel<Cell<Rule, IndexNumber8, IndexNumber8, Flags>>(
          f, mask, blend, dst_palette, src_palette);
  }
};
