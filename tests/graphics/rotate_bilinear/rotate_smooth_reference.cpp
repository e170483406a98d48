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

// A source pixel in alpha form: the colour of an index (its palette entry, or the index as
// a number), of a 5:5:5 word or of bytes B, G, R, with its top byte as the fourth channel.
Bgra ReadAlphaPixel(const ReferenceSample& s, int sb, int64_t x, int64_t y, const uint32_t* sp,
                    bool numbers) {
  const uint8_t* p = s.bits + (GetPlanePixelAddress(s.src, static_cast<int32_t>(x),
                                                    static_cast<int32_t>(y)) -
                               s.src->bits);
  Bgra c = ReadPixel(s, sb == 4 ? 4 : sb - 1, x, y, sp, numbers);
  c.c[3] = p[sb - 1];
  return c;
}

// The sample at (u, v): the right and lower neighbours inside the allowed samples, else
// the pixel itself; `alpha_form`: the pixels read in alpha form.
Bgra Sample(const ReferenceSample& s, int sb, const uint32_t* sp, bool numbers,
            bool alpha_form = false) {
  const int64_t x1 = s.x + 1 < s.right ? s.x + 1 : s.x;
  const int64_t y1 = s.y + 1 < s.bottom ? s.y + 1 : s.y;
  auto read = [&](int64_t x, int64_t y) {
    return alpha_form ? ReadAlphaPixel(s, sb, x, y, sp, numbers)
                      : ReadPixel(s, sb, x, y, sp, numbers);
  };
  const Bgra a = read(s.x, s.y), b = read(x1, s.y), c = read(s.x, y1), d = read(x1, y1);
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

// The arithmetic, combining and overlay modes. Each rule is the nearest one on the
// sample, handed to the nearest reference pixel as a pixel of its own: B, G, R as a 24-bit
// pixel, with the interpolated fourth byte as a 32-bit one where both planes are 32-bit (the
// 4>4 cells combine it like a colour); the overlay-alpha mode always as a 32-bit pixel whose
// fourth byte is the interpolated alpha of the source's alpha form, written into a 32-bit
// destination only from a 32-bit source. 8-bit sources draw nothing in the overlay modes;
// without colour mapping the 8-bit cells of the others take the nearest index (false).
bool IsArithmetic(uint32_t mode) { return mode >= BLEND_ADD && mode <= BLEND_DARKEN; }
bool IsOverlay(uint32_t mode) { return mode >= BLEND_OVERLAY && mode <= 36; }

bool ArithmeticOrOverlayPixel(const BlendParams& b, int sb, int db, const ReferenceSample& s,
                              uint8_t* d, const uint32_t* sp, const uint32_t* dp) {
  Bgra c;
  int as_bytes = sb == 4 && db == 4 ? 4 : 3, into = db;
  const bool overlay_alpha = IsOverlay(b.mode) && b.mode % 2 == 0;
  if (IsOverlay(b.mode) && sb == 1) return true;
  if (!IsOverlay(b.mode) && sb == 1 && db == 1 && !g_colorMapping) return false;
  if (overlay_alpha) {
    c = Sample(s, sb, sp, false, true);
    as_bytes = 4;
    if (sb != 4 && db == 4) into = 3;  // B, G, R of the 32-bit pixel only
  } else {
    c = Sample(s, sb, sp, false);
  }
  const uint8_t pixel[4] = {static_cast<uint8_t>(c.c[0]), static_cast<uint8_t>(c.c[1]),
                            static_cast<uint8_t>(c.c[2]), static_cast<uint8_t>(c.c[3])};
  ReferencePixel(b, as_bytes, into, pixel, d, sp, dp, g_colorMapping != 0);
  return true;
}

// With an attached plane, over, over-tint and the masks draw through the nearest masked
// kernels.
bool SmoothDraws(uint32_t mode, bool masked) {
  return masked || mode <= BLEND_KEY_TINT || mode == BLEND_CHANNEL || mode == BLEND_TOP_BYTE ||
         (mode >= BLEND_OVER && mode <= BLEND_SOFT_MASK) ||
         (mode >= BLEND_COVERAGE && mode <= BLEND_OVER_TABLE) || IsArithmetic(mode) ||
         IsOverlay(mode);
}

int Lerp(int d, int s, int w) {
  const int t = w * (s - d);
  return d + (t >= 0 ? t / 256 : -((-t + 255) / 256));
}
int Weight(int a) { return a == 0 ? 0 : a + 1; }
Bgra Lerp3(const Bgra& d, const Bgra& s, int w) {
  return {{Lerp(d.c[0], s.c[0], w), Lerp(d.c[1], s.c[1], w), Lerp(d.c[2], s.c[2], w), d.c[3]}};
}
Bgra FromWord(uint32_t w) {
  return {{static_cast<int>(w & 255), static_cast<int>(w >> 8 & 255),
           static_cast<int>(w >> 16 & 255), static_cast<int>(w >> 24)}};
}

// A destination pixel's colour (an index by its palette, 5:5:5 widened, B, G, R) and, in
// alpha form, its top byte.
Bgra ReadDest(const uint8_t* d, int db, const uint32_t* dp, bool alpha_form) {
  const int colour_bytes = alpha_form && db < 4 ? db - 1 : db;
  Bgra c;
  switch (colour_bytes) {
    case 1: c = FromWord(dp[d[0]] & 0xffffff); break;
    case 2: c = FromWord(g_rgb555ToRgb[(d[0] | d[1] << 8) & 0x7fff] & 0xffffff); break;
    default: c = {{d[0], d[1], d[2], db == 4 ? d[3] : 0}};
  }
  if (alpha_form) c.c[3] = d[db - 1];
  return c;
}
// A colour into an alpha-form destination (index + alpha, 5:5:5 + alpha, B, G, R, A): the
// colour part written, the top byte left.
void WriteAlphaDest(uint8_t* d, int db, const Bgra& c) {
  if (db == 4) {
    Write(d, 4, c, false);
    return;
  }
  Write(d, db - 1, c, false);
}

// The reciprocal straight-alpha over of colour s at coverage a (1..254) onto the 32-bit
// pixel d: new alpha T / 255 with T = 255 dA + a (255 - dA), each channel about
// (255 a s + (255 - a) dA d) / T by the reciprocal floor((2^32 - 1) / T).
void StraightOver(uint8_t* d, const Bgra& s, int a) {
  const uint64_t da = d[3];
  const uint64_t t = 255 * da + a * (255 - da);
  const uint64_t r = 0xFFFFFFFFull / t;
  for (int i = 0; i < 3; ++i) {
    const uint64_t n = 255ull * a * s.c[i] + (255ull - a) * da * d[i];
    d[i] = static_cast<uint8_t>((r * n + 65536) >> 32);
  }
  d[3] = static_cast<uint8_t>(t * 32897 >> 23);
}

int SoftRamp(int position, int softness, int i) {
  if (i < position) return 255;
  if (i >= position + softness) return 0;
  return 255 - (i - position) * 255 / softness;
}

const uint8_t* OverTable(const BlendParams& b) {
  const uint8_t* const by_sub[7] = {nullptr,          g_multiplyTable,  g_overlayTable,
                                    g_softLightTable, g_hardLightTable, g_dodgeTable,
                                    g_burnTable};
  return by_sub[b.sub];
}

// Over, over-tint, over-table, the masks, coverage and monotone on the bilinear sample:
// its interpolated alpha (coverage for BLEND_COVERAGE) gives the weight a, 0 leaving the
// pixel, 255 writing the colour packed (no source word is copied), else the lerp by a + 1
// (the straight over for the over modes 32 -> 32). Into an 8-bit plane without colour
// mapping, over-tint and over-table take the nearest index with the interpolated alpha and
// monotone the interpolated index number.
void SmoothComposite(int mode, const BlendParams& b, int sb, int db, const ReferenceSample& s,
                     uint8_t* d, const uint32_t* sp, const uint32_t* dp) {
  if ((mode == BLEND_COVERAGE) != (sb == 1)) return;
  const bool numbers = db == 1 && sb == 2 && !g_colorMapping &&
                       (mode == BLEND_OVER_TINT || mode == BLEND_OVER_TABLE ||
                        mode == BLEND_MONOTONE);
  const Bgra sample = mode == BLEND_COVERAGE ? Sample(s, 1, sp, true)
                                             : Sample(s, sb, sp, numbers, true);
  const int v = sample.c[3];
  int a;
  if (mode == BLEND_BAND_MASK)
    a = static_cast<uint32_t>(v - b.alpha) <= b.level ? 255 : 0;
  else if (mode == BLEND_SOFT_MASK)
    a = SoftRamp(b.alpha, b.level, v);
  else
    a = v * Weight(b.alpha) >> 8;
  if (a == 0) return;
  const Bgra k = FromWord(ConvertColorToRgb(b.color) & 0xffffff);
  const int ki = ConvertColorToIndex(b.color) & 255;
  const int wl = Weight(b.level);
  if (numbers) {
    const int i = mode == BLEND_MONOTONE
                      ? sample.c[0]
                      : s.bits[GetPlanePixelAddress(s.src, static_cast<int32_t>(s.x),
                                                    static_cast<int32_t>(s.y)) - s.src->bits];
    const int t = mode == BLEND_OVER_TABLE ? Lerp(i, OverTable(b)[i * 256 + ki], wl)
                                           : Lerp(i, ki, wl);
    d[0] = static_cast<uint8_t>(a == 255 ? t : Lerp(d[0], t, a + 1));
    return;
  }
  Bgra t = sample;
  if (mode == BLEND_COVERAGE) t = k;
  if (mode == BLEND_OVER_TINT) t = Lerp3(sample, k, wl);
  if (mode == BLEND_OVER_TABLE)
    for (int i = 0; i < 3; ++i)
      t.c[i] = Lerp(sample.c[i], OverTable(b)[sample.c[i] * 256 + k.c[i]], wl);
  if (mode == BLEND_MONOTONE) {
    const int lum = (19595 * sample.c[2] + 38470 * sample.c[1] + 7471 * sample.c[0]) >> 16;
    t = Lerp3({{lum, lum, lum, 0}}, k, wl);
  }
  const bool over = mode == BLEND_OVER || mode == BLEND_OVER_TINT || mode == BLEND_OVER_TABLE;
  const bool straight = over && sb == 4 && db == 4;
  const bool toward_opaque =
      db == 4 && ((mode == BLEND_MONOTONE && sb == 4) || mode == BLEND_COVERAGE);
  if (a == 255) {
    Write(d, db, t, false);
    if (straight || toward_opaque) d[3] = 255;
    return;
  }
  if (straight) {
    StraightOver(d, t, a);
    return;
  }
  Write(d, db, Lerp3(ReadDest(d, db, dp, false), t, a + 1), false);
  if (toward_opaque) d[3] = static_cast<uint8_t>(Lerp(d[3], 255, a + 1));
}

// Beneath and atop on the bilinear sample: the sample moves toward the destination by
// b = dA x AlphaWeight(alpha) >> 8 (beneath, no source alpha read) or by the alpha-ratio of
// dA and the interpolated alpha (atop): 255 leaves the pixel, 0 writes the colour packed.
void SmoothBeneath(int mode, const BlendParams& b, int sb, int db, const ReferenceSample& s,
                   uint8_t* d, const uint32_t* sp, const uint32_t* dp) {
  if (db == 1 || (mode == BLEND_ATOP && sb == 1)) return;
  const Bgra sample = Sample(s, sb, sp, false, mode == BLEND_ATOP);
  const Bgra dc = ReadDest(d, db, dp, true);
  const int w = mode == BLEND_ATOP ? g_alphaRatioTable[dc.c[3] * 256 + 255 - sample.c[3]]
                                   : dc.c[3] * Weight(b.alpha) >> 8;
  if (w == 255) return;
  WriteAlphaDest(d, db, w == 0 ? sample : Lerp3(sample, dc, w + 1));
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
    case BLEND_OVER:
    case BLEND_OVER_TINT:
    case BLEND_OVER_TABLE:
    case BLEND_BAND_MASK:
    case BLEND_SOFT_MASK:
    case BLEND_COVERAGE:
    case BLEND_MONOTONE: {
      // Over-tint at level 0 and over-table without a table or at level 0 are over.
      int mode = b.mode;
      if ((mode == BLEND_OVER_TINT && b.level == 0) ||
          (mode == BLEND_OVER_TABLE && (b.sub < 1 || b.sub > 6 || b.level == 0)))
        mode = BLEND_OVER;
      SmoothComposite(mode, b, sb, db, s, d, sp, dp);
      return true;
    }
    case BLEND_BENEATH:
    case BLEND_ATOP: SmoothBeneath(b.mode, b, sb, db, s, d, sp, dp); return true;
    default:
      if (IsArithmetic(b.mode) || IsOverlay(b.mode))
        return ArithmeticOrOverlayPixel(b, sb, db, s, d, sp, dp);
      return false;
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
