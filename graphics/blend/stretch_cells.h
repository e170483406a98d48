// Which kernels the scaled blit has, mode by mode: the one statement from which
// stretch_kernels.cpp builds g_stretchBlitKernels at compile time.
//
// STRETCH_KERNEL_ROWS: X(mode, rule, cell list, flags of every kernel of the row); the
// masked table's rows (modes 7 to 12, drawn with an attached plane whose byte stands in for
// the source's alpha) are listed in STRETCH_MASKED_KERNEL_ROWS the same way.
// A cell list: X(cells, source format, destination format, flags), one line per kernel;
// `cells` names every cell the kernel serves (CELL(source bytes, destination bytes) joined
// with |). A cell that no line names is empty: the blit draws nothing there and succeeds.
// Formats and flags: pixel_formats.h and blit_kernel.h; IndexPair marks the 8-bit to 8-bit
// kernels that follow color_mapping.
#pragma once

#include "graphics/blend/blend_mode.h"
#include "graphics/blend/blend_rules.h"
#include "graphics/blend/blit_kernel.h"
#include "graphics/blend/pixel_formats.h"

#define CELL(source_bytes, destination_bytes) \
  (1u << KernelCellIndex(source_bytes, destination_bytes))

// BLEND_COPY: 2->2 copies the word with its bit 15, 4->4 the whole pixel with its alpha.
#define STRETCH_COPY_CELLS(X, ...)                                     \
  X(__VA_ARGS__, CELL(1, 1), IndexPair, IndexPair, 0)                  \
  X(__VA_ARGS__, CELL(1, 2), IndexColor8, Rgb555, 0)                   \
  X(__VA_ARGS__, CELL(1, 3) | CELL(1, 4), IndexColor8, Rgb24, 0)       \
  X(__VA_ARGS__, CELL(2, 1), Rgb555, IndexColor8, 0)                   \
  X(__VA_ARGS__, CELL(2, 2), Rgb555, Rgb555, CELL_RAW)                 \
  X(__VA_ARGS__, CELL(2, 3), Rgb555, Rgb24, 0)                         \
  X(__VA_ARGS__, CELL(2, 4), Rgb555, Rgba32, 0)                        \
  X(__VA_ARGS__, CELL(3, 1) | CELL(4, 1), Rgb24, IndexColor8, 0)       \
  X(__VA_ARGS__, CELL(3, 2) | CELL(4, 2), Rgb24, Rgb555, 0)            \
  X(__VA_ARGS__, CELL(3, 3) | CELL(3, 4) | CELL(4, 3), Rgb24, Rgb24, 0) \
  X(__VA_ARGS__, CELL(4, 4), Rgba32, Rgba32, CELL_RAW)

// BLEND_KEY: the source test (a 16-bit source without its bit 15); 4->4 writes B, G, R.
#define STRETCH_KEY_CELLS(X, ...)                               \
  X(__VA_ARGS__, CELL(1, 1), IndexPair, IndexPair, 0)           \
  X(__VA_ARGS__, CELL(1, 2), IndexColor8, Rgb555, 0)            \
  X(__VA_ARGS__, CELL(1, 3) | CELL(1, 4), IndexColor8, Rgb24, 0) \
  X(__VA_ARGS__, CELL(2, 1), Rgb555, IndexColor8, 0)            \
  X(__VA_ARGS__, CELL(2, 2), Rgb555, Rgb555, 0)                 \
  X(__VA_ARGS__, CELL(2, 3) | CELL(2, 4), Rgb555, Rgb24, 0)     \
  X(__VA_ARGS__, CELL(3, 1), Rgb24, IndexColor8, 0)             \
  X(__VA_ARGS__, CELL(3, 2), Rgb24, Rgb555, 0)                  \
  X(__VA_ARGS__, CELL(3, 3) | CELL(3, 4), Rgb24, Rgb24, 0)      \
  X(__VA_ARGS__, CELL(4, 1), Rgba32, IndexColor8, 0)            \
  X(__VA_ARGS__, CELL(4, 2), Rgba32, Rgb555, 0)                 \
  X(__VA_ARGS__, CELL(4, 3) | CELL(4, 4), Rgba32, Rgb24, 0)

// BLEND_DEST_KEY: the destination test, the key in the destination's form; 2->2 writes the
// source word unchanged; one kernel per destination width for 24- and 32-bit sources.
#define STRETCH_DEST_KEY_CELLS(X, ...)                              \
  X(__VA_ARGS__, CELL(1, 1), IndexPair, IndexPair, 0)               \
  X(__VA_ARGS__, CELL(1, 2), IndexColor8, Rgb555, 0)                \
  X(__VA_ARGS__, CELL(1, 3), IndexColor8, Rgb24, 0)                 \
  X(__VA_ARGS__, CELL(1, 4), IndexColor8, Rgba32, 0)                \
  X(__VA_ARGS__, CELL(2, 1), Rgb555, IndexColor8, 0)                \
  X(__VA_ARGS__, CELL(2, 2), Rgb555, Rgb555, CELL_RAW)              \
  X(__VA_ARGS__, CELL(2, 3), Rgb555, Rgb24, 0)                      \
  X(__VA_ARGS__, CELL(2, 4), Rgb555, Rgba32, 0)                     \
  X(__VA_ARGS__, CELL(3, 1) | CELL(4, 1), Rgb24, IndexColor8, 0)    \
  X(__VA_ARGS__, CELL(3, 2) | CELL(4, 2), Rgb24, Rgb555, 0)         \
  X(__VA_ARGS__, CELL(3, 3) | CELL(4, 3), Rgb24, Rgb24, 0)          \
  X(__VA_ARGS__, CELL(3, 4) | CELL(4, 4), Rgb24, Rgba32, 0)

// BLEND_ALPHA: 4->4 blends the alpha byte too.
#define STRETCH_ALPHA_CELLS(X, ...)                                    \
  X(__VA_ARGS__, CELL(1, 1), IndexPair, IndexPair, 0)                  \
  X(__VA_ARGS__, CELL(1, 2), IndexColor8, Rgb555, 0)                   \
  X(__VA_ARGS__, CELL(1, 3) | CELL(1, 4), IndexColor8, Rgb24, 0)       \
  X(__VA_ARGS__, CELL(2, 1), Rgb555, IndexColor8, 0)                   \
  X(__VA_ARGS__, CELL(2, 2), Rgb555, Rgb555, 0)                        \
  X(__VA_ARGS__, CELL(2, 3) | CELL(2, 4), Rgb555, Rgb24, 0)            \
  X(__VA_ARGS__, CELL(3, 1) | CELL(4, 1), Rgb24, IndexColor8, 0)       \
  X(__VA_ARGS__, CELL(3, 2) | CELL(4, 2), Rgb24, Rgb555, 0)            \
  X(__VA_ARGS__, CELL(3, 3) | CELL(3, 4) | CELL(4, 3), Rgb24, Rgb24, 0) \
  X(__VA_ARGS__, CELL(4, 4), Rgba32, Rgba32, CELL_ALPHA)

// BLEND_ALPHA_KEY: BLEND_ALPHA with the source test, the whole 16-bit word compared.
#define STRETCH_ALPHA_KEY_CELLS(X, ...)                         \
  X(__VA_ARGS__, CELL(1, 1), IndexPair, IndexPair, 0)           \
  X(__VA_ARGS__, CELL(1, 2), IndexColor8, Rgb555, 0)            \
  X(__VA_ARGS__, CELL(1, 3) | CELL(1, 4), IndexColor8, Rgb24, 0) \
  X(__VA_ARGS__, CELL(2, 1), Rgb555, IndexColor8, 0)            \
  X(__VA_ARGS__, CELL(2, 2), Rgb555, Rgb555, 0)                 \
  X(__VA_ARGS__, CELL(2, 3) | CELL(2, 4), Rgb555, Rgb24, 0)     \
  X(__VA_ARGS__, CELL(3, 1), Rgb24, IndexColor8, 0)             \
  X(__VA_ARGS__, CELL(3, 2), Rgb24, Rgb555, 0)                  \
  X(__VA_ARGS__, CELL(3, 3) | CELL(3, 4), Rgb24, Rgb24, 0)      \
  X(__VA_ARGS__, CELL(4, 1), Rgba32, IndexColor8, 0)            \
  X(__VA_ARGS__, CELL(4, 2), Rgba32, Rgb555, 0)                 \
  X(__VA_ARGS__, CELL(4, 3), Rgba32, Rgb24, 0)                  \
  X(__VA_ARGS__, CELL(4, 4), Rgba32, Rgba32, CELL_ALPHA)

// BLEND_TINT: a 32-bit destination keeps its alpha, also from a 32-bit source.
#define STRETCH_TINT_CELLS(X, ...)                                                  \
  X(__VA_ARGS__, CELL(1, 1), IndexPair, IndexPair, 0)                               \
  X(__VA_ARGS__, CELL(1, 2), IndexColor8, Rgb555, 0)                                \
  X(__VA_ARGS__, CELL(1, 3) | CELL(1, 4), IndexColor8, Rgb24, 0)                    \
  X(__VA_ARGS__, CELL(2, 1), Rgb555, IndexColor8, 0)                                \
  X(__VA_ARGS__, CELL(2, 2), Rgb555, Rgb555, 0)                                     \
  X(__VA_ARGS__, CELL(2, 3) | CELL(2, 4), Rgb555, Rgb24, 0)                         \
  X(__VA_ARGS__, CELL(3, 1) | CELL(4, 1), Rgb24, IndexColor8, 0)                    \
  X(__VA_ARGS__, CELL(3, 2) | CELL(4, 2), Rgb24, Rgb555, 0)                         \
  X(__VA_ARGS__, CELL(3, 3) | CELL(3, 4) | CELL(4, 3) | CELL(4, 4), Rgb24, Rgb24, 0)

// BLEND_KEY_TINT: BLEND_TINT with the source test, the whole 16-bit word compared.
#define STRETCH_KEY_TINT_CELLS(X, ...)                          \
  X(__VA_ARGS__, CELL(1, 1), IndexPair, IndexPair, 0)           \
  X(__VA_ARGS__, CELL(1, 2), IndexColor8, Rgb555, 0)            \
  X(__VA_ARGS__, CELL(1, 3) | CELL(1, 4), IndexColor8, Rgb24, 0) \
  X(__VA_ARGS__, CELL(2, 1), Rgb555, IndexColor8, 0)            \
  X(__VA_ARGS__, CELL(2, 2), Rgb555, Rgb555, 0)                 \
  X(__VA_ARGS__, CELL(2, 3) | CELL(2, 4), Rgb555, Rgb24, 0)     \
  X(__VA_ARGS__, CELL(3, 1), Rgb24, IndexColor8, 0)             \
  X(__VA_ARGS__, CELL(3, 2), Rgb24, Rgb555, 0)                  \
  X(__VA_ARGS__, CELL(3, 3) | CELL(3, 4), Rgb24, Rgb24, 0)      \
  X(__VA_ARGS__, CELL(4, 1), Rgba32, IndexColor8, 0)            \
  X(__VA_ARGS__, CELL(4, 2), Rgba32, Rgb555, 0)                 \
  X(__VA_ARGS__, CELL(4, 3) | CELL(4, 4), Rgba32, Rgb24, 0)

// The nine arithmetic modes share their cells: 4->4 also computes the alpha.
#define STRETCH_ARITHMETIC_CELLS(X, ...)                               \
  X(__VA_ARGS__, CELL(1, 1), IndexPair, IndexPair, 0)                  \
  X(__VA_ARGS__, CELL(1, 2), IndexColor8, Rgb555, 0)                   \
  X(__VA_ARGS__, CELL(1, 3) | CELL(1, 4), IndexColor8, Rgb24, 0)       \
  X(__VA_ARGS__, CELL(2, 1), Rgb555, IndexColor8, 0)                   \
  X(__VA_ARGS__, CELL(2, 2), Rgb555, Rgb555, 0)                        \
  X(__VA_ARGS__, CELL(2, 3) | CELL(2, 4), Rgb555, Rgb24, 0)            \
  X(__VA_ARGS__, CELL(3, 1) | CELL(4, 1), Rgb24, IndexColor8, 0)       \
  X(__VA_ARGS__, CELL(3, 2) | CELL(4, 2), Rgb24, Rgb555, 0)            \
  X(__VA_ARGS__, CELL(3, 3) | CELL(3, 4) | CELL(4, 3), Rgb24, Rgb24, 0) \
  X(__VA_ARGS__, CELL(4, 4), Rgba32, Rgba32, CELL_ALPHA)

// BLEND_CHANNEL: 8-bit destinations through the inverse palette (1->1 by palette colours,
// whatever color_mapping holds); 16-bit ones keep bit 15; 4->1 and 4->4 take the mask from
// sub & 15, and 4->4 writes the alpha byte where it is chosen.
#define STRETCH_CHANNEL_CELLS(X, ...)                                                 \
  X(__VA_ARGS__, CELL(1, 1), IndexColor8, IndexColor8, 0)                             \
  X(__VA_ARGS__, CELL(1, 2), IndexColor8, Rgb555, CELL_KEEP_BIT15)                    \
  X(__VA_ARGS__, CELL(1, 3), IndexColor8, Rgb24, 0)                                   \
  X(__VA_ARGS__, CELL(1, 4), IndexColor8, Rgba32, 0)                                  \
  X(__VA_ARGS__, CELL(2, 1), Rgb555, IndexColor8, 0)                                  \
  X(__VA_ARGS__, CELL(2, 2), Rgb555, Rgb555, CELL_KEEP_BIT15)                         \
  X(__VA_ARGS__, CELL(2, 3), Rgb555, Rgb24, 0)                                        \
  X(__VA_ARGS__, CELL(2, 4), Rgb555, Rgba32, 0)                                       \
  X(__VA_ARGS__, CELL(3, 1), Rgb24, IndexColor8, 0)                                   \
  X(__VA_ARGS__, CELL(3, 2) | CELL(4, 2), Rgb24, Rgb555, CELL_KEEP_BIT15)             \
  X(__VA_ARGS__, CELL(3, 3), Rgb24, Rgb24, 0)                                         \
  X(__VA_ARGS__, CELL(3, 4), Rgb24, Rgba32, 0)                                        \
  X(__VA_ARGS__, CELL(4, 1), Rgba32, IndexColor8, CELL_WIDE_MASK)                     \
  X(__VA_ARGS__, CELL(4, 3), Rgba32, Rgb24, 0)                                        \
  X(__VA_ARGS__, CELL(4, 4), Rgba32, Rgba32, CELL_WIDE_MASK | CELL_ALPHA)

// BLEND_TOP_BYTE: the top byte of the source's alpha form into the destination's, nothing
// converted.
#define STRETCH_TOP_BYTE_CELL(X, s, ...) \
  X(__VA_ARGS__, CELL(s, 1), AlphaForm<s>, AlphaForm<1>, 0) \
  X(__VA_ARGS__, CELL(s, 2), AlphaForm<s>, AlphaForm<2>, 0) \
  X(__VA_ARGS__, CELL(s, 3), AlphaForm<s>, AlphaForm<3>, 0) \
  X(__VA_ARGS__, CELL(s, 4), AlphaForm<s>, AlphaForm<4>, 0)
#define STRETCH_TOP_BYTE_CELLS(X, ...)       \
  STRETCH_TOP_BYTE_CELL(X, 1, __VA_ARGS__)   \
  STRETCH_TOP_BYTE_CELL(X, 2, __VA_ARGS__)   \
  STRETCH_TOP_BYTE_CELL(X, 3, __VA_ARGS__)   \
  STRETCH_TOP_BYTE_CELL(X, 4, __VA_ARGS__)

// BLEND_COVERAGE: 8-bit sources only, their bytes as coverage; a 32-bit destination's
// alpha moves toward 255.
#define STRETCH_COVERAGE_CELLS(X, ...)                        \
  X(__VA_ARGS__, CELL(1, 1), IndexNumber8, IndexColor8, 0)    \
  X(__VA_ARGS__, CELL(1, 2), IndexNumber8, Rgb555, 0)         \
  X(__VA_ARGS__, CELL(1, 3), IndexNumber8, Rgb24, 0)          \
  X(__VA_ARGS__, CELL(1, 4), IndexNumber8, Rgba32, CELL_ALPHA)

// The alpha-form sources of the over, mask, over-table, monotone and overlay-alpha rows,
// cells 4 to 13: cell 4 (S4 -> D4: IndexAlphaPair, IndexPair where it follows
// color_mapping) and 9 (flags COPY: CELL_COPY_WORD where the source word is copied).
#define STRETCH_ALPHA_SOURCE_CELLS(X, S4, D4, COPY, ...)                 \
  X(__VA_ARGS__, CELL(2, 1), S4, D4, 0)                                  \
  X(__VA_ARGS__, CELL(2, 2), IndexAlpha16, Rgb555, 0)                    \
  X(__VA_ARGS__, CELL(2, 3) | CELL(2, 4), IndexAlpha16, Rgb24, 0)        \
  X(__VA_ARGS__, CELL(3, 1), Rgb555Alpha24, IndexColor8, 0)              \
  X(__VA_ARGS__, CELL(3, 2), Rgb555Alpha24, Rgb555, COPY)                \
  X(__VA_ARGS__, CELL(3, 3) | CELL(3, 4), Rgb555Alpha24, Rgb24, 0)       \
  X(__VA_ARGS__, CELL(4, 1), Rgba32, IndexColor8, 0)                     \
  X(__VA_ARGS__, CELL(4, 2), Rgba32, Rgb555, 0)
// Cells 14 and 15: the 32-bit destination's alpha as ALPHA says.
#define STRETCH_ALPHA_SOURCE_TAIL(X, ALPHA, ...) \
  X(__VA_ARGS__, CELL(4, 3), Rgba32, Rgb24, 0)   \
  X(__VA_ARGS__, CELL(4, 4), Rgba32, Rgba32, ALPHA)

// BLEND_OVER: 3->2 copies the word at full weight; 4->4 composites the alpha.
#define STRETCH_OVER_CELLS(X, ...)                                                   \
  STRETCH_ALPHA_SOURCE_CELLS(X, IndexAlpha16, IndexColor8, CELL_COPY_WORD, __VA_ARGS__) \
  STRETCH_ALPHA_SOURCE_TAIL(X, CELL_ALPHA_COMPOSITE, __VA_ARGS__)
// BLEND_OVER_TINT and BLEND_OVER_TABLE: the computed colour everywhere; 2->1 follows
// color_mapping.
#define STRETCH_OVER_TINT_CELLS(X, ...)                                 \
  STRETCH_ALPHA_SOURCE_CELLS(X, IndexAlphaPair, IndexPair, 0, __VA_ARGS__) \
  STRETCH_ALPHA_SOURCE_TAIL(X, CELL_ALPHA_COMPOSITE, __VA_ARGS__)
// BLEND_BAND_MASK and BLEND_SOFT_MASK: 4->3 and 4->4 one kernel, the alpha kept.
#define STRETCH_MASK_CELLS(X, ...)                                                   \
  STRETCH_ALPHA_SOURCE_CELLS(X, IndexAlpha16, IndexColor8, CELL_COPY_WORD, __VA_ARGS__) \
  X(__VA_ARGS__, CELL(4, 3) | CELL(4, 4), Rgba32, Rgb24, 0)
// BLEND_OVERLAY_ALPHA: 4->4 moves the alpha toward 255.
#define STRETCH_OVERLAY_ALPHA_CELLS(X, ...)                                \
  STRETCH_ALPHA_SOURCE_CELLS(X, IndexAlpha16, IndexColor8, 0, __VA_ARGS__) \
  STRETCH_ALPHA_SOURCE_TAIL(X, CELL_ALPHA_OPAQUE, __VA_ARGS__)
// BLEND_MONOTONE: as BLEND_OVERLAY_ALPHA, 2->1 following color_mapping.
#define STRETCH_MONOTONE_CELLS(X, ...)                                  \
  STRETCH_ALPHA_SOURCE_CELLS(X, IndexAlphaPair, IndexPair, 0, __VA_ARGS__) \
  STRETCH_ALPHA_SOURCE_TAIL(X, CELL_ALPHA_OPAQUE, __VA_ARGS__)

// BLEND_OVERLAY: colour-form sources (24 and 32 bits read alike), the alpha kept.
#define STRETCH_OVERLAY_CELLS(X, ...)                                                \
  X(__VA_ARGS__, CELL(2, 1), Rgb555, IndexColor8, 0)                                 \
  X(__VA_ARGS__, CELL(2, 2), Rgb555, Rgb555, 0)                                      \
  X(__VA_ARGS__, CELL(2, 3) | CELL(2, 4), Rgb555, Rgb24, 0)                          \
  X(__VA_ARGS__, CELL(3, 1) | CELL(4, 1), Rgb24, IndexColor8, 0)                     \
  X(__VA_ARGS__, CELL(3, 2) | CELL(4, 2), Rgb24, Rgb555, 0)                          \
  X(__VA_ARGS__, CELL(3, 3) | CELL(3, 4) | CELL(4, 3) | CELL(4, 4), Rgb24, Rgb24, 0)

// BLEND_BENEATH: colour-form sources, alpha-form destinations; 2->3 copies the word where
// the source is written whole.
#define STRETCH_BENEATH_CELLS(X, ...)                                      \
  X(__VA_ARGS__, CELL(1, 2), IndexColor8, IndexAlpha16, 0)                 \
  X(__VA_ARGS__, CELL(1, 3), IndexColor8, Rgb555Alpha24, 0)                \
  X(__VA_ARGS__, CELL(1, 4), IndexColor8, Rgba32, 0)                       \
  X(__VA_ARGS__, CELL(2, 2), Rgb555, IndexAlpha16, 0)                      \
  X(__VA_ARGS__, CELL(2, 3), Rgb555, Rgb555Alpha24, CELL_COPY_WORD)        \
  X(__VA_ARGS__, CELL(2, 4), Rgb555, Rgba32, 0)                            \
  X(__VA_ARGS__, CELL(3, 2) | CELL(4, 2), Rgb24, IndexAlpha16, 0)          \
  X(__VA_ARGS__, CELL(3, 3) | CELL(4, 3), Rgb24, Rgb555Alpha24, 0)         \
  X(__VA_ARGS__, CELL(3, 4) | CELL(4, 4), Rgb24, Rgba32, 0)

// BLEND_ATOP: both sides in alpha form; 3->3 copies the word.
#define STRETCH_ATOP_CELLS(X, ...)                                         \
  X(__VA_ARGS__, CELL(2, 2), IndexAlpha16, IndexAlpha16, 0)                \
  X(__VA_ARGS__, CELL(2, 3), IndexAlpha16, Rgb555Alpha24, 0)               \
  X(__VA_ARGS__, CELL(2, 4), IndexAlpha16, Rgba32, 0)                      \
  X(__VA_ARGS__, CELL(3, 2), Rgb555Alpha24, IndexAlpha16, 0)               \
  X(__VA_ARGS__, CELL(4, 2), Rgba32, IndexAlpha16, 0)                      \
  X(__VA_ARGS__, CELL(3, 3), Rgb555Alpha24, Rgb555Alpha24, CELL_COPY_WORD) \
  X(__VA_ARGS__, CELL(4, 3), Rgba32, Rgb555Alpha24, 0)                     \
  X(__VA_ARGS__, CELL(3, 4), Rgb555Alpha24, Rgba32, 0)                     \
  X(__VA_ARGS__, CELL(4, 4), Rgba32, Rgba32, 0)

#define STRETCH_KERNEL_ROWS(X)                                                             \
  X(BLEND_COPY, SourceRule, STRETCH_COPY_CELLS, 0)                                         \
  X(BLEND_KEY, SourceRule, STRETCH_KEY_CELLS, CELL_KEY_SOURCE | CELL_KEY_IGNORES_BIT15)    \
  X(BLEND_DEST_KEY, SourceRule, STRETCH_DEST_KEY_CELLS, CELL_KEY_DEST)                     \
  X(BLEND_ALPHA, ConstAlphaRule, STRETCH_ALPHA_CELLS, 0)                                   \
  X(BLEND_ALPHA_KEY, ConstAlphaRule, STRETCH_ALPHA_KEY_CELLS, CELL_KEY_SOURCE)             \
  X(BLEND_TINT, TintRule, STRETCH_TINT_CELLS, 0)                                           \
  X(BLEND_KEY_TINT, TintRule, STRETCH_KEY_TINT_CELLS, CELL_KEY_SOURCE)                     \
  X(BLEND_ADD, AddRule, STRETCH_ARITHMETIC_CELLS, 0)                                       \
  X(BLEND_SUB, SubRule, STRETCH_ARITHMETIC_CELLS, 0)                                       \
  X(BLEND_MUL, CombineRule<MultiplyOp>, STRETCH_ARITHMETIC_CELLS, 0)                       \
  X(BLEND_AND, CombineRule<AndOp>, STRETCH_ARITHMETIC_CELLS, 0)                            \
  X(BLEND_OR, CombineRule<OrOp>, STRETCH_ARITHMETIC_CELLS, 0)                              \
  X(BLEND_XOR, CombineRule<XorOp>, STRETCH_ARITHMETIC_CELLS, 0)                            \
  X(BLEND_SCREEN, CombineRule<ScreenOp>, STRETCH_ARITHMETIC_CELLS, 0)                      \
  X(BLEND_LIGHTEN, CombineRule<LightenOp>, STRETCH_ARITHMETIC_CELLS, 0)                    \
  X(BLEND_DARKEN, CombineRule<DarkenOp>, STRETCH_ARITHMETIC_CELLS, 0)                      \
  X(BLEND_CHANNEL, ChannelRule, STRETCH_CHANNEL_CELLS, 0)                                  \
  X(BLEND_TOP_BYTE, SourceRule, STRETCH_TOP_BYTE_CELLS, CELL_ALPHA_ONLY)                   \
  X(BLEND_COVERAGE, CoverageRule, STRETCH_COVERAGE_CELLS, 0)                              \
  X(BLEND_OVER, OverRule, STRETCH_OVER_CELLS, 0)                                           \
  X(BLEND_BENEATH, BeneathDestRule, STRETCH_BENEATH_CELLS, 0)                              \
  X(BLEND_ATOP, AtopRule, STRETCH_ATOP_CELLS, 0)                                           \
  X(BLEND_OVER_TINT, OverTintRule, STRETCH_OVER_TINT_CELLS, 0)                             \
  X(BLEND_BAND_MASK, BandMaskRule, STRETCH_MASK_CELLS, 0)                                  \
  X(BLEND_SOFT_MASK, SoftMaskRule, STRETCH_MASK_CELLS, 0)                                  \
  X(BLEND_MONOTONE, MonotoneRule, STRETCH_MONOTONE_CELLS, 0)                               \
  X(BLEND_OVER_TABLE, OverTableRule, STRETCH_OVER_TINT_CELLS, 0)                           \
  X(BLEND_OVERLAY, OverlayRule, STRETCH_OVERLAY_CELLS, 0)                                  \
  X(BLEND_OVERLAY_ALPHA, OverlayAlphaRule, STRETCH_OVERLAY_ALPHA_CELLS, 0)

// The masked table (the attached plane's byte as the source's alpha, the source in colour
// form, every width): cells 0 to 9 and 12, 13; C0 the 1->1 formats (IndexPair where it
// follows color_mapping), COPY the flags of 2->2.
#define STRETCH_MASKED_HEAD_CELLS(X, C0, COPY, ...)                    \
  X(__VA_ARGS__, CELL(1, 1), C0, C0, 0)                                \
  X(__VA_ARGS__, CELL(1, 2), IndexColor8, Rgb555, 0)                   \
  X(__VA_ARGS__, CELL(1, 3) | CELL(1, 4), IndexColor8, Rgb24, 0)       \
  X(__VA_ARGS__, CELL(2, 1), Rgb555, IndexColor8, 0)                   \
  X(__VA_ARGS__, CELL(2, 2), Rgb555, Rgb555, COPY)                     \
  X(__VA_ARGS__, CELL(2, 3) | CELL(2, 4), Rgb555, Rgb24, 0)            \
  X(__VA_ARGS__, CELL(3, 1) | CELL(4, 1), Rgb24, IndexColor8, 0)       \
  X(__VA_ARGS__, CELL(3, 2) | CELL(4, 2), Rgb24, Rgb555, 0)
// Over and over-tint: 24 and 32 bits into 32 composite the alpha.
#define STRETCH_MASKED_OVER_TAIL(X, ...)                    \
  X(__VA_ARGS__, CELL(3, 3) | CELL(4, 3), Rgb24, Rgb24, 0)  \
  X(__VA_ARGS__, CELL(3, 4) | CELL(4, 4), Rgb24, Rgba32, CELL_ALPHA_COMPOSITE)
#define STRETCH_MASKED_OVER_CELLS(X, ...)                                   \
  STRETCH_MASKED_HEAD_CELLS(X, IndexColor8, CELL_COPY_WORD, __VA_ARGS__)    \
  STRETCH_MASKED_OVER_TAIL(X, __VA_ARGS__)
#define STRETCH_MASKED_OVER_TINT_CELLS(X, ...)                \
  STRETCH_MASKED_HEAD_CELLS(X, IndexPair, 0, __VA_ARGS__)     \
  STRETCH_MASKED_OVER_TAIL(X, __VA_ARGS__)
// The mask modes: the alpha kept.
#define STRETCH_MASKED_MASK_CELLS(X, ...)                                   \
  STRETCH_MASKED_HEAD_CELLS(X, IndexColor8, CELL_COPY_WORD, __VA_ARGS__)    \
  X(__VA_ARGS__, CELL(3, 3) | CELL(3, 4) | CELL(4, 3) | CELL(4, 4), Rgb24, Rgb24, 0)

#define STRETCH_MASKED_KERNEL_ROWS(X)                                     \
  X(BLEND_OVER, OverRule, STRETCH_MASKED_OVER_CELLS, 0)                   \
  X(BLEND_OVER_TINT, OverTintRule, STRETCH_MASKED_OVER_TINT_CELLS, 0)     \
  X(BLEND_BAND_MASK, BandMaskRule, STRETCH_MASKED_MASK_CELLS, 0)          \
  X(BLEND_SOFT_MASK, SoftMaskRule, STRETCH_MASKED_MASK_CELLS, 0)
