// The row loop's team size, and the area runner of the fast paths.
#include "graphics/copy/copy_rows.h"

#include <cstdint>
#include <cstdlib>

#include "graphics/blend/tables.h"
#include "graphics/copy/copy_cells.h"

namespace {

// Idle workers of the row teams sleep instead of spinning: every script thread can be the
// master of a team, and spinning workers take the processors that the other rows need
// (bench/copy_bench.sh on a loaded machine: a 1080p copy on 15 threads ran at 0.05x one
// thread while the workers spun, 1.9x with passive waits). The OpenMP library reads the
// policy once, as the program starts; in the statically linked game this runs before it.
// A policy set in the environment is kept.
__attribute__((constructor(101))) void WaitPassively() {
  if (std::getenv("OMP_WAIT_POLICY")) return;
#ifdef _WIN32
  _putenv("OMP_WAIT_POLICY=PASSIVE");
#else
  setenv("OMP_WAIT_POLICY", "PASSIVE", 0);
#endif
}

}  // namespace

int CopyTeamSize() {
#ifdef _OPENMP
  static const int cores = omp_get_num_procs();  // read once: it asks the system
  const int wanted = omp_get_max_threads();
  return wanted < cores ? wanted : cores;
#else
  return 1;
#endif
}

int RunCopyArea(CopyArea area, int sb, int db, CopyRow row, const BlitContext& context) {
  if (!ReadSourceBeforeWrites(&area, sb, db)) return 0;
  // The rows share the caller's context (read only); a copy per row would cost more than
  // a short row itself. Rows are independent once the source is safe to read, so they run
  // in the order of their addresses (bottom-up planes from the last row on), which the
  // processor's prefetching follows.
  const int32_t last = area.rows - 1;
  const bool upwards = area.dst_step < 0;
  // Rows that follow one another without padding in both planes, in the same direction,
  // are one row of all their pixels when they would run on this thread anyway.
  const int64_t dst_bytes = int64_t{area.columns} * db, src_bytes = int64_t{area.columns} * sb;
  const int64_t pixels = int64_t{area.rows} * area.columns;
  if (area.rows > 1 && pixels <= INT32_MAX && CopyRowsStayOnThread(area.rows, area.columns) &&
      area.dst_step == (upwards ? -dst_bytes : dst_bytes) &&
      area.src_step == (upwards ? -src_bytes : src_bytes)) {
    const int32_t first = upwards ? last : 0;
    row(area.dst + first * area.dst_step, area.src + first * area.src_step,
        static_cast<int32_t>(pixels), context);
    return 1;
  }
  RunCopyRows(area.rows, area.columns, [&](int32_t k) {
    const int32_t j = upwards ? last - k : k;
    row(area.dst + j * area.dst_step, area.src + j * area.src_step, area.columns, context);
  });
  return 1;
}

BlitContext CopyContext(const Plane* src, BlitPalette* palette) {
  // Only 8-bit sources read a palette.
  if (GetPlaneBitCount(src) == 8) CopyBlitPalette(src, palette);
  BlitContext c{};
  c.src_palette = palette->entries;
  c.dst_palette = palette->entries;
  c.rgb555 = g_rgb555ToRgb;
  c.inverse = g_inversePalette;
  c.saturation = g_saturationTable;
  c.multiply = g_multiplyTable;
  return c;
}
