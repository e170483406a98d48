// Which path gcopy takes: every mode, with and without an attached plane, for every pair
// of pixel widths, with color_mapping off and on, and the remap edges (alpha 0 and 255,
// level 0), against spies of every fast path and of the scaled blit. The expected route
// is read from the list of fast-path pairs of each class written out below, not from the
// dispatcher's cell table.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "graphics/blend/stretch_blit.h"
#include "graphics/copy/copy_alpha.h"
#include "graphics/copy/copy_arith.h"
#include "graphics/copy/copy_mask.h"
#include "graphics/copy/copy_pixel_alpha.h"
#include "graphics/copy/copy_plane.h"
#include "graphics/planes/color.h"
#include "graphics/planes/plane_table.h"
#include "tests/graphics/blend/blit_test_support.h"
#include "tests/graphics/copy/copy_spies.h"

namespace {

// The spies below replace the fast paths and the scaled blit, so a call to the dispatcher draws
// nothing and leaves a record in g_calls with the arguments it passed on. The main test works out
// the expected route from the mode, the widths and the settings, then compares it with that record
// and with the returned number. The list is shared by the spies and the tests and nothing empties
// it by itself, so a test clears it before the calls it wants to judge. The fixture fills the
// plane slots that the dispatcher is given by number.
std::vector<SpyCall> g_calls;

}  // namespace

// The spies record their arguments and return a value of their own.
int32_t CopyPlane(Plane* dst, int32_t x, int32_t y, const Plane* src, int32_t sx, int32_t sy,
                  int32_t w, int32_t h) {
  // The initialiser follows SpyCall's field order: after h come key, weight and colour, then the
  // two rectangles and the record. The returned 11 belongs to this spy alone, so a test can tell
  // that the dispatcher hands back the path's own result.
  g_calls.push_back({"CopyPlane", dst, src, nullptr, x, y, sx, sy, w, h, 0, 0, 0, {}, {}, {}});
  return 11;
}
int32_t CopyPlaneKey(Plane* dst, int32_t x, int32_t y, const Plane* src, int32_t sx,
                     int32_t sy, int32_t w, int32_t h, uint32_t key) {
  g_calls.push_back({"CopyPlaneKey", dst, src, nullptr, x, y, sx, sy, w, h, key, 0, 0, {}, {}, {}});
  return 12;
}
int32_t CopyPlaneDestKey(Plane* dst, int32_t x, int32_t y, const Plane* src, int32_t sx,
                         int32_t sy, int32_t w, int32_t h, uint32_t key) {
  g_calls.push_back({"CopyPlaneDestKey", dst, src, nullptr, x, y, sx, sy, w, h, key, 0, 0, {}, {}, {}});
  return 13;
}
int32_t CopyPlaneConstAlpha(Plane* dst, int32_t x, int32_t y, const Plane* src, int32_t sx,
                            int32_t sy, int32_t w, int32_t h, int32_t alpha, uint32_t key) {
  // The alpha goes into weight, the field that the masks, the tint and the arithmetic also use for
  // their strength.
  g_calls.push_back({"CopyPlaneConstAlpha", dst, src, nullptr, x, y, sx, sy, w, h, key,
                     static_cast<uint32_t>(alpha), 0, {}, {}, {}});
  return 14;
}
int32_t CopyPlaneTint(Plane* dst, int32_t x, int32_t y, const Plane* src, int32_t sx,
                      int32_t sy, int32_t w, int32_t h, int32_t level, uint32_t colour,
                      uint32_t key) {
  g_calls.push_back({"CopyPlaneTint", dst, src, nullptr, x, y, sx, sy, w, h, key,
                     static_cast<uint32_t>(level), colour, {}, {}, {}});
  return 15;
}
int32_t CopyPlaneArith(Plane* dst, int32_t x, int32_t y, const Plane* src, int32_t sx,
                       int32_t sy, int32_t w, int32_t h, int32_t operation, int32_t alpha) {
  // SpyCall has no field for an operation, so it travels in key, and the checks read it from
  // there.
  g_calls.push_back({"CopyPlaneArith", dst, src, nullptr, x, y, sx, sy, w, h,
                     static_cast<uint32_t>(operation), static_cast<uint32_t>(alpha), 0, {}, {}, {}});
  return 17;
}
int32_t CopyPlaneBandMaskMasked(Plane* dst, int32_t x, int32_t y, const Plane* src, int32_t sx,
                                int32_t sy, int32_t w, int32_t h, const Plane* mask,
                                int32_t alpha, int32_t level) {
  // The level is stored in key and the alpha in weight, the reverse of the parameter order.
  // Swapping them here would break the checks of both mask modes.
  g_calls.push_back({"CopyPlaneBandMaskMasked", dst, src, mask, x, y, sx, sy, w, h,
                     static_cast<uint32_t>(level), static_cast<uint32_t>(alpha), 0, {}, {}, {}});
  return 18;
}
int32_t CopyPlanePixelAlpha(Plane* dst, int32_t x, int32_t y, const Plane* src, int32_t sx,
                            int32_t sy, int32_t w, int32_t h, int32_t kind, int32_t alpha) {
  // The kind takes the place of the key, which this path does not have.
  g_calls.push_back({"CopyPlanePixelAlpha", dst, src, nullptr, x, y, sx, sy, w, h,
                     static_cast<uint32_t>(kind), static_cast<uint32_t>(alpha), 0, {}, {}, {}});
  return 19;
}
int32_t CopyPlaneOverMasked(Plane* dst, int32_t x, int32_t y, const Plane* src, int32_t sx,
                            int32_t sy, int32_t w, int32_t h, const Plane* mask, int32_t alpha) {
  g_calls.push_back({"CopyPlaneOverMasked", dst, src, mask, x, y, sx, sy, w, h, 0,
                     static_cast<uint32_t>(alpha), 0, {}, {}, {}});
  return 23;
}
int32_t CopyPlaneSoftMask(Plane* dst, int32_t x, int32_t y, const Plane* src, int32_t sx,
                          int32_t sy, int32_t w, int32_t h, int32_t alpha, int32_t level) {
  g_calls.push_back({"CopyPlaneSoftMask", dst, src, nullptr, x, y, sx, sy, w, h,
                     static_cast<uint32_t>(level), static_cast<uint32_t>(alpha), 0, {}, {}, {}});
  return 20;
}
int32_t CopyPlaneSoftMaskMasked(Plane* dst, int32_t x, int32_t y, const Plane* src, int32_t sx,
                                int32_t sy, int32_t w, int32_t h, const Plane* mask,
                                int32_t alpha, int32_t level) {
  g_calls.push_back({"CopyPlaneSoftMaskMasked", dst, src, mask, x, y, sx, sy, w, h,
                     static_cast<uint32_t>(level), static_cast<uint32_t>(alpha), 0, {}, {}, {}});
  return 21;
}
int32_t CopyPlaneBandMask(Plane* dst, int32_t x, int32_t y, const Plane* src, int32_t sx,
                          int32_t sy, int32_t w, int32_t h, int32_t alpha, int32_t level) {
  g_calls.push_back({"CopyPlaneBandMask", dst, src, nullptr, x, y, sx, sy, w, h,
                     static_cast<uint32_t>(level), static_cast<uint32_t>(alpha), 0, {}, {}, {}});
  return 22;
}
int StretchBlitPlane(Plane* dst, const Rect* dst_rect, const Plane* src, const Rect* src_rect,
                     const Plane* attached, const BlendParams* blend) {
  // Rectangles and record are copied by value, because the pointers may lead to locals of the
  // dispatcher that are gone when the test looks. All three must be non-null here. The position
  // fields stay 0, since this call carries its place in the rectangles.
  g_calls.push_back({"StretchBlitPlane", dst, src, attached, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                     *dst_rect, *src_rect, *blend});
  return 16;
}

namespace {

// The fast-path pairs of each copy class (source bytes -> destination bytes).
const char* const kClassPairs[COPY_CLASS_COUNT] = {
    "1->1, 2->2, 3->3, 3->4, 4->3, 4->4",
    "1->1, 1->3, 1->4, 2->2, 3->3, 3->4, 4->3, 4->4",
    "1->3, 1->4, 2->2, 3->3, 3->4, 4->3, 4->4",
    "3->2, 4->3",
    "2->3, 3->4, 4->4",
    "3->3, 4->4",
    "3->2, 4->3, 4->4",
    "1->3, 1->4, 2->2, 3->3, 3->4, 4->3, 4->4",
    "",
    "2->2, 3->3, 4->3",
    "1->1, 2->2, 3->3, 4->4",
};
// The classes whose fast paths are built; the others take the scaled blit.
const bool kBuilt[COPY_CLASS_COUNT] = {true,  true,  true,  true,  true,  true,
                                       true,  true,  false, true,  true};

// Searches the class's list for the pair's text. Widths are single digits and the entries are
// separated by a comma and a space, so "3->4" can match only a whole entry. The empty list of
// class 8 matches nothing.
bool ClassHasPair(int copy_class, int sb, int db) {
  const std::string pair = std::to_string(sb) + "->" + std::to_string(db);
  return std::string(kClassPairs[copy_class]).find(pair) != std::string::npos;
}

// Gives the class of a mode after its remaps, by plain mode numbers so that the test does not lean
// on the dispatcher's table. Mode 10 and those from 19 up fall through to 8, the class without
// fast paths. Classes 9 and 10 are never returned: they depend on the attached plane, and the
// caller sets them.
int ClassOf(uint32_t mode) {
  if (mode == 0) return 0;
  if (mode <= 2) return 1;
  if (mode <= 6) return 2;
  if (mode == 7) return 3;
  if (mode == 8) return 4;
  if (mode == 9) return 5;
  if (mode == 11 || mode == 12) return 6;
  if (mode >= 13 && mode <= 18) return 7;
  return 8;
}

class CopyRouting : public testing::Test {
 protected:
  // Slots 1-4: sources of 1 to 4 bytes; 5-8 the same with an attached 8-bit plane (slot
  // 20); 11-14: destinations.
  void SetUp() override {
    PrepareBlitTables(3);
    for (int b = 1; b <= 4; ++b) {
      ReplaceSlotPlane(b, CreateDibPlane(9, 7, 8 * b));
      ReplaceSlotPlane(4 + b, CreateDibPlane(9, 7, 8 * b));
      ReplaceSlotPlane(10 + b, CreateDibPlane(5, 5, 8 * b));
      // The link is made by slot number, before the loop's end puts the mask plane into slot 20.
      // The tests therefore look the mask up with GetPlane(20) when they compare.
      AttachPlane(4 + b, 20);
    }
    ReplaceSlotPlane(20, CreateDibPlane(9, 7, 8));
  }
  void TearDown() override {
    // The setting is global and the routing test ends with it on, so it is put back here to keep
    // it from reaching later tests.
    g_colorMapping = 0;
    // These are exactly the slots that SetUp fills. A test that uses another slot, as the refusals
    // do with 30, has to empty it itself.
    for (uint32_t n : {1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 20}) {
      DetachPlane(n);
      ReplaceSlotPlane(n, nullptr);
    }
  }
};

// Runs 320 combinations for each mode. Each one makes a single dispatcher call, then derives the
// expected path in the order of alpha 0, remaps, class, attached plane and width pair.
TEST_F(CopyRouting, EveryModePairAndSettingTakesItsPath) {
  struct Fields {
    uint8_t alpha, level;
  };
  // Alpha 0 meets the early return, alpha 255 the remaps to plain and keyed copies, and level 0
  // the remap to the plain over. The last two entries trigger none of these, 1 being the smallest
  // value that is not an edge.
  const Fields fields[] = {{0, 9}, {255, 9}, {128, 0}, {128, 200}, {1, 1}};
  // Left, top, right and bottom, with the last two exclusive: 8 - 2 = 6 wide and 6 - 1 = 5 high,
  // inside the 9 x 7 sources.
  const Rect rect = {2, 1, 8, 6};
  for (uint32_t mode = 0; mode < BLEND_MODE_COUNT; ++mode)
    for (const Fields& f : fields)
      for (int attached = 0; attached <= 1; ++attached)
        for (int sb = 1; sb <= 4; ++sb)
          for (int db = 1; db <= 4; ++db)
            for (int cm = 0; cm <= 1; ++cm) {
              SCOPED_TRACE(std::string(BlendModeName(mode)) + " alpha " +
                           std::to_string(f.alpha) + " level " + std::to_string(f.level) +
                           " attached " + std::to_string(attached) + " " +
                           std::to_string(sb) + "->" + std::to_string(db) + " color_mapping " +
                           std::to_string(cm));
              g_colorMapping = cm;
              // The colour is given as a flagged index, so the tint check also covers its
              // conversion to RGB.
              const BlendParams b = {static_cast<uint8_t>(mode), 3, f.alpha, f.level,
                                     0x00406080, COLOR_INDEX_FLAG | 7};
              // The dispatcher gets this copy while b stays untouched, so the comparison after the
              // call shows whether a remap was written into the caller's record.
              BlendParams caller = b;
              g_calls.clear();
              // With an attached plane the slot is 4 higher: 3 bytes per pixel is slot 3 without
              // one and slot 7 with one.
              const uint32_t src_slot = static_cast<uint32_t>(sb + 4 * attached);
              const int32_t result = CopyPlaneByMode(10 + db, -3, 4, src_slot, &rect, &caller);
              EXPECT_EQ(std::memcmp(&caller, &b, sizeof b), 0) << "the caller's record changed";

              // This is judged by the mode as given, ahead of the remaps. Modes without the flag
              // carry on with alpha 0 and must still reach a path.
              if ((GetBlendModeFlags(mode) & BLEND_FLAG_ALPHA) && f.alpha == 0) {
                EXPECT_EQ(result, 0);
                EXPECT_TRUE(g_calls.empty());
                continue;
              }
              uint32_t m = mode;
              if (m == BLEND_ALPHA && f.alpha == 255) m = BLEND_COPY;
              if (m == BLEND_ALPHA_KEY && f.alpha == 255) m = BLEND_KEY;
              // This has to come before the class is chosen: a tinted over at level 0 with an
              // attached plane becomes BLEND_OVER here and then class 9 below.
              if ((m == BLEND_OVER_TINT || m == BLEND_OVER_TABLE) && f.level == 0) m = BLEND_OVER;
              int copy_class = ClassOf(m);
              // Only the over and the two mask modes change class with an attached plane. For the
              // other modes the plane makes no difference to the expected fast path.
              if (attached && (m == BLEND_OVER || m == BLEND_SOFT_MASK)) copy_class = 9;
              if (attached && m == BLEND_BAND_MASK) copy_class = 10;
              // Three separate reasons lead to the scaled blit. A plain copy 1->1 is fast with
              // color_mapping off and general with it on, while 2->3 is general either way because
              // class 0 does not list it.
              const bool general = (cm && db == 1) || !ClassHasPair(copy_class, sb, db) ||
                                   !kBuilt[copy_class];
              // A fatal check, since g_calls[0] below must not be read from an empty list. It also
              // catches a dispatcher that calls two paths.
              ASSERT_EQ(g_calls.size(), 1u);
              const SpyCall& call = g_calls[0];
              Plane* dst = GetPlane(10 + db);
              Plane* src = GetPlane(src_slot);
              EXPECT_EQ(call.dst, dst);
              EXPECT_EQ(call.src, src);
              if (general) {
                // The std::string makes this compare the text of the names; two plain char
                // pointers would be compared by address.
                EXPECT_EQ(call.name, std::string("StretchBlitPlane"));
                EXPECT_EQ(result, 16);
                EXPECT_EQ(call.attached, attached ? GetPlane(20) : nullptr);
                // The destination keeps the source's size, -3 + 6 = 3 and 4 + 5 = 9, so nothing is
                // scaled. It reaches past the 5 x 5 plane because clipping is left to the path
                // called.
                const Rect dr = {-3, 4, 3, 9}, sr = rect;
                EXPECT_EQ(std::memcmp(&call.dst_rect, &dr, sizeof dr), 0);
                EXPECT_EQ(std::memcmp(&call.src_rect, &sr, sizeof sr), 0);
                // The scaled blit receives the remapped mode, but key and colour exactly as the
                // caller gave them. Only the fast paths get converted values.
                BlendParams expected = b;
                expected.mode = static_cast<uint8_t>(m);
                EXPECT_EQ(std::memcmp(&call.blend, &expected, sizeof expected), 0);
                continue;
              }
              // The position and size must arrive unclipped too, although x is negative and the
              // area overhangs the destination.
              EXPECT_EQ(call.x, -3);
              EXPECT_EQ(call.y, 4);
              EXPECT_EQ(call.sx, 2);
              EXPECT_EQ(call.sy, 1);
              EXPECT_EQ(call.w, 6);
              EXPECT_EQ(call.h, 5);
              // Keys by the source's width (the destination's for BLEND_DEST_KEY).
              const int key_bytes = m == BLEND_DEST_KEY ? db : sb;
              // One-byte pixels are compared as indices, wider ones as 24-bit colours. For 1->3,
              // BLEND_KEY therefore expects an index and BLEND_DEST_KEY an RGB value.
              const uint32_t key = key_bytes == 1 ? ConvertColorToIndex(b.key) & 0xFF
                                                  : ConvertColorToRgb(b.key) & 0xFFFFFF;
              const uint32_t colour = ConvertColorToRgb(b.color) & 0xFFFFFF;
              switch (m) {
                case BLEND_COPY:
                  EXPECT_EQ(call.name, std::string("CopyPlane"));
                  break;
                case BLEND_KEY:
                  EXPECT_EQ(call.name, std::string("CopyPlaneKey"));
                  EXPECT_EQ(call.key, key);
                  break;
                case BLEND_DEST_KEY:
                  EXPECT_EQ(call.name, std::string("CopyPlaneDestKey"));
                  EXPECT_EQ(call.key, key);
                  break;
                case BLEND_ALPHA:
                case BLEND_ALPHA_KEY:
                  EXPECT_EQ(call.name, std::string("CopyPlaneConstAlpha"));
                  EXPECT_EQ(call.weight, f.alpha);
                  // All ones stands for no key. It cannot collide with a real one, as those are
                  // masked to at most 24 bits.
                  EXPECT_EQ(call.key, m == BLEND_ALPHA ? 0xFFFFFFFFu : key);
                  break;
                case BLEND_TINT:
                case BLEND_KEY_TINT:
                  EXPECT_EQ(call.name, std::string("CopyPlaneTint"));
                  EXPECT_EQ(call.weight, f.level);
                  EXPECT_EQ(call.colour, colour);
                  EXPECT_EQ(call.key, m == BLEND_TINT ? 0xFFFFFFFFu : key);
                  break;
                case BLEND_ADD:
                case BLEND_SUB:
                case BLEND_MUL:
                case BLEND_AND:
                case BLEND_OR:
                case BLEND_XOR:
                  EXPECT_EQ(call.name, std::string("CopyPlaneArith"));
                  EXPECT_EQ(call.key, m - BLEND_ADD);  // the operation
                  EXPECT_EQ(call.weight, f.alpha);
                  EXPECT_EQ(result, 17);
                  break;
                case BLEND_OVER:
                case BLEND_BENEATH:
                case BLEND_ATOP:
                  // Only BLEND_OVER can have class 9 here. Beneath and atop go to the pixel-alpha
                  // path even when a plane is attached.
                  if (copy_class == 9) {  // over through the mask plane
                    EXPECT_EQ(call.name, std::string("CopyPlaneOverMasked"));
                    EXPECT_EQ(call.attached, GetPlane(20));
                    EXPECT_EQ(call.weight, f.alpha);
                    EXPECT_EQ(result, 23);
                    break;
                  }
                  EXPECT_EQ(call.name, std::string("CopyPlanePixelAlpha"));
                  EXPECT_EQ(call.key, m - BLEND_OVER + 1);  // the kind
                  EXPECT_EQ(call.weight, f.alpha);
                  EXPECT_EQ(result, 19);
                  break;
                case BLEND_BAND_MASK:
                case BLEND_SOFT_MASK: {
                  const bool band = m == BLEND_BAND_MASK;
                  const std::string name = band ? "CopyPlaneBandMask" : "CopyPlaneSoftMask";
                  EXPECT_EQ(call.name, attached ? name + "Masked" : name);
                  EXPECT_EQ(call.attached, attached ? GetPlane(20) : nullptr);
                  EXPECT_EQ(call.weight, f.alpha);
                  EXPECT_EQ(call.key, f.level);
                  EXPECT_EQ(result, attached ? (band ? 18 : 21) : (band ? 22 : 20));
                  break;
                }
                default:
                  // Reached when the lists above promise a fast path for a mode that has no case
                  // here, so a newly built class cannot pass unchecked.
                  ADD_FAILURE() << "a fast path for a class that has none built";
              }
              // Stops at the first failing combination instead of repeating the failure for many
              // others. The branches that continue earlier skip this line, so their failures end
              // the loop at the next combination that gets here.
              if (HasFailure()) return;
            }
}

TEST_F(CopyRouting, RefusalsDrawNothing) {
  const BlendParams bad = {37, 0, 255, 0, 0, 0};
  g_calls.clear();
  EXPECT_EQ(CopyPlaneByMode(11, 0, 0, 1, nullptr, &bad), 0);
  // Slot 30 has to be empty at this point, so this check comes before a plane is put there.
  EXPECT_EQ(CopyPlaneByMode(11, 0, 0, 30, nullptr, nullptr), 0);  // an empty slot
  EXPECT_EQ(CopyPlaneByMode(1100, 0, 0, 1, nullptr, nullptr), 0);
  ReplaceSlotPlane(30, CreateDibPlane(8, 8, 4));
  EXPECT_EQ(CopyPlaneByMode(11, 0, 0, 30, nullptr, nullptr), 0);  // 4 bits per pixel
  // TearDown does not cover slot 30, so it is emptied here.
  ReplaceSlotPlane(30, nullptr);
  EXPECT_TRUE(g_calls.empty());
  // A null rectangle is the whole source, a null record a plain copy.
  EXPECT_EQ(CopyPlaneByMode(14, 1, 2, 4, nullptr, nullptr), 11);
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0].w, 9);
  EXPECT_EQ(g_calls[0].h, 7);
}

}  // namespace
