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
  // a short row itself.
  RunAreaRows(area.dst, area.dst_step, db, area.src, area.src_step, sb, area.rows, area.columns,
              [&](uint8_t* d, const uint8_t* s, int32_t n) { row(d, s, n, context); });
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
