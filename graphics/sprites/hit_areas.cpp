// Hit areas.
#include "graphics/sprites/hit_areas.h"

#include <cstring>

#include "graphics/sprites/rects.h"

// Rectangles live in a fixed pool, threaded on two kinds of list: a doubly linked one per group,
// starting at a head in g_hitGroups, and a singly linked one per sprite. A pool entry is free
// exactly while its prev is null, so linking it into a group claims it and unlinking must clear
// prev to release it. Searches compute each area's place from the sprite chain at query time, so a
// moved sprite needs no update here.
HitArea g_hitAreas[HIT_AREA_POOL_SIZE];
HitArea g_hitGroups[HIT_GROUPS];

namespace {

// The area's rectangle moved by the summed positions minus pivots up the parent chain.
Rect PlaceArea(const HitArea& a) {
  Rect r = a.rect;
  for (const Sprite* s = a.sprite; s; s = s->parent) {
    // Positions are fixed point with shift fraction bits, pivots are whole pixels: x = 80, shift =
    // 4 and pivotX = 2 move the area by 5 - 2 = 3.
    const int32_t dx = (s->x >> s->shift) - s->pivotX, dy = (s->y >> s->shift) - s->pivotY;
    r.left += dx, r.right += dx, r.top += dy, r.bottom += dy;
  }
  return r;
}

// The first live area of the mask's groups, in group then list order, that passes.
template <typename Test>
HitArea* Search(uint32_t mask, const HitArea* skip, Test test) {
  for (int32_t g = 0; g < HIT_GROUPS; ++g) {
    if (!(mask >> g & 1)) continue;
    for (HitArea* a = g_hitGroups[g].next; a; a = a->next) {
      // A zero testMask also hides the area from searches made by others.
      if (a == skip || a->testMask == 0) continue;
      if (a->sprite && a->sprite->kind != SPRITE_KIND_IMAGE) continue;
      if (test(PlaceArea(*a))) return a;
    }
  }
  return nullptr;
}

// The group head is itself a HitArea, so a linked area has a non-null prev and the first one needs
// no special case.
void TakeOutOfGroup(HitArea* a) {
  a->prev->next = a->next;
  if (a->next) a->next->prev = a->prev;
}

}  // namespace

HitArea* SetHitArea(uint32_t group, int32_t testMask, Sprite* sprite, const Rect* rect,
                    int32_t value) {
  if (group >= HIT_GROUPS) return nullptr;
  HitArea* a = nullptr;
  for (HitArea& candidate : g_hitAreas)
    if (!candidate.prev) {
      a = &candidate;
      break;
    }
  if (!a) return nullptr;
  std::memset(a, 0, sizeof *a);
  if (rect) {
    a->rect = *rect;
  } else if (sprite) {
    a->rect = {0, 0, sprite->source.right - sprite->source.left,
               sprite->source.bottom - sprite->source.top};
  }
  // Appending at the tail makes searches return the oldest match.
  HitArea* last = &g_hitGroups[group];
  while (last->next) last = last->next;
  last->next = a;
  a->prev = last;
  a->group = static_cast<int32_t>(group);
  a->testMask = testMask;
  a->sprite = sprite;
  a->value = value;
  if (sprite) {
    a->nextOfSprite = sprite->hitAreas;
    sprite->hitAreas = a;
  }
  return a;
}

int32_t ResetHitArea(HitArea* a) {
  if (!a || !a->prev) return 0;
  TakeOutOfGroup(a);
  if (Sprite* s = a->sprite) {
    // The sprite's list has no back links, so the walk holds the address of each link and can
    // replace the head the same way.
    for (HitArea** link = &s->hitAreas; *link; link = &(*link)->nextOfSprite)
      if (*link == a) {
        *link = a->nextOfSprite;
        break;
      }
  }
  a->prev = a->next = a->nextOfSprite = nullptr;
  a->sprite = nullptr;
  return 1;
}

int32_t ClearHitGroups(uint32_t mask) {
  for (int32_t g = 0; g < HIT_GROUPS; ++g)
    if (mask >> g & 1)
      while (g_hitGroups[g].next) ResetHitArea(g_hitGroups[g].next);
  return 1;
}

HitArea* CheckHitArea(HitArea* a) {
  if (!a || a->testMask == 0 || !a->prev) return nullptr;
  const Rect placed = PlaceArea(*a);
  return Search(static_cast<uint32_t>(a->testMask), a,
                [&](const Rect& r) { return RectsMeet(placed, r); });
}

HitArea* HitTestRect(const Rect* rect, uint32_t mask) {
  if (!rect) return nullptr;
  return Search(mask, nullptr, [&](const Rect& r) { return RectsMeet(*rect, r); });
}

HitArea* HitTestPoint(int32_t x, int32_t y, uint32_t mask) {
  return Search(mask, nullptr, [&](const Rect& r) {
    return r.left <= x && x < r.right && r.top <= y && y < r.bottom;
  });
}

void FreeSpriteHitAreas(Sprite* s) {
  for (HitArea* a = s->hitAreas; a;) {
    // Read before the links are cleared below, or the walk would stop after one area.
    HitArea* next = a->nextOfSprite;
    TakeOutOfGroup(a);
    a->prev = a->next = a->nextOfSprite = nullptr;
    a->sprite = nullptr;
    a = next;
  }
  s->hitAreas = nullptr;
}
