// The inverse palette: a breadth-first flood over the 32 x 32 x 32 cells of the 5:5:5
// cube from the cells of the palette entries 1 to 255. A cell takes the entry of a
// neighbour that reaches it when it has none yet, or when that entry is strictly closer
// than its own, and is then queued again; the flood ends when no cell changes.
#include <cstring>

#include "graphics/planes/color.h"
#include "graphics/planes/plane.h"

namespace {
constexpr uint32_t CELLS = 32768;
constexpr uint32_t BLUE_STEP = 1, GREEN_STEP = 32, RED_STEP = 1024;

struct Flood {
  uint8_t* table;
  int32_t levels[256][3];  // 6-bit levels of each entry: red, green, blue
  bool queued[CELLS];
  uint16_t ring[CELLS];  // a cell is in it at most once, so it never overflows
  uint32_t head, count;

  void Push(uint32_t cell) {
    if (queued[cell]) return;
    queued[cell] = true;
    ring[(head + count) % CELLS] = static_cast<uint16_t>(cell);
    ++count;
  }
  uint32_t Pop() {
    const uint32_t cell = ring[head];
    head = (head + 1) % CELLS;
    --count;
    queued[cell] = false;
    return cell;
  }
  // The weighted distance from a cell's levels (its coordinates x 2) to an entry.
  int32_t Distance(uint32_t cell, uint32_t entry) const {
    const int32_t r = (cell >> 10) * 2, g = ((cell >> 5) & 31) * 2, b = (cell & 31) * 2;
    return g_colorDistanceTables[CHANNEL_RED][(levels[entry][0] - r) & 127] +
           g_colorDistanceTables[CHANNEL_GREEN][(levels[entry][1] - g) & 127] +
           g_colorDistanceTables[CHANNEL_BLUE][(levels[entry][2] - b) & 127];
  }
  // Offers entry e to a neighbour cell.
  void Offer(uint32_t cell, uint8_t e) {
    const uint8_t f = table[cell];
    if (f == e) return;
    if (f == 0 || Distance(cell, e) < Distance(cell, f)) {
      table[cell] = e;
      Push(cell);
    }
  }
  // Offers e to a neighbour cell only when it has no entry yet.
  void OfferUnassigned(uint32_t cell, uint8_t e) {
    if (table[cell] != 0) return;
    table[cell] = e;
    Push(cell);
  }
};

// The neighbours of a cell, each only when it lies in the cube.
uint32_t Coordinate(uint32_t cell, uint32_t step) { return cell / step & 31; }
bool HasUpper(uint32_t cell, uint32_t step) { return Coordinate(cell, step) < 31; }
bool HasLower(uint32_t cell, uint32_t step) { return Coordinate(cell, step) > 0; }
}  // namespace

int BuildInversePalette(uint8_t* table, const RgbQuad* palette) {
  if (!table || !palette) return 0;
  static Flood flood;  // 100 KB: too large for a script thread's stack
  Flood& f = flood;
  f.table = table;
  for (uint32_t i = 0; i < 256; ++i) {
    f.levels[i][0] = palette[i].red >> 2;
    f.levels[i][1] = palette[i].green >> 2;
    f.levels[i][2] = palette[i].blue >> 2;
  }
  std::memset(table, 0, CELLS);
  std::memset(f.queued, 0, sizeof f.queued);
  f.head = f.count = 0;

  // Entry 0 is never a seed; of entries sharing a cell the lower index keeps it.
  for (uint32_t i = 1; i < 256; ++i) {
    const uint32_t cell = (palette[i].red >> 3) * RED_STEP +
                          (palette[i].green >> 3) * GREEN_STEP + (palette[i].blue >> 3);
    if (f.queued[cell]) continue;
    table[cell] = static_cast<uint8_t>(i);
    f.Push(cell);
  }

  // The two variants alternate: after its six neighbours, the first looks once more at
  // the blue - 1 neighbour, the second at the blue + 1 neighbour, and spreads that cell's
  // entry to its unassigned red and green neighbours.
  bool first_variant = true;
  while (f.count) {
    const uint32_t cell = f.Pop();
    const uint8_t e = table[cell];
    if (HasUpper(cell, BLUE_STEP)) f.Offer(cell + BLUE_STEP, e);
    if (HasLower(cell, BLUE_STEP)) f.Offer(cell - BLUE_STEP, e);
    if (HasUpper(cell, RED_STEP)) f.Offer(cell + RED_STEP, e);
    if (HasLower(cell, RED_STEP)) f.Offer(cell - RED_STEP, e);
    if (HasUpper(cell, GREEN_STEP)) f.Offer(cell + GREEN_STEP, e);
    if (HasLower(cell, GREEN_STEP)) f.Offer(cell - GREEN_STEP, e);

    const bool has_extra = first_variant ? HasLower(cell, BLUE_STEP) : HasUpper(cell, BLUE_STEP);
    const uint32_t extra = first_variant ? cell - BLUE_STEP : cell + BLUE_STEP;
    first_variant = !first_variant;
    if (!has_extra || table[extra] != e) continue;
    if (HasUpper(extra, RED_STEP)) f.OfferUnassigned(extra + RED_STEP, e);
    if (HasLower(extra, RED_STEP)) f.OfferUnassigned(extra - RED_STEP, e);
    if (HasUpper(extra, GREEN_STEP)) f.OfferUnassigned(extra + GREEN_STEP, e);
    if (HasLower(extra, GREEN_STEP)) f.OfferUnassigned(extra - GREEN_STEP, e);
  }
  return 1;
}
