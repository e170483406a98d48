// The reference smooth rotating blit: the bilinear sample and the bilinear modes' rows.
#include "tests/graphics/rotate_bilinear/rotate_smooth_reference.h"

#include "graphics/blend/tables.h"
#include "graphics/planes/color.h"
#include "tests/graphics/blend/stretch_reference.h"

namespace {

struct Bgra {
  int c[4];  // B, G, R and the fourth byte
};

// A source pixel's channels: an index as its palette entry (or as a number in every
// channel), 5:5:5 widened without bit 15, B, G, R, and a 32-bit pixel's fourth byte.
Bgra ReadPixel(const ReferenceSample& s, int sb, int64_t x, int64_t y, const uint32_t* sp,
               bool numbers) {
  const uint8_t* p = s.bits + (GetPlanePixelAddress(s.src, static_cast<int32_t>(x),
                                                    static_cast<int32_t>(y)) -
                               s.src->bits);
  uint32_t word = 0;
  switch (sb) {
    case 1:
      if (numbers) return {{p[0], p[0], p[0], p[0]}};
      word = sp[p[0]] & 0xffffff;
      break;
    case 2: word = g_rgb555ToRgb[(p[0] | p[1] << 8) & 0x7fff] & 0xffffff; break;
    case 3: word = p[0] | p[1] << 8 | p[2] << 16; break;
    default: word = p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
  }
  return {{static_cast<int>(word & 255), static_cast<int>(word >> 8 & 255),
           static_cast<int>(word >> 16 & 255), static_cast<int>(word >> 24)}};
}

// The sample at (u, v): the right and lower neighbours inside the allowed samples, else
// the pixel itself.
Bgra Sample(const ReferenceSample& s, int sb, const uint32_t* sp, bool numbers) {
  const int64_t x1 = s.x + 1 < s.right ? s.x + 1 : s.x;
  const int64_t y1 = s.y + 1 < s.bottom ? s.y + 1 : s.y;
  const Bgra a = ReadPixel(s, sb, s.x, s.y, sp, numbers), b = ReadPixel(s, sb, x1, s.y, sp, numbers);
  const Bgra c = ReadPixel(s, sb, s.x, y1, sp, numbers), d = ReadPixel(s, sb, x1, y1, sp, numbers);
  const int fx = static_cast<int>(static_cast<uint32_t>(s.u) >> 8 & 255);
  const int fy = static_cast<int>(static_cast<uint32_t>(s.v) >> 8 & 255);
  Bgra out;
  for (int i = 0; i < 4; ++i) out.c[i] = ReferenceBilinear(a.c[i], b.c[i], c.c[i], d.c[i], fx, fy);
  return out;
}

int Narrow(const Bgra& c) { return (c.c[2] >> 3) << 10 | (c.c[1] >> 3) << 5 | (c.c[0] >> 3); }

// The colour written: an index through the inverse palette, 5:5:5 with bit 15 clear, else
// B, G, R, and the fourth byte when asked.
void Write(uint8_t* d, int db, const Bgra& c, bool fourth) {
  switch (db) {
    case 1: d[0] = g_inversePalette[Narrow(c)]; return;
    case 2: d[0] = static_cast<uint8_t>(Narrow(c)); d[1] = static_cast<uint8_t>(Narrow(c) >> 8); return;
    default:
      for (int i = 0; i < 3; ++i) d[i] = static_cast<uint8_t>(c.c[i]);
      if (db == 4 && fourth) d[3] = static_cast<uint8_t>(c.c[3]);
  }
}

// Whether the destination pixel is the key: an index, the whole 16-bit word, or B, G, R.
bool DestIsKey(const uint8_t* d, int db, uint32_t key) {
  const uint32_t rgb = ConvertColorToRgb(key) & 0xffffff;
  const int word = ((rgb >> 19 & 31) << 10) | ((rgb >> 11 & 31) << 5) | (rgb >> 3 & 31);
  switch (db) {
    case 1: return d[0] == (ConvertColorToIndex(key) & 255);
    case 2: return (d[0] | d[1] << 8) == word;
    default: return static_cast<uint32_t>(d[0] | d[1] << 8 | d[2] << 16) == rgb;
  }
}

// With an attached plane, over, over-tint and the masks draw through the nearest masked
// kernels.
bool SmoothDraws(uint32_t mode, bool masked) {
  return masked || mode <= BLEND_KEY_TINT || mode == BLEND_CHANNEL || mode == BLEND_TOP_BYTE;
}

bool SmoothPixel(const BlendParams& b, int sb, int db, const ReferenceSample& s, uint8_t* d,
                 const uint32_t* sp, const uint32_t* dp) {
  const bool indices = sb == 1 && db == 1 && !g_colorMapping;
  switch (b.mode) {
    case BLEND_COPY:
      if (indices) {
        d[0] = s.bits[GetPlanePixelAddress(s.src, static_cast<int32_t>(s.x),
                                           static_cast<int32_t>(s.y)) - s.src->bits];
        return true;
      }
      Write(d, db, Sample(s, sb, sp, false), sb == 4);
      return true;
    case BLEND_DEST_KEY:
      if (!DestIsKey(d, db, b.key)) return true;
      if (indices) {
        d[0] = static_cast<uint8_t>(Sample(s, sb, sp, true).c[0]);
        return true;
      }
      Write(d, db, Sample(s, sb, sp, false), false);
      return true;
    case BLEND_ALPHA:
    case BLEND_TINT: {
      // Without colour mapping the 8-bit cells take the nearest index as it is; otherwise
      // the sample takes the place of the source pixel in the nearest rule: B, G, R as a
      // 24-bit pixel, and with its fourth byte as a 32-bit one where both planes are.
      if (indices) return false;
      const Bgra c = Sample(s, sb, sp, false);
      const uint8_t pixel[4] = {static_cast<uint8_t>(c.c[0]), static_cast<uint8_t>(c.c[1]),
                                static_cast<uint8_t>(c.c[2]), static_cast<uint8_t>(c.c[3])};
      ReferencePixel(b, sb == 4 && db == 4 ? 4 : 3, db, pixel, d, sp, dp, g_colorMapping != 0);
      return true;
    }
    default: return false;
  }
}

const RotateReferenceFamily kSmooth = {SmoothDraws, SmoothPixel};

}  // namespace

int ReferenceBilinear(int c00, int c10, int c01, int c11, int fx, int fy) {
  return (c00 * (256 - fx) * (256 - fy) + c10 * fx * (256 - fy) + c01 * (256 - fx) * fy +
          c11 * fx * fy) / 65536;
}

int ReferenceRotateBlitSmooth(Plane* dst, const Rect* dst_rect, const Plane* src,
                              const Rect* src_rect, const Plane* attached,
                              const BlendParams* blend, int32_t angle, const uint8_t** table) {
  return ReferenceRotateBlit(dst, dst_rect, src, src_rect, attached, blend, angle, table,
                             &kSmooth);
}
