// gcopy's fast paths, through CopyPlaneByMode: each fast cell against the plain reference
// of its own rule, exactly, and against the scaled blit on equal rectangles, byte for byte
// but for the differences listed in kDifferences. Random planes growing with the seed,
// clips and rectangles partly off both planes, pixels biased to 0x00 and 0xFF, keys taken
// from pixels present; every case under MultiThreading 0 and 1, which must give the same
// bytes, and under MMX 0 and 1: with MMX on, the constant alpha and the unkeyed tint
// between equal widths of 2 to 4 bytes run the processor kernels and follow their rules
// instead (dx_blt_reference.h), over 4->3 runs BlendRowMMX and the over through a mask
// plane at alpha 255 between equal widths BlendMasked24 and BlendMasked555 (the UNDER_MMX
// rows of kDifferences); every other cell gives the same bytes. Masked cells draw through
// an 8-bit plane attached to the source, often smaller than it. COPY_SEED=n replays one
// seed and prints its first differing pixel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "graphics/blend/stretch_blit.h"
#include "graphics/copy/copy_plane.h"
#include "graphics/planes/plane_table.h"
#include "tests/graphics/blend/blit_test_support.h"
#include "tests/graphics/blend/crc32.h"
#include "tests/graphics/copy/copy_reference.h"

namespace {

// Where a fast cell differs from the scaled blit by a rule of its own: bytes outside
// `mask` (little-endian over the pixel) are not compared with it, and `inputs` makes the
// inputs on which both rules agree. The reference comparison is exact everywhere.
enum DifferenceInputs : uint32_t {
  CLEAR_BIT15 = 1,       // 16-bit words of both planes with bit 15 clear
  ZERO_DESTINATION = 2,  // a destination of zero bytes
  WHITE_AT_LEVEL_0 = 4,  // at level 0, the colour white (w = 1 then leaves each channel)
  FULL_STRENGTH = 8,     // alpha 255, where the weighted rule is the full one
  WHITE_BLACK_SOURCE = 16,  // 16-bit source channels 0 or 31, where P5 and M agree
  OPAQUE_OR_CLEAR = 32,  // alpha bytes of 3-byte pixels 0 or 255: copied or kept alike
  // The row is the processor route with MMX on, against the same cell with MMX off;
  // every cell without such a row gives the same bytes under both settings.
  UNDER_MMX = 64,
  MASK_0_OR_255 = 128,   // mask-plane bytes 0 or 255: nothing or the whole source
  HARD_RAMP = 256,       // level 0: the soft ramp is 255 or 0, nothing partial
};
struct Difference {
  uint32_t mode;
  int sb, db;
  uint32_t mask;
  uint32_t inputs;
  const char* rule;
  bool masked = false;  // the cell with a mask plane attached
};
#define TINT_LEVEL_0(mode, sb, db, mask, inputs) \
  {mode, sb, db, mask, WHITE_AT_LEVEL_0 | (inputs), "the tint weight is level + 1, also at level 0"},
#define WEIGHTED(mode, sb, db, rule) {mode, sb, db, ~0u, FULL_STRENGTH, rule},
#define PROCESSOR(mode, sb, db, rule) {mode, sb, db, ~0u, UNDER_MMX, rule},
#define WEIGHTED_555(mode) \
  {mode, 2, 2, 0x7FFF, FULL_STRENGTH, "5-bit channels weighted in 32nds; full rows keep bit 15"},
const Difference kDifferences[] = {
    {BLEND_COPY, 3, 4, 0x00FFFFFF, 0, "a 24-bit source writes alpha 255"},
    {BLEND_KEY, 3, 4, 0x00FFFFFF, 0, "a 24-bit source writes alpha 255"},
    {BLEND_DEST_KEY, 3, 4, 0x00FFFFFF, 0, "a 24-bit source writes alpha 255"},
    {BLEND_KEY, 4, 4, 0x00FFFFFF, 0, "the source's alpha is written"},
    {BLEND_DEST_KEY, 4, 4, 0x00FFFFFF, 0, "the source's alpha is written"},
    {BLEND_KEY, 2, 2, 0x7FFF, 0, "the source word keeps its bit 15"},
    {BLEND_DEST_KEY, 2, 2, 0xFFFF, CLEAR_BIT15, "the destination's bit 15 is not tested"},
    {BLEND_ALPHA, 4, 4, 0xFFFFFFFF, ZERO_DESTINATION, "LerpPixel32 floors its two terms apart"},
    {BLEND_ALPHA_KEY, 4, 4, 0xFFFFFFFF, ZERO_DESTINATION, "LerpPixel32 floors its two terms apart"},
    {BLEND_ALPHA, 2, 2, 0x8000, 0, "16-bit rows weight 5-bit channels in 32nds"},
    {BLEND_ALPHA_KEY, 2, 2, 0x8000, CLEAR_BIT15, "32nds; the key test ignores bit 15"},
    {BLEND_TINT, 2, 2, 0x8000, 0, "16-bit rows weight 5-bit channels in 32nds"},
    {BLEND_KEY_TINT, 2, 2, 0x8000, CLEAR_BIT15, "32nds; the key test ignores bit 15"},
    {BLEND_TINT, 4, 4, 0x00FFFFFF, WHITE_AT_LEVEL_0, "the alpha byte is tinted too; level + 1"},
    {BLEND_KEY_TINT, 4, 4, 0x00FFFFFF, WHITE_AT_LEVEL_0, "the alpha byte is tinted too; level + 1"},
    TINT_LEVEL_0(BLEND_TINT, 1, 3, ~0u, 0) TINT_LEVEL_0(BLEND_TINT, 1, 4, ~0u, 0)
    TINT_LEVEL_0(BLEND_TINT, 3, 3, ~0u, 0) TINT_LEVEL_0(BLEND_TINT, 3, 4, ~0u, 0)
    TINT_LEVEL_0(BLEND_TINT, 4, 3, ~0u, 0)
    TINT_LEVEL_0(BLEND_KEY_TINT, 1, 3, ~0u, 0) TINT_LEVEL_0(BLEND_KEY_TINT, 1, 4, ~0u, 0)
    TINT_LEVEL_0(BLEND_KEY_TINT, 3, 3, ~0u, 0) TINT_LEVEL_0(BLEND_KEY_TINT, 3, 4, ~0u, 0)
    TINT_LEVEL_0(BLEND_KEY_TINT, 4, 3, ~0u, 0)
    // The arithmetic modes agree with the scaled blit at full strength only.
    WEIGHTED(BLEND_MUL, 4, 4, "the multiply weights through M[alpha] and M[255 - alpha]")
    WEIGHTED(BLEND_MUL, 3, 3, "the multiply weights through M[alpha] and M[255 - alpha]")
    WEIGHTED(BLEND_MUL, 3, 4, "the multiply weights through M[alpha] and M[255 - alpha]")
    WEIGHTED(BLEND_MUL, 4, 3, "the multiply weights through M[alpha] and M[255 - alpha]")
    WEIGHTED(BLEND_MUL, 1, 3, "the multiply weights through M[alpha] and M[255 - alpha]")
    WEIGHTED(BLEND_MUL, 1, 4, "the multiply weights through M[alpha] and M[255 - alpha]")
    WEIGHTED(BLEND_AND, 4, 4, "4 -> 4 logic weights by LerpPixel32")
    WEIGHTED(BLEND_OR, 4, 4, "4 -> 4 logic weights by LerpPixel32")
    WEIGHTED(BLEND_XOR, 4, 4, "4 -> 4 logic weights by LerpPixel32")
    WEIGHTED(BLEND_AND, 1, 3, "palette logic weights through M") WEIGHTED(BLEND_AND, 1, 4, "palette logic weights through M")
    WEIGHTED(BLEND_OR, 1, 3, "palette logic weights through M") WEIGHTED(BLEND_OR, 1, 4, "palette logic weights through M")
    WEIGHTED(BLEND_XOR, 1, 3, "palette logic weights through M") WEIGHTED(BLEND_XOR, 1, 4, "palette logic weights through M")
    WEIGHTED(BLEND_ADD, 3, 3, "mixed add scales the source through M[alpha]")
    WEIGHTED(BLEND_ADD, 3, 4, "mixed add scales the source through M[alpha]")
    WEIGHTED(BLEND_ADD, 4, 3, "mixed add scales the source through M[alpha]")
    WEIGHTED(BLEND_ADD, 1, 3, "palette add scales the source through M[alpha]")
    WEIGHTED(BLEND_ADD, 1, 4, "palette add scales the source through M[alpha]")
    WEIGHTED(BLEND_SUB, 3, 3, "mixed subtract scales the source through M[alpha]")
    WEIGHTED(BLEND_SUB, 3, 4, "mixed subtract scales the source through M[alpha]")
    WEIGHTED(BLEND_SUB, 4, 3, "mixed subtract scales the source through M[alpha]")
    WEIGHTED(BLEND_SUB, 1, 3, "palette subtract scales the source through M[alpha]")
    WEIGHTED(BLEND_SUB, 1, 4, "palette subtract scales the source through M[alpha]")
    WEIGHTED_555(BLEND_ADD) WEIGHTED_555(BLEND_SUB)
    {BLEND_MUL, 2, 2, 0x7FFF, FULL_STRENGTH | WHITE_BLACK_SOURCE,
     "5-bit channels multiplied by P5 and weighted in 32nds"},
    WEIGHTED_555(BLEND_AND) WEIGHTED_555(BLEND_OR) WEIGHTED_555(BLEND_XOR)
    // Per-pixel alpha: over and beneath weight ((a + 1)(alpha + 1)) >> 8 below alpha 255,
    // the scaled blit ((a w) >> 8) + 1; 5:5:5 pixels blend their 5-bit channels, the scaled
    // blit widens them, so those cells agree where pixels are only copied or kept.
    WEIGHTED(BLEND_OVER, 4, 3, "over weights ((a + 1)(alpha + 1)) >> 8")
    WEIGHTED(BLEND_BENEATH, 3, 4, "beneath weights ((a + 1)(alpha + 1)) >> 8")
    WEIGHTED(BLEND_BENEATH, 4, 4, "beneath weights ((a + 1)(alpha + 1)) >> 8")
    {BLEND_OVER, 3, 2, ~0u, FULL_STRENGTH | OPAQUE_OR_CLEAR, "over blends 5-bit channels"},
    {BLEND_BENEATH, 2, 3, ~0u, FULL_STRENGTH | OPAQUE_OR_CLEAR, "beneath blends 5-bit channels"},
    {BLEND_ATOP, 3, 3, ~0u, OPAQUE_OR_CLEAR, "atop blends 5-bit channels"},
    // With MMX on.
    PROCESSOR(BLEND_ALPHA, 2, 2, "Blend555") PROCESSOR(BLEND_ALPHA, 3, 3, "Blend24")
    PROCESSOR(BLEND_ALPHA, 4, 4, "Blend32") PROCESSOR(BLEND_ALPHA_KEY, 2, 2, "BlendKeyed555")
    PROCESSOR(BLEND_ALPHA_KEY, 3, 3, "BlendKeyed24") PROCESSOR(BLEND_ALPHA_KEY, 4, 4, "BlendKeyed32")
    PROCESSOR(BLEND_TINT, 2, 2, "BlendColor555") PROCESSOR(BLEND_TINT, 3, 3, "BlendColor24")
    PROCESSOR(BLEND_TINT, 4, 4, "BlendColor32")
    PROCESSOR(BLEND_OVER, 4, 3, "BlendRowMMX: v = (a a') >> 8 on every pixel")
    // The per-pixel value paths.
    {BLEND_OVER, 3, 3, ~0u, FULL_STRENGTH, "masked over weights ((m + 1)(alpha + 1)) >> 8", true},
    {BLEND_OVER, 4, 3, ~0u, FULL_STRENGTH, "masked over weights ((m + 1)(alpha + 1)) >> 8", true},
    {BLEND_OVER, 2, 2, ~0u, FULL_STRENGTH | MASK_0_OR_255,
     "masked over weights 5-bit channels, by ((m + 1)(alpha + 1)) >> 8", true},
    {BLEND_SOFT_MASK, 2, 2, ~0u, HARD_RAMP, "partial soft weights move 5-bit channels", true},
    {BLEND_SOFT_MASK, 3, 2, ~0u, HARD_RAMP, "partial soft weights move 5-bit channels"},
    {BLEND_BAND_MASK, 4, 4, 0x00FFFFFF, 0, "the masked band copies the alpha byte too", true},
    {BLEND_BAND_MASK, 1, 1, 0, 0, "the masked band copies the index, not its colour", true},
    // With MMX on, and where the row names inputs, against the scaled blit under MMX on too.
    {BLEND_OVER, 3, 3, ~0u, UNDER_MMX | FULL_STRENGTH | MASK_0_OR_255,
     "BlendMasked24 weights m + (m >> 7) at alpha 255", true},
    {BLEND_OVER, 2, 2, 0x7FFF, UNDER_MMX | FULL_STRENGTH | MASK_0_OR_255,
     "BlendMasked555 weights m + (m >> 7) and writes bit 15 clear", true},
};
#undef TINT_LEVEL_0
#undef WEIGHTED
#undef WEIGHTED_555
#undef PROCESSOR

const Difference* FindDifference(uint32_t mode, int sb, int db, bool masked, bool mmx = false) {
  for (const Difference& d : kDifferences)
    if (d.mode == mode && d.sb == sb && d.db == db && d.masked == masked &&
        ((d.inputs & UNDER_MMX) != 0) == mmx)
      return &d;
  return nullptr;
}

// Empty when the planes agree on the bytes of the mask, else the first difference.
std::string DiffMasked(const Plane* a, const Plane* b, uint32_t mask) {
  const int32_t w = GetPlaneWidth(a), h = GetPlaneHeight(a), bytes = GetPlaneBitCount(a) / 8;
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* ra = GetPlanePixelAddress(a, 0, y);
    const uint8_t* rb = GetPlanePixelAddress(b, 0, y);
    for (int32_t x = 0; x < w * bytes; ++x)
      if ((ra[x] ^ rb[x]) & (mask >> (8 * (x % bytes)))) {
        return "pixel (" + std::to_string(x / bytes) + ", " + std::to_string(y) + ") byte " +
               std::to_string(x % bytes) + ": " + std::to_string(ra[x]) + " / " +
               std::to_string(rb[x]);
      }
  }
  return "";
}

void ClearBit15(Plane* p) {
  for (int32_t y = 0; y < GetPlaneHeight(p); ++y) {
    uint8_t* row = GetPlanePixelAddress(p, 0, y);
    for (int32_t x = 0; x < GetPlaneWidth(p); ++x) row[2 * x + 1] &= 0x7F;
  }
}

// The fast cells of the modes built so far: (mode, source bytes, destination bytes).
struct FastCell {
  uint32_t mode;
  int sb, db;
  bool masked;  // with an 8-bit plane attached to the source
};
std::vector<FastCell> FastCells() {
  std::vector<FastCell> cells;
  for (uint32_t mode = 0; mode < BLEND_MODE_COUNT; ++mode) {
    const uint32_t c = g_copyModeClass[mode];
    if (!g_copyClassBuilt[c]) continue;
    for (int sb = 1; sb <= 4; ++sb)
      for (int db = 1; db <= 4; ++db)
        if (g_copyFastPathCells[c][KernelCellIndex(sb, db)]) cells.push_back({mode, sb, db, false});
  }
  // The classes the dispatcher chooses when a plane is attached.
  const struct {
    uint32_t mode, copy_class;
  } attached[] = {{BLEND_OVER, 9}, {BLEND_SOFT_MASK, 9}, {BLEND_BAND_MASK, 10}};
  for (const auto& a : attached)
    for (int sb = 1; sb <= 4; ++sb)
      for (int db = 1; db <= 4; ++db)
        if (g_copyClassBuilt[a.copy_class] && g_copyFastPathCells[a.copy_class][KernelCellIndex(sb, db)])
          cells.push_back({a.mode, sb, db, true});
  return cells;
}

constexpr uint32_t kSrcSlot = 1, kDstSlot = 2, kMaskSlot = 3;

// whole: the copy covers two planes of one size whose rows have no padding (widths a
// multiple of 4), so the rows follow one another in memory in both.
void RunCase(uint32_t seed, const FastCell& cell, bool whole = false) {
  SCOPED_TRACE("seed " + std::to_string(seed) + ", " + BlendModeName(cell.mode) + " " +
               std::to_string(cell.sb) + "->" + std::to_string(cell.db) +
               (cell.masked ? " with a mask plane" : "") + (whole ? ", whole planes" : ""));
  TestRng rng(seed);
  // Every 500th seed is large enough for the OpenMP team to fork.
  const int32_t size = seed % 500 == 0 ? 320 : 3 + static_cast<int32_t>(seed % 97) * (seed % 7 == 0 ? 2 : 1) / 3;
  int32_t sw = rng.Range(1, size), sh = rng.Range(1, size);
  int32_t dw = rng.Range(1, size), dh = rng.Range(1, size);
  if (whole) sw = dw = 4 * rng.Range(1, size), sh = dh = rng.Range(2, size + 2);
  Plane* src = MakeTestPlane(rng, sw, sh, cell.sb, rng.OneIn(3) ? rng.Range(1, 255) : 256);
  Plane* dst = MakeTestPlane(rng, dw, dh, cell.db, rng.OneIn(3) ? rng.Range(1, 255) : 256);
  ASSERT_TRUE(src && dst);
  if (!whole && rng.OneIn(3)) {
    const Rect clip = {rng.Range(-2, dw), rng.Range(-2, dh), rng.Range(0, dw + 2), rng.Range(0, dh + 2)};
    SetPlaneClip(dst, &clip);
  }
  BlendParams b = {static_cast<uint8_t>(cell.mode), rng.BiasedByte(), rng.BiasedByte(),
                   rng.BiasedByte(), 0, 0};
  // The arithmetic, pixel-alpha and per-pixel value modes have rows of their own at alpha
  // 255; the alpha modes take it as a plain copy.
  const uint32_t mode_class = g_copyModeClass[cell.mode];
  const bool full_rows = mode_class == 7 || (mode_class >= 3 && mode_class <= 6) || cell.masked;
  if (b.alpha == 0 || (b.alpha == 255 && !full_rows)) b.alpha = static_cast<uint8_t>(rng.Range(1, 254));
  b.key = rng.OneIn(6) ? rng.Next() & 0x00ffffff : KeyFrom(rng, cell.mode == BLEND_DEST_KEY ? dst : src);
  b.color = rng.OneIn(4) ? (COLOR_INDEX_FLAG | (rng.Next() & 255)) : rng.Next() & 0xffffff;
  Rect rect = {rng.Range(-3, sw), rng.Range(-3, sh), 0, 0};
  Rect sr = {rect.left, rect.top, rect.left + rng.Range(1, sw + 3), rect.top + rng.Range(1, sh + 3)};
  int32_t x = rng.Range(-sw, dw + 1), y = rng.Range(-sh, dh + 1);
  if (whole) sr = {0, 0, sw, sh}, x = y = 0;
  const int32_t w = sr.right - sr.left, h = sr.bottom - sr.top;

  // The mask plane: about the source's size, often smaller, its bytes biased.
  Plane* mask = nullptr;
  if (cell.masked) {
    mask = MakeTestPlane(rng, std::max(1, sw + rng.Range(-sw / 2, 2)), std::max(1, sh + rng.Range(-sh / 2, 2)), 1);
    for (int32_t j = 0; j < GetPlaneHeight(mask); ++j)
      for (int32_t i = 0; i < GetPlaneWidth(mask); ++i) GetPlanePixelAddress(mask, i, j)[0] = rng.BiasedByte();
    if (rng.OneIn(4)) b.level = 0;
  }
  Plane* original = ClonePlane(dst);
  Plane* expected[2] = {ClonePlane(dst), ClonePlane(dst)};
  const int reference = ReferenceFastCopy(expected[0], x, y, src, sr.left, sr.top, w, h, b, false, mask);
  ReferenceFastCopy(expected[1], x, y, src, sr.left, sr.top, w, h, b, true, mask);
  ReplaceSlotPlane(kSrcSlot, src);
  if (mask) {
    ReplaceSlotPlane(kMaskSlot, mask);
    ASSERT_EQ(AttachPlane(kSrcSlot, kMaskSlot), 1);
  }
  Plane* without_mmx = nullptr;
  for (int mmx = 0; mmx <= 1; ++mmx) {
    Plane* first = nullptr;
    for (int threads = 0; threads <= 1; ++threads) {
      g_mmx = mmx;
      g_multiThreading = threads;
      Plane* out = ClonePlane(original);
      ReplaceSlotPlane(kDstSlot, out);
      EXPECT_EQ(CopyPlaneByMode(kDstSlot, x, y, kSrcSlot, &sr, &b), reference);
      if (!first) {
        first = ClonePlane(out);
        const std::string diff = DiffPlanes(out, expected[mmx]);
        EXPECT_EQ(diff, "") << "MMX " << mmx << ", crc " << std::hex
                            << Crc32(out->bits, static_cast<size_t>(out->stride) * dh);
      } else {
        EXPECT_EQ(DiffPlanes(out, first), "") << "MMX " << mmx << ", MultiThreading " << threads;
      }
    }
    if (mmx == 0) {
      without_mmx = first;
    } else {
      if (!FindDifference(cell.mode, cell.sb, cell.db, cell.masked, true))
        EXPECT_EQ(DiffPlanes(first, without_mmx), "") << "MMX on beside off";
      DeletePlane(first);
    }
  }
  DeletePlane(without_mmx);
  g_mmx = 0;
  g_multiThreading = 0;

  // The scaled blit on equal rectangles, with MMX off; and with MMX on too where an
  // UNDER_MMX row names the inputs on which the processor kernel agrees with it.
  for (int mmx = 0; mmx <= 1; ++mmx) {
    const Difference* difference = FindDifference(cell.mode, cell.sb, cell.db, cell.masked, mmx != 0);
    if (mmx && (!difference || difference->inputs == UNDER_MMX)) break;
    const uint32_t inputs = difference ? difference->inputs : 0;
    Plane* general = ClonePlane(original);
    Plane* fast = ClonePlane(original);
    if (inputs & CLEAR_BIT15) {
      for (Plane* p : {general, fast, src})
        if (GetPlaneBitCount(p) == 16) ClearBit15(p);
    }
    if (inputs & ZERO_DESTINATION)
      for (Plane* p : {general, fast}) std::memset(p->bits, 0, static_cast<size_t>(p->stride) * dh);
    if ((inputs & WHITE_AT_LEVEL_0) && b.level == 0) b.color = 0xFFFFFF;
    if (inputs & FULL_STRENGTH) b.alpha = 255;
    if (inputs & HARD_RAMP) b.level = 0;
    if ((inputs & MASK_0_OR_255) && mask)
      for (int32_t j = 0; j < GetPlaneHeight(mask); ++j) {
        uint8_t* row = GetPlanePixelAddress(mask, 0, j);
        for (int32_t i = 0; i < GetPlaneWidth(mask); ++i) row[i] = row[i] >= 128 ? 255 : 0;
      }
    if (inputs & OPAQUE_OR_CLEAR)
      for (Plane* p : {general, fast, src})
        if (GetPlaneBitCount(p) == 24)
          for (int32_t j = 0; j < GetPlaneHeight(p); ++j) {
            uint8_t* row = GetPlanePixelAddress(p, 0, j);
            for (int32_t i = 0; i < GetPlaneWidth(p); ++i) row[3 * i + 2] = row[3 * i + 2] >= 128 ? 255 : 0;
          }
    if (inputs & WHITE_BLACK_SOURCE)
      for (int32_t j = 0; j < GetPlaneHeight(src); ++j) {
        uint8_t* row = GetPlanePixelAddress(src, 0, j);
        for (int32_t i = 0; i < GetPlaneWidth(src); ++i) {
          uint32_t v = row[2 * i] | row[2 * i + 1] << 8, out = v & 0x8000;
          for (int shift = 0; shift <= 10; shift += 5) out |= ((v >> shift & 31) >= 16 ? 31u : 0u) << shift;
          row[2 * i] = static_cast<uint8_t>(out), row[2 * i + 1] = static_cast<uint8_t>(out >> 8);
        }
      }
    ReplaceSlotPlane(kDstSlot, fast);
    const Rect dr = {x, y, x + w, y + h};
    const int general_result = StretchBlitPlane(general, &dr, src, &sr, mask, &b);
    g_mmx = mmx;
    EXPECT_EQ(CopyPlaneByMode(kDstSlot, x, y, kSrcSlot, &sr, &b), general_result);
    g_mmx = 0;
    EXPECT_EQ(DiffMasked(fast, general, difference ? difference->mask : 0xFFFFFFFFu), "")
        << "against the scaled blit, MMX " << mmx;
    DeletePlane(general);
  }
  DetachPlane(kSrcSlot);
  ReplaceSlotPlane(kSrcSlot, nullptr);
  ReplaceSlotPlane(kDstSlot, nullptr);
  ReplaceSlotPlane(kMaskSlot, nullptr);
  for (Plane* p : {original, expected[0], expected[1]}) DeletePlane(p);
}

class CopyPaths : public testing::Test {
 protected:
  void SetUp() override { PrepareBlitTables(19); }
  void TearDown() override {
    g_colorMapping = 0;
    g_multiThreading = 0;
    g_mmx = 0;
  }
};

TEST_F(CopyPaths, EveryFastCellMatchesItsRuleAndTheScaledBlit) {
  const std::vector<FastCell> cells = FastCells();
  const char* replay = std::getenv("COPY_SEED");
  for (uint32_t seed = 1; seed <= 10000; ++seed) {
    if (replay && std::strtoul(replay, nullptr, 10) != seed) continue;
    RunCase(seed, cells[seed % cells.size()]);
    if (HasFailure()) return;
  }
}

// Whole planes whose rows follow one another without padding, where the rows may run as
// one: every fast cell on a few sizes, against its rule and the scaled blit as above.
TEST_F(CopyPaths, WholeUnpaddedPlanesMatchTheirRules) {
  const std::vector<FastCell> cells = FastCells();
  for (uint32_t seed = 1; seed <= 6 * cells.size(); ++seed) {
    RunCase(seed, cells[seed % cells.size()], true);
    if (HasFailure()) return;
  }
}

// Every row of the difference table names a fast cell.
TEST_F(CopyPaths, DifferencesNameFastCells) {
  for (const Difference& d : kDifferences) {
    const uint32_t c = !d.masked ? g_copyModeClass[d.mode] : d.mode == BLEND_BAND_MASK ? 10 : 9;
    EXPECT_TRUE(g_copyFastPathCells[c][KernelCellIndex(d.sb, d.db)]) << d.rule;
  }
}

// A copy within one plane whose areas overlap reads the source as it was, on any number
// of threads: scrolls by a row and by a column, plain, keyed and by pixel alpha, on a plane
// large enough to fork the team.
TEST_F(CopyPaths, OverlappingCopiesInOnePlaneReadTheSourceFirst) {
  struct Scroll {
    uint32_t mode;
    int bytes;
    int32_t x, y;
  };
  const Scroll scrolls[] = {{BLEND_COPY, 4, 0, -1}, {BLEND_COPY, 4, 0, 1}, {BLEND_COPY, 3, 1, 0},
                            {BLEND_COPY, 2, -1, 2}, {BLEND_KEY, 4, 0, -1}, {BLEND_KEY, 1, 3, 1},
                            {BLEND_DEST_KEY, 2, 0, 1}, {BLEND_BENEATH, 4, 0, -1},
                            {BLEND_ATOP, 4, 1, 0},     {BLEND_ATOP, 3, 0, 1}};
  for (const Scroll& s : scrolls)
    for (int threads = 0; threads <= 1; ++threads) {
      SCOPED_TRACE(std::string(BlendModeName(s.mode)) + " " + std::to_string(s.bytes) +
                   " bytes by (" + std::to_string(s.x) + ", " + std::to_string(s.y) + ")");
      TestRng rng(s.bytes * 7 + s.y);
      Plane* p = MakeTestPlane(rng, 300, 240, s.bytes);
      const BlendParams b = {static_cast<uint8_t>(s.mode), 0, 200, 0, KeyFrom(rng, p), 0};
      Plane* expected = ClonePlane(p);
      Plane* before = ClonePlane(p);
      ReferenceFastCopy(expected, s.x, s.y, before, 0, 0, 300, 240, b);
      ReplaceSlotPlane(kDstSlot, p);
      g_multiThreading = threads;
      EXPECT_EQ(CopyPlaneByMode(kDstSlot, s.x, s.y, kDstSlot, nullptr, &b), 1);
      EXPECT_EQ(DiffPlanes(p, expected), "");
      ReplaceSlotPlane(kDstSlot, nullptr);
      DeletePlane(expected);
      DeletePlane(before);
    }
}

// Geometry at the ends of the 32-bit range draws what the clip allows and nothing else.
TEST_F(CopyPaths, ExtremeGeometryStaysInBounds) {
  TestRng rng(5);
  const int32_t kMax = 0x7FFFFFFF, kMin = -kMax - 1;
  const struct {
    int32_t x, y;
    Rect rect;
  } cases[] = {{kMax, 0, {0, 0, 4, 4}},        {kMin, kMin, {0, 0, kMax, kMax}},
               {0, 0, {kMin, kMin, kMax, kMax}}, {-2, -2, {kMax - 1, 0, kMin, 4}},
               {3, 3, {kMin, 0, 2, kMax}}};
  for (const auto& c : cases) {
    Plane* src = MakeTestPlane(rng, 8, 8, 4);
    Plane* dst = MakeTestPlane(rng, 8, 8, 4);
    Plane* expected = ClonePlane(dst);
    const BlendParams b = {BLEND_COPY, 0, 0, 0, 0, 0};
    const int reference =
        ReferenceFastCopy(expected, c.x, c.y, src, c.rect.left, c.rect.top,
                          static_cast<int32_t>(static_cast<uint32_t>(c.rect.right) - static_cast<uint32_t>(c.rect.left)),
                          static_cast<int32_t>(static_cast<uint32_t>(c.rect.bottom) - static_cast<uint32_t>(c.rect.top)), b);
    ReplaceSlotPlane(kSrcSlot, src);
    ReplaceSlotPlane(kDstSlot, dst);
    const int result = CopyPlaneByMode(kDstSlot, c.x, c.y, kSrcSlot, &c.rect, &b);
    if (reference) {
      EXPECT_EQ(result, 1);
      EXPECT_EQ(DiffPlanes(dst, expected), "");
    }
    ReplaceSlotPlane(kSrcSlot, nullptr);
    ReplaceSlotPlane(kDstSlot, nullptr);
    DeletePlane(expected);
  }
}

}  // namespace
