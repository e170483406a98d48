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

constexpr int FilledCells(const KernelTable& table, int mode) {
  int n = 0;
  for (int cell = 0; cell < BLEND_KERNEL_CELLS; ++cell) n += table.cells[mode][cell] != nullptr;
  return n;
}

constexpr KernelTable kKernels = BuildKernelTable();
static_assert(FilledCells(kKernels, BLEND_COPY) == 16 && FilledCells(kKernels, BLEND_KEY) == 16 &&
                  FilledCells(kKernels, BLEND_DEST_KEY) == 16 &&
                  FilledCells(kKernels, BLEND_ALPHA) == 16 &&
                  FilledCells(kKernels, BLEND_ALPHA_KEY) == 16 &&
                  FilledCells(kKernels, BLEND_TINT) == 16 &&
                  FilledCells(kKernels, BLEND_KEY_TINT) == 16,
              "the copy, key, alpha and tint modes draw in every cell");
static_assert(FilledCells(kKernels, BLEND_ADD) == 16 && FilledCells(kKernels, BLEND_DARKEN) == 16 &&
                  FilledCells(kKernels, BLEND_CHANNEL) == 16 &&
                  FilledCells(kKernels, BLEND_TOP_BYTE) == 16,
              "the arithmetic, channel and top-byte modes draw in every cell");
static_assert(FilledCells(kKernels, BLEND_COVERAGE) == 4 &&
                  kKernels.cells[BLEND_COVERAGE][KernelCellIndex(1, 4)] != nullptr,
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
