// The fast paths' rows: each fast path is a table of (cell) -> row function, filled from a
// cell list of rules (graphics/blend/blend_rules.h) over pixel formats
// (graphics/blend/pixel_formats.h), the same frame the scaled blit's kernels are made of
// (graphics/blend/blit_kernel.h). The pixel steps come from the cell, so a 24-bit format
// also reads or writes the B, G, R of 32-bit pixels.
#pragma once

#include <cstdint>
#include <cstring>

#include "graphics/blend/blit_kernel.h"
#include "graphics/copy/copy_geometry.h"
#include "graphics/copy/copy_rows.h"

// B, G, R read with an alpha of 255: what a copy from 24 bits writes into 32.
struct Rgb24Opaque : Rgb24 {
  static Channels Load(const uint8_t* p, const RgbQuad*, const BlitContext&) {
    return {{p[0], p[1], p[2], 255}};
  }
};
// A 5:5:5 word whose key test never looks at bit 15 (destination-key copies).
struct Rgb555Low15 : Rgb555 {
  static uint32_t KeyValue(const uint8_t* p, bool) { return pixel::Load16(p) & 0x7FFFu; }
};

// One row of n pixels of a cell, source and destination `SB` and `DB` bytes apart.
using CopyRow = void (*)(uint8_t* d, const uint8_t* s, int32_t n, const BlitContext& c);

template <class C, int SB, int DB>
void CellRow(uint8_t* d, const uint8_t* s, int32_t n, const BlitContext& c) {
  if constexpr (C::kRuns && SB == C::kSrcBytes && DB == C::kDstBytes) {
    C::ApplyRun(d, s, n, c);
  } else {
    for (int32_t i = 0; i < n; ++i, d += DB, s += SB) C::Apply(d, s, c);
  }
}
// Equal widths copied as bytes: one memory copy per row.
template <int Bytes>
void RawRow(uint8_t* d, const uint8_t* s, int32_t n, const BlitContext&) {
  std::memcpy(d, s, static_cast<size_t>(n) * Bytes);
}

// A fast path's row table, built at compile time from a cell list:
//   X(source bytes, destination bytes, row function), one line per cell.
struct CopyRowTable {
  CopyRow rows[16];
};
#define COPY_ROW_ENTRY(sb, db, row) table.rows[KernelCellIndex(sb, db)] = row;
#define COPY_ROW_TABLE(name, CELLS)         \
  constexpr CopyRowTable name = [] {        \
    CopyRowTable table{};                   \
    CELLS(COPY_ROW_ENTRY)                   \
    return table;                           \
  }()

// Runs a row function over a clipped area on the team, the source read before any write.
// 0 when the scratch block for an overlapping source cannot grow.
int RunCopyArea(CopyArea area, int sb, int db, CopyRow row, const BlitContext& context);

// The per-call constants every fast path starts from: the tables and, for 8-bit sources,
// the padded copy of the source palette (palette must outlive the call).
BlitContext CopyContext(const Plane* src, BlitPalette* palette);
