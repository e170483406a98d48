// The reference rotating blit: each step as written, one pixel at a time.
#include "tests/graphics/rotate/rotate_reference.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "graphics/blend/tables.h"
#include "tests/graphics/blend/stretch_reference.h"

namespace {

// Builds the expected picture of a turned, scaled blit one destination pixel at a time.
// ReferenceRotateBlit first makes its checks, and each return of 0 comes before any write to the
// destination or *table. It then finds the box around the turned rectangle, clips it, and maps
// each box pixel back to a 16.16 source coordinate. Samples outside the source area are skipped;
// the others go to the family's pixel rule or to ReferencePixel. It reads g_sineTable,
// g_colorMapping and the blend tables, so these must be set up before the call.
int64_t Wrap32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }
// The floor of v / 65536.
int64_t Floor16(int64_t v) { return v >= 0 ? v / 65536 : -((-v + 65535) / 65536); }

// The modes for which a record alpha of 0 refuses the whole blit. Modes 5, 6, 22 and 23 are among
// those left out, so alpha 0 does not stop them.
bool ReadsAlpha(int mode) {
  return mode == 3 || mode == 4 || (mode >= 7 && mode <= 21) || mode >= 24;
}

// The table a record names: BLEND_OVER_TABLE's sub 1 to 6, modes 27 to 36 by pairs.
const uint8_t* NamedTable(const BlendParams& b) {
  const uint8_t* const by_number[7] = {nullptr,          g_multiplyTable, g_overlayTable,
                                       g_softLightTable, g_hardLightTable, g_dodgeTable,
                                       g_burnTable};
  // Null here only means that no table is named: the caller leaves *table alone and carries on.
  if (b.mode == BLEND_OVER_TABLE) return b.sub >= 1 && b.sub <= 6 ? by_number[b.sub] : nullptr;
  // Mode 30 gives 2 + (30 - 27) / 2 = 3, the soft light table. The mode must already be known to
  // be at most 36, since 37 would index past the array.
  if (b.mode >= BLEND_OVERLAY) return by_number[2 + (b.mode - BLEND_OVERLAY) / 2];
  return nullptr;
}

}  // namespace

bool RotateReferenceDraws(uint32_t mode) { return mode <= 36; }

int ReferenceRotateBlit(Plane* dst, const Rect* dst_rect, const Plane* src, const Rect* src_rect,
                        const Plane* attached, const BlendParams* blend, int32_t angle,
                        const uint8_t** table, const RotateReferenceFamily* family) {
  if (!dst || !src) return 0;
  const BlendParams b = blend ? *blend : BlendParams{};
  if (b.mode > 36) return 0;
  const int dbits = GetPlaneBitCount(dst), sbits = GetPlaneBitCount(src);
  if (dbits < 8 || dbits > 32 || sbits < 8 || sbits > 32) return 0;
  const int db = dbits / 8, sb = sbits / 8;
  const int64_t pw = GetPlaneWidth(dst), ph = GetPlaneHeight(dst);
  const Rect dr = dst_rect ? *dst_rect : Rect{0, 0, static_cast<int32_t>(pw), static_cast<int32_t>(ph)};
  const Rect sr = src_rect ? *src_rect
                           : Rect{0, 0, GetPlaneWidth(src), GetPlaneHeight(src)};
  // Reversed edges mirror; a reversal in both rectangles cancels.
  const bool mx = (dr.right < dr.left) != (sr.right < sr.left);
  const bool my = (dr.bottom < dr.top) != (sr.bottom < sr.top);
  const int64_t dl = std::min(dr.left, dr.right), dt = std::min(dr.top, dr.bottom);
  // Taken in 64 bits, so edges far apart cannot overflow before the size limit is tested.
  const int64_t dw = std::max<int64_t>(dr.left, dr.right) - dl;
  const int64_t dh = std::max<int64_t>(dr.top, dr.bottom) - dt;
  const int64_t sl = std::min(sr.left, sr.right), st = std::min(sr.top, sr.bottom);
  const int64_t sw = std::max<int64_t>(sr.left, sr.right) - sl;
  const int64_t sh = std::max<int64_t>(sr.top, sr.bottom) - st;
  if (dw == 0 || dh == 0 || sw == 0 || sh == 0) return 0;
  int64_t area_w = GetPlaneWidth(src), area_h = GetPlaneHeight(src);
  // A sample must exist in both planes, because its (x, y) also addresses the attached one.
  if (attached) {
    area_w = std::min<int64_t>(area_w, GetPlaneWidth(attached));
    area_h = std::min<int64_t>(area_h, GetPlaneHeight(attached));
  }
  if (area_w <= 0 || area_h <= 0) return 0;
  // The 32768 limit of the 32-bit products.
  if (dw > 32767 || dh > 32767 || sw > 32767 || sh > 32767) return 0;
  const int64_t cx = sl + sw / 2, cy = st + sh / 2;
  // Keeps the centre within 32 bits once it is shifted to 16.16: 32767 * 65536 still fits, 32768 *
  // 65536 does not.
  if (cx < -32768 || cx > 32767 || cy < -32768 || cy > 32767) return 0;

  int64_t a = angle;
  // Mirroring one axis reverses the sense of the turn; mirroring both leaves it as it was. The
  // 64-bit copy lets even the lowest int32_t be negated.
  if (mx != my) a = -a;
  // A full turn is 2048 steps. The second modulo makes negative angles valid indices: -100 becomes
  // 1948. The cosine is the sine a quarter turn, 512 steps, further on.
  const int64_t sn = g_sineTable[((a % 2048) + 2048) % 2048];
  const int64_t cs = g_sineTable[(((a + 512) % 2048) + 2048) % 2048];
  // Sides of the upright box that encloses the turned rectangle, rounded to the nearest pixel.
  const int64_t bw = (std::abs(cs * dw) + std::abs(sn * dh) + 32768) / 65536;
  const int64_t bh = (std::abs(sn * dw) + std::abs(cs * dh) + 32768) / 65536;
  if (bw > 32767 || bh > 32767) return 0;
  // Centres the box on the destination rectangle, halves rounded down: dl 0, dw 8 and bw 11 give 0
  // + 4 - 5 = -1.
  const int64_t bl = dl + dw / 2 - bw / 2, bt = dt + dh / 2 - bh / 2;
  const int64_t cl = std::max<int64_t>({bl, dst->clip.left, 0});
  const int64_t ct = std::max<int64_t>({bt, dst->clip.top, 0});
  const int64_t cr = std::min<int64_t>({bl + bw, dst->clip.right, pw});
  const int64_t cb = std::min<int64_t>({bt + bh, dst->clip.bottom, ph});
  if (cr <= cl || cb <= ct) return 0;
  // The samples allowed: the source rectangle within the source area.
  const int64_t xl = std::max<int64_t>(sl, 0), xr = std::min(sl + sw, area_w);
  const int64_t yt = std::max<int64_t>(st, 0), yb = std::min(st + sh, area_h);
  if (xr <= xl || yb <= yt) return 0;
  // Only the low four bits of sub count for BLEND_CHANNEL, so sub 16 is refused like 0.
  if ((ReadsAlpha(b.mode) && b.alpha == 0) || (b.mode == BLEND_CHANNEL && (b.sub & 15) == 0))
    return 0;
  // Set after the last return of 0 but before the early return of 1, so a cell that draws nothing
  // still reports its table.
  if (const uint8_t* named = NamedTable(b)) *table = named;
  // With an attached plane, over, over-tint (also at level 0) and the masks take its byte
  // for the alpha: the first byte of the attached pixel at the sample's (x, y).
  const bool masked = attached && (b.mode == BLEND_OVER || b.mode == BLEND_OVER_TINT ||
                                   b.mode == BLEND_BAND_MASK || b.mode == BLEND_SOFT_MASK);
  // A family sees the record after the remaps of full alpha.
  BlendParams record = b;
  // Only the copy given to the family is remapped; ReferencePixel still receives b as the caller
  // wrote it.
  if (b.mode == BLEND_ALPHA && b.alpha == 255) record.mode = BLEND_COPY;
  if (b.mode == BLEND_ALPHA_KEY && b.alpha == 255) record.mode = BLEND_KEY;
  // A cell that draws nothing counts as a success, hence 1 and not 0.
  if (!(family ? family->draws(record.mode, masked) : RotateReferenceDraws(b.mode)) ||
      !ReferenceDraws(b.mode, sb))
    return 1;
  std::vector<uint8_t> mask_before;
  if (masked)
    mask_before.assign(attached->bits, attached->bits + static_cast<size_t>(attached->stride) *
                                                            GetPlaneHeight(attached));

  // The first pixel's box coordinates and the steps.
  const int64_t bx0 = mx ? bl + bw - 1 - cl - bw / 2 : cl - bl - bw / 2;
  // Position of the first clipped pixel relative to the box centre, counted from the far edge when
  // mirrored. With bt -1, bh 11 and ct 0 it is 0 + 1 - 5 = -4, or 4 when mirrored.
  const int64_t by0 = my ? bt + bh - 1 - ct - bh / 2 : ct - bt - bh / 2;
  // Turns, then scales to the source, multiplying before dividing to keep the fraction. The 32768
  // restores the half pixel that sw / 2 dropped: for sw 3 the centre is 1.5, not 1.
  const int64_t u0 = (bx0 * cs - by0 * sn) * sw / dw + cx * 65536 + (sw % 2 ? 32768 : 0);
  const int64_t v0 = (bx0 * sn + by0 * cs) * sh / dh + cy * 65536 + (sh % 2 ? 32768 : 0);
  int64_t du_dx = cs * sw / dw, dv_dx = sn * sh / dh;
  int64_t du_dy = -(sn * sw / dw), dv_dy = cs * sh / dh;
  // On a mirrored axis a step forward in the destination walks backward through the source.
  if (mx) du_dx = -du_dx, dv_dx = -dv_dx;
  if (my) du_dy = -du_dy, dv_dy = -dv_dy;

  // The colour tables after the planes' headers, also where a 16-bit plane (index + alpha)
  // carries one.
  uint32_t sp[256] = {}, dp[256] = {};
  std::memcpy(sp, GetPlanePaletteEntries(src), std::min<uint32_t>(CountPlaneColors(src), 256) * 4);
  std::memcpy(dp, GetPlanePaletteEntries(dst), std::min<uint32_t>(CountPlaneColors(dst), 256) * 4);
  const size_t source_bytes = static_cast<size_t>(src->stride) * GetPlaneHeight(src);
  // Samples come from this copy, so pixels already drawn cannot feed later ones when source and
  // destination share memory.
  const std::vector<uint8_t> before(src->bits, src->bits + source_bytes);
  for (int64_t y = ct; y < cb; ++y) {
    for (int64_t x = cl; x < cr; ++x) {
      const int64_t i = x - cl, r = y - ct;
      // Computed afresh from the start point; modulo 2^32 this equals adding the steps one by one
      // in 32-bit words.
      const int64_t u = Wrap32(u0 + r * du_dy + i * du_dx);
      const int64_t v = Wrap32(v0 + r * dv_dy + i * dv_dx);
      // Rounding toward zero would place u = -1 in column 0; the floor gives -1, which the next
      // test rejects when xl is 0.
      const int64_t px = Floor16(u), py = Floor16(v);
      if (px < xl || px >= xr || py < yt || py >= yb) continue;
      const uint8_t* s = GetPlanePixelAddress(src, static_cast<int32_t>(px), static_cast<int32_t>(py));
      uint8_t* d = GetPlanePixelAddress(dst, static_cast<int32_t>(x), static_cast<int32_t>(y));
      int mask = -1;
      if (masked) {
        const uint8_t* m = GetPlanePixelAddress(attached, static_cast<int32_t>(px),
                                                static_cast<int32_t>(py));
        // The address in the live plane serves only as an offset into the bytes saved before
        // drawing.
        mask = mask_before[static_cast<size_t>(m - attached->bits)];
      } else if (family) {
        const ReferenceSample sample = {src, before.data(), u, v, px, py, xl, yt, xr, yb};
        // False means the family leaves this pixel to the nearest rule below.
        if (family->pixel(record, sb, db, sample, d, sp, dp)) continue;
      }
      ReferencePixel(b, sb, db, before.data() + (s - src->bits), d, sp, dp, g_colorMapping != 0,
                     mask);
    }
  }
  // Also reached when every sample fell outside the source area, so 1 does not promise a changed
  // pixel.
  return 1;
}
