// Scratch blocks per script thread slot, and source snapshots.
#include "graphics/blend/blit_scratch.h"

#include <cstring>

#include "graphics/blend/host_seam.h"
#include "script/vm/thread_slots.h"

namespace {

struct ScratchBlock {
  uint8_t* memory;
  size_t bytes;
};
SlotState<ScratchBlock> g_blitScratch;

// The lowest and one past the highest address a region covers.
void RegionSpan(const ByteRegion& r, uintptr_t* low, uintptr_t* high) {
  const uintptr_t top = reinterpret_cast<uintptr_t>(r.first);
  // Negative for a bottom-up plane: 3 rows at step -16 give -32, so the span runs from first - 32
  // to first + bytes.
  const intptr_t last = static_cast<intptr_t>(r.rows - 1) * r.row_step;
  const uintptr_t bottom = top + static_cast<uintptr_t>(last);
  *low = (last < 0 ? bottom : top);
  *high = (last < 0 ? top : bottom) + static_cast<uintptr_t>(r.bytes);
}

}  // namespace

uint8_t* GrowBlitScratch(size_t bytes) {
  ScratchBlock& block = g_blitScratch.Current();
  // A reused block still holds the previous call's bytes; only a newly allocated one is
  // zero-filled.
  if (block.bytes >= bytes && block.memory) return block.memory;
  // Growing drops the old contents and invalidates pointers from earlier calls on this slot.
  FreeGlobalMemory(block.memory);
  block.memory = static_cast<uint8_t*>(AllocGlobalMemory(bytes));
  // After a failure the size is 0 beside the null pointer, so the next call allocates again.
  block.bytes = block.memory ? bytes : 0;
  return block.memory;
}

bool RegionsOverlap(const ByteRegion& read, const ByteRegion& written) {
  uintptr_t read_low, read_high, written_low, written_high;
  RegionSpan(read, &read_low, &read_high);
  RegionSpan(written, &written_low, &written_high);
  // The high ends are exclusive, so spans that merely touch do not overlap.
  return read_low < written_high && written_low < read_high;
}

void SnapshotRegion(const ByteRegion& region, uint8_t* out) {
  const uint8_t* row = region.first;
  for (int32_t r = 0; r < region.rows; ++r, row += region.row_step, out += region.bytes)
    std::memcpy(out, row, static_cast<size_t>(region.bytes));
}
