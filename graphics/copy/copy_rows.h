// The one row loop of every copy path: an OpenMP loop over rows, static schedule, forked
// with MultiThreading as its if-clause, serial for small areas (the bytes are the same
// either way), with a team no larger than the processor count, since every script thread
// can become the master of a team of its own.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/settings.h"

#ifdef _OPENMP
#include <omp.h>
#endif

// Areas of fewer pixels stay on the calling thread: forking costs more than it saves
// (bench/copy_bench.sh: a 64 x 64 copy ran at 0.45x on the team).
constexpr int64_t kCopyParallelMinPixels = 65536;

// The team size: at most one thread per processor.
int CopyTeamSize();

// row(j) for j in [0, rows), on the team when the area is large and MultiThreading is on.
// Rows never share a destination pixel; returns when every row is done.
// Whether RunCopyRows runs an area's rows on the calling thread.
inline bool CopyRowsStayOnThread(int32_t rows, int32_t columns) {
  return !g_multiThreading || int64_t{rows} * columns < kCopyParallelMinPixels;
}

template <class Row>
void RunCopyRows(int32_t rows, int32_t columns, const Row& row) {
  if (CopyRowsStayOnThread(rows, columns)) {
    for (int32_t j = 0; j < rows; ++j) row(j);
    return;
  }
#pragma omp parallel for schedule(static) num_threads(CopyTeamSize())
  for (int32_t j = 0; j < rows; ++j) row(j);
}

// row(dst, src, n) over the rows of an area (steps in bytes, pixel widths db and sb; a
// fill passes no source, sb 0), on the team as RunCopyRows does. Rows never depend on one
// another, so they run in the order of their addresses (bottom-up planes from the last
// row on), which the processor's prefetching follows; rows that follow one another
// without padding in both planes, in the same direction, are one row of all their pixels
// when they would run on the calling thread anyway.
template <class Row>
void RunAreaRows(uint8_t* dst, int32_t dst_step, int db, const uint8_t* src, int32_t src_step,
                 int sb, int32_t rows, int32_t columns, const Row& row) {
  if (rows <= 0) return;
  const int32_t last = rows - 1;
  const bool upwards = dst_step < 0;
  const int64_t dst_bytes = int64_t{columns} * db, src_bytes = int64_t{columns} * sb;
  const int64_t pixels = int64_t{rows} * columns;
  if (rows > 1 && pixels <= INT32_MAX && CopyRowsStayOnThread(rows, columns) &&
      dst_step == (upwards ? -dst_bytes : dst_bytes) &&
      src_step == (upwards ? -src_bytes : src_bytes)) {
    const ptrdiff_t first = upwards ? last : 0;
    row(dst + first * dst_step, src + first * src_step, static_cast<int32_t>(pixels));
    return;
  }
  RunCopyRows(rows, columns, [&](int32_t k) {
    const ptrdiff_t j = upwards ? last - k : k;
    row(dst + j * dst_step, src + j * src_step, columns);
  });
}
