// The scaled blit's kernel tables, built at compile time from stretch_cells.h.
#include "graphics/blend/stretch_kernels.h"

#include "graphics/blend/stretch_cells.h"

const uint8_t* g_stretchBlendTable;

namespace {

struct KernelLine {
  int mode;
  uint32_t cells;
  StretchBlitKernel kernel;
};

#define STRETCH_KERNEL_LINE(mode, Rule, row_flags, cells, Src, Dst, flags) \
  {mode, cells, StretchKernelOf<Rule, Src, Dst, (row_flags) | (flags)>::kFunction},
#define STRETCH_ROW_LINES(mode, Rule, CELLS, row_flags) \
  CELLS(STRETCH_KERNEL_LINE, mode, Rule, row_flags)
constexpr KernelLine kKernelLines[] = {STRETCH_KERNEL_ROWS(STRETCH_ROW_LINES)};
#undef STRETCH_ROW_LINES
#undef STRETCH_KERNEL_LINE

struct KernelTable {
  StretchBlitKernel cells[BLEND_KERNEL_ROWS][BLEND_KERNEL_CELLS];
};
struct MaskedKernelTable {
  StretchBlitMaskedKernel cells[BLEND_MASKED_ROWS][BLEND_KERNEL_CELLS];
};

constexpr KernelTable BuildKernelTable() {
  KernelTable table{};
  for (const KernelLine& line : kKernelLines)
    for (int cell = 0; cell < BLEND_KERNEL_CELLS; ++cell)
      if (line.cells >> cell & 1) table.cells[line.mode][cell] = line.kernel;
  return table;
}

// Every cell is named by one line at most.
constexpr bool CellsNamedOnce() {
  uint32_t named[BLEND_KERNEL_ROWS] = {};
  for (const KernelLine& line : kKernelLines) {
    if (named[line.mode] & line.cells) return false;
    named[line.mode] |= line.cells;
  }
  return true;
}
static_assert(CellsNamedOnce(), "a cell of the scaled blit's table is named twice");

// The filled cells of a mode's row among cells [first, end).
constexpr int FilledCells(const KernelTable& table, int mode, int first = 0,
                          int end = BLEND_KERNEL_CELLS) {
  int n = 0;
  for (int cell = first; cell < end; ++cell) n += table.cells[mode][cell] != nullptr;
  return n;
}

// Whether every cell of the rows of modes first to last is filled.
constexpr bool RowsFull(const KernelTable& table, int first, int last) {
  for (int mode = first; mode <= last; ++mode)
    if (FilledCells(table, mode) != BLEND_KERNEL_CELLS) return false;
  return true;
}

constexpr KernelTable kKernels = BuildKernelTable();
static_assert(RowsFull(kKernels, BLEND_COPY, BLEND_KEY_TINT),
              "the copy, key, alpha and tint modes draw in every cell");
static_assert(RowsFull(kKernels, BLEND_ADD, BLEND_TOP_BYTE),
              "the arithmetic, channel and top-byte modes draw in every cell");
static_assert(FilledCells(kKernels, BLEND_COVERAGE) == 4 &&
                  FilledCells(kKernels, BLEND_COVERAGE, KernelCellIndex(1, 1),
                              KernelCellIndex(1, 4) + 1) == 4,
              "coverage draws from 8-bit sources only");

// The masked rows (over, over-tint, band mask, soft mask with an attached plane) are
// empty until their kernels are listed.
constexpr MaskedKernelTable kMaskedKernels{};

}  // namespace

const StretchBlitKernel (&g_stretchBlitKernels)[BLEND_KERNEL_ROWS][BLEND_KERNEL_CELLS] =
    kKernels.cells;
const StretchBlitMaskedKernel (&g_stretchBlitMaskedKernels)[BLEND_MASKED_ROWS]
                                                          [BLEND_KERNEL_CELLS] =
    kMaskedKernels.cells;
