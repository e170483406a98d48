// Which kernels the nearest rotating blit has, mode by mode: the one statement from which
// rotate_table.cpp builds g_rotateBlitKernels and g_rotateBlitMaskedKernels at compile time,
// and from which each group source instantiates its kernels.
//
// A row: X(mode, rule, cell list, flags of every kernel of the row), the cell lists of
// graphics/blend/stretch_cells.h: in these modes a rotating cell reads, converts and writes
// exactly what the scaled blit's cell does, only the sampling differs. So each line's
// exceptions stand once for both families:
//   BLEND_COPY      2>2 copies the word with its bit 15 (CELL_RAW), 4>4 the whole pixel with
//                   its fourth byte (CELL_RAW); 1>1 follows color_mapping (IndexPair);
//   BLEND_KEY       the source test on a 16-bit sample ignores bit 15 (the row's
//                   CELL_KEY_IGNORES_BIT15) and 2>2 writes it 0; 4>4 writes B, G, R only;
//   BLEND_DEST_KEY  the destination's whole word is compared; 2>2 copies the word raw;
//   BLEND_ALPHA     4>4 moves the fourth byte too (CELL_ALPHA);
//   BLEND_ALPHA_KEY as BLEND_ALPHA, the whole 16-bit sample compared;
//   BLEND_TINT, BLEND_KEY_TINT  the destination is never read nor its fourth byte written;
//   arithmetic      4>4 treats the fourth byte as a channel (CELL_ALPHA); 1>1 IndexPair;
//   BLEND_CHANNEL   16-bit destinations keep bit 15 and take mask555[sub & 7]; 4>1 and 4>4
//                   take mask32[sub & 15] (CELL_WIDE_MASK), 4>4 writing the fourth byte
//                   where the mask holds it; 8-bit destinations through both palettes;
//   BLEND_TOP_BYTE  byte sb - 1 into byte db - 1, raw (CELL_ALPHA_ONLY on the alpha forms).
// A kernel shared by 3- and 4-byte destinations writes through Rgb24 (never byte 3), one
// shared by 3- and 4-byte sources reads through Rgb24 (never source byte 3).
//
// The compositing modes (7 to 12, 24 to 28) take the same lists, with their own exceptions:
//   BLEND_OVER      3>2 copies the word with bit 15 at full weight (CELL_COPY_WORD); 4>4
//                   composites the fourth byte (CELL_ALPHA_COMPOSITE), all four copied at 255;
//   BLEND_BENEATH, BLEND_ATOP  the destination's alpha form is read, never written; 2>3 of
//                   beneath and 3>3 of atop copy the source word where it is written whole;
//   BLEND_OVER_TINT, BLEND_OVER_TABLE  the computed colour is packed everywhere; 2>1 follows
//                   color_mapping (IndexAlphaPair); 4>4 composites;
//   BLEND_BAND_MASK, BLEND_SOFT_MASK  3>2 copies the word; the fourth byte is kept;
//   BLEND_COVERAGE  8-bit sources only; 1>4 moves the fourth byte toward 255 (CELL_ALPHA);
//   BLEND_MONOTONE, BLEND_OVERLAY_ALPHA  4>4 moves the fourth byte toward 255
//                   (CELL_ALPHA_OPAQUE); 2>1 of monotone follows color_mapping;
//   BLEND_OVERLAY   colour-form sources (16 bits as 5:5:5), the fourth byte kept.
// 24-bit sources of the alpha-form rows are 5:5:5 + alpha (Rgb555Alpha24), 2-byte ones an
// index + alpha (IndexAlpha16).
// The masked rows (the attached plane's first byte at the sample's (x, y) as the alpha,
// the source read in colour form at every width) are the scaled blit's masked lists.
//
// The rows are grouped as the sources that instantiate them (rotate_*_kernels.cpp).
#pragma once

#include "graphics/blend/stretch_cells.h"

// The rows that the smooth family's table takes over as they are (nearest sampling there).
#define ROTATE_KEY_ROW(X) \
  X(BLEND_KEY, SourceRule, STRETCH_KEY_CELLS, CELL_KEY_SOURCE | CELL_KEY_IGNORES_BIT15)
#define ROTATE_ALPHA_KEY_ROW(X) \
  X(BLEND_ALPHA_KEY, ConstAlphaRule, STRETCH_ALPHA_KEY_CELLS, CELL_KEY_SOURCE)
#define ROTATE_KEY_TINT_ROW(X) X(BLEND_KEY_TINT, TintRule, STRETCH_KEY_TINT_CELLS, CELL_KEY_SOURCE)
#define ROTATE_CHANNEL_ROW(X) X(BLEND_CHANNEL, ChannelRule, STRETCH_CHANNEL_CELLS, 0)
#define ROTATE_TOP_BYTE_ROW(X) \
  X(BLEND_TOP_BYTE, SourceRule, STRETCH_TOP_BYTE_CELLS, CELL_ALPHA_ONLY)

#define ROTATE_COPY_ROWS(X)                                        \
  X(BLEND_COPY, SourceRule, STRETCH_COPY_CELLS, 0)                 \
  ROTATE_KEY_ROW(X)                                                \
  X(BLEND_DEST_KEY, SourceRule, STRETCH_DEST_KEY_CELLS, CELL_KEY_DEST)

#define ROTATE_ALPHA_ROWS(X)                             \
  X(BLEND_ALPHA, ConstAlphaRule, STRETCH_ALPHA_CELLS, 0) \
  ROTATE_ALPHA_KEY_ROW(X)                                \
  X(BLEND_TINT, TintRule, STRETCH_TINT_CELLS, 0)         \
  ROTATE_KEY_TINT_ROW(X)

#define ROTATE_ARITHMETIC_ROWS(X)                                      \
  X(BLEND_ADD, AddRule, STRETCH_ARITHMETIC_CELLS, 0)                   \
  X(BLEND_SUB, SubRule, STRETCH_ARITHMETIC_CELLS, 0)                   \
  X(BLEND_MUL, CombineRule<MultiplyOp>, STRETCH_ARITHMETIC_CELLS, 0)   \
  X(BLEND_AND, CombineRule<AndOp>, STRETCH_ARITHMETIC_CELLS, 0)        \
  X(BLEND_OR, CombineRule<OrOp>, STRETCH_ARITHMETIC_CELLS, 0)

#define ROTATE_COMBINE_ROWS(X)                                          \
  X(BLEND_XOR, CombineRule<XorOp>, STRETCH_ARITHMETIC_CELLS, 0)         \
  X(BLEND_SCREEN, CombineRule<ScreenOp>, STRETCH_ARITHMETIC_CELLS, 0)   \
  X(BLEND_LIGHTEN, CombineRule<LightenOp>, STRETCH_ARITHMETIC_CELLS, 0) \
  X(BLEND_DARKEN, CombineRule<DarkenOp>, STRETCH_ARITHMETIC_CELLS, 0)

#define ROTATE_CHANNEL_ROWS(X) \
  ROTATE_CHANNEL_ROW(X)        \
  ROTATE_TOP_BYTE_ROW(X)

#define ROTATE_OVER_ROWS(X)                                    \
  X(BLEND_OVER, OverRule, STRETCH_OVER_CELLS, 0)               \
  X(BLEND_BENEATH, BeneathDestRule, STRETCH_BENEATH_CELLS, 0)  \
  X(BLEND_ATOP, AtopRule, STRETCH_ATOP_CELLS, 0)

#define ROTATE_MASK_ROWS(X)                                        \
  X(BLEND_OVER_TINT, OverTintRule, STRETCH_OVER_TINT_CELLS, 0)     \
  X(BLEND_BAND_MASK, BandMaskRule, STRETCH_MASK_CELLS, 0)          \
  X(BLEND_SOFT_MASK, SoftMaskRule, STRETCH_MASK_CELLS, 0)          \
  X(BLEND_COVERAGE, CoverageRule, STRETCH_COVERAGE_CELLS, 0)       \
  X(BLEND_MONOTONE, MonotoneRule, STRETCH_MONOTONE_CELLS, 0)

#define ROTATE_TABLE_ROWS(X)                                             \
  X(BLEND_OVER_TABLE, OverTableRule, STRETCH_OVER_TINT_CELLS, 0)         \
  X(BLEND_OVERLAY, OverlayRule, STRETCH_OVERLAY_CELLS, 0)                \
  X(BLEND_OVERLAY_ALPHA, OverlayAlphaRule, STRETCH_OVERLAY_ALPHA_CELLS, 0)

#define ROTATE_KERNEL_ROWS(X) \
  ROTATE_COPY_ROWS(X)         \
  ROTATE_ALPHA_ROWS(X)        \
  ROTATE_ARITHMETIC_ROWS(X)   \
  ROTATE_COMBINE_ROWS(X)      \
  ROTATE_CHANNEL_ROWS(X)      \
  ROTATE_OVER_ROWS(X)         \
  ROTATE_MASK_ROWS(X)         \
  ROTATE_TABLE_ROWS(X)

// The masked table (modes 7, 10, 11 and 12; 8 and 9 have none).
#define ROTATE_MASKED_KERNEL_ROWS(X) STRETCH_MASKED_KERNEL_ROWS(X)

// The kernel class of one line, and its explicit instantiation (in a group source) or its
// declaration (in the table's source).
#define ROTATE_KERNEL_CLASS(Rule, row_flags, Src, Dst, flags) \
  RotateKernelOf<Rule, Src, Dst, (row_flags) | (flags)>
#define ROTATE_INSTANTIATE_LINE(mode, Rule, row_flags, cells, Src, Dst, flags) \
  template struct ROTATE_KERNEL_CLASS(Rule, row_flags, Src, Dst, flags);
#define ROTATE_DECLARE_LINE(mode, Rule, row_flags, cells, Src, Dst, flags) \
  extern template struct ROTATE_KERNEL_CLASS(Rule, row_flags, Src, Dst, flags);
#define ROTATE_INSTANTIATE_ROW(mode, Rule, CELLS, row_flags) \
  CELLS(ROTATE_INSTANTIATE_LINE, mode, Rule, row_flags)
#define ROTATE_DECLARE_ROW(mode, Rule, CELLS, row_flags) \
  CELLS(ROTATE_DECLARE_LINE, mode, Rule, row_flags)
#define ROTATE_MASKED_KERNEL_CLASS(Rule, row_flags, Src, Dst, flags) \
  RotateMaskedKernelOf<Rule, Src, Dst, (row_flags) | (flags)>
#define ROTATE_INSTANTIATE_MASKED_LINE(mode, Rule, row_flags, cells, Src, Dst, flags) \
  template struct ROTATE_MASKED_KERNEL_CLASS(Rule, row_flags, Src, Dst, flags);
#define ROTATE_DECLARE_MASKED_LINE(mode, Rule, row_flags, cells, Src, Dst, flags) \
  extern template struct ROTATE_MASKED_KERNEL_CLASS(Rule, row_flags, Src, Dst, flags);
#define ROTATE_INSTANTIATE_MASKED_ROW(mode, Rule, CELLS, row_flags) \
  CELLS(ROTATE_INSTANTIATE_MASKED_LINE, mode, Rule, row_flags)
#define ROTATE_DECLARE_MASKED_ROW(mode, Rule, CELLS, row_flags) \
  CELLS(ROTATE_DECLARE_MASKED_LINE, mode, Rule, row_flags)
