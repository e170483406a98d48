// CopyPlaneByMode: the record normalised on a local copy, the mode's copy class, and the
// class's fast path for the pair of pixel widths or the scaled blit on equal rectangles.
#include "graphics/blend/stretch_blit.h"
#include "graphics/copy/copy_alpha.h"
#include "graphics/copy/copy_arith.h"
#include "graphics/copy/copy_mask.h"
#include "graphics/copy/copy_pixel_alpha.h"
#include "graphics/copy/copy_plane.h"
#include "graphics/planes/color.h"
#include "graphics/planes/plane_table.h"

const uint32_t g_copyModeClass[BLEND_MODE_COUNT] = {
    0, 1, 1, 2, 2, 2, 2, 3, 4, 5, 8, 6, 6, 7, 7, 7, 7, 7, 7,
    8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8};

// Cells 0 to 15: source bytes 1 (cells 0-3) to 4 (cells 12-15), destination bytes 1 to 4.
const uint8_t g_copyFastPathCells[COPY_CLASS_COUNT][BLEND_KERNEL_CELLS] = {
    {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 1, 1},  // 0 copy
    {1, 0, 1, 1, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 1, 1},  // 1 key, destination key
    {0, 0, 1, 1, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 1, 1},  // 2 constant alpha, tint
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0},  // 3 over
    {0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1},  // 4 beneath
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},  // 5 atop
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1},  // 6 band mask, soft mask
    {0, 0, 1, 1, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 1, 1},  // 7 arithmetic
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 8 scaled blit only
    {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0},  // 9 over, soft mask with a mask plane
    {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},  // 10 band mask with a mask plane
};

const bool g_copyClassBuilt[COPY_CLASS_COUNT] = {true,  true,  true,  true,  true,  true,
                                                 true,  true,  false, true,  true};

namespace {

int PixelBytes(const Plane* p) { return GetPlaneBitCount(p) / 8; }

// The key as the fast paths take it: the index byte for an 8-bit pixel, else 0x00RRGGBB.
uint32_t FastKey(uint32_t key, int bytes) {
  return bytes == 1 ? ConvertColorToIndex(key) & 0xFF : ConvertColorToRgb(key) & 0xFFFFFF;
}

// x + w without overflow: script extents wrap as 32-bit words do.
int32_t Offset(int32_t x, int32_t w) {
  return static_cast<int32_t>(static_cast<uint32_t>(x) + static_cast<uint32_t>(w));
}

}  // namespace

int32_t CopyPlaneByMode(uint32_t dstPlane, int32_t x, int32_t y, uint32_t srcPlane,
                        const Rect* srcRect, const BlendParams* blend) {
  if (blend && blend->mode >= BLEND_MODE_COUNT) return 0;
  Plane* dst = GetPlane(dstPlane);
  Plane* src = GetPlane(srcPlane);
  if (!dst || !src) return 0;
  const int db = PixelBytes(dst), sb = PixelBytes(src);
  if (!db || !sb || db > 4 || sb > 4) return 0;
  int32_t left = 0, top = 0, w = GetPlaneWidth(src), h = GetPlaneHeight(src);
  if (srcRect) {
    left = srcRect->left;
    top = srcRect->top;
    w = static_cast<int32_t>(static_cast<uint32_t>(srcRect->right) - static_cast<uint32_t>(left));
    h = static_cast<int32_t>(static_cast<uint32_t>(srcRect->bottom) - static_cast<uint32_t>(top));
  }
  BlendParams b = blend ? *blend : BlendParams{BLEND_COPY, 0, 0, 0, 0, 0};
  if ((GetBlendModeFlags(b.mode) & BLEND_FLAG_ALPHA) && b.alpha == 0) return 0;
  if (b.mode == BLEND_ALPHA && b.alpha == 255) b.mode = BLEND_COPY;
  if (b.mode == BLEND_ALPHA_KEY && b.alpha == 255) b.mode = BLEND_KEY;
  if ((b.mode == BLEND_OVER_TINT || b.mode == BLEND_OVER_TABLE) && b.level == 0)
    b.mode = BLEND_OVER;

  uint32_t copy_class = g_copyModeClass[b.mode];
  const Plane* attached = GetAttachedPlane(srcPlane);
  if (attached) {
    if (b.mode == BLEND_OVER || b.mode == BLEND_SOFT_MASK) copy_class = 9;
    if (b.mode == BLEND_BAND_MASK) copy_class = 10;
  }
  const int cell = KernelCellIndex(sb, db);
  if ((g_colorMapping && db == 1) || !g_copyFastPathCells[copy_class][cell] ||
      !g_copyClassBuilt[copy_class]) {
    const Rect dr = {x, y, Offset(x, w), Offset(y, h)};
    const Rect sr = {left, top, Offset(left, w), Offset(top, h)};
    return StretchBlitPlane(dst, &dr, src, &sr, attached, &b);
  }
  // Over without an attached plane, beneath and atop: kinds 1 to 3 of the pixel-alpha copy.
  if (copy_class >= 3 && copy_class <= 5)
    return CopyPlanePixelAlpha(dst, x, y, src, left, top, w, h, static_cast<int32_t>(copy_class) - 2, b.alpha);
  switch (b.mode) {
    case BLEND_COPY: return CopyPlane(dst, x, y, src, left, top, w, h);
    case BLEND_KEY: return CopyPlaneKey(dst, x, y, src, left, top, w, h, FastKey(b.key, sb));
    case BLEND_DEST_KEY:
      return CopyPlaneDestKey(dst, x, y, src, left, top, w, h, FastKey(b.key, db));
    case BLEND_ALPHA:
      return CopyPlaneConstAlpha(dst, x, y, src, left, top, w, h, b.alpha, 0xFFFFFFFFu);
    case BLEND_ALPHA_KEY:
      return CopyPlaneConstAlpha(dst, x, y, src, left, top, w, h, b.alpha, FastKey(b.key, sb));
    case BLEND_TINT:
      return CopyPlaneTint(dst, x, y, src, left, top, w, h, b.level,
                           ConvertColorToRgb(b.color) & 0xFFFFFF, 0xFFFFFFFFu);
    case BLEND_KEY_TINT:
      return CopyPlaneTint(dst, x, y, src, left, top, w, h, b.level,
                           ConvertColorToRgb(b.color) & 0xFFFFFF, FastKey(b.key, sb));
    case BLEND_ADD:
    case BLEND_SUB:
    case BLEND_MUL:
    case BLEND_AND:
    case BLEND_OR:
    case BLEND_XOR:
      return CopyPlaneArith(dst, x, y, src, left, top, w, h, b.mode - BLEND_ADD, b.alpha);
    case BLEND_BAND_MASK:
      if (copy_class != 10) return CopyPlaneBandMask(dst, x, y, src, left, top, w, h, b.alpha, b.level);
      return CopyPlaneBandMaskMasked(dst, x, y, src, left, top, w, h, attached, b.alpha, b.level);
    case BLEND_SOFT_MASK:
      if (copy_class != 9) return CopyPlaneSoftMask(dst, x, y, src, left, top, w, h, b.alpha, b.level);
      return CopyPlaneSoftMaskMasked(dst, x, y, src, left, top, w, h, attached, b.alpha, b.level);
    case BLEND_OVER:
      if (copy_class != 9) return 0;
      return CopyPlaneOverMasked(dst, x, y, src, left, top, w, h, attached, b.alpha);
    default: return 0;
  }
}
