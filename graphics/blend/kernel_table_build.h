// Building a blit family's kernel tables at compile time from lines of (mode, cells,
// kernel), with the checks the families make of their lines and tables. The scaled and the
// rotating blits both build theirs with it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/blend/blend_mode.h"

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

// The table of the lines, row mode - first.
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

// The filled cells of a row among cells [first, end).
template <class Table>
constexpr int FilledCells(const Table& table, int row, int first = 0,
                          int end = BLEND_KERNEL_CELLS) {
  int n = 0;
  for (int cell = first; cell < end; ++cell) n += table.cells[row][cell] != nullptr;
  return n;
}

// Whether every cell of the rows first to last is filled.
template <class Table>
constexpr bool RowsFull(const Table& table, int first, int last) {
  for (int row = first; row <= last; ++row)
    if (FilledCells(table, row) != BLEND_KERNEL_CELLS) return false;
  return true;
}
