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
  X(BLEND_COVERAGE, CoverageRule, STRETCH_COVERAGE_CELLS, 0)

// The masked table: none of its rows is listed yet (every masked cell is empty).
#define STRETCH_MASKED_KERNEL_ROWS(X)
