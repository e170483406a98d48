// Drawing the sprites onto the active page: the dirty pass finds what changed since the
// last draw, the background is restored there, and each sprite is drawn whole when it
// changed or only inside the pieces of the changed area it lies under.
#pragma once

#include <cstdint>

#include "graphics/blend/blend_mode.h"
#include "graphics/planes/plane.h"
#include "graphics/sprites/sprite_record.h"

// The pieces of the clip lists of one draw, taken in order and given back by every dirty
// pass; when they run out, further pieces are dropped.
constexpr int32_t CLIP_RECT_NODE_MAX = 8192;
extern ClipRectNode g_clipRectNodes[CLIP_RECT_NODE_MAX];
extern int32_t g_clipRectNodeCount;

// Adds the rectangle to the list so that the list keeps disjoint rectangles: the parts of
// it that no listed rectangle covers go to the front of the list (see sprite_draw.cpp for
// the order of the pieces). Rectangles that only touch do not meet.
void AddClipRect(ClipRectNode** list, const Rect& rect);

// The dirty pass over the layers of the mask, with the page's clip: passes changes down to
// children, marks what must be drawn, adds the changed areas to the dirty list and the
// update rectangle, and gives the unchanged sprites under them their clip lists.
void CollectDirtyRects(uint32_t mask, const Rect& clip);

// sp_draw: brings the active page up to date for the layers of the mask under the graphics
// lock and frees deleted sprites of every layer. With out, writes the area changed since
// the last draw (clipped to the page's clip) there. 1; 0 without an active page.
int32_t DrawSprites(uint32_t mask, Rect* out);

// The blits a sprite is drawn with. Tests put recording stand-ins here; the runtime never
// changes them.
struct SpriteBlits {
  int32_t (*copyByMode)(uint32_t dstPlane, int32_t x, int32_t y, uint32_t srcPlane,
                        const Rect* srcRect, const BlendParams* blend);
  int (*stretch)(Plane* dst, const Rect* dstRect, const Plane* src, const Rect* srcRect,
                 const Plane* attached, const BlendParams* blend);
  int (*rotate)(Plane* dst, const Rect* dstRect, const Plane* src, const Rect* srcRect,
                const Plane* attached, const BlendParams* blend, int32_t angle);
  int (*rotateSmooth)(Plane* dst, const Rect* dstRect, const Plane* src, const Rect* srcRect,
                      const Plane* attached, const BlendParams* blend, int32_t angle);
};
extern SpriteBlits g_spriteBlits;

// The graphics lock DrawSprites holds around its pass. The runtime registers the
// presenters' lock with `const bool kLocksSprites = SetSpriteDrawLock(LockGraphics,
// UnlockGraphics);`; without it (the sprite core alone) the draw takes no lock.
using SpriteLockHook = void (*)();
bool SetSpriteDrawLock(SpriteLockHook lock, SpriteLockHook unlock);
