// The rotating blit's dispatcher: validation, mirroring, the rotated box and its clip, the
// inverse mapping in 16.16 fixed point, normalisation, the snapshot of an overlapping
// source and the kernel call.
#include "graphics/rotate/rotate_blit.h"

#include "graphics/blend/blit_scratch.h"
#include "graphics/blend/tables.h"
#include "graphics/rotate/rotate_kernels.h"

namespace {

// Sides, box sides and source centres stay below this: the 16.16 products are 32-bit.
constexpr int64_t kLimit = 32768;

struct Box {
  int64_t left, top, right, bottom;
  bool Empty() const { return right <= left || bottom <= top; }
};

Box Intersect(const Box& a, const Box& b) {
  return {a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
          a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
}

// A rectangle put in order; the mirror flags toggled for each reversed axis.
Box Ordered(const Rect& r, bool* mirror_x, bool* mirror_y) {
  Box b{r.left, r.top, r.right, r.bottom};
  if (b.right < b.left) {
    const int64_t t = b.left;
    b.left = b.right;
    b.right = t;
    *mirror_x = !*mirror_x;
  }
  if (b.bottom < b.top) {
    const int64_t t = b.top;
    b.top = b.bottom;
    b.bottom = t;
    *mirror_y = !*mirror_y;
  }
  return b;
}

int BytesPerPixel(const Plane* plane) {
  const int bits = GetPlaneBitCount(plane);
  return bits >= 8 && bits <= 32 ? bits / 8 : 0;
}

int64_t Abs(int64_t v) { return v < 0 ? -v : v; }

// Rows [y, y + rows) and bytes [x_byte, x_byte + bytes) of a plane's rows.
ByteRegion PlaneRegion(const Plane* plane, const Box& b, int bytes) {
  return {GetPlanePixelAddress(plane, static_cast<int32_t>(b.left), static_cast<int32_t>(b.top)),
          -plane->stride, static_cast<int32_t>(b.bottom - b.top),
          static_cast<int32_t>((b.right - b.left) * bytes)};
}

SourceView PlaneView(const Plane* plane, const Box& clip, int bytes) {
  return {GetPlanePixelAddress(plane, static_cast<int32_t>(clip.left),
                               static_cast<int32_t>(clip.top)),
          -plane->stride, bytes, static_cast<int32_t>(clip.left), static_cast<int32_t>(clip.top)};
}

size_t AlignUp(size_t n) { return (n + 15) & ~static_cast<size_t>(15); }

}  // namespace

int RotateBlitWith(const RotateFamily& family, Plane* dst, const Rect* dst_rect,
                   const Plane* src, const Rect* src_rect, const Plane* attached,
                   const BlendParams* blend, int32_t angle) {
  if (!dst || !src) return 0;
  if (blend && blend->mode >= BLEND_MODE_COUNT) return 0;
  const int dst_bytes = BytesPerPixel(dst), src_bytes = BytesPerPixel(src);
  if (!dst_bytes || !src_bytes) return 0;

  // The rectangles in order, reversed axes as mirror flags.
  bool mirror_x = false, mirror_y = false;
  const Rect dr = dst_rect ? *dst_rect : Rect{0, 0, GetPlaneWidth(dst), GetPlaneHeight(dst)};
  const Rect sr = src_rect ? *src_rect : Rect{0, 0, GetPlaneWidth(src), GetPlaneHeight(src)};
  const Box d = Ordered(dr, &mirror_x, &mirror_y);
  const Box s = Ordered(sr, &mirror_x, &mirror_y);
  if (d.Empty() || s.Empty()) return 0;

  // The clip, kept inside the plane, and the source area: the source plane, within the
  // attached plane's size.
  const Box plane{0, 0, GetPlaneWidth(dst), GetPlaneHeight(dst)};
  const Box clip = Intersect(Box{dst->clip.left, dst->clip.top, dst->clip.right, dst->clip.bottom},
                             plane);
  Box area{0, 0, GetPlaneWidth(src), GetPlaneHeight(src)};
  if (attached) area = Intersect(area, Box{0, 0, GetPlaneWidth(attached), GetPlaneHeight(attached)});
  if (area.Empty()) return 0;

  const int64_t sw = s.right - s.left, sh = s.bottom - s.top;
  const int64_t dw = d.right - d.left, dh = d.bottom - d.top;
  // Beyond these the 32-bit products of the mapping overflow.
  const int64_t centre_x = s.left + sw / 2, centre_y = s.top + sh / 2;
  if (sw >= kLimit || sh >= kLimit || dw >= kLimit || dh >= kLimit) return 0;
  if (centre_x < -kLimit || centre_x >= kLimit || centre_y < -kLimit || centre_y >= kLimit)
    return 0;

  // Exactly one mirrored axis turns the other way; the negation wraps.
  const uint32_t a = (mirror_x != mirror_y) ? 0u - static_cast<uint32_t>(angle)
                                            : static_cast<uint32_t>(angle);
  const int64_t sine = g_sineTable[a & 2047], cosine = g_sineTable[(a + 512) & 2047];

  // The rotated box, centred on the destination rectangle.
  const int64_t w = (Abs(cosine * dw) + Abs(sine * dh) + 0x8000) >> 16;
  const int64_t h = (Abs(sine * dw) + Abs(cosine * dh) + 0x8000) >> 16;
  if (w >= kLimit || h >= kLimit) return 0;
  Box box;
  box.left = d.left + dw / 2 - w / 2;
  box.top = d.top + dh / 2 - h / 2;
  box.right = box.left + w;
  box.bottom = box.top + h;
  const Box drawn = Intersect(box, clip);
  if (drawn.Empty()) return 0;

  // The first pixel relative to the box centre, the box mirrored first.
  const int64_t bx0 = mirror_x ? box.right - 1 - drawn.left - w / 2 : drawn.left - box.left - w / 2;
  const int64_t by0 = mirror_y ? box.bottom - 1 - drawn.top - h / 2 : drawn.top - box.top - h / 2;

  const Box source = Intersect(s, area);
  if (source.Empty()) return 0;
  const int cell = KernelCellIndex(src_bytes, dst_bytes);

  NormalizedBlend normal;
  if (!NormalizeBlend(blend, &normal)) return 0;
  const int mode = normal.record.mode;
  const bool masked = normal.masked && attached;
  RotateBlitKernel kernel = nullptr;
  RotateBlitMaskedKernel masked_kernel = nullptr;
  if (masked)
    masked_kernel = family.masked[mode - BLEND_MASKED_FIRST][cell];
  else
    kernel = family.kernels[mode][cell];

  // The start point and the steps; the 32-bit words wrap.
  const int64_t bx_cos = bx0 * cosine - by0 * sine, by_cos = bx0 * sine + by0 * cosine;
  RotateFrame f;
  f.u0 = static_cast<uint32_t>(bx_cos * sw / dw) + static_cast<uint32_t>(centre_x) * 65536u +
         (sw & 1 ? 0x8000u : 0u);
  f.v0 = static_cast<uint32_t>(by_cos * sh / dh) + static_cast<uint32_t>(centre_y) * 65536u +
         (sh & 1 ? 0x8000u : 0u);
  f.du_dx = static_cast<uint32_t>(cosine * sw / dw);
  f.dv_dx = static_cast<uint32_t>(sine * sh / dh);
  f.du_dy = 0u - static_cast<uint32_t>(sine * sw / dw);
  f.dv_dy = static_cast<uint32_t>(cosine * sh / dh);
  if (mirror_x) {
    f.du_dx = 0u - f.du_dx;
    f.dv_dx = 0u - f.dv_dx;
  }
  if (mirror_y) {
    f.du_dy = 0u - f.du_dy;
    f.dv_dy = 0u - f.dv_dy;
  }
  f.width = static_cast<int32_t>(drawn.right - drawn.left);
  f.height = static_cast<int32_t>(drawn.bottom - drawn.top);
  f.clip = {static_cast<int32_t>(source.left), static_cast<int32_t>(source.top),
            static_cast<int32_t>(source.right), static_cast<int32_t>(source.bottom)};
  f.dst = GetPlanePixelAddress(dst, static_cast<int32_t>(drawn.left),
                               static_cast<int32_t>(drawn.top));
  f.dst_bytes = dst_bytes;
  f.dst_row_step = -dst->stride;
  f.source = PlaneView(src, source, src_bytes);
  MaskView mask{};
  ByteRegion mask_read{};
  if (masked) {
    // The first byte of each attached pixel at its own depth: whole bytes from 8 bits up,
    // the byte holding the pixel below.
    const int32_t bits = GetPlaneBitCount(attached);
    const int32_t left_byte = f.clip.left * bits / 8;
    const int32_t last_byte = (f.clip.right - 1) * bits / 8 + (bits >= 8 ? bits / 8 : 1);
    mask = {GetPlanePixelAddress(attached, f.clip.left, f.clip.top), -attached->stride, bits,
            left_byte, f.clip.top};
    mask_read = {mask.first, mask.row_step, f.clip.bottom - f.clip.top, last_byte - left_byte};
  }

  if (kernel || masked_kernel) {
    // A source (or attached plane) that shares memory with the box is read from a copy.
    const ByteRegion written = PlaneRegion(dst, drawn, dst_bytes);
    const ByteRegion read = PlaneRegion(src, source, src_bytes);
    const bool copy_source = RegionsOverlap(read, written);
    const bool copy_mask = masked && RegionsOverlap(mask_read, written);
    const size_t source_copy =
        copy_source ? AlignUp(static_cast<size_t>(read.rows) * static_cast<size_t>(read.bytes)) : 0;
    const size_t mask_copy =
        copy_mask ? static_cast<size_t>(mask_read.rows) * static_cast<size_t>(mask_read.bytes) : 0;
    if (copy_source || copy_mask) {
      uint8_t* scratch = GrowBlitScratch(source_copy + mask_copy);
      if (!scratch) return 0;
      if (copy_source) {
        SnapshotRegion(read, scratch);
        f.source.first = scratch;
        f.source.row_step = read.bytes;
      }
      if (copy_mask) {
        SnapshotRegion(mask_read, scratch + source_copy);
        mask.first = scratch + source_copy;
        mask.row_step = mask_read.bytes;
      }
    }
  }

  if (normal.table) *family.blend_table = normal.table;
  if (!kernel && !masked_kernel) return 1;
  BlitPalette dst_palette, src_palette;
  CopyBlitPalette(dst, &dst_palette);
  CopyBlitPalette(src, &src_palette);
  if (kernel)
    kernel(f, &normal.record, dst_palette.entries, src_palette.entries);
  else
    masked_kernel(f, mask, &normal.record, dst_palette.entries, src_palette.entries);
  return 1;
}

int RotateBlitPlane(Plane* dst, const Rect* dst_rect, const Plane* src, const Rect* src_rect,
                    const Plane* attached, const BlendParams* blend, int32_t angle) {
  const RotateFamily nearest{g_rotateBlitKernels, g_rotateBlitMaskedKernels, &g_rotateBlendTable};
  return RotateBlitWith(nearest, dst, dst_rect, src, src_rect, attached, blend, angle);
}
