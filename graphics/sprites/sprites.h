// Sprites in 32 layers: the pool, the layer lists, parents and children, the transform
// composition and the builtins' operations. Scripts hold sprites by address and write
// their fields in place (sprite_record.h).
#pragma once

#include <cstdint>

#include "graphics/sprites/sprite_record.h"

struct SpriteStore {
  Sprite layers[SPRITE_LAYERS];  // list heads: only `next` is used
  Sprite pool[SPRITE_POOL_SIZE];
};
// Heads and pool in one block, which sp_init(-1) zeroes.
extern SpriteStore g_spriteStore;
inline Sprite* SpritePool() { return g_spriteStore.pool; }
inline Sprite* SpriteLayer(int32_t n) { return &g_spriteStore.layers[n]; }
// The record sp_set returns on failure; scripts may write into it. Never drawn or listed.
extern Sprite g_dummySprite;

struct LayerOrigin {
  int32_t x, y;
};
// Subtracted from the positions of each layer's root sprites.
extern LayerOrigin g_layerOrigins[SPRITE_LAYERS];
extern uint16_t g_spriteDefaultFlags;  // of new sprites; SPRITE_DYNAMIC at start
extern uint32_t g_spriteBackground;    // plane number; 1024 or more: none (the start)
extern int32_t g_backgroundOriginX, g_backgroundOriginY;
extern Rect g_spriteUpdateRect;        // the page areas changed since the last draw

// sp_set: a new sprite at the end of the layer's list; g_dummySprite on any failure.
Sprite* SetSprite(uint32_t layer, uint32_t kind, int32_t x, int32_t y, uint32_t plane,
                  const Rect* source, const BlendParams* blend);
// sp_flag: the previous default flags.
uint16_t SetSpriteDefaultFlags(uint16_t flags);
// sp_org.
int32_t SetLayerOrigin(uint32_t mask, int32_t x, int32_t y);
// sp_link: makes child a child of parent (1). 0 for null, the dummy or a free record, a
// cycle (with its message) or no memory (with its message).
int32_t LinkSprite(Sprite* parent, Sprite* child);
// sp_unlink: takes the sprite from its parent's children; 0 for null.
int32_t UnlinkSprite(Sprite* sprite);
// sp_reset: deletes the sprite, its children and their hit areas; the next draw restores
// their areas and frees the records. 0 for null or the dummy.
int32_t ResetSprite(Sprite* sprite);
// sp_sort: orders each selected layer by key (flag 1: the summed y up the parent chain;
// flag 2: that, or 0, times 65536 plus priority), equal keys keeping their order.
int32_t SortSprites(uint32_t mask, uint32_t flags);
// sp_rect: the sprite's scaled, unrotated rectangle on the page; 0 for null addresses.
int32_t GetSpriteRect(Sprite* sprite, Rect* out);
// Composes the sprite's chain and writes its dest and bounds rectangles.
void UpdateSpriteRects(Sprite* sprite);

// sp_setbg: empties the dirty list, sets the background (origin 0, 0) and marks it
// changed (a background plane's size, else the active page's); the previous number.
uint32_t SetSpriteBackground(uint32_t plane);
// sp_bgorg: sets the origin and marks the background's size changed. 1.
int32_t SetBackgroundOrigin(int32_t x, int32_t y);
// sp_redraw: with a background the whole page is restored at the next draw; every sprite
// of the selected layers is redrawn, except hidden ones not drawn. 1.
int32_t RedrawSprites(uint32_t mask);

// sp_init: for -1 everything starts again (dirty list, hit groups, sprites, layer
// origins); any other mask deletes the selected layers' sprites. 1.
int InitSprites(int32_t mask);
// Deletes every sprite of every layer (the script host's stop).
int FreeAllSprites();
// The number of sprites in use.
int CountSprites();
