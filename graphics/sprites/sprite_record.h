// The sprite and hit-area records. Scripts hold both by address and read and write their
// fields in place, so the layouts below are part of the script interface (the runtime is
// 32-bit: every address is one word).
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/blend/blend_mode.h"
#include "graphics/planes/plane.h"

constexpr uint8_t SPRITE_KIND_FREE = 0;
constexpr uint8_t SPRITE_KIND_HIDDEN = 1;
constexpr uint8_t SPRITE_KIND_IMAGE = 2;

constexpr uint16_t SPRITE_CHANGED = 0x0001;
constexpr uint16_t SPRITE_DYNAMIC = 0x0002;
constexpr uint16_t SPRITE_SMOOTH = 0x0010;
constexpr uint16_t SPRITE_DELETED = 0x2000;
constexpr uint16_t SPRITE_OVERLAPPED = 0x4000;
constexpr uint16_t SPRITE_DRAWN = 0x8000;

constexpr int32_t SPRITE_POOL_SIZE = 4096;
constexpr int32_t SPRITE_LAYERS = 32;

struct HitArea;

// One piece of the area an unchanged sprite is redrawn in.
struct ClipRectNode {
  Rect rect;
  ClipRectNode* next;
};

struct Sprite {
  uint8_t kind;      // SPRITE_KIND_*
  uint8_t layer;     // 0 to 31
  uint16_t flags;    // SPRITE_* flags; the other bits are the script's
  uint8_t flipX;     // nonzero: mirrored left to right
  uint8_t flipY;     // nonzero: mirrored top to bottom
  uint8_t shift;     // x and y are taken as x >> shift and y >> shift
  uint8_t reserved0;
  int32_t priority;  // sort key
  int32_t plane;     // plane number of the image
  int32_t x, y;      // root: layer coordinates; child: relative to the parent
  int32_t pivotX, pivotY;  // the source point at the position
  int32_t scaleX, scaleY;  // 16.16
  int32_t composedScaleX, composedScaleY;  // written by the drawer
  int16_t angle;           // 2048 steps per turn
  int16_t composedAngle;   // written by the drawer
  Rect source;
  BlendParams blend;
  Rect bounds;  // written by the drawer: the area on the page
  Rect dest;    // written by the drawer: the scaled, unrotated rectangle
  int32_t childCount;
  Sprite** children;  // the word before element 0 holds the capacity
  Sprite* parent;
  Sprite* prev;  // layer list; the layer head is the first element's prev
  Sprite* next;
  HitArea* hitAreas;       // newest first
  ClipRectNode* clipList;  // of the current draw
  uint32_t reserved1;
};
static_assert(sizeof(Sprite) == 144, "a sprite record is 144 bytes");
static_assert(offsetof(Sprite, kind) == 0 && offsetof(Sprite, layer) == 1 &&
                  offsetof(Sprite, flags) == 2 && offsetof(Sprite, flipX) == 4 &&
                  offsetof(Sprite, flipY) == 5 && offsetof(Sprite, shift) == 6 &&
                  offsetof(Sprite, priority) == 8 && offsetof(Sprite, plane) == 12 &&
                  offsetof(Sprite, x) == 16 && offsetof(Sprite, y) == 20 &&
                  offsetof(Sprite, pivotX) == 24 && offsetof(Sprite, pivotY) == 28 &&
                  offsetof(Sprite, scaleX) == 32 && offsetof(Sprite, scaleY) == 36 &&
                  offsetof(Sprite, composedScaleX) == 40 &&
                  offsetof(Sprite, composedScaleY) == 44 && offsetof(Sprite, angle) == 48 &&
                  offsetof(Sprite, composedAngle) == 50 && offsetof(Sprite, source) == 52 &&
                  offsetof(Sprite, blend) == 68 && offsetof(Sprite, bounds) == 80 &&
                  offsetof(Sprite, dest) == 96 && offsetof(Sprite, childCount) == 112 &&
                  offsetof(Sprite, children) == 116 && offsetof(Sprite, parent) == 120 &&
                  offsetof(Sprite, prev) == 124 && offsetof(Sprite, next) == 128 &&
                  offsetof(Sprite, hitAreas) == 132 && offsetof(Sprite, clipList) == 136,
              "sprite fields lie where scripts read and write them");

constexpr int32_t HIT_AREA_POOL_SIZE = 1024;
constexpr int32_t HIT_GROUPS = 32;

struct HitArea {
  int32_t group;     // 0 to 31
  int32_t testMask;  // the groups hit_check tests against; 0 disables the area
  Rect rect;         // relative to the sprite's image origin with a sprite, else absolute
  Sprite* sprite;
  int32_t value;     // the script's own
  HitArea* prev;     // group list (the head for the first); null marks a free record
  HitArea* next;
  HitArea* nextOfSprite;
};
static_assert(sizeof(HitArea) == 44, "a hit area record is 44 bytes");
static_assert(offsetof(HitArea, group) == 0 && offsetof(HitArea, testMask) == 4 &&
                  offsetof(HitArea, rect) == 8 && offsetof(HitArea, sprite) == 24 &&
                  offsetof(HitArea, value) == 28 && offsetof(HitArea, prev) == 32 &&
                  offsetof(HitArea, next) == 36 && offsetof(HitArea, nextOfSprite) == 40,
              "hit area fields lie where scripts read them");
