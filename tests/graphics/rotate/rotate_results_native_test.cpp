// What RotateBlitPlane answers, one table: the record (and the planes and rectangles)
// against the result, whether anything is drawn and which blend table is left in
// g_rotateBlendTable. Every 0 leaves the destination and the table as they were, and the
// caller's 12 bytes never change. The 32768 limit of the mapping's 32-bit products: sides
// and box sides of 32767 pass, 32768 are refused, and so is a source centre outside
// -32768..32767.
#include <gtest/gtest.h>

#include <string>

#include "graphics/rotate/rotate_blit.h"
#include "graphics/rotate/rotate_kernels.h"
#include "tests/graphics/blend/blit_test_support.h"

namespace {

// Runs RotateBlitPlane on small random planes and compares its return value, its effect on the
// destination and the blend table it leaves with a list of expected answers. Each case builds its
// own planes and puts a marker into g_rotateBlendTable before the call, so a table left alone can
// be told from one that was set. A second test covers null planes and planes of 1 and 4 bits,
// which are refused as source or destination but accepted as the attached plane.
enum Drawn { NOTHING, PIXELS };
// An address that belongs to no blend table. It is only compared, never read through, so any
// distinct address would serve.
const uint8_t* const kUnchanged = reinterpret_cast<const uint8_t*>(&g_colorMapping);

// Rows are filled by position, and the members with defaults may be left off the end. A row that
// needs a late member, such as source_width, must therefore spell out all those before it.
struct ResultCase {
  const char* name;
  BlendParams record;
  // When false the blit gets a null record pointer, and the record member is used only for the
  // unchanged check.
  bool has_record;
  int result;
  Drawn drawn;
  // Points at the global and not at the table, so its value is read when the result is compared.
  const uint8_t* const* table;  // the table left (kUnchanged: the one before the call)
  Rect src = {0, 0, 8, 8};
  Rect dst = {0, 0, 8, 8};
  int32_t angle = 0;
  bool attached = false;
  int32_t source_width = 8;
};

class RotateResults : public testing::Test {
 protected:
  void SetUp() override { PrepareBlitTables(9); }
};

TEST_F(RotateResults, RecordsAndRectanglesGiveTheirResults) {
  const uint8_t* const* none = &kUnchanged;
  // The limit rows sit on either side of each bound. Destination -16380 to 16387 is 32767 wide,
  // and one more is refused. Source 32765 to 32769 has its centre at 32765 + 4 / 2 = 32767; the
  // plane is 33000 wide there so that samples exist. Angle 256 is an eighth of a turn, where a
  // square's box side grows by about 1.414: 30000 becomes about 42426 and is refused, 23000
  // becomes about 32527 and passes.
  const ResultCase cases[] = {
      {"no record", {}, false, 1, PIXELS, none},
      {"BLEND_COPY ignores alpha 0", {BLEND_COPY, 0, 0, 0, 0, 0}, true, 1, PIXELS, none},
      {"mode 37", {37, 0, 255, 255, 0, 0}, true, 0, NOTHING, none},
      {"mode 255", {255, 0, 255, 255, 0, 0}, true, 0, NOTHING, none},
      {"BLEND_ALPHA at alpha 0", {BLEND_ALPHA, 0, 0, 0, 0, 0}, true, 0, NOTHING, none},
      {"BLEND_ALPHA at alpha 255", {BLEND_ALPHA, 0, 255, 0, 0, 0}, true, 1, PIXELS, none},
      {"BLEND_ADD at alpha 0", {BLEND_ADD, 0, 0, 0, 0, 0}, true, 0, NOTHING, none},
      {"BLEND_TINT at level 0", {BLEND_TINT, 0, 0, 0, 0, 0}, true, 1, PIXELS, none},
      {"BLEND_CHANNEL sub 16", {BLEND_CHANNEL, 16, 255, 0, 0, 0}, true, 0, NOTHING, none},
      {"BLEND_CHANNEL sub 8", {BLEND_CHANNEL, 8, 0, 0, 0, 0}, true, 1, PIXELS, none},
      {"BLEND_OVER", {BLEND_OVER, 0, 255, 0, 0, 0}, true, 1, PIXELS, none},
      {"BLEND_OVER at alpha 0", {BLEND_OVER, 0, 0, 0, 0, 0}, true, 0, NOTHING, none},
      {"BLEND_ATOP at alpha 0", {BLEND_ATOP, 0, 0, 0, 0, 0}, true, 0, NOTHING, none},
      {"BLEND_COVERAGE from a 32-bit source", {BLEND_COVERAGE, 0, 255, 0, 0, 0}, true, 1, NOTHING,
       none},
      {"BLEND_MONOTONE at level 0", {BLEND_MONOTONE, 0, 255, 0, 0, 0}, true, 1, PIXELS, none},
      {"BLEND_OVER_TINT at level 0, masked", {BLEND_OVER_TINT, 0, 255, 0, 0, 0}, true, 1, PIXELS,
       none, {0, 0, 8, 8}, {0, 0, 8, 8}, 0, true},
      {"BLEND_COVERAGE at alpha 0", {BLEND_COVERAGE, 0, 0, 0, 0, 0}, true, 0, NOTHING, none},
      {"BLEND_OVER_TABLE sub 0", {BLEND_OVER_TABLE, 0, 255, 255, 0, 0}, true, 1, PIXELS, none},
      {"BLEND_OVER_TABLE sub 7", {BLEND_OVER_TABLE, 7, 255, 255, 0, 0}, true, 1, PIXELS, none},
      {"BLEND_OVER_TABLE sub 1", {BLEND_OVER_TABLE, 1, 255, 255, 0, 0}, true, 1, PIXELS,
       &g_multiplyTable},
      {"BLEND_OVER_TABLE sub 6 at level 0", {BLEND_OVER_TABLE, 6, 255, 0, 0, 0}, true, 1, PIXELS,
       &g_burnTable},
      {"BLEND_OVER_TABLE at alpha 0", {BLEND_OVER_TABLE, 2, 0, 255, 0, 0}, true, 0, NOTHING, none},
      {"BLEND_OVERLAY", {BLEND_OVERLAY, 0, 1, 0, 0, 0}, true, 1, PIXELS, &g_overlayTable},
      {"BLEND_OVERLAY_ALPHA", {BLEND_OVERLAY_ALPHA, 0, 1, 0, 0, 0}, true, 1, PIXELS, &g_overlayTable},
      {"BLEND_SOFT_LIGHT", {BLEND_SOFT_LIGHT, 0, 9, 0, 0, 0}, true, 1, PIXELS, &g_softLightTable},
      {"BLEND_HARD_LIGHT_ALPHA", {BLEND_HARD_LIGHT_ALPHA, 0, 9, 0, 0, 0}, true, 1, PIXELS,
       &g_hardLightTable},
      {"BLEND_DODGE", {BLEND_DODGE, 0, 9, 0, 0, 0}, true, 1, PIXELS, &g_dodgeTable},
      {"BLEND_BURN_ALPHA", {BLEND_BURN_ALPHA, 0, 9, 0, 0, 0}, true, 1, PIXELS, &g_burnTable},
      {"BLEND_BURN at alpha 0", {BLEND_BURN, 0, 0, 0, 0, 0}, true, 0, NOTHING, none},
      {"empty source", {}, false, 0, NOTHING, none, {3, 0, 3, 8}},
      {"empty destination", {}, false, 0, NOTHING, none, {0, 0, 8, 8}, {0, 5, 8, 5}},
      {"source outside the plane", {}, false, 0, NOTHING, none, {8, 0, 16, 8}},
      {"box outside the clip", {}, false, 0, NOTHING, none, {0, 0, 8, 8}, {20, 20, 28, 28}},
      {"destination side 32767", {}, false, 1, PIXELS, none, {0, 0, 8, 8}, {-16380, 0, 16387, 8}},
      {"destination side 32768", {}, false, 0, NOTHING, none, {0, 0, 8, 8}, {-16380, 0, 16388, 8}},
      {"source side 32768", {}, false, 0, NOTHING, none, {-16384, 0, 16384, 8}},
      {"source centre 32767", {}, false, 1, PIXELS, none, {32765, 0, 32769, 8}, {0, 0, 8, 8}, 0,
       false, 33000},
      {"source centre 32768", {}, false, 0, NOTHING, none, {32766, 0, 32770, 8}, {0, 0, 8, 8}, 0,
       false, 33000},
      {"box side 32768 and more", {}, false, 0, NOTHING, none, {0, 0, 8, 8}, {0, 0, 30000, 30000}, 256},
      {"box side below 32768", {}, false, 1, PIXELS, none, {0, 0, 8, 8},
       {-11496, -11496, 11504, 11504}, 256},
  };
  for (const ResultCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The same seed for every case, so a row's planes do not depend on its place in the list.
    TestRng rng(3);
    Plane* src = MakeTestPlane(rng, c.source_width, 8, 4);
    Plane* dst = MakeTestPlane(rng, 8, 8, 4);
    Plane* attached = c.attached ? MakeTestPlane(rng, 8, 8, 1) : nullptr;
    Plane* before = ClonePlane(dst);
    const BlendParams caller = c.record;
    // The blit gets this copy, while caller keeps the original bytes for the comparison after the
    // call.
    BlendParams record = c.record;
    // Reset for each case, or a table set by the previous row would pass for this row's result.
    g_rotateBlendTable = kUnchanged;
    EXPECT_EQ(RotateBlitPlane(dst, &c.dst, src, &c.src, attached, c.has_record ? &record : nullptr,
                              c.angle),
              c.result);
    EXPECT_EQ(std::memcmp(&record, &caller, sizeof record), 0);
    // An empty difference means equal planes. PIXELS asks only that something changed, not that
    // the picture is right, and NOTHING also covers calls that return 1 without drawing.
    EXPECT_EQ(DiffPlanes(dst, before) != "", c.drawn == PIXELS);
    EXPECT_EQ(g_rotateBlendTable, *c.table);
    // A case without an attached plane hands DeletePlane a null here.
    for (Plane* p : {src, dst, attached, before}) DeletePlane(p);
  }
}

// Depths below 8 bits are refused on either side of the blit, whatever the other plane is.
TEST_F(RotateResults, PlanesThatCannotBeDrawnAreRefused) {
  TestRng rng(4);
  Plane* ok = MakeTestPlane(rng, 8, 8, 3);
  for (int32_t bits : {1, 4}) {
    SCOPED_TRACE(std::to_string(bits) + " bits");
    BitmapInfoHeader* h = AllocatePlaneHeader(bits, 2);
    h->biSize = 40, h->biWidth = 8, h->biHeight = 8, h->biPlanes = 1;
    h->biBitCount = static_cast<uint16_t>(bits);
    // Matches the two colours allocated above. In a bitmap header 0 would mean the full palette,
    // 16 entries at 4 bits.
    h->biClrUsed = 2;
    Plane* low = CreatePlaneFromHeader(h);
    // Stops the test at once, since the calls below would otherwise run with a null plane and seem
    // to be refused for their depth.
    ASSERT_TRUE(low);
    // Null rectangles stand for the whole planes and the record is null too, so the depth is the
    // one thing left to refuse.
    EXPECT_EQ(RotateBlitPlane(ok, nullptr, low, nullptr, nullptr, nullptr, 100), 0);
    EXPECT_EQ(RotateBlitPlane(low, nullptr, ok, nullptr, nullptr, nullptr, 100), 0);
    // As an attached plane it only limits the source area.
    Plane* before = ClonePlane(ok);
    Plane* dst = ClonePlane(ok);
    // The low plane is 8 x 8 like the source, so it cuts nothing off. Without a record no mask is
    // read from it, and its depth does not matter.
    EXPECT_EQ(RotateBlitPlane(dst, nullptr, before, nullptr, low, nullptr, 100), 1);
    for (Plane* p : {low, before, dst}) DeletePlane(p);
  }
  // Each plane is left null in turn, with a good one in the other place, so either check failing
  // shows up on its own.
  EXPECT_EQ(RotateBlitPlane(nullptr, nullptr, ok, nullptr, nullptr, nullptr, 0), 0);
  EXPECT_EQ(RotateBlitPlane(ok, nullptr, nullptr, nullptr, nullptr, nullptr, 0), 0);
  DeletePlane(ok);
}

}  // namespace
