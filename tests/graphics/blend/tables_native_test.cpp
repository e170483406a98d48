// The lookup tables: their checksums and named entries, the block's alignment, building
// only what is missing, freeing everything, and a failed allocation at every step.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "graphics/blend/host_seam.h"
#include "graphics/blend/random.h"
#include "graphics/blend/tables.h"
#include "tests/graphics/blend/crc32.h"

namespace {

// The tables as start-up builds them: the generator not yet seeded.
void BuildFreshTables() {
  // InitTables builds just what is missing, so everything is freed first. The generator is put
  // back to its unseeded state before the build because the Perlin table is drawn from it; with a
  // leftover index the Perlin checksum and entries would differ. A failed ASSERT here leaves this
  // helper, not the test that called it.
  FreeTables();
  g_mtIndex = kMtNeverSeeded;
  ASSERT_EQ(InitTables(), 1);
}

TEST(Tables, ChecksumsOfEveryTable) {
  BuildFreshTables();
  struct Case {
    const char* name;
    const void* table;
    size_t bytes;
    uint32_t crc;
  };
  // The table pointers are read when this array is built, so it has to come after
  // BuildFreshTables, which frees the old blocks.
  const Case cases[] = {
      {"multiply", g_multiplyTable, 0x10000, 0xfea2200b},
      {"alpha ratio", g_alphaRatioTable, 0x10000, 0x7a140a5d},
      {"overlay", g_overlayTable, 0x10000, 0x7b702157},
      {"soft light", g_softLightTable, 0x10000, 0x0f368378},
      {"hard light", g_hardLightTable, 0x10000, 0x708b402d},
      {"dodge", g_dodgeTable, 0x10000, 0x70dc5107},
      {"burn", g_burnTable, 0x10000, 0x3189a778},
      {"rgb555", g_rgb555ToRgb, 0x8000 * 4, 0x1cb271a5},
      {"sine", g_sineTable, 2560 * 4, 0x8382e3f0},
      {"arctangent", g_atanTable, 257 * 4, 0xf33ef22f},
      {"perlin", g_perlinTable, 4096 * 4, 0xb3e97481},
  };
  for (const Case& c : cases) EXPECT_EQ(Crc32(c.table, c.bytes), c.crc) << c.name;
}

TEST(Tables, NamedEntries) {
  BuildFreshTables();
  struct Case {
    const char* name;
    int64_t value, expected;
  };
  // The first operand picks the row of 256 bytes: (64, 192) reads index 64 * 256 + 192 = 16576.
  // The order matters for the tables that are not symmetric: overlay (64, 192) is 161, and hard
  // light gives that value at (192, 64).
  auto at = [](const uint8_t* table, int row, int column) { return table[row << 8 | column]; };
  // The sine entries are 16.16 values with 2048 steps to a turn, cut towards zero: step 256 is 45
  // degrees, 65536 * 0.70711 = 46340.9, stored as 46340. The 512 entries past a full turn repeat
  // the first quarter, so 2559 equals 511. The arctangent takes a slope in 256ths and answers in
  // the same steps: slope 128/256 gives 151, slope 1 gives 256.
  const Case cases[] = {
      {"sin 0", g_sineTable[0], 0},
      {"sin 256", g_sineTable[256], 46340},
      {"sin 512", g_sineTable[512], 65536},
      {"sin 1024", g_sineTable[1024], 0},
      {"sin 1536", g_sineTable[1536], -65536},
      {"sin 2047", g_sineTable[2047], -201},
      {"sin 2559", g_sineTable[2559], 65535},
      {"sin 511", g_sineTable[511], 65535},
      {"atan 0", g_atanTable[0], 0},
      {"atan 1", g_atanTable[1], 1},
      {"atan 2", g_atanTable[2], 2},
      {"atan 3", g_atanTable[3], 3},
      {"atan 4", g_atanTable[4], 5},
      {"atan 5", g_atanTable[5], 6},
      {"atan 6", g_atanTable[6], 7},
      {"atan 7", g_atanTable[7], 8},
      {"atan 128", g_atanTable[128], 151},
      {"atan 256", g_atanTable[256], 256},
      {"multiply 128 128", at(g_multiplyTable, 128, 128), 64},
      {"multiply 255 255", at(g_multiplyTable, 255, 255), 255},
      {"multiply 64 192", at(g_multiplyTable, 64, 192), 48},
      {"alpha ratio 128 128", at(g_alphaRatioTable, 128, 128), 170},
      {"alpha ratio 255 0", at(g_alphaRatioTable, 255, 0), 0},
      {"alpha ratio 64 192", at(g_alphaRatioTable, 64, 192), 235},
      {"overlay 128 128", at(g_overlayTable, 128, 128), 129},
      {"overlay 64 192", at(g_overlayTable, 64, 192), 161},
      {"overlay 192 64", at(g_overlayTable, 192, 64), 96},
      {"hard light 64 192", at(g_hardLightTable, 64, 192), 96},
      {"hard light 192 64", at(g_hardLightTable, 192, 64), 161},
      {"soft light 128 128", at(g_softLightTable, 128, 128), 128},
      {"soft light 64 192", at(g_softLightTable, 64, 192), 168},
      {"soft light 128 32", at(g_softLightTable, 128, 32), 32},
      {"soft light 128 33", at(g_softLightTable, 128, 33), 33},
      {"soft light 200 100", at(g_softLightTable, 200, 100), 133},
      {"dodge 128 32", at(g_dodgeTable, 128, 32), 64},
      {"dodge 100 200", at(g_dodgeTable, 100, 200), 255},
      {"burn 128 128", at(g_burnTable, 128, 128), 2},
      {"burn 100 200", at(g_burnTable, 100, 200), 115},
      {"burn 0 255", at(g_burnTable, 0, 255), 255},
      {"burn 0 254", at(g_burnTable, 0, 254), 0},
      {"rgb555 7fff", g_rgb555ToRgb[0x7fff], 0x00ffffff},
      {"rgb555 1", g_rgb555ToRgb[1], 0x00000008},
      {"rgb555 400", g_rgb555ToRgb[0x400], 0x00080000},
      {"saturation -256", g_saturationTable[-256], 0},
      {"saturation -1", g_saturationTable[-1], 0},
      {"saturation 255", g_saturationTable[255], 255},
      {"saturation 300", g_saturationTable[300], 255},
      {"saturation 511", g_saturationTable[511], 255},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value, c.expected) << c.name;
  // Row 0 holds 255 in every column, column 0 included, where a plain ratio would be 0 / 0.
  for (int c = 0; c < 256; ++c) EXPECT_EQ(at(g_alphaRatioTable, 0, c), 255) << c;
  // The table is indexed by signed values from -256 to 511. The middle 256 entries are the
  // identity, and the entries sampled on either side are 0 and 255, so a sum or difference of two
  // bytes can be clamped by one lookup.
  for (int i = 0; i < 256; ++i) EXPECT_EQ(g_saturationTable[i], i);
  // A fresh build leaves the inverse palette zeroed; the rebuild test below relies on this when it
  // plants a non-zero mark there.
  for (int v = 0; v < 0x8000; ++v) EXPECT_EQ(g_inversePalette[v], 0) << v;
  // Perlin entries as single-precision values, given to eight digits.
  const struct {
    int index;
    float value;
  } perlin[] = {{0, 0.33515295f},    {1, 0.73816776f},    {2, 0.44966140f},
                {3, 0.37551728f},    {4093, 0.38549206f}, {4094, 0.78205061f},
                {4095, 0.34353402f}};
  // Both sides are floats, and floats between 0.25 and 1 lie at least 2^-25, about 3e-8, apart. A
  // tolerance of 5e-9 therefore accepts the same float and no neighbour.
  for (const auto& p : perlin) EXPECT_NEAR(g_perlinTable[p.index], p.value, 5e-9f) << p.index;
}

TEST(Tables, TheBlockIsAlignedAndItsTablesSitAtTheirOffsets) {
  BuildFreshTables();
  // g_lutBlock is the address that was allocated, while g_multiplyTable is the first 256-byte
  // boundary at or after it. The difference is at most 255 bytes, and the other offsets are
  // counted from the aligned address.
  const uintptr_t base = reinterpret_cast<uintptr_t>(g_multiplyTable);
  const uintptr_t block = reinterpret_cast<uintptr_t>(g_lutBlock);
  EXPECT_EQ(base % 256, 0u);
  EXPECT_GE(base, block);
  EXPECT_LT(base - block, 256u);
  auto offset = [&](const void* table) { return reinterpret_cast<uintptr_t>(table) - base; };
  EXPECT_EQ(offset(g_alphaRatioTable), 0x10000u);
  EXPECT_EQ(offset(g_burnTable), 0x60000u);
  EXPECT_EQ(offset(g_inversePalette), 0x70000u);
  EXPECT_EQ(offset(g_rgb555ToRgb), 0x78000u);
  // The 555 table ends at 0x78000 + 0x8000 * 4 = 0x98000. The saturation pointer stands 0x100
  // further on, at its entry 0, which leaves room for the indices -256 to -1 in front of it.
  EXPECT_EQ(offset(g_saturationTable), 0x98100u);
  // Offsets count from the aligned base, so the bytes skipped for alignment are added to get the
  // position in the allocation. The last saturation entry has to fit even when 255 bytes were
  // skipped.
  EXPECT_LE(offset(g_saturationTable + 511) + (base - block), kLutBlockBytes - 1);
}

// Every pointer that InitTables tests or sets, with its name.
struct TablePointer {
  const char* name;
  const void* pointer;
};
// The list is a snapshot of the pointer values at the time of the call, so it must be taken again
// after each build or free. The rebuild test uses positions 0 (sine) and 2 (block) by number; keep
// them in place.
std::vector<TablePointer> AllPointers() {
  return {{"sine", g_sineTable},           {"atan", g_atanTable},
          {"block", g_lutBlock},           {"perlin", g_perlinTable},
          {"multiply", g_multiplyTable},   {"alpha ratio", g_alphaRatioTable},
          {"overlay", g_overlayTable},     {"soft light", g_softLightTable},
          {"hard light", g_hardLightTable}, {"dodge", g_dodgeTable},
          {"burn", g_burnTable},           {"inverse palette", g_inversePalette},
          {"rgb555", g_rgb555ToRgb},       {"saturation", g_saturationTable}};
}

void ExpectAllNull(const std::string& when) {
  for (const TablePointer& p : AllPointers()) EXPECT_EQ(p.pointer, nullptr) << p.name << " " << when;
}

TEST(Tables, ASecondBuildBuildsNothingAndOnlyMissingTablesAreBuilt) {
  BuildFreshTables();
  // This mark would be lost if the block were zeroed or built again.
  g_inversePalette[5] = 7;  // as pal_map would
  const std::vector<TablePointer> before = AllPointers();
  // Drawing numbers moves the generator's index, so an unchanged index shows that no Perlin entry
  // was drawn.
  const uint32_t index = g_mtIndex;
  ASSERT_EQ(InitTables(), 1);
  EXPECT_EQ(g_mtIndex, index) << "the Perlin table was drawn again";
  EXPECT_EQ(g_inversePalette[5], 7);
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(AllPointers()[i].pointer, before[i].pointer);

  // Only the missing Perlin table is built again, from the generator's next outputs.
  const uint32_t next = (SeedRandom(9), NextRandom());
  // Taking the expected output has advanced the generator. Seeding it again with 9 rewinds it, so
  // that the rebuild draws the same number first.
  SeedRandom(9);
  FreeGlobalMemory(g_perlinTable);
  // A null pointer is what marks a table as missing. Without this line InitTables would keep the
  // freed address.
  g_perlinTable = nullptr;
  ASSERT_EQ(InitTables(), 1);
  // The low 31 bits are scaled by 2^-31: an output of 0xC0000000 is masked to 0x40000000 and gives
  // 0.5. The product is taken in double and rounded once to float, which makes an exact comparison
  // possible.
  EXPECT_EQ(g_perlinTable[0], static_cast<float>((next & 0x7fffffff) * (1.0 / 2147483648.0)));
  EXPECT_EQ(g_sineTable, before[0].pointer);
  EXPECT_EQ(g_lutBlock, before[2].pointer);
  EXPECT_EQ(g_inversePalette[5], 7);
}

TEST(Tables, FreeTablesNullsEveryPointerAndAFailedAllocationFreesEverything) {
  BuildFreshTables();
  EXPECT_EQ(FreeTables(), 1);
  ExpectAllNull("after FreeTables");
  EXPECT_EQ(FreeTables(), 1);  // nothing left to free
  // Four allocations: the n-th fails, and what was built before it is freed again.
  for (int n = 1; n <= 4; ++n) {
    // Each round starts with no tables, since the one before it freed them, so n counts from the
    // first allocation. The counter reading 0 afterwards shows that the n-th allocation was really
    // reached. The four are the sine, arctangent, block and Perlin memory; the remaining pointers
    // lie inside the block.
    g_failGlobalAllocation = n;
    EXPECT_EQ(InitTables(), 0) << n;
    EXPECT_EQ(g_failGlobalAllocation, 0) << n;
    ExpectAllNull("after allocation " + std::to_string(n) + " failed");
  }
  // A fifth would be past the last table: the build succeeds.
  g_failGlobalAllocation = 5;
  EXPECT_EQ(InitTables(), 1);
  // The build used four of the five counts. The rest is cleared, or a later allocation in another
  // test would fail.
  g_failGlobalAllocation = 0;
}

}  // namespace
