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
// The compositing rows take their twins' cell lists the same way; what the raw copies
// become and the index kinds:
//   BLEND_OVER     3>2 at full weight writes the 5:5:5 of the interpolated colour, bit 15
//                  0, and 4>4 the interpolated B, G, R with alpha 255 (no word copied);
//   BLEND_BENEATH, BLEND_ATOP  2>3 of beneath and 3>3 of atop write the 5:5:5 of the
//                  interpolated colour where the twin copies the source word; beneath
//                  reads no source alpha;
//   BLEND_OVER_TINT, BLEND_OVER_TABLE  2>1 without colour mapping: the nearest index with
//                  the interpolated alpha (SMOOTH_INDEX_NEAREST_ALPHA);
//   BLEND_BAND_MASK, BLEND_SOFT_MASK  the interpolated alpha is the mask value; 3>2 writes
//                  the packed colour;
//   BLEND_COVERAGE the coverage bytes interpolated as numbers;
//   BLEND_MONOTONE colour and alpha interpolated apart; 2>1 without colour mapping: the
//                  index numbers and the alphas interpolated (SMOOTH_INDEX_NUMBERS).
// With an attached plane over, over-tint and the masks draw with the nearest masked table.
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

#define ROTATE_SMOOTH_OVER_ROWS(X)                                               \
  X(BLEND_OVER, OverRule, STRETCH_OVER_CELLS, 0, SMOOTH_INDEX_NONE)              \
  X(BLEND_BENEATH, BeneathDestRule, STRETCH_BENEATH_CELLS, 0, SMOOTH_INDEX_NONE) \
  X(BLEND_ATOP, AtopRule, STRETCH_ATOP_CELLS, 0, SMOOTH_INDEX_NONE)

#define ROTATE_SMOOTH_OVER_TINT_ROWS(X)                                                      \
  X(BLEND_OVER_TINT, OverTintRule, STRETCH_OVER_TINT_CELLS, 0, SMOOTH_INDEX_NEAREST_ALPHA)   \
  X(BLEND_OVER_TABLE, OverTableRule, STRETCH_OVER_TINT_CELLS, 0, SMOOTH_INDEX_NEAREST_ALPHA)

#define ROTATE_SMOOTH_MASK_ROWS(X)                                           \
  X(BLEND_BAND_MASK, BandMaskRule, STRETCH_MASK_CELLS, 0, SMOOTH_INDEX_NONE) \
  X(BLEND_SOFT_MASK, SoftMaskRule, STRETCH_MASK_CELLS, 0, SMOOTH_INDEX_NONE)

#define ROTATE_SMOOTH_COVERAGE_ROWS(X)                                             \
  X(BLEND_COVERAGE, CoverageRule, STRETCH_COVERAGE_CELLS, 0, SMOOTH_INDEX_NONE)    \
  X(BLEND_MONOTONE, MonotoneRule, STRETCH_MONOTONE_CELLS, 0, SMOOTH_INDEX_NUMBERS)

// The arithmetic and combining modes: the twin's rule on the interpolated channels, the
// 4>4 cell combining the interpolated fourth byte with the destination's like a colour
// (the twin's CELL_ALPHA); the 8-bit to 8-bit cell without color_mapping takes the nearest
// index.
#define ROTATE_SMOOTH_ARITHMETIC_ROWS(X)                                                  \
  X(BLEND_ADD, AddRule, STRETCH_ARITHMETIC_CELLS, 0, SMOOTH_INDEX_NEAREST)                 \
  X(BLEND_SUB, SubRule, STRETCH_ARITHMETIC_CELLS, 0, SMOOTH_INDEX_NEAREST)                 \
  X(BLEND_MUL, CombineRule<MultiplyOp>, STRETCH_ARITHMETIC_CELLS, 0, SMOOTH_INDEX_NEAREST) \
  X(BLEND_AND, CombineRule<AndOp>, STRETCH_ARITHMETIC_CELLS, 0, SMOOTH_INDEX_NEAREST)      \
  X(BLEND_OR, CombineRule<OrOp>, STRETCH_ARITHMETIC_CELLS, 0, SMOOTH_INDEX_NEAREST)

#define ROTATE_SMOOTH_COMBINE_ROWS(X)                                                        \
  X(BLEND_XOR, CombineRule<XorOp>, STRETCH_ARITHMETIC_CELLS, 0, SMOOTH_INDEX_NEAREST)         \
  X(BLEND_SCREEN, CombineRule<ScreenOp>, STRETCH_ARITHMETIC_CELLS, 0, SMOOTH_INDEX_NEAREST)   \
  X(BLEND_LIGHTEN, CombineRule<LightenOp>, STRETCH_ARITHMETIC_CELLS, 0, SMOOTH_INDEX_NEAREST) \
  X(BLEND_DARKEN, CombineRule<DarkenOp>, STRETCH_ARITHMETIC_CELLS, 0, SMOOTH_INDEX_NEAREST)

// The overlay modes (and the light, dodge and burn modes folded onto them), none from an
// 8-bit source: BLEND_OVERLAY interpolates the colour only and keeps the fourth byte;
// BLEND_OVERLAY_ALPHA interpolates the colour and the alpha of its alpha forms, weighs by the
// interpolated alpha and raises a 32-bit destination's fourth byte at 4>4 (the twin's
// CELL_ALPHA_OPAQUE). Their index kind plays no part.
#define ROTATE_SMOOTH_OVERLAY_ROWS(X)                                               \
  X(BLEND_OVERLAY, OverlayRule, STRETCH_OVERLAY_CELLS, 0, SMOOTH_INDEX_NONE)         \
  X(BLEND_OVERLAY_ALPHA, OverlayAlphaRule, STRETCH_OVERLAY_ALPHA_CELLS, 0, SMOOTH_INDEX_NONE)

#define ROTATE_SMOOTH_BILINEAR_ROWS(X) \
  ROTATE_SMOOTH_COPY_ROWS(X)           \
  ROTATE_SMOOTH_ALPHA_ROWS(X)          \
  ROTATE_SMOOTH_OVER_ROWS(X)           \
  ROTATE_SMOOTH_OVER_TINT_ROWS(X)      \
  ROTATE_SMOOTH_MASK_ROWS(X)           \
  ROTATE_SMOOTH_COVERAGE_ROWS(X)       \
  ROTATE_SMOOTH_ARITHMETIC_ROWS(X)     \
  ROTATE_SMOOTH_COMBINE_ROWS(X)        \
  ROTATE_SMOOTH_OVERLAY_ROWS(X)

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
