// The sprite pool, links, ordering and the transform composition.
#include "graphics/sprites/sprites.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "graphics/blend/tables.h"
#include "graphics/planes/plane_table.h"
#include "graphics/sprites/dirty_rects.h"
#include "graphics/sprites/hit_areas.h"
#include "host/settings.h"

// Keeps sprites as records in a fixed pool, strings them into one list per layer and works out
// where they land on the page. SetSprite takes a free record and appends it; LinkSprite builds
// parent trees, which the transform composition walks from the root down. ResetSprite marks a
// record deleted but leaves it in its list, so SetSprite cannot reuse it until a draw frees it or
// InitSprites(-1) zeroes the pool. The work arrays for chains and sorting are shared statics, so
// two threads must not be in here at once.
SpriteStore g_spriteStore;
Sprite g_dummySprite;
LayerOrigin g_layerOrigins[SPRITE_LAYERS];
uint16_t g_spriteDefaultFlags = SPRITE_DYNAMIC;
uint32_t g_spriteBackground = 0xFFFFFFFFu;
int32_t g_backgroundOriginX, g_backgroundOriginY;
Rect g_spriteUpdateRect;

namespace {

// Script coordinates without their fraction bits; the shift counts as the processor's
// arithmetic shift does, modulo 32.
int32_t Whole(int32_t v, uint8_t shift) { return v >> (shift & 31); }

// The first sprite's prev is the layer head, so a null prev means the sprite is in no list.
bool IsListed(const Sprite* s) { return s->prev != nullptr; }

// Needs a listed sprite. The head stands in as prev of the first element, so that case needs no
// branch of its own.
void TakeOutOfLayer(Sprite* s) {
  s->prev->next = s->next;
  if (s->next) s->next->prev = s->prev;
  s->prev = s->next = nullptr;
}

void InsertAfter(Sprite* at, Sprite* s) {
  s->next = at->next;
  s->prev = at;
  if (at->next) at->next->prev = s;
  at->next = s;
}

Sprite* LastOfLayer(uint32_t layer) {
  Sprite* s = SpriteLayer(static_cast<int32_t>(layer));
  while (s->next) s = s->next;
  return s;
}

int32_t Sine(int32_t a) { return g_sineTable[a & 2047]; }
int32_t Cosine(int32_t a) { return g_sineTable[(a + 512) & 2047]; }

// Positions wrap in 32 bits as the script's integers do.
int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }

// Position in 16.16 page pixels, scales in 16.16, angle in 2048 steps per turn.
struct Composed {
  int32_t x, y, sx, sy;
  int16_t angle;
};

// The chain from the root down to s in 16.16; each sprite on it keeps its composed scale
// and angle. Iterative over a chain kept off the stack: script threads have small stacks,
// and every caller holds the builtin lock.
Sprite* g_chain[SPRITE_POOL_SIZE + 1];
Composed ComposeSpriteTransform(Sprite* s) {
  Sprite** chain = g_chain;
  int32_t n = 0;
  // Scripts can write parent themselves, so the bound ends the walk even on a cycle; n reaches at
  // most SPRITE_POOL_SIZE + 1, the size of g_chain.
  for (Sprite* p = s; p && n <= SPRITE_POOL_SIZE; p = p->parent) chain[n++] = p;
  Sprite* root = chain[n - 1];
  const LayerOrigin& o = g_layerOrigins[root->layer & 31];
  Composed c;
  // The shift is done on an unsigned value so that negative positions wrap instead of being
  // shifted as signed. With x 100, shift 0 and origin 30 the result is 70 << 16.
  c.x = Wrap(int64_t{static_cast<uint32_t>(Wrap(int64_t{Whole(root->x, root->shift)} - o.x))} << 16);
  c.y = Wrap(int64_t{static_cast<uint32_t>(Wrap(int64_t{Whole(root->y, root->shift)} - o.y))} << 16);
  c.sx = root->scaleX, c.sy = root->scaleY, c.angle = root->angle;
  root->composedScaleX = c.sx, root->composedScaleY = c.sy, root->composedAngle = c.angle;
  for (int32_t i = n - 2; i >= 0; --i) {
    Sprite* k = chain[i];
    // The child's offset is scaled by its ancestors' scale, not its own, and is in whole pixels;
    // multiplying by the 16.16 sine and cosine then gives 16.16.
    const int32_t fx = Wrap((int64_t{Whole(k->x, k->shift)} * c.sx) >> 16);
    const int32_t fy = Wrap((int64_t{Whole(k->y, k->shift)} * c.sy) >> 16);
    const int64_t cs = Cosine(c.angle), sn = Sine(c.angle);
    // y grows downwards, so positive angles turn counter-clockwise on the page: at angle 512 an
    // offset of (10, 0) moves the child 10 pixels up.
    c.x = Wrap(int64_t{c.x} + fx * cs + fy * sn);
    c.y = Wrap(int64_t{c.y} + fy * cs - fx * sn);
    // Scale 1.0 would leave the product unchanged, so it is skipped. Two halves multiply to a
    // quarter: 0x8000 * 0x8000 >> 16 = 0x4000.
    if (k->scaleX != 0x10000) c.sx = Wrap((int64_t{k->scaleX} * c.sx) >> 16);
    if (k->scaleY != 0x10000) c.sy = Wrap((int64_t{k->scaleY} * c.sy) >> 16);
    // The 16-bit wrap does no harm, since 65536 is a whole number of 2048-step turns.
    c.angle = static_cast<int16_t>(static_cast<uint16_t>(c.angle + k->angle));
    k->composedScaleX = c.sx, k->composedScaleY = c.sy, k->composedAngle = c.angle;
  }
  return c;
}

}  // namespace

// Finds the image's centre on the page by turning the pivot-to-centre offset, then lays both
// rectangles around that centre. dest ignores the rotation; bounds encloses the rotated image.
void UpdateSpriteRects(Sprite* s) {
  const Composed c = ComposeSpriteTransform(s);
  const int64_t sw = int64_t{s->source.right} - s->source.left;
  const int64_t sh = int64_t{s->source.bottom} - s->source.top;
  const int64_t cs = Cosine(c.angle), sn = Sine(c.angle);
  // Shifting by 17 rather than 16 also halves, giving the scaled distance from pivot to centre.
  // Width 64 at scale 1.0 gives 32 with pivot 0, and 0 with pivot 32.
  const int32_t ex = Wrap(((sw - 2 * int64_t{s->pivotX}) * c.sx) >> 17);
  const int32_t ey = Wrap(((sh - 2 * int64_t{s->pivotY}) * c.sy) >> 17);
  const int32_t centre_x = Wrap(int64_t{c.x} + ex * cs + ey * sn);
  const int32_t centre_y = Wrap(int64_t{c.y} + ey * cs - ex * sn);
  const int32_t cx = centre_x >> 16, cy = centre_y >> 16;
  const int32_t w = Wrap((sw * c.sx) >> 16), h = Wrap((sh * c.sy) >> 16);
  // An unrotated sprite at x 100, 64 wide with pivot 0, has its centre at 132 and so spans 100 to
  // 164.
  const int32_t left = Wrap(int64_t{cx} - (w >> 1)), top = Wrap(int64_t{cy} - (h >> 1));
  s->dest = {left, top, Wrap(int64_t{left} + w), Wrap(int64_t{top} + h)};
  // Whole turns count as unrotated. Otherwise the box takes the sprite's width and height
  // projected on each axis, rounded to the nearest pixel: 64 by 32 at angle 512 gives 32 by 64.
  if (c.angle & 2047) {
    const int64_t a = std::llabs(h * sn), b = std::llabs(w * cs);
    const int64_t d = std::llabs(h * cs), e = std::llabs(w * sn);
    const int32_t bw = Wrap((a + b + 0x8000) >> 16), bh = Wrap((d + e + 0x8000) >> 16);
    const int32_t bl = Wrap(int64_t{cx} - bw / 2), bt = Wrap(int64_t{cy} - bh / 2);
    s->bounds = {bl, bt, Wrap(int64_t{bl} + bw), Wrap(int64_t{bt} + bh)};
  } else {
    s->bounds = s->dest;
  }
}

Sprite* SetSprite(uint32_t layer, uint32_t kind, int32_t x, int32_t y, uint32_t plane,
                  const Rect* source, const BlendParams* blend) {
  // Only the low bytes count, so layer 0x105 means layer 5.
  layer &= 0xFF, kind &= 0xFF;
  if (plane >= PLANE_SLOTS || layer >= SPRITE_LAYERS) return &g_dummySprite;
  Sprite* s = nullptr;
  for (int32_t i = 0; i < SPRITE_POOL_SIZE; ++i)
    if (SpritePool()[i].kind == SPRITE_KIND_FREE) {
      s = &SpritePool()[i];
      break;
    }
  if (!s) return &g_dummySprite;
  Rect rect;
  if (source) {
    rect = *source;
  } else {
    const Plane* p = GetPlane(plane);
    if (!p) return &g_dummySprite;
    rect = {0, 0, GetPlaneWidth(p), GetPlaneHeight(p)};
  }
  // Every failure has returned by now, so a failed call leaves the pool untouched.
  std::memset(s, 0, sizeof *s);
  s->source = rect;
  if (blend) s->blend = *blend;
  InsertAfter(LastOfLayer(layer), s);
  s->kind = static_cast<uint8_t>(kind);
  s->layer = static_cast<uint8_t>(layer);
  s->flags = static_cast<uint16_t>(g_spriteDefaultFlags | (g_smoothing ? SPRITE_SMOOTH : 0));
  s->x = x, s->y = y;
  s->plane = static_cast<int32_t>(plane);
  s->scaleX = s->scaleY = 0x10000;
  return s;
}

uint16_t SetSpriteDefaultFlags(uint16_t flags) {
  const uint16_t old = g_spriteDefaultFlags;
  g_spriteDefaultFlags = flags;
  return old;
}

int32_t SetLayerOrigin(uint32_t mask, int32_t x, int32_t y) {
  for (int32_t n = 0; n < SPRITE_LAYERS; ++n)
    if (mask >> n & 1) g_layerOrigins[n] = {x, y};
  return 1;
}

// Closes the gap so the remaining children keep their order. The sprite's place in its layer list
// does not change.
int32_t UnlinkSprite(Sprite* s) {
  if (!s) return 0;
  if (Sprite* p = s->parent) {
    for (int32_t i = 0; i < p->childCount; ++i)
      if (p->children[i] == s) {
        std::memmove(p->children + i, p->children + i + 1,
                     (p->childCount - i - 1) * sizeof p->children[0]);
        --p->childCount;
        break;
      }
    s->parent = nullptr;
  }
  return 1;
}

int32_t LinkSprite(Sprite* parent, Sprite* child) {
  if (!parent || !child) return 0;
  // The dummy and free records lie in no layer list: linking them would lose the other
  // sprite from its list.
  if (parent == &g_dummySprite || child == &g_dummySprite) return 0;
  if (parent->kind == SPRITE_KIND_FREE || child->kind == SPRITE_KIND_FREE) return 0;
  // The walk starts at parent itself, so linking a sprite to itself is refused too.
  for (const Sprite* p = parent; p; p = p->parent)
    if (p == child) return ReportMessage("LinkSprite : 循環参照してます。");
  // A sprite has one parent at most. Linking again to the same parent frees its slot first and
  // moves it to the end of the children.
  UnlinkSprite(child);
  uint32_t capacity = parent->children ? reinterpret_cast<uint32_t*>(parent->children)[-1] : 0;
  if (static_cast<uint32_t>(parent->childCount) >= capacity) {
    // Capacity goes 8, 16, 32 and so on; one extra word in front holds it, so the block starts one
    // word before children.
    const uint32_t grown = capacity ? capacity * 2 : 8;
    void* block = parent->children ? reinterpret_cast<uint32_t*>(parent->children) - 1 : nullptr;
    auto* words = static_cast<uint32_t*>(std::realloc(block, (grown + 1) * sizeof(uint32_t)));
    if (!words) return ReportMessage("LinkSprite : メモリの確保に失敗しました。");
    words[0] = grown;
    parent->children = reinterpret_cast<Sprite**>(words + 1);
  }
  parent->children[parent->childCount++] = child;
  child->parent = parent;
  // Within one layer the child moves directly behind its parent, so linking A and then B leaves
  // the order parent, B, A.
  if (parent->layer == child->layer && IsListed(parent) && IsListed(child) &&
      parent->next != child) {
    TakeOutOfLayer(child);
    InsertAfter(parent, child);
  }
  return 1;
}

int32_t ResetSprite(Sprite* s) {
  if (!s) return 0;
  if (s == &g_dummySprite) return 0;
  // Leaving the parent first is what ends the loop below: each child's reset lowers childCount by
  // one.
  UnlinkSprite(s);
  if (s->children) {
    while (s->childCount > 0) ResetSprite(s->children[s->childCount - 1]);
    std::free(reinterpret_cast<uint32_t*>(s->children) - 1);
    s->children = nullptr;
  }
  s->childCount = 0;
  s->flags |= SPRITE_DELETED;
  // Hidden rather than free keeps the record, with its list links, out of SetSprite's search.
  s->kind = SPRITE_KIND_HIDDEN;
  FreeSpriteHitAreas(s);
  return 1;
}

namespace {

// With both flags, y sum 10 and priority 5 give 10 * 65536 + 5 = 655365. A priority outside 0 to
// 65535 carries into the y part. Sums wrap in unsigned arithmetic and are compared as signed.
int32_t SortKey(const Sprite* s, uint32_t flags) {
  uint32_t sum = 0;
  if (flags & 1)
    for (const Sprite* p = s; p; p = p->parent) sum += static_cast<uint32_t>(Whole(p->y, p->shift));
  if (flags & 2) sum = (sum << 16) + static_cast<uint32_t>(s->priority);
  return static_cast<int32_t>(sum);
}

struct Keyed {
  int32_t key;
  Sprite* sprite;
};
// Static because script threads have small stacks.
Keyed g_sortScratch[SPRITE_POOL_SIZE];

}  // namespace

int32_t SortSprites(uint32_t mask, uint32_t flags) {
  if (!(flags & 3)) return 1;
  for (int32_t n = 0; n < SPRITE_LAYERS; ++n) {
    if (!(mask >> n & 1)) continue;
    // A selection sort that moves the first smallest later key in front keeps equal keys
    // in their order: it is a stable sort by key. The keys are computed once here and the
    // records relinked in sorted order.
    int32_t count = 0;
    for (Sprite* s = SpriteLayer(n)->next; s && count < SPRITE_POOL_SIZE; s = s->next)
      g_sortScratch[count++] = {SortKey(s, flags), s};
    std::stable_sort(g_sortScratch, g_sortScratch + count,
                     [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    Sprite* at = SpriteLayer(n);
    for (int32_t i = 0; i < count; ++i) {
      Sprite* s = g_sortScratch[i].sprite;
      at->next = s;
      s->prev = at;
      at = s;
    }
    // The last sprite may still point to its old successor, which would close the list into a
    // loop.
    at->next = nullptr;
  }
  return 1;
}

int32_t GetSpriteRect(Sprite* s, Rect* out) {
  if (!s || !out) return 0;
  // Composed afresh, so fields a script has just written already count.
  UpdateSpriteRects(s);
  *out = s->dest;
  return 1;
}

namespace {

// A plane that does not exist gives an empty rectangle.
Rect PlaneArea(uint32_t n) {
  const Plane* p = GetPlane(n);
  return p ? Rect{0, 0, GetPlaneWidth(p), GetPlaneHeight(p)} : Rect{0, 0, 0, 0};
}

}  // namespace

uint32_t SetSpriteBackground(uint32_t plane) {
  // Areas gathered for the old background are dropped before the new one is marked.
  ClearDirtyRects();
  const uint32_t old = g_spriteBackground;
  g_spriteBackground = plane;
  g_backgroundOriginX = g_backgroundOriginY = 0;
  if (plane < PLANE_SLOTS) {
    g_spriteUpdateRect = PlaneArea(plane);
    AddDirtyRect(&g_spriteUpdateRect);
  } else {
    g_spriteUpdateRect = PlaneArea(GetActivePage());
  }
  return old;
}

int32_t SetBackgroundOrigin(int32_t x, int32_t y) {
  g_backgroundOriginX = x, g_backgroundOriginY = y;
  g_spriteUpdateRect = PlaneArea(g_spriteBackground);
  AddDirtyRect(&g_spriteUpdateRect);
  return 1;
}

int32_t RedrawSprites(uint32_t mask) {
  if (g_spriteBackground < PLANE_SLOTS) {
    const Rect page = PlaneArea(GetActivePage());
    AddDirtyRect(&page);
  }
  for (int32_t n = 0; n < SPRITE_LAYERS; ++n) {
    if (!(mask >> n & 1)) continue;
    // A hidden sprite without SPRITE_DRAWN is left alone; a hidden one still marked drawn is
    // flagged.
    for (Sprite* s = SpriteLayer(n)->next; s; s = s->next)
      if (!(s->kind == SPRITE_KIND_HIDDEN && !(s->flags & SPRITE_DRAWN))) s->flags |= SPRITE_CHANGED;
  }
  return 1;
}

int FreeAllSprites() {
  // Stepping on through next works because ResetSprite leaves the layer links in place.
  for (int32_t n = 0; n < SPRITE_LAYERS; ++n)
    for (Sprite* s = SpriteLayer(n)->next; s; s = s->next) ResetSprite(s);
  return 1;
}

int InitSprites(int32_t mask) {
  if (mask == -1) {
    ClearDirtyRects();
    ClearHitGroups(0xFFFFFFFFu);
    // Must come before the memset: the child arrays are reachable only through the records.
    // Default flags and the background setting survive this restart.
    FreeAllSprites();
    std::memset(&g_spriteStore, 0, sizeof g_spriteStore);
    std::memset(g_layerOrigins, 0, sizeof g_layerOrigins);
    return 1;
  }
  for (int32_t n = 0; n < SPRITE_LAYERS; ++n)
    if (static_cast<uint32_t>(mask) >> n & 1)
      for (Sprite* s = SpriteLayer(n)->next; s; s = s->next) ResetSprite(s);
  return 1;
}

// Deleted sprites still count until their records are freed, as their kind is hidden.
int CountSprites() {
  int count = 0;
  for (int32_t i = 0; i < SPRITE_POOL_SIZE; ++i) count += SpritePool()[i].kind != SPRITE_KIND_FREE;
  return count;
}
