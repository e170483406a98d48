// gclear, gblita and the dirty-rectangle, sprite and hit-area builtins.
#include "graphics/planes/plane_table.h"
#include "graphics/planes/presenter.h"
#include "graphics/rotate_bilinear/rotate_blit_smooth.h"
#include "graphics/sprites/dirty_rects.h"
#include "graphics/sprites/hit_areas.h"
#include "graphics/sprites/sprite_draw.h"
#include "graphics/sprites/sprites.h"
#include "script/builtins/builtin.h"

namespace {
// Sprites are drawn under the lock that the presenters' paint and present take.
const bool kLocksSprites = SetSpriteDrawLock(LockGraphics, UnlockGraphics);
}  // namespace

// Reads its arguments by position from 32-bit words and checks none of them here; the result is
// ClearPlane's own.
int32_t Builtin_gclear(uint32_t* args) {
  return ClearPlane(ArgWord(args, 0), ArgPtr<const Rect>(args, 1), ArgWord(args, 2));
}

// ClearDirtyRects returns nothing, so the 1 is supplied here.
int32_t Builtin_drt_init(uint32_t*) {
  ClearDirtyRects();
  return 1;
}
int32_t Builtin_drt_set(uint32_t* args) { return AddDirtyRect(ArgPtr<const Rect>(args, 0)); }
// Arguments 0 and 3 are plane numbers, resolved to pointers before the call. CopyDirtyRects looks
// at the list first, so an empty list gives 1 even when a plane is null.
int32_t Builtin_drt_copy(uint32_t* args) {
  return CopyDirtyRects(GetPlane(ArgWord(args, 0)), ArgInt(args, 1), ArgInt(args, 2),
                        GetPlane(ArgWord(args, 3)), ArgPtr<const Rect>(args, 4));
}


// The attached plane is looked up with the source's number, argument 2, not the destination's.
int32_t Builtin_gblita(uint32_t* args) {
  return RotateBlitPlaneSmooth(GetPlane(ArgWord(args, 0)), ArgPtr<const Rect>(args, 1),
                               GetPlane(ArgWord(args, 2)), ArgPtr<const Rect>(args, 3),
                               GetAttachedPlane(ArgWord(args, 2)),
                               ArgPtr<const BlendParams>(args, 4), ArgInt(args, 5));
}

// Only the low 16 bits of the argument are kept: 0x12345 sets 0x2345.
int32_t Builtin_sp_flag(uint32_t* args) {
  return SetSpriteDefaultFlags(static_cast<uint16_t>(ArgWord(args, 0)));
}
int32_t Builtin_sp_init(uint32_t* args) { return InitSprites(ArgInt(args, 0)); }
int32_t Builtin_sp_setbg(uint32_t* args) {
  return static_cast<int32_t>(SetSpriteBackground(ArgWord(args, 0)));
}
int32_t Builtin_sp_bgorg(uint32_t* args) { return SetBackgroundOrigin(ArgInt(args, 0), ArgInt(args, 1)); }
int32_t Builtin_sp_redraw(uint32_t* args) { return RedrawSprites(ArgWord(args, 0)); }
// The background is held as a plane number, not a pointer. DrawSprites resolves it on each draw
// and restores nothing when it is PLANE_SLOTS or more.
int32_t Builtin_sp_getbg(uint32_t*) { return static_cast<int32_t>(g_spriteBackground); }
int32_t Builtin_sp_set(uint32_t* args) {
  Sprite* s = SetSprite(ArgWord(args, 0), ArgWord(args, 1), ArgInt(args, 2), ArgInt(args, 3),
                        ArgWord(args, 4), ArgPtr<const Rect>(args, 5),
                        ArgPtr<const BlendParams>(args, 6));
  // The sprite's address is the script's handle, and the other sp_ calls take it back through
  // ArgPtr; a null sprite becomes 0.
  return static_cast<int32_t>(reinterpret_cast<uintptr_t>(s));
}
int32_t Builtin_sp_reset(uint32_t* args) { return ResetSprite(ArgPtr<Sprite>(args, 0)); }
int32_t Builtin_sp_link(uint32_t* args) {
  return LinkSprite(ArgPtr<Sprite>(args, 0), ArgPtr<Sprite>(args, 1));
}
int32_t Builtin_sp_unlink(uint32_t* args) { return UnlinkSprite(ArgPtr<Sprite>(args, 0)); }
int32_t Builtin_sp_org(uint32_t* args) {
  return SetLayerOrigin(ArgWord(args, 0), ArgInt(args, 1), ArgInt(args, 2));
}
int32_t Builtin_sp_sort(uint32_t* args) { return SortSprites(ArgWord(args, 0), ArgWord(args, 1)); }
// Draws on the active page, giving 0 if there is none. The rectangle in argument 1 receives the
// updated area cut to the page's clip, and may be null.
int32_t Builtin_sp_draw(uint32_t* args) { return DrawSprites(ArgWord(args, 0), ArgPtr<Rect>(args, 1)); }
int32_t Builtin_sp_rect(uint32_t* args) {
  return GetSpriteRect(ArgPtr<Sprite>(args, 0), ArgPtr<Rect>(args, 1));
}

namespace {
// Turns an area into the handle that hit_reset and hit_check accept; no area gives 0.
int32_t AreaResult(const HitArea* a) { return static_cast<int32_t>(reinterpret_cast<uintptr_t>(a)); }
}  // namespace

// Bit g of the mask stands for group g, so 5 clears groups 0 and 2.
int32_t Builtin_hit_init(uint32_t* args) { return ClearHitGroups(ArgWord(args, 0)); }
int32_t Builtin_hit_set(uint32_t* args) {
  // The group is read unsigned, so -1 arrives as 0xFFFFFFFF and fails the range test in
  // SetHitArea.
  return AreaResult(SetHitArea(ArgWord(args, 0), ArgInt(args, 1), ArgPtr<Sprite>(args, 2),
                               ArgPtr<const Rect>(args, 3), ArgInt(args, 4)));
}
// Pool entries never move, so resetting the same handle twice gives 1 and then 0. Once SetHitArea
// reuses the entry, the old handle names the new area.
int32_t Builtin_hit_reset(uint32_t* args) { return ResetHitArea(ArgPtr<HitArea>(args, 0)); }
int32_t Builtin_hit_check(uint32_t* args) { return AreaResult(CheckHitArea(ArgPtr<HitArea>(args, 0))); }
int32_t Builtin_hit_rect(uint32_t* args) {
  return AreaResult(HitTestRect(ArgPtr<const Rect>(args, 0), ArgWord(args, 1)));
}
int32_t Builtin_hit_point(uint32_t* args) {
  return AreaResult(HitTestPoint(ArgInt(args, 0), ArgInt(args, 1), ArgWord(args, 2)));
}
