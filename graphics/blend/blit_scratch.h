// What every blit family needs around its kernels: scratch memory for its per-call tables,
// and the snapshot of a source that the same call writes.
#pragma once

#include <cstddef>
#include <cstdint>

// The calling script thread's scratch block, grown to at least `bytes` and kept for its
// next call (one block per thread slot). Null when it cannot grow: the blit then draws
// nothing and returns 0. The kernels' threads only read it.
uint8_t* GrowBlitScratch(size_t bytes);

// Rows of bytes in plane memory: `rows` rows from `first` (the top row's first byte), one
// row down is `row_step` bytes (minus the stride for bottom-up planes), `bytes` bytes each.
struct ByteRegion {
  const uint8_t* first;
  int32_t row_step;
  int32_t rows;
  int32_t bytes;
};

// Whether a blit that reads `read` while writing `written` must read from a snapshot: when
// the spans of memory they cover meet (so rows of one plane that overlap, even in columns
// apart, are snapshotted; distinct planes never are).
bool RegionsOverlap(const ByteRegion& read, const ByteRegion& written);

// Copies the region, rows top-down and `bytes` apart, into out (rows x bytes bytes): the
// source as it was before the call, so that rows running in parallel never read pixels
// that other rows are writing.
void SnapshotRegion(const ByteRegion& region, uint8_t* out);
