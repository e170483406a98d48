// Building a rotating family's kernel tables at compile time from lines of (mode, cells,
// kernel), with the checks both families make of their lines.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/rotate/rotate_kernels.h"

namespace rotate {

template <class Kernel>
struct KernelLine {
  int mode;
  uint32_t cells;
  Kernel kernel;
};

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

}  // namespace rotate
