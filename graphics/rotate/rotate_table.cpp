// The nearest rotating blit's kernel tables, built at compile time from rotate_cells.h; the
// kernels themselves are instantiated by the group sources.
#include "graphics/rotate/rotate_cells.h"
#include "graphics/rotate/rotate_kernels.h"
#include "graphics/rotate/rotate_table_build.h"

// The lists in rotate_cells.h are expanded twice here, first to declare the kernel classes and
// then as lines that pair a mode and a cell mask with the address of a class's Run.
// BuildKernelTable turns those lines into a plain and a masked table, indexed by row and then by
// cell. The assertions compare the filled cells with what each group of modes must draw, so a
// wrong list stops the build. The blend table pointer starts out null.
const uint8_t* g_rotateBlendTable;

// These declarations let the lists below take the address of each Run without emitting its code
// here, so the link needs a group source that instantiates every row named.
ROTATE_KERNEL_ROWS(ROTATE_DECLARE_ROW)
ROTATE_MASKED_KERNEL_ROWS(ROTATE_DECLARE_MASKED_ROW)

namespace {

using namespace rotate;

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
// Rows of this table count from BLEND_MASKED_FIRST, so the closing line names BLEND_OVER, a mode
// that has a row here.
constexpr KernelLine<RotateBlitMaskedKernel> kMaskedLines[] = {
    ROTATE_MASKED_KERNEL_ROWS(ROTATE_MASKED_TABLE_ROW){BLEND_OVER, 0, nullptr}};
#undef ROTATE_MASKED_TABLE_ROW
#undef ROTATE_MASKED_TABLE_LINE
#undef ROTATE_TABLE_ROW
#undef ROTATE_TABLE_LINE

static_assert(CellsNamedOnce(kKernelLines, 0, BLEND_KERNEL_ROWS),
              "a cell of the rotating blit's table is named twice");
static_assert(CellsNamedOnce(kMaskedLines, BLEND_MASKED_FIRST, BLEND_MASKED_ROWS),
              "a cell of the rotating blit's masked table is named twice");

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
// RowsFull includes both ends of its range, so a mode added to the enumeration between these two
// must fill its row too.
static_assert(RowsFull(kKernels, BLEND_COPY, BLEND_KEY_TINT),
              "the copy, key, alpha and tint modes draw in every cell");
static_assert(RowsFull(kKernels, BLEND_ADD, BLEND_TOP_BYTE),
              "the arithmetic, channel and top-byte modes draw in every cell");

// With 16 cells to a row, taking out the four with an 8-bit source leaves 12. The equality fails
// for an extra cell as well as for a missing one.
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
// The two masks share the cell 1>1, so together they remove 4 + 4 - 1 = 7 cells and 9 of the 16
// remain.
static_assert(RowCells(kKernels, BLEND_ATOP) == (0xFFFFu & ~kEightBitSources & ~kEightBitDests),
              "atop draws where both sides carry alpha");

constexpr MaskedTable kMaskedKernels =
    BuildKernelTable<MaskedTable>(kMaskedLines, BLEND_MASKED_FIRST);
// A row is the mode less BLEND_MASKED_FIRST, so these two modes still take up rows, whose entries
// stay null.
static_assert(FilledCells(kMaskedKernels, BLEND_BENEATH - BLEND_MASKED_FIRST) == 0 &&
                  FilledCells(kMaskedKernels, BLEND_ATOP - BLEND_MASKED_FIRST) == 0,
              "beneath and atop draw no masked kernel");
// The attached plane's byte is the alpha here, so unlike the plain rows of these modes, the masked
// ones also fill the cells with an 8-bit source.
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
