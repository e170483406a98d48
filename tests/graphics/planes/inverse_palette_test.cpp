// The inverse palette against a flood written plainly from its rules, its properties
// over random palettes, and palettes whose result can be worked out by hand.
#include <deque>
#include <random>
#include <vector>

#include "graphics/blend/tables.h"
#include "tests/graphics/planes/planes_fixture.h"

namespace {
constexpr int CELLS = 32768;

int CellOf(int r, int g, int b) { return r * 1024 + g * 32 + b; }

// The flood: seeds 1 to 255 in order (a taken cell stays with the lower entry), cells
// taken from a queue, the six neighbours blue + 1, blue - 1, red + 1, red - 1, green + 1,
// green - 1, a strictly closer entry taking over, and on alternate cells the blue - 1 or
// blue + 1 neighbour spreading its entry to its unassigned red and green neighbours.
std::vector<uint8_t> ReferenceFlood(const RgbQuad* palette, int64_t* pushes) {
  std::vector<uint8_t> table(CELLS, 0);
  std::vector<bool> queued(CELLS, false);
  std::deque<int> queue;
  *pushes = 0;
  auto push = [&](int cell) {
    if (queued[cell]) return;
    queued[cell] = true;
    queue.push_back(cell);
    ++*pushes;
  };
  auto distance = [&](int cell, int e) {
    const int dr = (palette[e].red >> 2) - cell / 1024 * 2;
    const int dg = (palette[e].green >> 2) - cell / 32 % 32 * 2;
    const int db = (palette[e].blue >> 2) - cell % 32 * 2;
    return 900 * dr * dr + 3481 * dg * dg + 121 * db * db;
  };
  for (int e = 1; e < 256; ++e) {
    const int cell = CellOf(palette[e].red >> 3, palette[e].green >> 3, palette[e].blue >> 3);
    if (queued[cell]) continue;
    table[cell] = static_cast<uint8_t>(e);
    push(cell);
  }
  const int steps[6][3] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
  auto inside = [](int v) { return v >= 0 && v < 32; };
  int taken = 0;
  while (!queue.empty()) {
    const int cell = queue.front();
    queue.pop_front();
    queued[cell] = false;
    const int e = table[cell];
    const int r = cell / 1024, g = cell / 32 % 32, b = cell % 32;
    for (const auto& s : steps) {
      if (!inside(r + s[0]) || !inside(g + s[1]) || !inside(b + s[2])) continue;
      const int n = CellOf(r + s[0], g + s[1], b + s[2]);
      const int f = table[n];
      if (f == e) continue;
      if (f == 0 || distance(n, e) < distance(n, f)) {
        table[n] = static_cast<uint8_t>(e);
        push(n);
      }
    }
    const int eb = taken++ % 2 == 0 ? b - 1 : b + 1;
    if (!inside(eb) || table[CellOf(r, g, eb)] != e) continue;
    for (const auto& s : steps) {
      if (s[2] != 0 || !inside(r + s[0]) || !inside(g + s[1])) continue;
      const int m = CellOf(r + s[0], g + s[1], eb);
      if (table[m] != 0) continue;
      table[m] = static_cast<uint8_t>(e);
      push(m);
    }
  }
  return table;
}

std::vector<uint8_t> Flood(const RgbQuad* palette) {
  std::vector<uint8_t> table(CELLS, 0xEE);
  EXPECT_EQ(BuildInversePalette(table.data(), palette), 1);
  return table;
}

RgbQuad RandomEntry(std::mt19937& random) {
  return RgbQuad{static_cast<uint8_t>(random()), static_cast<uint8_t>(random()),
                 static_cast<uint8_t>(random()), 0};
}

TEST_F(GraphicsTest, TheFloodMatchesItsPlainReference) {
  std::mt19937 random(77);
  RgbQuad palette[256];
  int64_t pushes;
  for (int round = 0; round < 12; ++round) {
    // Some rounds draw from a few colours only, so that entries share cells.
    const int distinct = round % 3 == 0 ? 5 : 256;
    std::vector<RgbQuad> colours(distinct);
    for (RgbQuad& q : colours) q = RandomEntry(random);
    for (RgbQuad& q : palette) q = colours[random() % distinct];
    ASSERT_EQ(Flood(palette), ReferenceFlood(palette, &pushes)) << "round " << round;
  }
}

// Near-identical entries, all within a few levels of black, make the waves cross again
// and again: cells leave the queue and come back more than twice per cell on the whole.
// The native build runs it under AddressSanitizer, where a queue of one pass over the
// cells would overflow.
TEST_F(GraphicsTest, HeavyRequeueingStaysInTheQueue) {
  RgbQuad palette[256];
  std::mt19937 random(7);
  for (RgbQuad& q : palette) {
    const uint8_t red = random() % 16, green = random() % 8, blue = random() % 32;
    q = RgbQuad{blue, green, red, 0};
  }
  int64_t pushes;
  const std::vector<uint8_t> expected = ReferenceFlood(palette, &pushes);
  EXPECT_GT(pushes, 2 * CELLS);
  EXPECT_EQ(Flood(palette), expected);
}

TEST_F(GraphicsTest, EveryCellHoldsAnEntryOtherThanZeroWhateverEntryZeroIs) {
  std::mt19937 random(5);
  RgbQuad palette[256];
  for (int round = 0; round < 6; ++round) {
    for (RgbQuad& q : palette) q = RandomEntry(random);
    const std::vector<uint8_t> table = Flood(palette);
    for (int c = 0; c < CELLS; ++c) ASSERT_NE(table[c], 0) << "cell " << c;
    palette[0] = RandomEntry(random);
    EXPECT_EQ(Flood(palette), table);
    palette[0] = palette[1 + random() % 255];  // entry 0 a copy of another entry
    EXPECT_EQ(Flood(palette), table);
  }
}

TEST_F(GraphicsTest, SmallPalettesWorkedOutByHand) {
  RgbQuad palette[256];
  // Entry 0 white, every other entry black: entry 0 is never chosen, so every cell takes 1.
  for (RgbQuad& q : palette) q = RgbQuad{0, 0, 0, 0};
  palette[0] = RgbQuad{255, 255, 255, 0};
  EXPECT_EQ(Flood(palette), std::vector<uint8_t>(CELLS, 1));

  // Entries sharing one cell: the lower index keeps it and spreads alone, though entry 2
  // is nearer to that cell's own colour.
  for (RgbQuad& q : palette) q = RgbQuad{0, 0, 0, 0};
  palette[1] = RgbQuad{7, 7, 7, 0};
  EXPECT_EQ(Flood(palette), std::vector<uint8_t>(CELLS, 1));

  // Black (1) and white (2 to 255): each corner takes its own, and so do the cells
  // nearest by the weights, green weighing most and blue least.
  for (uint32_t i = 1; i < 256; ++i) palette[i] = RgbQuad{255, 255, 255, 0};
  palette[1] = RgbQuad{0, 0, 0, 0};
  const std::vector<uint8_t> table = Flood(palette);
  EXPECT_EQ(table[CellOf(0, 0, 0)], 1);
  EXPECT_EQ(table[CellOf(31, 31, 31)], 2);
  EXPECT_EQ(table[CellOf(0, 0, 31)], 1);   // blue alone is far from white
  EXPECT_EQ(table[CellOf(31, 31, 0)], 2);  // red and green outweigh blue
  EXPECT_EQ(table[CellOf(0, 31, 0)], 2);   // green alone outweighs red and blue
  EXPECT_EQ(table[CellOf(31, 0, 31)], 1);
}

TEST_F(GraphicsTest, PalMapFillsTheInversePaletteAndPalChangeLeavesIt) {
  ASSERT_NE(g_inversePalette, nullptr);
  uint32_t script_palette[256];
  for (uint32_t i = 0; i < 256; ++i) script_palette[i] = (i * 0x9E3779B1u) & 0xFFFFFF;
  EXPECT_EQ(Call(Builtin_pal_map, nullptr), 0);
  EXPECT_EQ(Call(Builtin_pal_map, script_palette), 1);
  const std::vector<uint8_t> mapped(g_inversePalette, g_inversePalette + CELLS);
  EXPECT_EQ(mapped, Flood(reinterpret_cast<const RgbQuad*>(script_palette)));
  EXPECT_EQ(BuildInversePalette(nullptr, reinterpret_cast<const RgbQuad*>(script_palette)), 0);

  EXPECT_EQ(Call(Builtin_pal_sets, 0, 256, script_palette), 1);
  EXPECT_EQ(Call(Builtin_pal_change), 1);
  EXPECT_EQ(std::vector<uint8_t>(g_inversePalette, g_inversePalette + CELLS), mapped);
}
}  // namespace
