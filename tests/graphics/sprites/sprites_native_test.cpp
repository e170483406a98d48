// Sprites without drawing: the pool and sp_set's failures, links, ordering, deletion and
// the composed rectangles; and the hit areas.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/blend/tables.h"
#include "graphics/planes/plane_table.h"
#include "graphics/sprites/dirty_rects.h"
#include "graphics/sprites/hit_areas.h"
#include "graphics/sprites/sprites.h"
#include "tests/graphics/blend/blit_test_support.h"
#include "tests/support/native_messages.h"

namespace {

// Each test starts with an empty pool, a 20 x 10 plane in slot 5 and nothing in slot 6. Sprites
// made with a null source take the whole plane, which is where the 20 and 10 in the expected
// rectangles come from.
class SpritesTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(InitTables(), 1);
    InitSprites(-1);
    // Set again for every test, because one of them changes the default to 0 and a leftover value
    // would alter the exact flag comparisons elsewhere.
    g_spriteDefaultFlags = SPRITE_DYNAMIC;
    ReplaceSlotPlane(5, CreateDibPlane(20, 10, 8));
    ReplaceSlotPlane(6, nullptr);
    ClearNativeMessages();
  }
  void TearDown() override { InitSprites(-1); }
  static Sprite* Make(uint32_t layer, int32_t x = 0, int32_t y = 0) {
    return SetSprite(layer, SPRITE_KIND_IMAGE, x, y, 5, nullptr, nullptr);
  }
  // The layer's head is itself a list node, so the walk starts at its next and the back-link check
  // holds for the first sprite too.
  static std::vector<Sprite*> Layer(int32_t n) {
    std::vector<Sprite*> out;
    for (Sprite* s = SpriteLayer(n)->next; s; s = s->next) {
      EXPECT_EQ(s->prev->next, s);
      out.push_back(s);
    }
    return out;
  }
};

TEST_F(SpritesTest, SetSpriteFillsTheRecordOrReturnsTheDummy) {
  const BlendParams blend = {7, 1, 2, 3, 4, 5};
  const Rect src = {1, 2, 3, 4};
  // Smoothing is on for this one creation only: the sprite picks up SPRITE_SMOOTH when it is made,
  // and the later check for flags of exactly 0 needs it off again.
  g_smoothing = 1;
  Sprite* s = SetSprite(256 + 3, 0x102, -4, 9, 5, &src, &blend);  // low bytes: layer 3, kind 2
  g_smoothing = 0;
  ASSERT_NE(s, &g_dummySprite);
  EXPECT_EQ(s->layer, 3);
  EXPECT_EQ(s->kind, 2);
  EXPECT_EQ(s->flags, SPRITE_DYNAMIC | SPRITE_SMOOTH);
  EXPECT_EQ(s->x, -4);
  // Scales are 16.16 fixed point, so 0x10000 is 1.
  EXPECT_EQ(s->scaleX, 0x10000);
  EXPECT_EQ(s->source.right, 3);
  EXPECT_EQ(s->blend.mode, 7);
  EXPECT_EQ(s->blend.color, 5u);
  EXPECT_EQ(Layer(3), std::vector<Sprite*>{s});
  Sprite* whole = Make(3);
  EXPECT_EQ(whole->source.right, 20);
  EXPECT_EQ(whole->source.bottom, 10);
  EXPECT_EQ(Layer(3), (std::vector<Sprite*>{s, whole}));
  EXPECT_EQ(CountSprites(), 2);
  // Slot 1024 and layer 32 are refused even with a source given. An empty slot fails only when the
  // source is null, since there is no plane to take a size from; with an explicit source the
  // sprite is made.
  EXPECT_EQ(SetSprite(0, 2, 0, 0, 1024, &src, nullptr), &g_dummySprite);
  EXPECT_EQ(SetSprite(32, 2, 0, 0, 5, &src, nullptr), &g_dummySprite);
  EXPECT_EQ(SetSprite(0, 2, 0, 0, 6, nullptr, nullptr), &g_dummySprite);  // empty slot
  EXPECT_NE(SetSprite(0, 2, 0, 0, 6, &src, nullptr), &g_dummySprite);
  EXPECT_EQ(SetSpriteDefaultFlags(0), SPRITE_DYNAMIC);
  EXPECT_EQ(Make(0)->flags, 0);
  while (CountSprites() < SPRITE_POOL_SIZE) ASSERT_NE(Make(1), &g_dummySprite);
  EXPECT_EQ(Make(1), &g_dummySprite);  // a full pool
}

TEST_F(SpritesTest, LinkUnlinkCycleAndGrowth) {
  Sprite* a = Make(0);
  // Made between a and b, so that linking b to a visibly changes the order from a, other, b to a,
  // b, other.
  Sprite* other = Make(0);
  Sprite* b = Make(0);
  Sprite* elsewhere = Make(1);
  EXPECT_EQ(LinkSprite(a, b), 1);
  EXPECT_EQ(Layer(0), (std::vector<Sprite*>{a, b, other}));  // moved after the parent
  EXPECT_EQ(LinkSprite(a, elsewhere), 1);                     // another layer: stays there
  EXPECT_EQ(Layer(1), std::vector<Sprite*>{elsewhere});
  EXPECT_EQ(a->childCount, 2);
  // The word just in front of the child array holds its capacity, 8 here for two children.
  EXPECT_EQ(reinterpret_cast<uint32_t*>(a->children)[-1], 8u);
  EXPECT_TRUE(NativeMessages().empty());
  // b is already a child of a, so this link would close a loop. It is refused with a message and
  // the existing link stays.
  EXPECT_EQ(LinkSprite(b, a), 0);
  ASSERT_EQ(NativeMessages().size(), 1u);
  EXPECT_EQ(NativeMessages()[0].text, "LinkSprite : 循環参照してます。");
  EXPECT_EQ(LinkSprite(a, a), 0);
  EXPECT_EQ(LinkSprite(nullptr, a), 0);
  // The dummy and free records: nothing happens, no message.
  ClearNativeMessages();
  Sprite* free_record = &SpritePool()[SPRITE_POOL_SIZE - 1];
  EXPECT_EQ(LinkSprite(a, &g_dummySprite), 0);
  EXPECT_EQ(LinkSprite(&g_dummySprite, b), 0);
  EXPECT_EQ(LinkSprite(free_record, b), 0);
  EXPECT_EQ(LinkSprite(a, free_record), 0);
  EXPECT_TRUE(NativeMessages().empty());
  EXPECT_EQ(b->parent, a);
  // Moving a child to another parent takes it from the first one's array.
  EXPECT_EQ(LinkSprite(other, b), 1);
  // b is taken out without an explicit unlink, and the array closes up: elsewhere moves from index
  // 1 to index 0.
  EXPECT_EQ(a->childCount, 1);
  EXPECT_EQ(a->children[0], elsewhere);
  EXPECT_EQ(Layer(0), (std::vector<Sprite*>{a, other, b}));
  EXPECT_EQ(UnlinkSprite(b), 1);
  EXPECT_EQ(b->parent, nullptr);
  EXPECT_EQ(other->childCount, 0);
  EXPECT_EQ(UnlinkSprite(nullptr), 0);
  std::vector<Sprite*> kids;
  // Nine children are one more than the first capacity of 8, so the array has to grow to 16. The
  // final loop checks that the earlier entries kept their order through the growth.
  for (int i = 0; i < 9; ++i) {
    kids.push_back(Make(2));
    ASSERT_EQ(LinkSprite(other, kids.back()), 1);
  }
  EXPECT_EQ(reinterpret_cast<uint32_t*>(other->children)[-1], 16u);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(other->children[i], kids[i]);
}

TEST_F(SpritesTest, ResetDeletesChildrenAndTheirAreas) {
  Sprite* parent = Make(0, 10, 10);
  Sprite* child = Make(0, 1, 1);
  Sprite* grandchild = Make(0);
  ASSERT_EQ(LinkSprite(parent, child), 1);
  ASSERT_EQ(LinkSprite(child, grandchild), 1);
  HitArea* a = SetHitArea(0, 1, child, nullptr, 0);
  HitArea* b = SetHitArea(1, 1, grandchild, nullptr, 0);
  HitArea* keep = SetHitArea(1, 1, nullptr, nullptr, 0);
  // The child at (1, 1) under a parent at (10, 10) puts its area's first pixel at (11, 11). Mask 1
  // selects group 0, which holds only that area.
  ASSERT_NE(HitTestPoint(11, 11, 1), nullptr);
  EXPECT_EQ(ResetSprite(parent), 1);
  for (Sprite* s : {parent, child, grandchild}) {
    EXPECT_EQ(s->kind, SPRITE_KIND_HIDDEN);
    EXPECT_TRUE(s->flags & SPRITE_DELETED);
    EXPECT_EQ(s->childCount, 0);
    EXPECT_EQ(s->children, nullptr);
    EXPECT_EQ(s->hitAreas, nullptr);
  }
  EXPECT_EQ(a->prev, nullptr);
  EXPECT_EQ(b->prev, nullptr);
  EXPECT_EQ(HitTestPoint(11, 11, 0xFFFFFFFF), nullptr);
  // The grandchild's area stood before keep in group 1. Once it is unlinked keep follows the head
  // directly, untouched because it belongs to no sprite.
  EXPECT_EQ(g_hitGroups[1].next, keep);
  EXPECT_EQ(ResetSprite(nullptr), 0);
  EXPECT_EQ(ResetSprite(&g_dummySprite), 0);
  // A reset only marks the records, which still count as used. InitSprites releases them at once
  // and empties the hit groups too.
  EXPECT_EQ(CountSprites(), 3);  // freed by the next draw
  EXPECT_EQ(InitSprites(-1), 1);
  EXPECT_EQ(CountSprites(), 0);
  EXPECT_EQ(keep->prev, nullptr);
}

// The literal selection sort: at each position, the first smallest strictly smaller later
// key is moved in front.
std::vector<Sprite*> SelectionSort(std::vector<Sprite*> list, uint32_t flags) {
  // Flag 1 sums the shifted y up the parent chain, flag 2 adds the priority below it. With both, a
  // y sum of 3 and priority -2 give 0x30000 - 2 = 0x2FFFE, still above all keys of y sum 2 at
  // these small priorities. The sum is unsigned so that it may wrap, and is compared as signed so
  // that negative keys come first. With neither flag every key is 0 and nothing moves.
  auto key = [&](const Sprite* s) {
    uint32_t sum = 0;
    if (flags & 1)
      for (const Sprite* p = s; p; p = p->parent) sum += static_cast<uint32_t>(p->y >> p->shift);
    if (flags & 2) sum = (sum << 16) + static_cast<uint32_t>(s->priority);
    return (flags & 3) ? static_cast<int32_t>(sum) : 0;
  };
  for (size_t i = 0; i < list.size(); ++i) {
    size_t best = i;
    for (size_t j = i + 1; j < list.size(); ++j)
      if (key(list[j]) < key(list[best])) best = j;
    // Moving instead of swapping keeps equal keys in their order: keys 2, 2', 1 become 1, 2, 2',
    // where a swap would give 1, 2', 2.
    if (best != i) {
      Sprite* s = list[best];
      list.erase(list.begin() + best);
      list.insert(list.begin() + i, s);
    }
  }
  return list;
}

TEST_F(SpritesTest, SortMatchesTheSelectionSort) {
  TestRng rng(69);
  for (uint32_t flags : {0u, 1u, 2u, 3u}) {
    InitSprites(-1);
    std::vector<Sprite*> made;
    for (int i = 0; i < 200; ++i) {
      // Multiples of 4 lose no bits under a shift of up to 2, and the narrow ranges give many
      // equal keys among 200 sprites, so the order of ties is tested as well.
      Sprite* s = Make(4, 0, rng.Range(-3, 3) * 4);
      s->shift = static_cast<uint8_t>(rng.Range(0, 2));
      s->priority = rng.Range(-2, 2);
      // A new sprite is linked only under an older one, so no cycle can arise.
      if (!made.empty() && rng.OneIn(5)) LinkSprite(made[rng.Next() % made.size()], s);
      made.push_back(s);
    }
    // Read after the linking, which itself moves children within the layer, and before SortSprites
    // rearranges the same list.
    const std::vector<Sprite*> want = SelectionSort(Layer(4), flags);
    EXPECT_EQ(SortSprites(1u << 4, flags), 1);
    EXPECT_TRUE(Layer(4) == want) << "flags " << flags;
  }
}

TEST_F(SpritesTest, BackgroundAndRedraw) {
  EXPECT_EQ(g_spriteBackground, 0xFFFFFFFFu);  // none at start
  const Rect r = {1, 1, 2, 2};
  AddDirtyRect(&r);
  EXPECT_EQ(SetSpriteBackground(5), 0xFFFFFFFFu);
  ASSERT_EQ(g_dirtyRectCount, 1);  // emptied, then the background's size
  EXPECT_EQ(g_dirtyRects[0].right, 20);
  EXPECT_EQ(g_spriteUpdateRect.bottom, 10);
  EXPECT_EQ(SetBackgroundOrigin(-10, 3), 1);
  EXPECT_EQ(g_backgroundOriginX, -10);
  EXPECT_EQ(g_dirtyRectCount, 2);
  Sprite* shown = Make(0);
  Sprite* hidden = Make(0);
  Sprite* hidden_drawn = Make(0);
  Sprite* other_layer = Make(1);
  // Clears the default SPRITE_DYNAMIC so that the flags can be compared exactly after the redraw.
  for (Sprite* s : {shown, hidden, hidden_drawn, other_layer}) s->flags = 0;
  hidden->kind = hidden_drawn->kind = SPRITE_KIND_HIDDEN;
  hidden_drawn->flags = SPRITE_DRAWN;
  // The argument is a mask of layers, so 1 reaches layer 0 only. A hidden sprite is marked only if
  // it carries SPRITE_DRAWN.
  EXPECT_EQ(RedrawSprites(1), 1);
  EXPECT_EQ(shown->flags, SPRITE_CHANGED);
  EXPECT_EQ(hidden->flags, 0);
  EXPECT_EQ(hidden_drawn->flags, SPRITE_DRAWN | SPRITE_CHANGED);
  EXPECT_EQ(other_layer->flags, 0);
  EXPECT_EQ(SetSpriteBackground(0xFFFFFFFFu), 5u);
  EXPECT_EQ(g_dirtyRectCount, 0);
}

TEST_F(SpritesTest, ComposedRectangles) {
  // Hand-derived: a 20 x 10 source, positions, pivots, scales, angles of each quadrant.
  const struct {
    const char* name;
    int32_t x, y, pivot_x, pivot_y, scale, angle, origin_x;
    int32_t child_x, child_angle;  // a child when child_x is not 0
    Rect dest, bounds;
  } cases[] = {
      {"root at the pivot", 30, 40, 0, 0, 0x10000, 0, 0, 0, 0, {30, 40, 50, 50}, {30, 40, 50, 50}},
      {"pivot and origin", 30, 40, 5, 2, 0x10000, 0, 10, 0, 0, {15, 38, 35, 48}, {15, 38, 35, 48}},
      {"scaled 2", 0, 0, 10, 5, 0x20000, 0, 0, 0, 0, {-20, -10, 20, 10}, {-20, -10, 20, 10}},
      // A quarter turn swaps the bounds' sides; the centre stays on the pivot.
      {"quarter", 0, 0, 10, 5, 0x10000, 512, 0, 0, 0, {-10, -5, 10, 5}, {-5, -10, 5, 10}},
      {"half", 0, 0, 10, 5, 0x10000, 1024, 0, 0, 0, {-10, -5, 10, 5}, {-10, -5, 10, 5}},
      {"three quarters", 0, 0, 10, 5, 0x10000, -512, 0, 0, 0, {-10, -5, 10, 5}, {-5, -10, 5, 10}},
      // A child at x = 10 under a parent scaled 2 sits 20 pixels from it.
      {"child of scaled", 100, 0, 10, 5, 0x20000, 0, 0, 10, 0, {100, -10, 140, 10}, {100, -10, 140, 10}},
      // Under a parent turned a quarter, x runs up the page (y falls by 10).
      {"child of turned", 100, 0, 10, 5, 0x10000, 512, 0, 10, 0, {90, -15, 110, -5}, {95, -20, 105, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InitSprites(-1);
    SetLayerOrigin(1, c.origin_x, 0);
    Sprite* root = Make(0, c.x, c.y);
    root->pivotX = c.pivot_x, root->pivotY = c.pivot_y;
    root->scaleX = root->scaleY = c.scale;
    root->angle = static_cast<int16_t>(c.angle);
    Sprite* s = root;
    if (c.child_x) {
      s = Make(0, c.child_x, 0);
      s->pivotX = c.pivot_x, s->pivotY = c.pivot_y;
      s->scaleX = s->scaleY = 0x10000;
      s->scaleX = 0x10000;
      ASSERT_EQ(LinkSprite(root, s), 1);
      // The child's own scale stays 1: its rectangle is scaled by the parent's.
    }
    Rect got;
    // The fields were written directly and no draw has run, so this call is what composes the
    // sprite; s->bounds is meaningful only after it.
    ASSERT_EQ(GetSpriteRect(s, &got), 1);
    EXPECT_EQ(std::vector<int32_t>({got.left, got.top, got.right, got.bottom}),
              std::vector<int32_t>({c.dest.left, c.dest.top, c.dest.right, c.dest.bottom}));
    EXPECT_EQ(std::vector<int32_t>({s->bounds.left, s->bounds.top, s->bounds.right, s->bounds.bottom}),
              std::vector<int32_t>({c.bounds.left, c.bounds.top, c.bounds.right, c.bounds.bottom}));
  }
  EXPECT_EQ(GetSpriteRect(nullptr, nullptr), 0);
}

TEST_F(SpritesTest, HitAreas) {
  // The x of 400 shifted by 2 is 100, less the pivot 50 is 50. The parent adds (10, 20), and s
  // adds (1, 2) less its pivot (1, 1), which gives the (60, 21) used below.
  Sprite* grand = Make(0, 100 << 2, 0);
  grand->shift = 2;
  grand->pivotX = 50;  // places at 50
  Sprite* parent = Make(0, 10, 20);
  Sprite* s = Make(0, 1, 2);
  s->pivotX = 1, s->pivotY = 1;
  s->scaleX = 0x30000, s->angle = 100, s->flipX = 1;  // no effect on the areas
  ASSERT_EQ(LinkSprite(grand, parent), 1);
  ASSERT_EQ(LinkSprite(parent, s), 1);
  const Rect r1 = {0, 0, 10, 10}, r2 = {10, 0, 20, 10}, r3 = {5, 5, 6, 6};
  HitArea* a = SetHitArea(2, 0x8, nullptr, &r1, 11);      // group 2, tests group 3
  HitArea* b = SetHitArea(3, 0x4, nullptr, &r2, 12);      // touches a
  HitArea* c = SetHitArea(3, 0xC, nullptr, &r3, 13);      // inside a
  HitArea* off = SetHitArea(1, 0, nullptr, &r1, 14);      // disabled
  HitArea* own = SetHitArea(0, 1, s, nullptr, 15);        // 20 x 10 at (60, 21)
  ASSERT_TRUE(a && b && c && off && own);
  EXPECT_EQ(SetHitArea(32, 1, nullptr, &r1, 0), nullptr);
  EXPECT_EQ(own->rect.right, 20);
  EXPECT_EQ(s->hitAreas, own);
  EXPECT_EQ(CheckHitArea(a), c);        // b only touches; c comes after it in group 3
  EXPECT_EQ(CheckHitArea(c), a);        // groups in rising order; never itself
  EXPECT_EQ(CheckHitArea(b), nullptr);  // touching is not overlapping
  EXPECT_EQ(CheckHitArea(off), nullptr);
  EXPECT_EQ(CheckHitArea(nullptr), nullptr);
  // Right and bottom edges are outside: x = 10 belongs to b, not a, and own covers 60 to 79 by 21
  // to 30. At (5, 5) mask 0x8 skips a in group 2 and finds c, while 0x2 reaches only the disabled
  // area.
  const struct {
    int32_t x, y;
    uint32_t mask;
    HitArea* want;
  } points[] = {
      {0, 0, ~0u, a},   {9, 9, ~0u, a},       {10, 0, ~0u, b},  {20, 10, ~0u, nullptr},
      {5, 5, 0x8, c},   {5, 5, 0x2, nullptr}, {60, 21, ~0u, own}, {79, 30, ~0u, own},
      {80, 21, ~0u, nullptr}, {59, 21, ~0u, nullptr},
  };
  for (const auto& p : points)
    EXPECT_EQ(HitTestPoint(p.x, p.y, p.mask), p.want) << p.x << "," << p.y;
  // The first rectangle meets a only at the corner (0, 10); the second overlaps own in the single
  // row 21.
  const Rect touching = {-5, 10, 0, 20}, across = {65, 0, 66, 22};
  EXPECT_EQ(HitTestRect(&touching, ~0u), nullptr);
  EXPECT_EQ(HitTestRect(&across, ~0u), own);
  EXPECT_EQ(HitTestRect(nullptr, ~0u), nullptr);
  s->x += 100;  // areas follow the position
  EXPECT_EQ(HitTestPoint(160, 21, ~0u), own);
  s->kind = SPRITE_KIND_HIDDEN;  // not an image: passed over
  EXPECT_EQ(HitTestPoint(160, 21, ~0u), nullptr);
  s->kind = SPRITE_KIND_IMAGE;
  // Resets and the group lists.
  EXPECT_EQ(ResetHitArea(b), 1);
  // An area that is already reset is in no group, so a second reset reports 0.
  EXPECT_EQ(ResetHitArea(b), 0);
  EXPECT_EQ(g_hitGroups[3].next, c);
  EXPECT_EQ(c->prev, &g_hitGroups[3]);
  // The mask selects group 0. Clearing it must also take the area off its sprite's own list, or s
  // would keep a pointer to a freed record.
  EXPECT_EQ(ClearHitGroups(1u << 0), 1);
  EXPECT_EQ(own->prev, nullptr);
  EXPECT_EQ(s->hitAreas, nullptr);
  EXPECT_EQ(g_hitGroups[2].next, a);
  std::vector<HitArea*> all;
  while (HitArea* h = SetHitArea(5, 1, s, nullptr, 0)) all.push_back(h);
  EXPECT_EQ(all.size(), size_t(HIT_AREA_POOL_SIZE - 3));  // a, c and off remain
  EXPECT_EQ(s->hitAreas, all.back());                     // newest first
  EXPECT_EQ(ClearHitGroups(0xFFFFFFFF), 1);
  // A null prev marks a record that is in no group.
  for (const HitArea& h : g_hitAreas) EXPECT_EQ(h.prev, nullptr);
}

}  // namespace
