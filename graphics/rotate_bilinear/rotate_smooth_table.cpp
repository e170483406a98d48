// The smooth rotating blit's kernel table, built at compile time from
// rotate_smooth_cells.h: its bilinear kernels (instantiated by the group sources) and the
// nearest family's kernels of the modes that sample the nearest pixel.
#include "graphics/rotate/rotate_table_build.h"
#include "graphics/rotate_bilinear/rotate_smooth_cells.h"

// Bilinear and nearest kernels are merged into one table, which RotateBlitPlaneSmooth hands to the
// shared rotating dispatch. This works because the Run functions of both families have the same
// signature, so the dispatch need not know which way a mode samples. Both sets of rows are first
// declared, then expanded into a single list of lines, built into the table and checked against
// the cells each mode must fill.
ROTATE_SMOOTH_BILINEAR_ROWS(ROTATE_SMOOTH_DECLARE_ROW)
ROTATE_SMOOTH_NEAREST_ROWS(ROTATE_DECLARE_ROW)

namespace {

using namespace rotate;

#define ROTATE_NEAREST_LINE(mode, Rule, row_flags, cells, Src, Dst, flags) \
  {mode, cells, &ROTATE_KERNEL_CLASS(Rule, row_flags, Src, Dst, flags)::Run},
#define ROTATE_NEAREST_ROW(mode, Rule, CELLS, row_flags) \
  CELLS(ROTATE_NEAREST_LINE, mode, Rule, row_flags)
// Bilinear rows carry one more argument than nearest ones, the index kind, which becomes part of
// the kernel's type. The two families therefore need separate line and row macros, though both
// yield the same kind of table line.
#define ROTATE_BILINEAR_LINE(mode, Rule, row_flags, kind, cells, Src, Dst, flags) \
  {mode, cells, &ROTATE_SMOOTH_KERNEL_CLASS(Rule, row_flags, kind, Src, Dst, flags)::Run},
#define ROTATE_BILINEAR_ROW(mode, Rule, CELLS, row_flags, kind) \
  CELLS(ROTATE_BILINEAR_LINE, mode, Rule, row_flags, kind)
// The list ends with a line of no cells, so that it may be empty.
constexpr KernelLine<RotateBlitKernel> kKernelLines[] = {
    ROTATE_SMOOTH_BILINEAR_ROWS(ROTATE_BILINEAR_ROW)
    ROTATE_SMOOTH_NEAREST_ROWS(ROTATE_NEAREST_ROW){BLEND_COPY, 0, nullptr}};
#undef ROTATE_BILINEAR_ROW
#undef ROTATE_BILINEAR_LINE
#undef ROTATE_NEAREST_ROW
#undef ROTATE_NEAREST_LINE

// Since both families share the list, this also catches a mode named in both the bilinear and the
// nearest rows. Moving a mode from one to the other means taking it out of the first.
static_assert(CellsNamedOnce(kKernelLines, 0, BLEND_KERNEL_ROWS),
              "a cell of the smooth rotating blit's table is named twice");

constexpr PlainTable kKernels = BuildKernelTable<PlainTable>(kKernelLines, 0);
// The first range mixes families: copy, alpha and tint are bilinear, while key and key-tint are
// nearest. A mode left out of both sets of rows leaves its row empty and fails here.
static_assert(RowsFull(kKernels, BLEND_COPY, BLEND_KEY_TINT) &&
                  RowsFull(kKernels, BLEND_CHANNEL, BLEND_TOP_BYTE),
              "the copy, key, alpha, tint, channel and top-byte modes draw in every cell");
static_assert(RowsFull(kKernels, BLEND_ADD, BLEND_DARKEN),
              "the arithmetic and combining modes draw in every cell");

// The cells of a row that hold a kernel, as a mask of KernelCellIndex bits.
constexpr uint32_t SmoothRowCells(const PlainTable& table, int row) {
  uint32_t cells = 0;
  for (int cell = 0; cell < BLEND_KERNEL_CELLS; ++cell)
    if (table.cells[row][cell]) cells |= 1u << cell;
  return cells;
}
constexpr uint32_t kFromEightBits = CELL(1, 1) | CELL(1, 2) | CELL(1, 3) | CELL(1, 4);
constexpr uint32_t kIntoEightBits = CELL(1, 1) | CELL(2, 1) | CELL(3, 1) | CELL(4, 1);
static_assert(SmoothRowCells(kKernels, BLEND_OVER) == (0xFFFFu & ~kFromEightBits) &&
                  SmoothRowCells(kKernels, BLEND_OVER_TINT) == (0xFFFFu & ~kFromEightBits) &&
                  SmoothRowCells(kKernels, BLEND_BAND_MASK) == (0xFFFFu & ~kFromEightBits) &&
                  SmoothRowCells(kKernels, BLEND_SOFT_MASK) == (0xFFFFu & ~kFromEightBits) &&
                  SmoothRowCells(kKernels, BLEND_MONOTONE) == (0xFFFFu & ~kFromEightBits) &&
                  SmoothRowCells(kKernels, BLEND_OVER_TABLE) == (0xFFFFu & ~kFromEightBits),
              "over, over-tint, the masks, monotone and over-table draw from every source "
              "but an 8-bit one");
static_assert(SmoothRowCells(kKernels, BLEND_OVERLAY) == (0xFFFFu & ~kFromEightBits) &&
                  SmoothRowCells(kKernels, BLEND_OVERLAY_ALPHA) == (0xFFFFu & ~kFromEightBits),
              "the overlay modes draw from every source but an 8-bit one");
// Beneath reads no source alpha, so it keeps 1>2, 1>3 and 1>4, which atop lacks. Coverage is the
// reverse of over, filling just the four cells that over leaves empty.
static_assert(SmoothRowCells(kKernels, BLEND_BENEATH) == (0xFFFFu & ~kIntoEightBits) &&
                  SmoothRowCells(kKernels, BLEND_ATOP) ==
                      (0xFFFFu & ~kFromEightBits & ~kIntoEightBits) &&
                  SmoothRowCells(kKernels, BLEND_COVERAGE) == kFromEightBits,
              "beneath draws into all but 8 bits, atop between alpha forms, coverage from 8 "
              "bits");

}  // namespace

// The reference exposes the table without copying it. No masked table is built here, as the smooth
// family uses the nearest one.
const RotateBlitKernel (&g_rotateBlitSmoothKernels)[BLEND_KERNEL_ROWS][BLEND_KERNEL_CELLS] =
    kKernels.cells;
