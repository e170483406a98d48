// The scaled blit's kernel tables, built at compile time from stretch_cells.h.
#include "graphics/blend/stretch_kernels.h"

#include "graphics/blend/kernel_table_build.h"
#include "graphics/blend/stretch_cells.h"

// Expands the cell lists into constexpr arrays of kernel lines, builds the plain and the masked
// table from them and checks at compile time which cells are filled. A wrong list therefore stops
// the build instead of leaving a null kernel to be called. Two references at the end publish the
// tables, which are otherwise private here. The pointer below is separate run-time state: it
// starts null, and each kernel copies it into its context before its rows run, so it must be set
// before the call.
const uint8_t* g_stretchBlendTable;

namespace {

// The line ends in a comma, so the expanded rows can stand directly before the closing entry. Row
// and cell flags are ORed into one template argument, which gives each combination its own kernel.
#define STRETCH_KERNEL_LINE(mode, Rule, row_flags, cells, Src, Dst, flags) \
  {mode, cells, StretchKernelOf<Rule, Src, Dst, (row_flags) | (flags)>::kFunction},
// kMasked does not exist in the IndexAlphaPair to IndexPair specialisation, so a masked row that
// names this pair does not compile.
#define STRETCH_MASKED_LINE(mode, Rule, row_flags, cells, Src, Dst, flags) \
  {mode, cells, StretchKernelOf<Rule, Src, Dst, (row_flags) | (flags)>::kMasked},
// CELLS is itself a macro: it receives the line macro by name and applies it to each of its cells.
#define STRETCH_ROW_LINES(mode, Rule, CELLS, row_flags) \
  CELLS(STRETCH_KERNEL_LINE, mode, Rule, row_flags)
#define STRETCH_MASKED_ROW_LINES(mode, Rule, CELLS, row_flags) \
  CELLS(STRETCH_MASKED_LINE, mode, Rule, row_flags)
// Each list ends with a line of no cells, so that it may be empty.
constexpr KernelLine<StretchBlitKernel> kKernelLines[] = {
    STRETCH_KERNEL_ROWS(STRETCH_ROW_LINES){BLEND_COPY, 0, nullptr}};
constexpr KernelLine<StretchBlitMaskedKernel> kMaskedLines[] = {
    STRETCH_MASKED_KERNEL_ROWS(STRETCH_MASKED_ROW_LINES){BLEND_OVER, 0, nullptr}};
#undef STRETCH_MASKED_ROW_LINES
#undef STRETCH_ROW_LINES
#undef STRETCH_MASKED_LINE
#undef STRETCH_KERNEL_LINE

using PlainTable = KernelTable<StretchBlitKernel, BLEND_KERNEL_ROWS>;
using MaskedTable = KernelTable<StretchBlitMaskedKernel, BLEND_MASKED_ROWS>;

static_assert(CellsNamedOnce(kKernelLines, 0, BLEND_KERNEL_ROWS),
              "a cell of the scaled blit's table is named twice");
// Masked rows are stored from BLEND_MASKED_FIRST on, so mode 7 is row 0.
static_assert(CellsNamedOnce(kMaskedLines, BLEND_MASKED_FIRST, BLEND_MASKED_ROWS),
              "a cell of the scaled blit's masked table is named twice");

// Being constexpr lets the assertions below read the finished table.
constexpr PlainTable kKernels = BuildKernelTable<PlainTable>(kKernelLines, 0);
static_assert(RowsFull(kKernels, BLEND_COPY, BLEND_KEY_TINT),
              "the copy, key, alpha and tint modes draw in every cell");
static_assert(RowsFull(kKernels, BLEND_ADD, BLEND_TOP_BYTE),
              "the arithmetic, channel and top-byte modes draw in every cell");
// Equal counts for the whole row and for the 8-bit source range prove that no cell outside the
// range is filled. The end is exclusive, hence the + 1.
static_assert(FilledCells(kKernels, BLEND_COVERAGE) == 4 &&
                  FilledCells(kKernels, BLEND_COVERAGE, KernelCellIndex(1, 1),
                              KernelCellIndex(1, 4) + 1) == 4,
              "coverage draws from 8-bit sources only");

// The compositing rows: nothing from 8-bit sources where the source carries the alpha,
// nothing into 8-bit destinations where the destination does.
constexpr bool FromWideSources(const PlainTable& table, int mode) {
  // Twelve cells in all and twelve from cell 4 on leave none for cells 0 to 3, the 8-bit sources.
  return FilledCells(table, mode) == 12 &&
         FilledCells(table, mode, KernelCellIndex(2, 1), BLEND_KERNEL_CELLS) == 12;
}
static_assert(FromWideSources(kKernels, BLEND_OVER) && FromWideSources(kKernels, BLEND_OVER_TINT) &&
                  FromWideSources(kKernels, BLEND_BAND_MASK) &&
                  FromWideSources(kKernels, BLEND_SOFT_MASK) &&
                  FromWideSources(kKernels, BLEND_MONOTONE) &&
                  FromWideSources(kKernels, BLEND_OVER_TABLE) &&
                  FromWideSources(kKernels, BLEND_OVERLAY) &&
                  FromWideSources(kKernels, BLEND_OVERLAY_ALPHA),
              "the over, mask, table, overlay and monotone rows draw from 16 bits up");
// Cell 6 is source 6 / 4 + 1 = 2 and destination remainder 2, so it must be filled for
// first_source 2; cell 4 has remainder 0, an 8-bit destination, and must be null.
constexpr bool IntoWideDestinations(const PlainTable& table, int mode, int first_source) {
  for (int cell = 0; cell < BLEND_KERNEL_CELLS; ++cell)
    if ((table.cells[mode][cell] != nullptr) != (cell % 4 != 0 && cell / 4 + 1 >= first_source))
      return false;
  return true;
}
// This demands 12 filled cells for beneath and 9 for atop.
static_assert(IntoWideDestinations(kKernels, BLEND_BENEATH, 1) &&
                  IntoWideDestinations(kKernels, BLEND_ATOP, 2),
              "beneath and atop draw into 16 bits up, atop from 16 bits up");

// The masked rows of BLEND_BENEATH and BLEND_ATOP stay empty.
constexpr MaskedTable kMaskedKernels =
    BuildKernelTable<MaskedTable>(kMaskedLines, BLEND_MASKED_FIRST);
static_assert(FilledCells(kMaskedKernels, BLEND_BENEATH - BLEND_MASKED_FIRST) == 0 &&
                  FilledCells(kMaskedKernels, BLEND_ATOP - BLEND_MASKED_FIRST) == 0,
              "beneath and atop draw no masked kernel");
// Here 8-bit sources are served too, unlike in the plain rows, since the mask byte stands in for
// the source's alpha.
static_assert(FilledCells(kMaskedKernels, BLEND_OVER - BLEND_MASKED_FIRST) == 16 &&
                  FilledCells(kMaskedKernels, BLEND_OVER_TINT - BLEND_MASKED_FIRST) == 16 &&
                  FilledCells(kMaskedKernels, BLEND_BAND_MASK - BLEND_MASKED_FIRST) == 16 &&
                  FilledCells(kMaskedKernels, BLEND_SOFT_MASK - BLEND_MASKED_FIRST) == 16,
              "the masked over, over-tint and mask rows draw in every cell");

}  // namespace

const StretchBlitKernel (&g_stretchBlitKernels)[BLEND_KERNEL_ROWS][BLEND_KERNEL_CELLS] =
    kKernels.cells;
// Callers subtract BLEND_MASKED_FIRST from the mode, and must not call through the beneath and
// atop rows, which hold no kernel.
const StretchBlitMaskedKernel (&g_stretchBlitMaskedKernels)[BLEND_MASKED_ROWS]
                                                          [BLEND_KERNEL_CELLS] =
    kMaskedKernels.cells;
