// The twelve effect builtins: plane numbers to planes, null rectangles to whole planes,
// key colours to the source's form, then one effect routine each.
#include "graphics/effects/effect_grid.h"
#include "graphics/effects/effects.h"
#include "graphics/planes/color.h"
#include "graphics/planes/plane_table.h"
#include "script/builtins/builtin.h"

namespace {

// With neither a rectangle nor a plane the result is the empty rectangle, so a null plane can be
// passed on for the effect routine to deal with.
Rect RectOrWhole(const Rect* rect, const Plane* plane) {
  return rect ? *rect : WholePlaneRect(plane);
}

// A negative colour value means no key; else an index for 8-bit sources and 0x00RRGGBB
// for wider ones.
uint32_t EffectKey(int32_t color, const Plane* src) {
  // The null test must come before the bit count is asked for. With no source there is nothing to
  // choose the key's form by, so there is no key.
  if (color < 0 || !src) return EFFECT_NO_KEY;
  const uint32_t value = static_cast<uint32_t>(color);
  if (GetPlaneBitCount(src) <= 8) return ConvertColorToIndex(value) & 0xFF;
  return ConvertColorToRgb(value) & 0xFFFFFF;
}

}  // namespace

int32_t Builtin_freemap(uint32_t* args) {
  Plane* dst = GetPlane(ArgWord(args, 0));
  const Plane* src = GetPlane(ArgWord(args, 2));
  // Only the source rectangle has a whole-plane default; the int32 pointer in argument 1 goes on
  // as it stands.
  return MapPlaneToQuad(dst, ArgPtr<const int32_t>(args, 1), src,
                        RectOrWhole(ArgPtr<const Rect>(args, 3), src),
                        EffectKey(ArgInt(args, 4), src));
}

int32_t Builtin_smooth(uint32_t* args) {
  Plane* dst = GetPlane(ArgWord(args, 0));
  const Plane* src = GetPlane(ArgWord(args, 2));
  // Each null rectangle falls back to its own plane, so leaving out both scales the whole source
  // over the whole destination.
  return SmoothScalePlane(dst, RectOrWhole(ArgPtr<const Rect>(args, 1), dst), src,
                          RectOrWhole(ArgPtr<const Rect>(args, 3), src),
                          EffectKey(ArgInt(args, 4), src));
}

int32_t Builtin_rotate(uint32_t* args) {
  Plane* dst = GetPlane(ArgWord(args, 0));
  const Plane* src = GetPlane(ArgWord(args, 2));
  // Resolved first because its four edges are passed separately.
  const Rect d = RectOrWhole(ArgPtr<const Rect>(args, 1), dst);
  // The right and bottom edges go over as the last column and row: a whole plane 640 wide passes 0
  // and 639. The subtraction is unsigned so that the lowest int32 wraps instead of overflowing.
  return RotatePlane(dst, d.left, d.top, static_cast<int32_t>(static_cast<uint32_t>(d.right) - 1),
                     static_cast<int32_t>(static_cast<uint32_t>(d.bottom) - 1), src,
                     RectOrWhole(ArgPtr<const Rect>(args, 3), src), ArgInt(args, 4),
                     EffectKey(ArgInt(args, 5), src));
}

int32_t Builtin_tiled(uint32_t* args) {
  Plane* dst = GetPlane(ArgWord(args, 0));
  const Plane* src = GetPlane(ArgWord(args, 2));
  return TilePlane(dst, RectOrWhole(ArgPtr<const Rect>(args, 1), dst), src,
                   RectOrWhole(ArgPtr<const Rect>(args, 3), src), ArgInt(args, 4),
                   ArgInt(args, 5));
}

int32_t Builtin_scroll(uint32_t* args) {
  Plane* plane = GetPlane(ArgWord(args, 0));
  // A single plane is both source and destination, so the null rectangle means all of that plane.
  return ScrollPlane(plane, RectOrWhole(ArgPtr<const Rect>(args, 1), plane), ArgInt(args, 2),
                     ArgInt(args, 3));
}

int32_t Builtin_noise(uint32_t* args) {
  Plane* plane = GetPlane(ArgWord(args, 0));
  return ApplyNoise(plane, RectOrWhole(ArgPtr<const Rect>(args, 1), plane), ArgInt(args, 2));
}

int32_t Builtin_slice(uint32_t* args) {
  Plane* plane = GetPlane(ArgWord(args, 0));
  return ApplySlice(plane, RectOrWhole(ArgPtr<const Rect>(args, 1), plane), ArgInt(args, 2));
}

int32_t Builtin_gradation(uint32_t* args) {
  Plane* dst = GetPlane(ArgWord(args, 0));
  // The destination is given as a position in arguments 1 and 2, not as a rectangle, so the source
  // plane is argument 3 and its rectangle argument 4. Mosaic and blur share this layout.
  const Plane* src = GetPlane(ArgWord(args, 3));
  return ApplyGradation(dst, ArgInt(args, 1), ArgInt(args, 2), src,
                        RectOrWhole(ArgPtr<const Rect>(args, 4), src));
}

int32_t Builtin_mosaic(uint32_t* args) {
  Plane* dst = GetPlane(ArgWord(args, 0));
  const Plane* src = GetPlane(ArgWord(args, 3));
  return ApplyMosaic(dst, ArgInt(args, 1), ArgInt(args, 2), src,
                     RectOrWhole(ArgPtr<const Rect>(args, 4), src), ArgInt(args, 5),
                     ArgInt(args, 6));
}

int32_t Builtin_monotone(uint32_t* args) {
  Plane* plane = GetPlane(ArgWord(args, 0));
  // The ramp has to be built before ApplyMonotone, which is given no colours and gets them only
  // through it. Both colours are reduced to 24 bits first.
  BuildMonotoneRamp(ConvertColorToRgb(ArgWord(args, 2)) & 0xFFFFFF,
                    ConvertColorToRgb(ArgWord(args, 3)) & 0xFFFFFF);
  return ApplyMonotone(plane, RectOrWhole(ArgPtr<const Rect>(args, 1), plane));
}

int32_t Builtin_blur(uint32_t* args) {
  Plane* dst = GetPlane(ArgWord(args, 0));
  const Plane* src = GetPlane(ArgWord(args, 3));
  const Rect r = RectOrWhole(ArgPtr<const Rect>(args, 4), src);
  const int32_t amount = ArgInt(args, 5);
  // The sign chooses the direction: 5 blurs along rows with radius 5, -5 along columns with radius
  // 5. Zero goes to the horizontal routine, where a radius of 0 is a plain copy.
  if (amount >= 0) return BlurPlaneHorizontal(dst, ArgInt(args, 1), ArgInt(args, 2), src, r, amount);
  // The radius -amount, negated without overflow (every radius above 127 counts as 127).
  const uint32_t radius = 0u - static_cast<uint32_t>(amount);
  // The limit is applied while the radius is still unsigned: the lowest int32 negates to
  // 2147483648, which would not fit the signed parameter.
  return BlurPlaneVertical(dst, ArgInt(args, 1), ArgInt(args, 2), src, r,
                           radius > 127 ? 127 : static_cast<int32_t>(radius));
}

int32_t Builtin_fire(uint32_t* args) {
  Plane* plane = GetPlane(ArgWord(args, 0));
  return ApplyFire(plane, RectOrWhole(ArgPtr<const Rect>(args, 1), plane));
}

// The ef_ builtins. A grid draws, and its generators run, only while its planes are alive
// and its record names what it was made with (EffectGridDrawable); otherwise 0.
namespace {

template <class Fill>
int32_t FillAndRender(uint32_t slot, const Fill& fill) {
  // Tested before the grid is fetched, so neither the fill nor the drawing runs on a grid that may
  // not be drawn.
  if (!EffectGridDrawable(slot)) return 0;
  EffectGrid* grid = EffectGridInSlot(slot);
  const int32_t filled = fill(grid);
  // Drawing follows the fill because it shows the mesh just written. It runs even when the fill
  // reports 0; only the result changes.
  const int32_t drawn = RenderEffectGrid(grid);
  return filled ? drawn : 0;
}

}  // namespace

int32_t Builtin_ef_init(uint32_t* args) {
  EffectGrid* grid = InitEffectGridSlot(ArgWord(args, 0), ArgWord(args, 1),
                                        ArgPtr<const Rect>(args, 2), ArgWord(args, 3),
                                        ArgPtr<const Rect>(args, 4));
  // The script receives the grid's address as a 32-bit value.
  return static_cast<int32_t>(reinterpret_cast<uintptr_t>(grid));
}

int32_t Builtin_ef_free(uint32_t* args) { return FreeEffectGridSlot(ArgWord(args, 0)); }

int32_t Builtin_ef_copy(uint32_t* args) {
  // The fill does nothing and reports success, so the mesh is drawn as it stands, for instance as
  // an earlier generator left it.
  return FillAndRender(ArgWord(args, 0), [](EffectGrid*) { return 1; });
}

int32_t Builtin_ef_info(uint32_t* args) {
  const EffectGrid* grid = EffectGridInSlot(ArgWord(args, 0));
  int32_t* out = ArgPtr<int32_t>(args, 1);
  // Only a grid in the slot is required, not a drawable one. On failure nothing is written;
  // otherwise out must have room for three int32 values.
  if (!grid || !out) return 0;
  out[0] = grid->columns;
  out[1] = grid->rows;
  // The mesh's own address, not a copy, so writes through it change what the next ef_copy draws.
  out[2] = static_cast<int32_t>(reinterpret_cast<uintptr_t>(grid->mesh));
  return 1;
}

int32_t Builtin_ef_rotate(uint32_t* args) {
  // The remaining arguments are read inside the lambda, so they are touched only once the slot has
  // passed the test. The generator reports no failure, hence the constant 1; the other generators
  // here that return 1 work the same way.
  return FillAndRender(ArgWord(args, 0), [&](EffectGrid* g) {
    FillGridRotate(g, ArgInt(args, 1), ArgInt(args, 2), ArgInt(args, 3), ArgInt(args, 4));
    return 1;
  });
}

int32_t Builtin_ef_land(uint32_t* args) {
  return FillAndRender(ArgWord(args, 0), [&](EffectGrid* g) {
    FillGridLand(g, ArgInt(args, 1), ArgInt(args, 2), ArgInt(args, 3));
    return 1;
  });
}

int32_t Builtin_ef_ball(uint32_t* args) {
  return FillAndRender(ArgWord(args, 0), [&](EffectGrid* g) {
    FillGridBall(g, ArgInt(args, 1), ArgInt(args, 2), ArgInt(args, 3));
    return 1;
  });
}

int32_t Builtin_ef_whirl(uint32_t* args) {
  return FillAndRender(ArgWord(args, 0), [&](EffectGrid* g) {
    FillGridWhirl(g, ArgInt(args, 1));
    return 1;
  });
}

int32_t Builtin_ef_raster(uint32_t* args) {
  return FillAndRender(ArgWord(args, 0), [&](EffectGrid* g) {
    FillGridRaster(g, ArgInt(args, 1), ArgInt(args, 2), ArgInt(args, 3));
    return 1;
  });
}

int32_t Builtin_ef_blob(uint32_t* args) {
  const uint32_t slot = ArgWord(args, 0);
  // Blob does not go through FillAndRender, so it repeats the test itself. The result is whatever
  // FillGridBlob returns, and RenderEffectGrid is not called here.
  if (!EffectGridDrawable(slot)) return 0;
  return FillGridBlob(EffectGridInSlot(slot), ArgInt(args, 1), ArgInt(args, 2), ArgInt(args, 3),
                      ArgInt(args, 4));
}

// A height buffer that cannot be made leaves the mesh as it is: it is still drawn, and the
// result is 0.
int32_t Builtin_ef_water(uint32_t* args) {
  // The one generator whose own result decides between the drawing's result and 0.
  return FillAndRender(ArgWord(args, 0), [](EffectGrid* g) { return FillGridWater(g); });
}
