// The blend record: the mode table, the weight rules against plain arithmetic, the
// normaliser as one table of record -> result, row, table and masked, the key and colour
// conversions, and the blit's palette copy.
#include <gtest/gtest.h>

#include <cstring>

#include "graphics/blend/blend_mode.h"
#include "graphics/blend/tables.h"
#include "graphics/planes/color.h"
#include "graphics/planes/palette.h"
#include "tests/graphics/blend/blit_test_support.h"

namespace {

// The array index is the mode number and each value is a sum of the bits below: mode 6 has 28 =
// LEVEL + KEY + COLOR, mode 26 has 23 = SUB + ALPHA + LEVEL + COLOR.
TEST(BlendMode, FlagsOfEveryMode) {
  // SUB 1, ALPHA 2, LEVEL 4, KEY 8, COLOR 16, as the modes use the record's fields.
  const uint32_t expected[37] = {0, 8, 8,  2,  10, 20, 28, 2, 2, 2, 22, 6, 6,
                                 2, 2, 2,  2,  2,  2,  2,  2, 2, 1, 0,  18, 22,
                                 23, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
  for (uint32_t mode = 0; mode < 37; ++mode)
    EXPECT_EQ(GetBlendModeFlags(mode), expected[mode]) << BlendModeName(mode);
  // Past the last mode the flags are 0, which modes 0 and 23 also give, so 0 alone does not mark a
  // mode as unknown; NormalizeBlend does that by returning 0 for 37 and 255.
  EXPECT_EQ(GetBlendModeFlags(37), 0u);
  EXPECT_EQ(GetBlendModeFlags(255), 0u);
  EXPECT_STREQ(BlendModeName(BLEND_SOFT_LIGHT_ALPHA), "BLEND_SOFT_LIGHT_ALPHA");
}

// Rounds towards minus infinity, where the / operator rounds towards zero: for -20 it gives -(275
// / 256) = -1, and for -256 it gives -(511 / 256) = -1, still exact.
int FloorDiv256(int a) { return a >= 0 ? a / 256 : -((-a + 255) / 256); }

TEST(BlendMode, WeightRulesOverEveryInput) {
  // A weight runs from 0 to 256, so that full alpha takes the source whole: 0 stays 0, and the
  // other alphas tested here give alpha + 1.
  EXPECT_EQ(AlphaWeight(0), 0u);
  EXPECT_EQ(AlphaWeight(1), 2u);
  EXPECT_EQ(AlphaWeight(254), 255u);
  EXPECT_EQ(AlphaWeight(255), 256u);
  // The step is rounded down, so a small weight moves a channel down but not up: 2 * -10 = -20
  // floors to -1 and gives 9, while 2 * 10 = 20 floors to 0.
  EXPECT_EQ(LerpChannel(10, 0, 2), 9);
  EXPECT_EQ(LerpChannel(0, 10, 2), 0);
  // Nearly 17 million combinations are tried, so the comparison is a plain if, and FAIL leaves the
  // test at the first mismatch instead of reporting each one.
  for (int d = 0; d < 256; ++d)
    for (int s = 0; s < 256; ++s)
      for (int w = 0; w <= 256; ++w)
        if (LerpChannel(d, s, w) != d + FloorDiv256(w * (s - d))) {
          FAIL() << "LerpChannel(" << d << ", " << s << ", " << w << ")";
        }
  // value x AlphaWeight(alpha): below 256 nothing, else (v >> 8) + 1; 65280 the full 256.
  EXPECT_EQ(CoverageWeight(255, 256), 256u);
  // 128 * 256 = 32768, and 32768 >> 8 is 128, plus 1 is 129.
  EXPECT_EQ(CoverageWeight(128, 256), 129u);
  EXPECT_EQ(CoverageWeight(1, 256), 2u);
  // The product 255 is just below 256 and so counts as nothing, while 1 * 256 in the line before
  // already gives 1 + 1 = 2.
  EXPECT_EQ(CoverageWeight(1, 255), 0u);
  EXPECT_EQ(CoverageWeight(0, 256), 0u);
  // The three cells fit a grid of four by four in which both arguments count from 1: (first - 1) *
  // 4 + (second - 1), so (4, 4) is 12 + 3 = 15.
  EXPECT_EQ(KernelCellIndex(1, 1), 0);
  EXPECT_EQ(KernelCellIndex(2, 1), 4);
  EXPECT_EQ(KernelCellIndex(4, 4), 15);
}

TEST(BlendMode, NormaliserTable) {
  // The cases hold the addresses of the blend tables, so the tables are set up before the array is
  // built.
  ASSERT_EQ(InitTables(), 1);
  struct Case {
    BlendParams record;
    int result;
    // The mode expected in the normalised record, which may differ from the caller's: BLEND_ALPHA
    // at alpha 255 becomes BLEND_COPY.
    int row;
    // Compared by address, not by contents; null means that the record uses no table.
    const uint8_t* table;
    bool masked;
  };
  // {mode, sub, alpha, level, key, color}
  const Case cases[] = {
      {{BLEND_COPY, 9, 0, 0, 1, 2}, 1, BLEND_COPY, nullptr, false},
      {{37, 0, 255, 0, 0, 0}, 0, 0, nullptr, false},
      {{255, 0, 255, 0, 0, 0}, 0, 0, nullptr, false},
      {{BLEND_KEY, 0, 0, 0, 0, 0}, 1, BLEND_KEY, nullptr, false},  // no alpha flag
      {{BLEND_ALPHA, 0, 0, 0, 0, 0}, 0, 0, nullptr, false},        // the alpha gate
      {{BLEND_ALPHA, 0, 254, 0, 0, 0}, 1, BLEND_ALPHA, nullptr, false},
      {{BLEND_ALPHA, 0, 255, 0, 0, 0}, 1, BLEND_COPY, nullptr, false},
      {{BLEND_ALPHA_KEY, 0, 255, 0, 0, 0}, 1, BLEND_KEY, nullptr, false},
      {{BLEND_ALPHA_KEY, 0, 0, 0, 0, 0}, 0, 0, nullptr, false},
      {{BLEND_TINT, 0, 0, 0, 0, 0}, 1, BLEND_TINT, nullptr, false},
      {{BLEND_OVER, 0, 1, 0, 0, 0}, 1, BLEND_OVER, nullptr, true},
      {{BLEND_OVER, 0, 0, 0, 0, 0}, 0, 0, nullptr, false},
      {{BLEND_BENEATH, 0, 9, 0, 0, 0}, 1, BLEND_BENEATH, nullptr, false},
      {{BLEND_OVER_TINT, 0, 9, 0, 0, 0}, 1, BLEND_OVER, nullptr, true},
      {{BLEND_OVER_TINT, 0, 9, 1, 0, 0}, 1, BLEND_OVER_TINT, nullptr, true},
      {{BLEND_BAND_MASK, 0, 9, 0, 0, 0}, 1, BLEND_BAND_MASK, nullptr, true},
      {{BLEND_SOFT_MASK, 0, 9, 0, 0, 0}, 1, BLEND_SOFT_MASK, nullptr, true},
      {{BLEND_ADD, 0, 255, 0, 0, 0}, 1, BLEND_ADD, nullptr, false},
      {{BLEND_DARKEN, 0, 0, 0, 0, 0}, 0, 0, nullptr, false},
      {{BLEND_CHANNEL, 16, 0, 0, 0, 0}, 0, 0, nullptr, false},
      {{BLEND_CHANNEL, 7, 0, 0, 0, 0}, 1, BLEND_CHANNEL, nullptr, false},
      {{BLEND_CHANNEL, 0x18, 0, 0, 0, 0}, 1, BLEND_CHANNEL, nullptr, false},
      {{BLEND_TOP_BYTE, 0, 0, 0, 0, 0}, 1, BLEND_TOP_BYTE, nullptr, false},
      {{BLEND_COVERAGE, 0, 0, 0, 0, 0}, 0, 0, nullptr, false},
      {{BLEND_MONOTONE, 0, 3, 0, 0, 0}, 1, BLEND_MONOTONE, nullptr, false},
      {{BLEND_OVER_TABLE, 1, 3, 5, 0, 0}, 1, BLEND_OVER_TABLE, g_multiplyTable, false},
      {{BLEND_OVER_TABLE, 2, 3, 5, 0, 0}, 1, BLEND_OVER_TABLE, g_overlayTable, false},
      {{BLEND_OVER_TABLE, 3, 3, 5, 0, 0}, 1, BLEND_OVER_TABLE, g_softLightTable, false},
      {{BLEND_OVER_TABLE, 4, 3, 5, 0, 0}, 1, BLEND_OVER_TABLE, g_hardLightTable, false},
      {{BLEND_OVER_TABLE, 5, 3, 5, 0, 0}, 1, BLEND_OVER_TABLE, g_dodgeTable, false},
      {{BLEND_OVER_TABLE, 6, 3, 5, 0, 0}, 1, BLEND_OVER_TABLE, g_burnTable, false},
      {{BLEND_OVER_TABLE, 7, 3, 1, 0, 0}, 1, BLEND_OVER, nullptr, false},  // never masked
      {{BLEND_OVER_TABLE, 0, 3, 1, 0, 0}, 1, BLEND_OVER, nullptr, false},
      {{BLEND_OVER_TABLE, 2, 3, 0, 0, 0}, 1, BLEND_OVER, g_overlayTable, false},
      {{BLEND_OVER_TABLE, 2, 0, 5, 0, 0}, 0, 0, nullptr, false},
      {{BLEND_OVERLAY, 0, 3, 0, 0, 0}, 1, BLEND_OVERLAY, g_overlayTable, false},
      {{BLEND_OVERLAY_ALPHA, 0, 3, 0, 0, 0}, 1, BLEND_OVERLAY_ALPHA, g_overlayTable, false},
      {{BLEND_SOFT_LIGHT, 0, 3, 0, 0, 0}, 1, BLEND_OVERLAY, g_softLightTable, false},
      {{BLEND_SOFT_LIGHT_ALPHA, 0, 3, 0, 0, 0}, 1, BLEND_OVERLAY_ALPHA, g_softLightTable, false},
      {{BLEND_HARD_LIGHT, 0, 3, 0, 0, 0}, 1, BLEND_OVERLAY, g_hardLightTable, false},
      {{BLEND_HARD_LIGHT_ALPHA, 0, 3, 0, 0, 0}, 1, BLEND_OVERLAY_ALPHA, g_hardLightTable, false},
      {{BLEND_DODGE, 0, 3, 0, 0, 0}, 1, BLEND_OVERLAY, g_dodgeTable, false},
      {{BLEND_DODGE_ALPHA, 0, 3, 0, 0, 0}, 1, BLEND_OVERLAY_ALPHA, g_dodgeTable, false},
      {{BLEND_BURN, 0, 3, 0, 0, 0}, 1, BLEND_OVERLAY, g_burnTable, false},
      {{BLEND_BURN_ALPHA, 0, 3, 0, 0, 0}, 1, BLEND_OVERLAY_ALPHA, g_burnTable, false},
      {{BLEND_BURN_ALPHA, 0, 0, 0, 0, 0}, 0, 0, nullptr, false},
  };
  for (const Case& c : cases) {
    // Names the record in every failure message of this pass, since all cases share the same
    // checks.
    SCOPED_TRACE(std::string(BlendModeName(c.record.mode)) + " sub " +
                 std::to_string(c.record.sub) + " alpha " + std::to_string(c.record.alpha) +
                 " level " + std::to_string(c.record.level));
    // Normalising must write to its output only, so the caller's record is compared with this copy
    // afterwards.
    const BlendParams before = c.record;
    NormalizedBlend out{};
    // A wrong result ends the whole test, because the checks after it depend on which result came
    // back.
    ASSERT_EQ(NormalizeBlend(&c.record, &out), c.result);
    EXPECT_EQ(std::memcmp(&before, &c.record, sizeof before), 0) << "the caller's record";
    // For a refused record the row, table and mask of the case are only fillers and are not
    // compared.
    if (!c.result) continue;
    EXPECT_EQ(out.record.mode, c.row);
    EXPECT_EQ(out.table, c.table);
    EXPECT_EQ(out.masked, c.masked);
    // Every other field is the caller's.
    BlendParams rest = out.record;
    // The mode is the one field that may change, so it is put back before the whole records are
    // compared; the BLEND_COPY case shows that even fields its mode does not use, sub 9 and color
    // 2, must pass through.
    rest.mode = c.record.mode;
    EXPECT_EQ(std::memcmp(&rest, &c.record, sizeof rest), 0);
  }
  NormalizedBlend out{};
  // No record at all is accepted and means a plain copy without a mask.
  ASSERT_EQ(NormalizeBlend(nullptr, &out), 1);
  EXPECT_EQ(out.record.mode, BLEND_COPY);
  EXPECT_FALSE(out.masked);
}

TEST(BlendMode, KeyAndColourConversions) {
  PrepareBlitTables(3);
  // Set after the tables are prepared, so that this entry is the one in force for the checks
  // below. Its four bytes all differ, which would expose swapped channels or a reserved byte that
  // leaks into the result.
  g_activePalette[7] = {0x30, 0x20, 0x10, 0x99};  // blue, green, red, reserved
  // An index key is compared as that number with 8-bit pixels, and as the colour of that
  // entry of the palette in force with wider ones.
  EXPECT_EQ(ConvertBlendKey(COLOR_INDEX_FLAG | 7, 1), 7u);
  // Red goes to the high end, the reverse of the entry's byte order, and the reserved 0x99 is
  // dropped.
  EXPECT_EQ(ConvertBlendKey(COLOR_INDEX_FLAG | 7, 3), 0x102030u);
  EXPECT_EQ(ConvertBlendKey(COLOR_INDEX_FLAG | 7, 4), 0x102030u);
  // Two-byte pixels keep five bits a channel: 2 << 10 | 4 << 5 | 6 = 0x886.
  EXPECT_EQ(ConvertBlendKey(COLOR_INDEX_FLAG | 7, 2), (0x10u >> 3) << 10 | (0x20u >> 3) << 5 | 0x30u >> 3);
  // The top byte 0xAA is ignored, and the low three bits of each channel are cut off: 0xF8 gives
  // 31, 0x04 gives 0 and 0x08 gives 1.
  EXPECT_EQ(ConvertBlendKey(0xAAF80408, 2), 31u << 10 | 0u << 5 | 1u);
  EXPECT_EQ(ConvertBlendKey(0xAA123456, 4), 0x123456u);
  EXPECT_EQ(ConvertBlendColor(COLOR_INDEX_FLAG | 7), 0x102030u);
  // An index passes straight through, without a search for the nearest colour; a plain colour, as
  // in the next line, goes through the colour to index conversion and keeps its low byte.
  EXPECT_EQ(ConvertBlendColorIndex(COLOR_INDEX_FLAG | 7), 7u);
  EXPECT_EQ(ConvertBlendColorIndex(0x102030), ConvertColorToIndex(0x102030) & 0xFF);
}

TEST(BlendMode, PaletteCopyIsPaddedWithBlack) {
  TestRng rng(5);
  // This plane has three palette entries, fewer than the 256 that a copy holds, so the rest must
  // come from the padding.
  Plane* shorter = MakeTestPlane(rng, 3, 2, 1, 3);
  Plane* wide = MakeTestPlane(rng, 3, 2, 4);
  ASSERT_TRUE(shorter && wide);
  BlitPalette copy;
  // A fill that is not zero shows up any entry that the copy leaves unwritten.
  std::memset(&copy, 0x5A, sizeof copy);
  CopyBlitPalette(shorter, &copy);
  EXPECT_EQ(std::memcmp(copy.entries, GetPlanePaletteEntries(shorter), 3 * sizeof(RgbQuad)), 0);
  for (int i = 3; i < 256; ++i) EXPECT_EQ(RgbQuadWord(copy.entries[i]), 0u) << i;
  // Filled again, since the zeros left by the first copy would otherwise pass for the black
  // expected of a plane without a palette.
  std::memset(&copy, 0x5A, sizeof copy);
  CopyBlitPalette(wide, &copy);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(RgbQuadWord(copy.entries[i]), 0u) << i;
  DeletePlane(shorter);
  DeletePlane(wide);
}

}  // namespace
