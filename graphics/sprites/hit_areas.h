// Hit areas: rectangles in 32 groups, tested against each other, a rectangle or a point.
// An area of a sprite moves with the sprite's position (never its scale, angle, flips or
// layer origin).
#pragma once

#include <cstdint>

#include "graphics/sprites/sprite_record.h"

extern HitArea g_hitAreas[HIT_AREA_POOL_SIZE];
// Heads of the group lists, in the order areas were added; only `next` is used.
extern HitArea g_hitGroups[HIT_GROUPS];

// hit_set: a new area of the group (0 to 31, else null) with the rectangle, or without one
// the sprite's source size at its image origin, or (0, 0, 0, 0). Null when the pool is full.
HitArea* SetHitArea(uint32_t group, int32_t testMask, Sprite* sprite, const Rect* rect,
                    int32_t value);
// hit_reset: 1, or 0 for null or a free area.
int32_t ResetHitArea(HitArea* area);
// hit_init: frees every area of the groups of the mask.
int32_t ClearHitGroups(uint32_t mask);
// hit_check: the first other area of a's test groups that overlaps a; null when a is null,
// free or disabled.
HitArea* CheckHitArea(HitArea* area);
// hit_rect and hit_point: the first area of the mask's groups overlapping the rectangle
// (null for a null rectangle) or containing the point.
HitArea* HitTestRect(const Rect* rect, uint32_t mask);
HitArea* HitTestPoint(int32_t x, int32_t y, uint32_t mask);
// Frees every area of the sprite (for ResetSprite); the sprite's list is left empty.
void FreeSpriteHitAreas(Sprite* sprite);
