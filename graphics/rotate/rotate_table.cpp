// The nearest rotating blit's kernel tables, built at compile time from rotate_cells.h; the
// kernels themselves are instantiated by the group sources.
#include "graphics/rotate/rotate_cells.h"
#include "graphics/rotate/rotate_kernels.h"

const uint8_t* g_rotateBlendTable;

ROTATE_KERNEL_ROWS(ROTATE_DECLARE_ROW)
ROTATE_MASKED_KERNEL_ROWS(ROTATE_DECLARE_MASKED_ROW)

namespace {

template <class Kernel>
struct KernelLine {
  int mode;
  uint32_t cells;
  Kernel kernel;
};

#define ROTATE_TABLE_LINE(mode, Rule, row_flags, cells, Src, Dst, flags) \
  {mode, cells, &ROTATE_KERNEL_CLASS(Rule, row_flags, Src, Dst, flags)::Run},
#define ROTATE_TABLE_ROW(mode, Rule, CELLS, row_flags) \
  CELLS(ROTATE_TABLE_LINE, mode, Rule, row_flags)
// Each list ends with a line of no cells, so that it may be empty.
constexpr KernelLine<RotateBlitKernel> kKernelLines[] = {
    ROTATE_KERNEL_ROWS(ROTATE_TABLE_ROW){BLEND_COPY, 0, nullptr}};
#define ROTATE_MASKED_TABLE_LINE(mode, Rule, row_flags, cells, Src, Dst, flags) \
  {mode, cells, &ROTATE_MASKED_KERNEL_CLASS(Rule, row_flags, Src, Dst, flags)::Run},
#define ROTATE_MASKED_TABLE_ROW(mode, Rule, CELLS, row_flags) \
  CELLS(ROTATE_MASKED_TABLE_LINE, mode, Rule, row_flags)
constexpr KernelLine<RotateBlitMaskedKernel> kMaskedLines[] = {
    ROTATE_MASKED_KERNEL_ROWS(ROTATE_MASKED_TABLE_ROW){BLEND_OVER, 0, nullptr}};
#undef ROTATE_MASKED_TABLE_ROW
#undef ROTATE_MASKED_TABLE_LINE
#undef ROTATE_TABLE_ROW
#undef ROTATE_TABLE_LINE

template <class Kernel, int Rows>
struct KernelTable {
  Kernel cells[Rows][BLEND_KERNEL_CELLS];
};
using PlainTable = KernelTable<RotateBlitKernel, BLEND_KERNEL_ROWS>;
using MaskedTable = KernelTable<RotateBlitMaskedKernel, BLEND_MASKED_ROWS>;

template <class Table, class Line, size_t N>
constexpr Table BuildKernelTable(const Line (&lines)[N], int first) {
  Table table{};
  for (const Line& line : lines)
    for (int cell = 0; cell < BLEND_KERNEL_CELLS; ++cell)
      if (line.cells >> cell & 1) table.cells[line.mode - first][cell] = line.kernel;
  return table;
}

// Every cell is named by one line at most, of a mode in [first, first + rows).
template <class Line, size_t N>
constexpr bool CellsNamedOnce(const Line (&lines)[N], int first, int rows) {
  uint32_t named[BLEND_KERNEL_ROWS] = {};
  for (const Line& line : lines) {
    if (line.mode < first || line.mode >= first + rows) return false;
    if (named[line.mode - first] & line.cells) return false;
    named[line.mode - first] |= line.cells;
  }
  return true;
}
static_assert(CellsNamedOnce(kKernelLines, 0, BLEND_KERNEL_ROWS),
              "a cell of the rotating blit's table is named twice");
static_assert(CellsNamedOnce(kMaskedLines, BLEND_MASKED_FIRST, BLEND_MASKED_ROWS),
              "a cell of the rotating blit's masked table is named twice");

template <class Table>
constexpr int FilledCells(const Table& table, int row) {
  int n = 0;
  for (int cell = 0; cell < BLEND_KERNEL_CELLS; ++cell) n += table.cells[row][cell] != nullptr;
  return n;
}
template <class Table>
constexpr bool RowsFull(const Table& table, int first, int last) {
  for (int mode = first; mode <= last; ++mode)
    if (FilledCells(table, mode) != BLEND_KERNEL_CELLS) return false;
  return true;
}
// The cells of a row that hold a kernel, as a mask of KernelCellIndex bits.
template <class Table>
constexpr uint32_t RowCells(const Table& table, int row) {
  uint32_t cells = 0;
  for (int cell = 0; cell < BLEND_KERNEL_CELLS; ++cell)
    if (table.cells[row][cell]) cells |= 1u << cell;
  return cells;
}
constexpr uint32_t kEightBitSources = CELL(1, 1) | CELL(1, 2) | CELL(1, 3) | CELL(1, 4);
constexpr uint32_t kEightBitDests = CELL(1, 1) | CELL(2, 1) | CELL(3, 1) | CELL(4, 1);

constexpr PlainTable kKernels = BuildKernelTable<PlainTable>(kKernelLines, 0);
static_assert(RowsFull(kKernels, BLEND_COPY, BLEND_KEY_TINT),
              "the copy, key, alpha and tint modes draw in every cell");
static_assert(RowsFull(kKernels, BLEND_ADD, BLEND_TOP_BYTE),
              "the arithmetic, channel and top-byte modes draw in every cell");

static_assert(RowCells(kKernels, BLEND_OVER) == (0xFFFFu & ~kEightBitSources) &&
                  RowCells(kKernels, BLEND_OVER_TINT) == (0xFFFFu & ~kEightBitSources) &&
                  RowCells(kKernels, BLEND_BAND_MASK) == (0xFFFFu & ~kEightBitSources) &&
                  RowCells(kKernels, BLEND_SOFT_MASK) == (0xFFFFu & ~kEightBitSources) &&
                  RowCells(kKernels, BLEND_MONOTONE) == (0xFFFFu & ~kEightBitSources) &&
                  RowCells(kKernels, BLEND_OVER_TABLE) == (0xFFFFu & ~kEightBitSources) &&
                  RowCells(kKernels, BLEND_OVERLAY) == (0xFFFFu & ~kEightBitSources) &&
                  RowCells(kKernels, BLEND_OVERLAY_ALPHA) == (0xFFFFu & ~kEightBitSources),
              "the alpha-form and blend-table modes draw from every source but an 8-bit one");
static_assert(RowCells(kKernels, BLEND_COVERAGE) == kEightBitSources,
              "coverage draws from 8-bit sources only");
static_assert(RowCells(kKernels, BLEND_BENEATH) == (0xFFFFu & ~kEightBitDests),
              "beneath draws into every destination but an 8-bit one");
static_assert(RowCells(kKernels, BLEND_ATOP) == (0xFFFFu & ~kEightBitSources & ~kEightBitDests),
              "atop draws where both sides carry alpha");

constexpr MaskedTable kMaskedKernels =
    BuildKernelTable<MaskedTable>(kMaskedLines, BLEND_MASKED_FIRST);
static_assert(FilledCells(kMaskedKernels, BLEND_BENEATH - BLEND_MASKED_FIRST) == 0 &&
                  FilledCells(kMaskedKernels, BLEND_ATOP - BLEND_MASKED_FIRST) == 0,
              "beneath and atop draw no masked kernel");
static_assert(RowsFull(kMaskedKernels, BLEND_OVER - BLEND_MASKED_FIRST,
                       BLEND_OVER - BLEND_MASKED_FIRST) &&
                  RowsFull(kMaskedKernels, BLEND_OVER_TINT - BLEND_MASKED_FIRST,
                           BLEND_SOFT_MASK - BLEND_MASKED_FIRST),
              "the masked over, over-tint and mask rows draw in every cell");

}  // namespace

const RotateBlitKernel (&g_rotateBlitKernels)[BLEND_KERNEL_ROWS][BLEND_KERNEL_CELLS] =
    kKernels.cells;
const RotateBlitMaskedKernel (&g_rotateBlitMaskedKernels)[BLEND_MASKED_ROWS]
                                                        [BLEND_KERNEL_CELLS] =
    kMaskedKernels.cells;
