// The one row loop of every copy path: an OpenMP loop over rows, static schedule, forked
// with MultiThreading as its if-clause, serial for small areas (the bytes are the same
// either way), with a team no larger than the processor count, since every script thread
// can become the master of a team of its own.
#pragma once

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
