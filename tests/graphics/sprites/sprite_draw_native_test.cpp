// Drawing the sprites with the blits replaced by recorders: what is drawn, with which blit,
// where and inside which clip, what the dirty pass restores and what sp_draw reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <vector>

#include "graphics/blend/tables.h"
#include "graphics/copy/copy_plane.h"
#include "graphics/planes/plane_table.h"
#include "graphics/sprites/dirty_rects.h"
#include "graphics/sprites/hit_areas.h"
#include "graphics/sprites/rects.h"
#include "graphics/sprites/sprite_draw.h"
#include "graphics/sprites/sprites.h"
#include "tests/graphics/blend/blit_test_support.h"

// Rectangles compared and printed by the test's expectations.
inline bool operator==(const Rect& a, const Rect& b) { return RectsEqual(a, b); }
// Sits outside the unnamed namespace, next to Rect itself, so that argument-dependent lookup finds
// it from inside gtest when an expectation on a Rect or a vector of them fails.
inline std::ostream& operator<<(std::ostream& o, const Rect& r) {
  return o << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace {

// The values index kEntryNames, so both lists must keep the same order.
enum Entry { kCopy, kStretch, kRotate, kSmooth };
const char* const kEntryNames[] = {"CopyPlaneByMode", "StretchBlitPlane", "RotateBlitPlane",
                                   "RotateBlitPlaneSmooth"};

// One recorded blit. A mirrored target is kept as it was passed, with left greater than right or
// top greater than bottom.
struct Call {
  Entry entry;
  Rect target;  // the copy: (x, y) with the source's size
  Rect source;
  int32_t angle;
  Rect clip;  // the page's clip at the call
};
// The fixture's Draw() empties this before drawing, so a test sees the calls of its latest draw
// alone.
std::vector<Call> g_calls;

constexpr uint32_t kPage = 0, kBackground = 1, kImage = 5, kTiny = 6;

// Read inside each recorder, while the blit is being made: the draw narrows the page's clip for
// partial redraws and puts it back afterwards, so a later reading would lose it.
Rect PageClip() { return GetPlane(kPage)->clip; }

// This blit gets a slot number and a position instead of planes and a target rectangle, so the
// target is built from the source's size: an 8 x 8 source at (10, 12) gives (10, 12, 18, 20).
int32_t RecordCopy(uint32_t dst, int32_t x, int32_t y, uint32_t, const Rect* src,
                   const BlendParams*) {
  EXPECT_EQ(dst, kPage);
  g_calls.push_back({kCopy, {x, y, x + src->right - src->left, y + src->bottom - src->top},
                     *src, 0, PageClip()});
  return 1;
}
// The stretch has no angle parameter; 0 is recorded so that its calls compare like the others.
int RecordStretch(Plane* dst, const Rect* d, const Plane*, const Rect* s, const Plane*,
                  const BlendParams*) {
  EXPECT_EQ(dst, GetPlane(kPage));
  g_calls.push_back({kStretch, *d, *s, 0, PageClip()});
  return 1;
}
int RecordRotate(Plane* dst, const Rect* d, const Plane*, const Rect* s, const Plane*,
                 const BlendParams*, int32_t angle) {
  EXPECT_EQ(dst, GetPlane(kPage));
  g_calls.push_back({kRotate, *d, *s, angle, PageClip()});
  return 1;
}
int RecordSmooth(Plane* dst, const Rect* d, const Plane*, const Rect* s, const Plane*,
                 const BlendParams*, int32_t angle) {
  EXPECT_EQ(dst, GetPlane(kPage));
  g_calls.push_back({kSmooth, *d, *s, angle, PageClip()});
  return 1;
}

// The clip counts too: two blits of the same sprite through different clip pieces are different
// calls.
bool operator==(const Call& a, const Call& b) {
  return a.entry == b.entry && a.target == b.target && a.source == b.source &&
         a.angle == b.angle && a.clip == b.clip;
}
std::ostream& operator<<(std::ostream& o, const Call& c) {
  return o << kEntryNames[c.entry] << " target " << c.target << " source " << c.source
           << " angle " << c.angle << " clip " << c.clip;
}

constexpr Rect kWholePage = {0, 0, 64, 48};
constexpr Rect kEmpty = {0, 0, 0, 0};

// Builds the expected record of an unscaled copy whose source starts at its plane's corner, so w
// and h give both rectangles.
Call Copy(int32_t x, int32_t y, int32_t w, int32_t h, Rect clip = kWholePage) {
  return {kCopy, {x, y, x + w, y + h}, {0, 0, w, h}, 0, clip};
}

class SpriteDrawTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(InitTables(), 1);
    InitSprites(-1);
    // Tests compare a sprite's flags with SPRITE_DRAWN exactly, so new sprites must start without
    // flags of their own.
    g_spriteDefaultFlags = 0;
    ReplaceSlotPlane(kPage, CreateDibPlane(64, 48, 32));
    ReplaceSlotPlane(kBackground, CreateDibPlane(64, 48, 32));
    ReplaceSlotPlane(kImage, CreateDibPlane(8, 8, 32));
    ReplaceSlotPlane(kTiny, CreateDibPlane(1, 1, 32));
    SetActivePage(kPage);
    SetSpriteBackground(kBackground);
    // Kept before the recorders go in; the pixel tests further down need the real blits back.
    saved_ = g_spriteBlits;
    g_spriteBlits = {RecordCopy, RecordStretch, RecordRotate, RecordSmooth};
    // Without this draw, the first one in each test would report the whole page instead of the
    // sprite's area.
    Draw();  // the whole background, with nothing on it
  }
  void TearDown() override {
    g_spriteBlits = saved_;
    InitSprites(-1);
    // This value stands for no background, as the test without one relies on.
    SetSpriteBackground(0xFFFFFFFFu);
  }
  // One sp_draw of every layer: the calls it made and the rectangle it wrote.
  Rect Draw(uint32_t mask = 0xFFFFFFFFu) {
    g_calls.clear();
    // Filled with -1 so that a draw that leaves the rectangle unwritten cannot pass for one that
    // reports kEmpty.
    Rect out = {-1, -1, -1, -1};
    EXPECT_EQ(DrawSprites(mask, &out), 1);
    return out;
  }
  // With a null source the whole plane is drawn. SetSprite hands back g_dummySprite when it cannot
  // make a sprite, and the expectation catches that before a test changes the dummy's fields.
  static Sprite* Make(uint32_t layer, int32_t x, int32_t y, uint32_t plane = kImage,
                      const Rect* source = nullptr) {
    Sprite* s = SetSprite(layer, SPRITE_KIND_IMAGE, x, y, plane, source, nullptr);
    EXPECT_NE(s, &g_dummySprite);
    return s;
  }
  SpriteBlits saved_;
};

TEST_F(SpriteDrawTest, FirstDrawMoveAndHideReportWhatChanged) {
  Sprite* s = Make(0, 10, 12);
  EXPECT_EQ(Draw(), (Rect{10, 12, 18, 20}));  // drawn without SPRITE_CHANGED
  EXPECT_EQ(g_calls, std::vector<Call>{Copy(10, 12, 8, 8)});
  EXPECT_EQ(s->flags, SPRITE_DRAWN);
  EXPECT_EQ(g_dirtyRectCount, 0) << "the background was restored";

  EXPECT_EQ(Draw(), kEmpty);
  EXPECT_TRUE(g_calls.empty()) << "an unchanged static sprite is not drawn again";

  s->x = 30;
  s->flags |= SPRITE_CHANGED;
  // The union of (10, 12, 18, 20) and (30, 12, 38, 20): one box, including the gap between the
  // two.
  EXPECT_EQ(Draw(), (Rect{10, 12, 38, 20})) << "the old area and the new";
  EXPECT_EQ(g_calls, std::vector<Call>{Copy(30, 12, 8, 8)});

  // SPRITE_CHANGED is not set here, so the redraws below come from the dynamic flag alone.
  s->flags |= SPRITE_DYNAMIC;
  EXPECT_EQ(Draw(), (Rect{30, 12, 38, 20}));
  EXPECT_EQ(Draw(), (Rect{30, 12, 38, 20})) << "a dynamic sprite is drawn at every draw";
  EXPECT_EQ(g_calls, std::vector<Call>{Copy(30, 12, 8, 8)});

  // Hiding needs no SPRITE_CHANGED: the draw finds a hidden sprite still marked SPRITE_DRAWN,
  // restores its area and clears the mark, which is why the following draw reports nothing.
  s->kind = SPRITE_KIND_HIDDEN;
  EXPECT_EQ(Draw(), (Rect{30, 12, 38, 20}));
  EXPECT_TRUE(g_calls.empty());
  EXPECT_EQ(s->flags & SPRITE_DRAWN, 0);
  EXPECT_EQ(Draw(), kEmpty);

  s->kind = SPRITE_KIND_IMAGE;
  s->x = 100;  // off the page: not drawn, nothing changed
  EXPECT_EQ(Draw(), kEmpty);
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(SpriteDrawTest, AnUnchangedSpriteUnderAMovedOneIsRedrawnOnlyInTheOverlap) {
  const Rect big = {0, 0, 20, 20};
  ReplaceSlotPlane(7, CreateDibPlane(20, 20, 32));
  Sprite* under = Make(0, 0, 0, 7, &big);
  Sprite* mover = Make(1, 10, 10);
  Sprite* apart = Make(0, 40, 30);  // unchanged and far away: never redrawn
  Draw();
  ASSERT_EQ(g_calls.size(), 3u);

  mover->x = 14, mover->y = 4;
  mover->flags |= SPRITE_CHANGED;
  // The mover's old area (10, 10, 18, 18) joined with its new one (14, 4, 22, 12). The sprite
  // under it adds nothing, since its redraw stays within these two.
  EXPECT_EQ(Draw(), (Rect{10, 4, 22, 18}));
  // The old area (10, 10, 18, 18) goes into the clip list first; the new area's overlap
  // (14, 4, 20, 12) is cut around it: the part above, then the part to its right.
  const std::vector<Call> expected = {
      {kCopy, big, big, 0, {18, 10, 20, 12}},
      {kCopy, big, big, 0, {14, 4, 20, 10}},
      {kCopy, big, big, 0, {10, 10, 18, 18}},
      Copy(14, 4, 8, 8),
  };
  // Each new piece goes to the front of the clip list, so the blits come in the reverse of the
  // cutting order. Target and source stay whole for every piece; only the clip changes, which
  // keeps the picture aligned. The mover itself is drawn once, with the page's full clip.
  EXPECT_EQ(g_calls, expected);
  EXPECT_EQ(under->flags, SPRITE_DRAWN);
  EXPECT_EQ(apart->flags, SPRITE_DRAWN);
  EXPECT_EQ(PageClip(), kWholePage) << "the page's clip is put back";
  // One node for the old area and two for the pieces of the new one. The distant sprite takes
  // none.
  EXPECT_EQ(g_clipRectNodeCount, 3);
  EXPECT_EQ(Draw(), kEmpty);
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(SpriteDrawTest, ChangesPassDownToChildren) {
  Sprite* parent = Make(0, 10, 10);
  Sprite* child = Make(1, 4, 0);
  ASSERT_EQ(LinkSprite(parent, child), 1);
  Draw();
  ASSERT_EQ(g_calls.size(), 2u);
  parent->y = 30;
  parent->flags |= SPRITE_CHANGED;
  Draw();
  // The child's position is relative: 10 + 4 and 30 + 0 give (14, 30). Only the parent was marked,
  // yet both are drawn whole.
  EXPECT_EQ(g_calls, (std::vector<Call>{Copy(10, 30, 8, 8), Copy(14, 30, 8, 8)}));
  child->flags |= SPRITE_CHANGED;  // a changed child alone leaves its parent unchanged,
  Draw();                          // redrawn only where the child's area was restored
  // The parent covers (10, 30, 18, 38) and the child (14, 30, 22, 38), so the parent's clip is
  // their overlap, (14, 30, 18, 38).
  EXPECT_EQ(g_calls, (std::vector<Call>{Copy(10, 30, 8, 8, {14, 30, 18, 38}), Copy(14, 30, 8, 8)}));
}

// Layer order reaches this child before its parent, so the parent's change has to be passed down
// before overlaps are gathered. Otherwise the child would count as unchanged and be redrawn in
// pieces.
TEST_F(SpriteDrawTest, AChildInAnEarlierLayerIsRedrawnWholeNotAsOverlapped) {
  Sprite* parent = Make(2, 10, 10);
  Sprite* child = Make(0, 4, 0);  // drawn first, under its parent's area
  ASSERT_EQ(LinkSprite(parent, child), 1);
  Draw();
  parent->x = 12;
  parent->flags |= SPRITE_CHANGED;
  Draw();
  // The child comes first because its layer is lower; its x is the parent's 12 plus its own 4.
  EXPECT_EQ(g_calls, (std::vector<Call>{Copy(16, 10, 8, 8), Copy(12, 10, 8, 8)}));
  EXPECT_EQ(g_clipRectNodeCount, 0) << "the changed child takes no clip pieces";
  EXPECT_EQ(child->clipList, nullptr);
}

TEST_F(SpriteDrawTest, ResetOfAParentFreesTheTreeAtTheNextDraw) {
  Sprite* parent = Make(0, 10, 10);
  Sprite* child = Make(0, 8, 0);
  ASSERT_EQ(LinkSprite(parent, child), 1);
  ASSERT_NE(SetHitArea(0, 1, parent, nullptr, 1), nullptr);
  ASSERT_NE(SetHitArea(0, 1, child, nullptr, 2), nullptr);
  const Rect wide = {0, 0, 40, 20};
  ReplaceSlotPlane(7, CreateDibPlane(40, 20, 32));
  Sprite* other = Make(0, 0, 14, 7, &wide);  // across the lower half of both
  Sprite* elsewhere = Make(3, 50, 40);  // deleted in a layer the draw does not select
  Draw();
  ASSERT_EQ(g_calls.size(), 4u);

  ASSERT_EQ(ResetSprite(parent), 1);
  ASSERT_EQ(ResetSprite(elsewhere), 1);
  // Asked between the reset and the draw: (11, 11) lies in the parent's area, and the hit area
  // must stop answering at once, although the sprite is freed only by the next draw.
  EXPECT_EQ(HitTestPoint(11, 11, 1), nullptr);
  // The mask selects layer 0 alone. The parent at (10, 10, 18, 18) and the child at (18, 10, 26,
  // 18) join to this box; the sprite deleted in layer 3 is left out of it.
  EXPECT_EQ(Draw(1), (Rect{10, 10, 26, 18})) << "the tree's area, not the other layer's";
  EXPECT_EQ(g_calls, (std::vector<Call>{{kCopy, {0, 14, 40, 34}, wide, 0, {18, 14, 26, 18}},
                                         {kCopy, {0, 14, 40, 34}, wide, 0, {10, 14, 18, 18}}}))
      << "the other sprite is redrawn only where the deleted ones were";
  EXPECT_EQ(parent->kind, SPRITE_KIND_FREE);
  EXPECT_EQ(child->kind, SPRITE_KIND_FREE);
  // Deleted sprites are freed in layers outside the mask as well.
  EXPECT_EQ(elsewhere->kind, SPRITE_KIND_FREE);
  // SpriteLayer gives a list head that is not itself a sprite, so next is the layer's first
  // sprite. The freed two must be unlinked, which leaves this one alone.
  EXPECT_EQ(SpriteLayer(0)->next, other);
  EXPECT_EQ(other->next, nullptr);
  EXPECT_EQ(SpriteLayer(3)->next, nullptr);
  EXPECT_EQ(CountSprites(), 1);
}

TEST_F(SpriteDrawTest, WithoutABackgroundTheDirtyListIsLeftForTheScript) {
  SetSpriteBackground(0xFFFFFFFFu);
  Sprite* s = Make(0, 10, 12);
  Draw();
  s->x = 20;
  s->flags |= SPRITE_CHANGED;
  Draw();
  // The first draw adds the sprite's area, the second its old area and its new one. With no
  // background to copy, the draw does not empty the list, so entries build up over draws and may
  // repeat.
  ASSERT_EQ(g_dirtyRectCount, 3);
  EXPECT_EQ(g_dirtyRects[0], (Rect{10, 12, 18, 20}));
  EXPECT_EQ(g_dirtyRects[1], (Rect{10, 12, 18, 20}));
  EXPECT_EQ(g_dirtyRects[2], (Rect{20, 12, 28, 20}));
  ReplaceSlotPlane(kPage, nullptr);
  Rect out = {};
  // Called directly because Draw() expects a result of 1.
  EXPECT_EQ(DrawSprites(0xFFFFFFFFu, &out), 0) << "no active page";
}

TEST_F(SpriteDrawTest, TheReportedAreaIsClippedToThePage) {
  GetPlane(kPage)->clip = {0, 0, 32, 24};
  Sprite* s = Make(0, 28, 20);
  EXPECT_EQ(Draw(), (Rect{28, 20, 32, 24}));
  // The blit still gets the full 8 x 8 target, running to (36, 28). Cutting it to the page is left
  // to the clip; only the reported area is cut by the draw.
  EXPECT_EQ(g_calls, std::vector<Call>{Copy(28, 20, 8, 8, {0, 0, 32, 24})});
  s->x = 40;  // now wholly outside the clip: its old area is still restored
  s->flags |= SPRITE_CHANGED;
  EXPECT_EQ(Draw(), (Rect{28, 20, 32, 24}));
  EXPECT_TRUE(g_calls.empty());
  EXPECT_EQ(s->flags & SPRITE_DRAWN, 0);
}

// A plain copy serves an unscaled, unflipped sprite at no angle or a whole turn, smooth or not.
// Smoothing takes effect only with a scale or a turn, and a 1 x 1 source falls back to the plain
// stretch or rotation, having no neighbours to blend.
TEST_F(SpriteDrawTest, TheBlitFollowsScaleAngleFlipsSmoothingAndSourceSize) {
  const struct Case {
    const char* what;
    // Scales are 16.16 fixed point: 0x10000 is 1, 0x20000 is 2 and 0x8000 is 1/2.
    int32_t scale_x, scale_y;
    // 2048 units make a whole turn, so 256 is an eighth of one; negative angles are allowed.
    int16_t angle;
    uint8_t flip_x, flip_y;
    bool smooth, tiny;
    Entry entry;
  } cases[] = {
      {"identity", 0x10000, 0x10000, 0, 0, 0, false, false, kCopy},
      {"identity, smooth", 0x10000, 0x10000, 0, 0, 0, true, false, kCopy},
      {"a whole turn", 0x10000, 0x10000, 2048, 0, 0, true, false, kCopy},
      {"flip x", 0x10000, 0x10000, 0, 1, 0, false, false, kStretch},
      {"flip y, smooth: a flip alone", 0x10000, 0x10000, 0, 0, 1, true, false, kStretch},
      {"both flips", 0x10000, 0x10000, 0, 1, 1, false, false, kStretch},
      {"scale 2", 0x20000, 0x20000, 0, 0, 0, false, false, kStretch},
      {"scale y 1/2, smooth", 0x10000, 0x8000, 0, 0, 0, true, false, kSmooth},
      {"scale 2, flip x, smooth", 0x20000, 0x20000, 0, 1, 0, true, false, kSmooth},
      {"turned", 0x10000, 0x10000, 256, 0, 0, false, false, kRotate},
      {"turned, flipped", 0x10000, 0x10000, 256, 0, 1, false, false, kRotate},
      {"turned, smooth", 0x10000, 0x10000, -300, 0, 0, true, false, kSmooth},
      {"scaled a whole turn, smooth", 0x20000, 0x20000, 2048, 0, 0, true, false, kSmooth},
      {"scaled, smooth, 1 x 1 source", 0x40000, 0x40000, 0, 0, 0, true, true, kStretch},
      {"turned, smooth, 1 x 1 source", 0x40000, 0x40000, 100, 0, 0, true, true, kRotate},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sprite* s = Make(0, 30, 20, c.tiny ? kTiny : kImage);
    s->scaleX = c.scale_x, s->scaleY = c.scale_y, s->angle = c.angle;
    s->flipX = c.flip_x, s->flipY = c.flip_y;
    // An off-corner pivot moves the drawn area away from (30, 20), so the expected positions below
    // are read back from the sprite's bounds and dest.
    s->pivotX = 2, s->pivotY = 3;
    if (c.smooth) s->flags |= SPRITE_SMOOTH;
    Draw();
    ASSERT_EQ(g_calls.size(), 1u);
    const Call& call = g_calls[0];
    EXPECT_EQ(call.entry, c.entry) << kEntryNames[call.entry];
    EXPECT_EQ(call.source, (Rect{0, 0, c.tiny ? 1 : 8, c.tiny ? 1 : 8}));
    EXPECT_EQ(call.clip, kWholePage);
    // The copy takes no target size, so its corner is all there is to compare.
    if (c.entry == kCopy) {
      EXPECT_EQ(call.target.left, s->bounds.left);
      EXPECT_EQ(call.target.top, s->bounds.top);
    } else {
      Rect target = s->dest;
      // A flip reaches the blit as swapped edges, while the sprite's dest stays in normal order.
      if (c.flip_x) std::swap(target.left, target.right);
      if (c.flip_y) std::swap(target.top, target.bottom);
      EXPECT_EQ(call.target, target);
      // The angle is passed on unreduced: the scaled whole turn arrives as 2048, not as 0.
      EXPECT_EQ(call.angle, c.entry == kStretch ? 0 : c.angle);
    }
    // The sprite is freed only by the draw that follows. Without both steps the next case could
    // record more than its one call.
    ResetSprite(s);
    Draw();
  }
}

// ---- Clip lists -------------------------------------------------------------------------

std::vector<Rect> ListOf(const ClipRectNode* node) {
  std::vector<Rect> out;
  for (; node; node = node->next) out.push_back(node->rect);
  return out;
}

// A new rectangle is cut around those already listed: the part above at full width, then left and
// right beside the old one, then the part below at full width. Each goes to the front, so the list
// reads in reverse: (0, 0, 30, 30) around q gives below, right, left, above, q.
TEST(ClipRectTest, PiecesAreCutInTheirOrderAndTouchingRectsStayWhole) {
  const Rect q = {10, 10, 20, 20};
  const struct Case {
    const char* what;
    Rect added;
    std::vector<Rect> list;  // front first, q last
  } cases[] = {
      {"touching on the right", {20, 10, 30, 20}, {{20, 10, 30, 20}, q}},
      {"touching below", {10, 20, 20, 30}, {{10, 20, 20, 30}, q}},
      {"inside", {12, 12, 18, 18}, {q}},
      {"equal", q, {q}},
      {"above, over the top edge", {12, 5, 18, 15}, {{12, 5, 18, 10}, q}},
      {"across the bottom", {12, 15, 18, 25}, {{12, 20, 18, 25}, q}},
      {"left and right", {5, 12, 25, 18}, {{20, 12, 25, 18}, {5, 12, 10, 18}, q}},
      {"over everything",
       {0, 0, 30, 30},
       {{0, 20, 30, 30}, {20, 10, 30, 20}, {0, 10, 10, 20}, {0, 0, 30, 10}, q}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Nodes come from one shared pool, so setting its count to zero takes back every node. Lists
    // built earlier must not be used after this.
    g_clipRectNodeCount = 0;
    ClipRectNode* list = nullptr;
    AddClipRect(&list, q);
    AddClipRect(&list, c.added);
    EXPECT_EQ(ListOf(list), c.list);
  }
}

TEST(ClipRectTest, ListsStayDisjointAndCoverWhatWasAdded) {
  TestRng rng(21);
  for (int round = 0; round < 200; ++round) {
    g_clipRectNodeCount = 0;
    ClipRectNode* list = nullptr;
    bool covered[32][32] = {};
    const int count = rng.Range(1, 12);
    for (int i = 0; i < count; ++i) {
      const int32_t l = rng.Range(0, 30), t = rng.Range(0, 30);
      // The far edges are at least one past the near ones and at most 32, so no rectangle is empty
      // and all stay within the covered array.
      const Rect r = {l, t, rng.Range(l + 1, 32), rng.Range(t + 1, 32)};
      AddClipRect(&list, r);
      for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) covered[y][x] = true;
    }
    // Counts rather than flags, since both errors matter: 0 on a covered pixel is a gap, and 2
    // would blit a pixel twice, which shows with a blend that mixes with the page.
    int hits[32][32] = {};
    for (const Rect& r : ListOf(list))
      for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) ++hits[y][x];
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x)
        ASSERT_EQ(hits[y][x], covered[y][x] ? 1 : 0) << "round " << round << " at " << x << ", " << y;
  }
}

TEST(ClipRectTest, AnExhaustedPoolDropsFurtherPieces) {
  g_clipRectNodeCount = 0;
  ClipRectNode* list = nullptr;
  AddClipRect(&list, {10, 10, 20, 20});
  // Moves the pool's count near its limit without using up the nodes; q's node is already in the
  // list and stays valid.
  g_clipRectNodeCount = CLIP_RECT_NODE_MAX - 2;
  AddClipRect(&list, {0, 0, 30, 30});  // four pieces, room for two: the first two
  // The parts above and to the left get the last two nodes; those to the right and below are lost,
  // and what was listed before stays intact.
  EXPECT_EQ(ListOf(list), (std::vector<Rect>{{0, 10, 10, 20}, {0, 0, 30, 10}, {10, 10, 20, 20}}));
  EXPECT_EQ(g_clipRectNodeCount, CLIP_RECT_NODE_MAX);
  AddClipRect(&list, {40, 40, 50, 50});
  EXPECT_EQ(ListOf(list).size(), 3u);
}

}  // namespace

// ---- Pixels, with the real blits ---------------------------------------------------------

namespace {

// For 32-bit planes and points inside them, as the address is not checked. The memcpy reads the
// four bytes without alignment or aliasing trouble.
uint32_t PixelAt(const Plane* p, int32_t x, int32_t y) {
  uint32_t v;
  std::memcpy(&v, UncheckedPixelAddress(p, x, y), 4);
  return v;
}

Plane* SolidPlane(int32_t w, int32_t h, uint32_t colour) {
  Plane* p = CreateDibPlane(w, h, 32);
  FillPlaneRect(p, 0, 0, w, h, colour);
  return p;
}

// The page as the rules paint it: the background everywhere, then every image sprite's
// area (solid sources, so the area is all that matters) in layer and list order.
void ExpectPageAsPainted(const Plane* page, uint32_t background,
                         const std::vector<std::pair<Rect, uint32_t>>& painted) {
  for (int32_t y = 0; y < GetPlaneHeight(page); ++y)
    for (int32_t x = 0; x < GetPlaneWidth(page); ++x) {
      // Later entries overwrite earlier ones, so the list must run from the bottom sprite to the
      // top one.
      uint32_t want = background;
      for (const auto& [r, colour] : painted)
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) want = colour;
      // A fatal failure leaves only this helper; the caller goes on with its next step.
      ASSERT_EQ(PixelAt(page, x, y), want) << "at " << x << ", " << y;
    }
}

TEST(SpritePixelsTest, MovesAndHidesRestoreTheBackgroundAndRedrawWhatLiesUnder) {
  ASSERT_EQ(InitTables(), 1);
  InitSprites(-1);
  g_spriteDefaultFlags = 0;
  constexpr uint32_t kBack = 0x00102030, kGreen = 0x0000C000, kRed = 0x00E00000,
                     kBlue = 0x000000F0;
  // No sprite covers most of these pixels, so they vanish only if the first draw copies the whole
  // background.
  ReplaceSlotPlane(kPage, SolidPlane(64, 48, 0x00DEADBE));  // stale pixels everywhere
  ReplaceSlotPlane(kBackground, SolidPlane(64, 48, kBack));
  ReplaceSlotPlane(5, SolidPlane(8, 8, kRed));
  ReplaceSlotPlane(7, SolidPlane(20, 20, kGreen));
  ReplaceSlotPlane(8, SolidPlane(6, 4, kBlue));
  SetActivePage(kPage);
  SetSpriteBackground(kBackground);
  Sprite* a = SetSprite(0, SPRITE_KIND_IMAGE, 4, 4, 7, nullptr, nullptr);
  Sprite* b = SetSprite(1, SPRITE_KIND_IMAGE, 10, 10, 5, nullptr, nullptr);
  Sprite* c = SetSprite(1, SPRITE_KIND_IMAGE, 30, 20, 8, nullptr, nullptr);
  c->scaleX = c->scaleY = 0x20000;  // the scaled blit: 12 x 8 from (30, 20)
  c->flags |= SPRITE_DYNAMIC;
  Sprite* d = SetSprite(2, SPRITE_KIND_IMAGE, 40, 5, 5, nullptr, nullptr);
  // A solid square looks the same mirrored, but the flip sends it through the stretch blit instead
  // of the copy.
  d->flipX = 1;
  const Plane* page = GetPlane(kPage);

  struct Step {
    const char* what;
    // A plain function pointer, so the lambdas cannot capture and get the sprites as arguments.
    void (*change)(Sprite* a, Sprite* b, Sprite* c, Sprite* d);
    std::vector<std::pair<Rect, uint32_t>> painted;
  } const steps[] = {
      {"first draw", [](Sprite*, Sprite*, Sprite*, Sprite*) {},
       {{{4, 4, 24, 24}, kGreen}, {{10, 10, 18, 18}, kRed}, {{30, 20, 42, 28}, kBlue},
        {{40, 5, 48, 13}, kRed}}},
      {"the red square moves up and right",
       [](Sprite*, Sprite* b, Sprite*, Sprite*) { b->x = 16, b->y = 2, b->flags |= SPRITE_CHANGED; },
       {{{4, 4, 24, 24}, kGreen}, {{16, 2, 24, 10}, kRed}, {{30, 20, 42, 28}, kBlue},
        {{40, 5, 48, 13}, kRed}}},
      {"the green square moves over the blue one",
       [](Sprite* a, Sprite*, Sprite*, Sprite*) { a->x = 22, a->y = 14, a->flags |= SPRITE_CHANGED; },
       {{{22, 14, 42, 34}, kGreen}, {{16, 2, 24, 10}, kRed}, {{30, 20, 42, 28}, kBlue},
        {{40, 5, 48, 13}, kRed}}},
      {"the blue one is hidden",
       [](Sprite*, Sprite*, Sprite* c, Sprite*) { c->kind = SPRITE_KIND_HIDDEN; },
       {{{22, 14, 42, 34}, kGreen}, {{16, 2, 24, 10}, kRed}, {{40, 5, 48, 13}, kRed}}},
      {"the flipped one is deleted",
       [](Sprite*, Sprite*, Sprite*, Sprite* d) { ResetSprite(d); },
       {{{22, 14, 42, 34}, kGreen}, {{16, 2, 24, 10}, kRed}}},
  };
  // The steps build on each other: each painted list describes the whole page after all the
  // changes so far, not just the latest one.
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change(a, b, c, d);
    ASSERT_EQ(DrawSprites(0xFFFFFFFFu, nullptr), 1);
    ExpectPageAsPainted(page, kBack, step.painted);
  }
  InitSprites(-1);
  SetSpriteBackground(0xFFFFFFFFu);
}

}  // namespace

namespace {

// Many solid sprites of every size, some linked to others, on a page whose clip is smaller
// than the page, moved, hidden, shown and made dynamic at random over many draws: after
// each draw the page is the background with every shown sprite painted in layer and list
// order inside the clip, children at their parents' positions plus their own.
TEST(SpritePixelsTest, RandomScenesStayAsPaintedThroughManyDraws) {
  ASSERT_EQ(InitTables(), 1);
  InitSprites(-1);
  g_spriteDefaultFlags = 0;
  constexpr int32_t kW = 1000, kH = 600;
  constexpr uint32_t kBack = 0x00101010;
  const Rect clip = {30, 20, 970, 580};
  // Starts in the background colour because nothing outside the clip is ever repainted, and the
  // comparison covers those pixels too.
  ReplaceSlotPlane(kPage, SolidPlane(kW, kH, kBack));
  ReplaceSlotPlane(kBackground, SolidPlane(kW, kH, kBack));
  std::vector<uint32_t> colours;
  for (uint32_t c = 0; c < 24; ++c) {
    // The colours are all different and none equals the background, so a wrong order of sprites
    // shows. The last is 0x00C22DB3, so the sums never reach the top byte.
    colours.push_back(0x00203040u + c * 0x00070B05u);
    // As large as the largest source rectangle chosen below, so no source runs past its plane.
    ReplaceSlotPlane(10 + c, SolidPlane(320, 320, colours.back()));
  }
  // The clip belongs to the plane, so it is set once the new page is in its slot.
  GetPlane(kPage)->clip = clip;
  SetActivePage(kPage);
  SetSpriteBackground(kBackground);
  TestRng rng(106);
  std::vector<Sprite*> sprites;
  for (int i = 0; i < 400; ++i) {
    const int32_t size = rng.OneIn(20) ? rng.Range(100, 320) : rng.Range(1, 60);
    const Rect source = {0, 0, size, rng.OneIn(3) ? rng.Range(1, 320) : size};
    sprites.push_back(SetSprite(rng.Range(0, 3), SPRITE_KIND_IMAGE, rng.Range(-100, kW),
                                rng.Range(-100, kH), 10 + rng.Range(0, 23), &source, nullptr));
  }
  for (int i = 0; i < 60; ++i) {  // parents before children: no cycles
    const int32_t a = rng.Range(0, 398);
    Sprite* child = sprites[static_cast<size_t>(rng.Range(a + 1, 399))];
    // A sprite keeps the first parent it gets. A parent may itself be a child, so chains form, and
    // the small offsets set here keep children near their parents.
    if (!child->parent) {
      child->x = rng.Range(-60, 60), child->y = rng.Range(-60, 60);
      ASSERT_EQ(LinkSprite(sprites[static_cast<size_t>(a)], child), 1);
    }
  }
  const Plane* page = GetPlane(kPage);
  std::vector<uint32_t> want(static_cast<size_t>(kW) * kH);
  for (int frame = 0; frame < 12; ++frame) {
    SCOPED_TRACE("draw " + std::to_string(frame));
    ASSERT_EQ(DrawSprites(0xFFFFFFFFu, nullptr), 1);
    std::fill(want.begin(), want.end(), kBack);
    for (int32_t n = 0; n < SPRITE_LAYERS; ++n)
      for (const Sprite* s = SpriteLayer(n)->next; s; s = s->next) {
        // Only the sprite's own kind is tested. A child of a hidden parent is still painted, at
        // the position its parent gives it.
        if (s->kind != SPRITE_KIND_IMAGE) continue;
        int32_t x = 0, y = 0;
        for (const Sprite* p = s; p; p = p->parent) x += p->x, y += p->y;
        // Every source starts at (0, 0) and nothing is scaled, so right and bottom are the size.
        Rect r = {x, y, x + s->source.right, y + s->source.bottom};
        if (!IntersectRects(&r, r, clip)) continue;
        // Slots 10 and up hold the colours in order, so slot 10 is colour 0.
        const uint32_t colour = colours[static_cast<size_t>(s->plane - 10)];
        // After clipping, right is at most 970 and bottom at most 580, so the end pointer of each
        // row stays inside the vector.
        for (int32_t y = r.top; y < r.bottom; ++y)
          std::fill(&want[static_cast<size_t>(y) * kW + r.left],
                    &want[static_cast<size_t>(y) * kW + r.right], colour);
      }
    for (int32_t y = 0; y < kH; ++y)
      for (int32_t x = 0; x < kW; ++x)
        ASSERT_EQ(PixelAt(page, x, y), want[static_cast<size_t>(y) * kW + x])
            << "at " << x << ", " << y;
    // A sprite may be picked more than once between two draws, so moves add up and a hide can be
    // undone before any draw has seen it.
    for (int k = 0; k < 25; ++k) {
      Sprite* s = sprites[static_cast<size_t>(rng.Range(0, 399))];
      switch (rng.Range(0, 4)) {
        case 0:
        case 1:
          s->x += rng.Range(-40, 40), s->y += rng.Range(-40, 40);
          s->flags |= SPRITE_CHANGED;
          break;
        case 2:
          // Done without SPRITE_CHANGED: the draw must notice from the kind and the drawn mark
          // that the sprite appeared or went.
          s->kind = s->kind == SPRITE_KIND_IMAGE ? SPRITE_KIND_HIDDEN : SPRITE_KIND_IMAGE;
          break;
        case 3:
          s->flags ^= SPRITE_DYNAMIC;
          break;
        default:  // a jump anywhere
          // For a linked sprite this is an offset from its parent, so it can land far off the
          // page.
          s->x = rng.Range(-100, kW), s->y = rng.Range(-100, kH);
          s->flags |= SPRITE_CHANGED;
      }
    }
  }
  InitSprites(-1);
  SetSpriteBackground(0xFFFFFFFFu);
}

}  // namespace
