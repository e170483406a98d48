// Which kernels the smooth rotating blit has, mode by mode: the one statement from which
// rotate_smooth_table.cpp builds g_rotateBlitSmoothKernels at compile time, and from which
// each group source instantiates its bilinear kernels.
//
// Bilinear rows: X(mode, rule, cell list, flags of every kernel of the row, index kind),
// with the nearest family's cell lists (graphics/blend/stretch_cells.h): each bilinear
// kernel is its nearest twin on the interpolated sample (rotate_bilinear_sample.h), packed
// where the twin copies raw bytes (BLEND_COPY's 2>2 loses bit 15 and its 4>4 interpolates
// and writes all four bytes; BLEND_DEST_KEY's 2>2 is packed). The index kind says what the
// 8-bit to 8-bit cell does with color_mapping 0 (SmoothIndexKind):
//   BLEND_COPY, BLEND_ALPHA, BLEND_TINT  the nearest index;
//   BLEND_DEST_KEY  the four index numbers interpolated.
// BLEND_ALPHA's 4>4 moves the fourth byte toward the interpolated one (its twin's
// CELL_ALPHA); BLEND_TINT never writes it.
//
// Nearest rows (the nearest family's own kernels, graphics/rotate/rotate_cells.h): the key,
// alpha-key, key-tint, channel and top-byte modes.
#pragma once

#include "graphics/rotate/rotate_cells.h"
#include "graphics/rotate_bilinear/rotate_bilinear_sample.h"

#define ROTATE_SMOOTH_COPY_ROWS(X)                                     \
  X(BLEND_COPY, SourceRule, STRETCH_COPY_CELLS, 0, SMOOTH_INDEX_NEAREST) \
  X(BLEND_DEST_KEY, SourceRule, STRETCH_DEST_KEY_CELLS, CELL_KEY_DEST, SMOOTH_INDEX_NUMBERS)

#define ROTATE_SMOOTH_ALPHA_ROWS(X)                                          \
  X(BLEND_ALPHA, ConstAlphaRule, STRETCH_ALPHA_CELLS, 0, SMOOTH_INDEX_NEAREST) \
  X(BLEND_TINT, TintRule, STRETCH_TINT_CELLS, 0, SMOOTH_INDEX_NEAREST)

#define ROTATE_SMOOTH_BILINEAR_ROWS(X) \
  ROTATE_SMOOTH_COPY_ROWS(X)           \
  ROTATE_SMOOTH_ALPHA_ROWS(X)

#define ROTATE_SMOOTH_NEAREST_ROWS(X) \
  ROTATE_KEY_ROW(X)                   \
  ROTATE_ALPHA_KEY_ROW(X)             \
  ROTATE_KEY_TINT_ROW(X)              \
  ROTATE_CHANNEL_ROW(X)               \
  ROTATE_TOP_BYTE_ROW(X)

#define ROTATE_SMOOTH_KERNEL_CLASS(Rule, row_flags, kind, Src, Dst, flags) \
  RotateSmoothKernelOf<Rule, Src, Dst, (row_flags) | (flags), kind>
#define ROTATE_SMOOTH_INSTANTIATE_LINE(mode, Rule, row_flags, kind, cells, Src, Dst, flags) \
  template struct ROTATE_SMOOTH_KERNEL_CLASS(Rule, row_flags, kind, Src, Dst, flags);
#define ROTATE_SMOOTH_DECLARE_LINE(mode, Rule, row_flags, kind, cells, Src, Dst, flags) \
  extern template struct ROTATE_SMOOTH_KERNEL_CLASS(Rule, row_flags, kind, Src, Dst, flags);
#define ROTATE_SMOOTH_INSTANTIATE_ROW(mode, Rule, CELLS, row_flags, kind) \
  CELLS(ROTATE_SMOOTH_INSTANTIATE_LINE, mode, Rule, row_flags, kind)
#define ROTATE_SMOOTH_DECLARE_ROW(mode, Rule, CELLS, row_flags, kind) \
  CELLS(ROTATE_SMOOTH_DECLARE_LINE, mode, Rule, row_flags, kind)
