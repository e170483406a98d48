// The reference scaled blit: a switch over the modes with each formula as written.
#include "tests/graphics/blend/stretch_reference.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "graphics/blend/tables.h"
#include "graphics/planes/color.h"

namespace {

// Channels are ints so that differences and products can go negative or past 255 before WriteColor
// cuts them to bytes.
struct Color {
  int b, g, r;
};

// Rounds toward minus infinity, where plain division rounds toward zero: -300 / 256 is -1 with
// remainder -44, so the result is -2. An exact multiple such as -256 stays -1.
int FloorDiv256(int a) {
  int q = a / 256;
  if (a % 256 != 0 && a < 0) --q;
  return q;
}
// Moves d toward s by w/256, with w from 0 to 256. For d = 200, s = 100, w = 129 the product is
// -12900, which floors to -51 and gives 149. At w = 256 the result is exactly s.
int Lerp(int d, int s, int w) { return d + FloorDiv256(w * (s - d)); }
// Maps 0..255 onto 0 and 2..256, so that 255 is a full 256/256 while 0 still means no effect.
int Weight(int a) { return a == 0 ? 0 : a + 1; }

int Word16(const uint8_t* p) { return p[0] | p[1] << 8; }
void PutWord16(uint8_t* p, int v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
// The top byte is widened to unsigned before the shift, since shifting it as an int would run into
// the sign bit.
uint32_t Word32(const uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}
Color FromRgb(uint32_t rgb) {
  return {static_cast<int>(rgb & 255), static_cast<int>(rgb >> 8 & 255),
          static_cast<int>(rgb >> 16 & 255)};
}
// Drops the low three bits of each channel and leaves bit 15 clear, so the result can index the
// 32768 entries of the inverse palette. Red 255, green 128, blue 7 becomes 31, 16, 0, which is
// 0x7e00.
int Narrow(Color c) { return (c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3); }

// A pixel read as a colour: an index through its palette, 5:5:5 widened (bit 15 ignored),
// else bytes B, G, R.
Color ReadColor(const uint8_t* p, int bytes, const uint32_t* palette) {
  switch (bytes) {
    case 1: return FromRgb(palette[p[0]]);
    case 2: return FromRgb(g_rgb555ToRgb[Word16(p) & 0x7fff]);
    default: return {p[0], p[1], p[2]};
  }
}
// A colour written: an 8-bit pixel through the inverse palette, 16-bit narrowed (bit 15
// written 0), else bytes B, G, R (a 32-bit alpha stays).
void WriteColor(uint8_t* p, int bytes, Color c) {
  switch (bytes) {
    case 1: p[0] = g_inversePalette[Narrow(c)]; break;
    case 2: PutWord16(p, Narrow(c)); break;
    default:
      p[0] = static_cast<uint8_t>(c.b);
      p[1] = static_cast<uint8_t>(c.g);
      p[2] = static_cast<uint8_t>(c.r);
  }
}

uint32_t KeyRgb(uint32_t key) { return ConvertColorToRgb(key) & 0xffffff; }
// Whether pixel p equals the key; `whole16`: a 16-bit pixel compared with its bit 15.
bool EqualsKey(const uint8_t* p, int bytes, uint32_t key, bool whole16) {
  // The key's own narrowed form has bit 15 clear, so with whole16 a pixel that has the bit set
  // can't match. An 8-bit pixel is compared by index, not by colour, and a 32-bit pixel without
  // its alpha.
  switch (bytes) {
    case 1: return p[0] == (ConvertColorToIndex(key) & 255);
    case 2: return (whole16 ? Word16(p) : Word16(p) & 0x7fff) == Narrow(FromRgb(KeyRgb(key)));
    default: return (p[0] | p[1] << 8 | p[2] << 16) == static_cast<int>(KeyRgb(key));
  }
}

// Add and subtract scale the source by the weight and then saturate; the other modes work out a
// full-strength result and move d toward it. For s = 200, w = 129 the amount added is 25800 >> 8 =
// 100. The tables are indexed by source * 256 + destination.
int Combine(int mode, int s, int d, int w) {
  switch (mode) {
    case BLEND_ADD: return std::min(255, d + (s * w >> 8));
    case BLEND_SUB: return std::max(0, d - (s * w >> 8));
    case BLEND_MUL: return Lerp(d, g_multiplyTable[s * 256 + d], w);
    case BLEND_AND: return Lerp(d, s & d, w);
    case BLEND_OR: return Lerp(d, s | d, w);
    case BLEND_XOR: return Lerp(d, s ^ d, w);
    case BLEND_SCREEN: return Lerp(d, 255 - g_multiplyTable[(255 - d) * 256 + 255 - s], w);
    case BLEND_LIGHTEN: return Lerp(d, std::max(s, d), w);
    default: return Lerp(d, std::min(s, d), w);  // BLEND_DARKEN
  }
}

// Bit i of the index selects byte i of the pixel: 5 is binary 0101 and gives 0x00ff00ff, blue and
// red.
const uint32_t kMask32[16] = {0x00000000, 0x000000ff, 0x0000ff00, 0x0000ffff,
                              0x00ff0000, 0x00ff00ff, 0x00ffff00, 0x00ffffff,
                              0xff000000, 0xff0000ff, 0xff00ff00, 0xff00ffff,
                              0xffff0000, 0xffff00ff, 0xffffff00, 0xffffffff};
const int kMask555[8] = {0x0000, 0x001f, 0x03e0, 0x03ff, 0x7c00, 0x7c1f, 0x7fe0, 0x7fff};

void Channel(const BlendParams& b, int sb, int db, const uint8_t* s, uint8_t* d,
             const uint32_t* sp, const uint32_t* dp) {
  // The fourth bit of sub counts just for these two cells; elsewhere it is dropped, so a source
  // without alpha can't clear the alpha of a 32-bit destination.
  const bool wide = sb == 4 && (db == 1 || db == 4);
  const uint32_t m = kMask32[b.sub & (wide ? 15 : 7)];
  const Color sc = ReadColor(s, sb, sp);
  // An indexed destination has no separate channels, so the mixed colour is rebuilt and looked up
  // again. The index can change even if no colour channel is selected.
  if (db == 1) {
    const Color dc = FromRgb(dp[d[0]]);
    WriteColor(d, 1, {m & 0xff ? sc.b : dc.b, m & 0xff00 ? sc.g : dc.g,
                      m & 0xff0000 ? sc.r : dc.r});
  } else if (db == 2) {
    // The mask excludes bit 15, so the destination keeps its own.
    const int m16 = kMask555[b.sub & 7];
    const int sw = sb == 2 ? Word16(s) : Narrow(sc);
    PutWord16(d, (sw & m16) | (Word16(d) & ~m16));
  } else if (db == 3) {
    const int sv[3] = {sc.b, sc.g, sc.r};
    for (int i = 0; i < 3; ++i)
      if (m >> (8 * i) & 0xff) d[i] = static_cast<uint8_t>(sv[i]);
  } else {
    uint32_t sw;
    switch (sb) {
      case 1: sw = sp[s[0]]; break;
      case 2: sw = g_rgb555ToRgb[Word16(s) & 0x7fff]; break;
      case 3: sw = s[0] | s[1] << 8 | s[2] << 16; break;
      default: sw = Word32(s);
    }
    const uint32_t out = (sw & m) | (Word32(d) & ~m);
    std::memcpy(d, &out, 4);
  }
}

void Coverage(const BlendParams& b, int db, const uint8_t* s, uint8_t* d, const uint32_t* dp) {
  // The largest product is 255 * 256 = 65280, so the full-colour branch needs both the source byte
  // and the alpha at 255. For 128 and 128 it is 128 * 129 = 16512, whose high byte 64 gives a
  // weight of 65.
  const int v = s[0] * Weight(b.alpha);
  const Color k = FromRgb(ConvertColorToRgb(b.color));
  if (v >= 65280) {
    WriteColor(d, db, k);
    if (db == 4) d[3] = 255;
    return;
  }
  if ((v >> 8) == 0) return;
  const int u = (v >> 8) + 1;
  const Color dc = ReadColor(d, db, dp);
  WriteColor(d, db, {Lerp(dc.b, k.b, u), Lerp(dc.g, k.g, u), Lerp(dc.r, k.r, u)});
  if (db == 4) d[3] = static_cast<uint8_t>(Lerp(d[3], 255, u));
}

// The remaps: BLEND_ALPHA and BLEND_ALPHA_KEY at alpha 255; BLEND_OVER_TINT at level 0;
// BLEND_OVER_TABLE without a table number 1 to 6 or at level 0; the light, dodge and burn
// modes onto the overlay rows.
int Remapped(const BlendParams& b) {
  if (b.mode == BLEND_ALPHA && b.alpha == 255) return BLEND_COPY;
  // This changes more than speed: as BLEND_KEY the key test ignores bit 15 of a 16-bit pixel, and
  // a 32-bit destination keeps its alpha instead of moving toward the source's.
  if (b.mode == BLEND_ALPHA_KEY && b.alpha == 255) return BLEND_KEY;
  if (b.mode == BLEND_OVER_TINT && b.level == 0) return BLEND_OVER;
  if (b.mode == BLEND_OVER_TABLE && (b.sub < 1 || b.sub > 6 || b.level == 0)) return BLEND_OVER;
  // Odd numbers in this range take the form weighted by the record's alpha, even ones the form
  // that also reads alpha from the source pixel.
  if (b.mode >= 29 && b.mode <= 36) return b.mode % 2 ? BLEND_OVERLAY : BLEND_OVERLAY_ALPHA;
  return b.mode;
}

// The blend table of the record: the over-table's by sub, the overlay rows' by mode.
const uint8_t* TableOf(const BlendParams& b) {
  // Expects the record as given, not the remapped mode, because the table is chosen by the
  // original number. Modes 29 and 30 give entry 3, 31 and 32 entry 4, 33 and 34 entry 5, 35 and 36
  // entry 6.
  const uint8_t* const by_sub[7] = {nullptr, g_multiplyTable, g_overlayTable, g_softLightTable,
                                    g_hardLightTable, g_dodgeTable, g_burnTable};
  if (b.mode == BLEND_OVER_TABLE) return b.sub <= 6 ? by_sub[b.sub] : nullptr;
  if (b.mode == 27 || b.mode == 28) return g_overlayTable;
  if (b.mode >= 29 && b.mode <= 36) return by_sub[3 + (b.mode - 29) / 2];
  return nullptr;
}

// Whether the mode takes the masked kernels when the source has an attached plane.
bool MaskedMode(const BlendParams& b) {
  // Tested on the original mode, so a BLEND_OVER_TABLE record remapped to BLEND_OVER still reads
  // alpha from the source pixel and ignores the mask.
  return b.mode == BLEND_OVER || b.mode == BLEND_OVER_TINT || b.mode == BLEND_BAND_MASK ||
         b.mode == BLEND_SOFT_MASK;
}

// A pixel read in alpha form: an index + alpha, 5:5:5 + alpha, or B, G, R, A.
Color ReadAlphaColor(const uint8_t* p, int bytes, const uint32_t* palette, int* alpha) {
  *alpha = p[bytes - 1];
  // Since the alpha takes the last byte, a 2-byte pixel here is an index and a 3-byte pixel a
  // 5:5:5 word. One-byte pixels have no alpha form, and the callers return before reading them.
  switch (bytes) {
    case 2: return FromRgb(palette[p[0]]);
    case 3: return FromRgb(g_rgb555ToRgb[Word16(p) & 0x7fff]);
    default: return {p[0], p[1], p[2]};
  }
}
// A colour written into an alpha-form pixel, its alpha byte kept.
void WriteAlphaColor(uint8_t* p, int bytes, Color c) {
  switch (bytes) {
    case 2: p[0] = g_inversePalette[Narrow(c)]; break;
    case 3: PutWord16(p, Narrow(c)); break;
    default: WriteColor(p, 4, c);
  }
}

// The straight-alpha over of colour s with coverage a (1..254) onto the 32-bit pixel d.
void StraightOver(uint8_t* d, Color s, int a) {
  // t is 255 times the combined alpha. With a at least 1 it is at least 255, even over a fully
  // transparent pixel, so the division below can't be by zero. For a = 128 and da = 128, t is
  // 48896 and the stored alpha 191.
  const uint64_t da = d[3];
  const uint64_t t = 255 * da + a * (255 - da);
  const uint64_t r = 0xFFFFFFFFull / t;
  const int sv[3] = {s.b, s.g, s.r};
  for (int i = 0; i < 3; ++i) {
    const uint64_t n = 255ull * a * sv[i] + (255ull - a) * da * d[i];
    // The added 65536 makes up for the reciprocal being cut down. For a = 1, da = 0 and a source
    // channel of 255 the product falls 255 short of 255 << 32 and would give 254 without it.
    d[i] = static_cast<uint8_t>((r * n + 65536) >> 32);
  }
  // Multiplying by 32897 and shifting by 23 divides by 255 over the range t can take, up to 65025.
  d[3] = static_cast<uint8_t>(t * 32897 >> 23);
}

int SoftRamp(int position, int softness, int i) {
  if (i < position) return 255;
  // With softness 0 this test catches everything the first one let through, so the division below
  // isn't reached. For position 100 and softness 50, i = 110 gives 255 - 51 = 204.
  if (i >= position + softness) return 0;
  return 255 - (i - position) * 255 / softness;
}

Color Lerp3(Color d, Color s, int w) {
  return {Lerp(d.b, s.b, w), Lerp(d.g, s.g, w), Lerp(d.r, s.r, w)};
}

// The source colour at full weight: a 5:5:5 word into a 5:5:5 destination word unchanged,
// into an 8-bit pixel by the inverse palette at the word; else the colour written.
void WriteFull(uint8_t* d, int db, const uint8_t* s, bool word_source, Color sc) {
  // Copying the two bytes keeps bit 15, which WriteColor would clear.
  if (word_source && db == 2) {
    d[0] = s[0];
    d[1] = s[1];
  } else if (word_source && db == 1) {
    d[0] = g_inversePalette[Word16(s) & 0x7fff];
  } else {
    WriteColor(d, db, sc);
  }
}

// BLEND_OVER, BLEND_OVER_TINT, BLEND_OVER_TABLE, BLEND_MONOTONE, BLEND_BAND_MASK,
// BLEND_SOFT_MASK and BLEND_OVERLAY_ALPHA. `mask` >= 0: the attached plane's byte, the
// source in colour form (the masked kernels); else the source in alpha form. Empty cells
// (8-bit sources without a mask) draw nothing.
void Composite(int mode, const BlendParams& b, int sb, int db, const uint8_t* s, uint8_t* d,
               const uint32_t* sp, const uint32_t* dp, bool color_mapping, int mask) {
  const bool masked = mask >= 0;
  if (!masked && sb == 1) return;
  int v;
  Color sc;
  if (masked) {
    sc = ReadColor(s, sb, sp);
    v = mask;
  } else {
    sc = ReadAlphaColor(s, sb, sp, &v);
  }
  const Color k = FromRgb(ConvertColorToRgb(b.color));
  const int ci = ConvertColorToIndex(b.color) & 255;
  const int wl = Weight(b.level);
  const uint8_t* table = TableOf(b);
  // The weight: 0 nothing, 255 full.
  int a;
  // The unsigned comparison tests both ends at once, since a value below alpha wraps to a huge
  // number. With alpha 100 and level 20, values 100 to 120 draw in full and 99 does not draw.
  if (mode == BLEND_BAND_MASK)
    a = static_cast<uint32_t>(v - b.alpha) <= b.level ? 255 : 0;
  else if (mode == BLEND_SOFT_MASK)
    a = SoftRamp(b.alpha, b.level, v);
  else
    a = v * Weight(b.alpha) >> 8;
  if (a == 0) return;
  // Without colour mapping these cells calculate on the palette indices themselves, as if they
  // were grey levels, and consult no palette.
  const bool index_numbers =
      !color_mapping && db == 1 && (masked ? sb == 1 && mode == BLEND_OVER_TINT
                                           : sb == 2 && (mode == BLEND_OVER_TINT ||
                                                         mode == BLEND_OVER_TABLE ||
                                                         mode == BLEND_MONOTONE));
  if (index_numbers) {
    const int si = s[0];
    int t;
    if (mode == BLEND_OVER_TINT || mode == BLEND_MONOTONE)
      t = Lerp(si, ci, wl);
    else
      t = Lerp(si, table[si * 256 + ci], wl);
    d[0] = static_cast<uint8_t>(a == 255 ? t : Lerp(d[0], t, a + 1));
    return;
  }
  // The colour the pixel moves toward.
  Color t = sc;
  // The tint is applied to the source first; the weight a then decides how far the destination
  // moves toward the tinted colour.
  if (mode == BLEND_OVER_TINT) t = Lerp3(sc, k, wl);
  if (mode == BLEND_OVER_TABLE)
    t = {Lerp(sc.b, table[sc.b * 256 + k.b], wl), Lerp(sc.g, table[sc.g * 256 + k.g], wl),
         Lerp(sc.r, table[sc.r * 256 + k.r], wl)};
  if (mode == BLEND_MONOTONE) {
    // The three weights add up to 65536, so a grey source keeps its value.
    const int lum = (19595 * sc.r + 38470 * sc.g + 7471 * sc.b) >> 16;
    t = Lerp3({lum, lum, lum}, k, wl);
  }
  const Color dc = ReadColor(d, db, dp);
  // The target depends on the destination colour here, so it can't be found before dc is read.
  if (mode == BLEND_OVERLAY_ALPHA)
    t = {table[sc.b * 256 + dc.b], table[sc.g * 256 + dc.g], table[sc.r * 256 + dc.r]};
  const bool over = mode == BLEND_OVER || mode == BLEND_OVER_TINT || mode == BLEND_OVER_TABLE;
  // A 32-bit destination's alpha: composited by the over modes from 32-bit sources (from 24
  // bits too with a mask), moved toward 255 by monotone and overlay-alpha 32 -> 32.
  const bool straight = over && db == 4 && (masked ? sb >= 3 : sb == 4);
  const bool toward_opaque = !masked && (mode == BLEND_MONOTONE || mode == BLEND_OVERLAY_ALPHA) &&
                             sb == 4 && db == 4;
  const bool copies_source =
      mode == BLEND_OVER || mode == BLEND_BAND_MASK || mode == BLEND_SOFT_MASK;
  if (a == 255) {
    // The source holds a 5:5:5 word in two bytes with a mask and in three without, the third being
    // alpha. Modes that alter the colour must write t instead of that word.
    const bool word_source = copies_source && (masked ? sb == 2 : sb == 3);
    WriteFull(d, db, s, word_source, t);
    if (straight || toward_opaque) d[3] = 255;
    return;
  }
  // StraightOver takes the coverage itself, whereas the plain blend below takes a + 1, the
  // 256-based weight.
  if (straight) {
    StraightOver(d, t, a);
    return;
  }
  WriteColor(d, db, Lerp3(dc, t, a + 1));
  if (toward_opaque) d[3] = static_cast<uint8_t>(Lerp(d[3], 255, a + 1));
}

// BLEND_BENEATH and BLEND_ATOP: the source moved toward the destination by b.
void Beneath(int mode, const BlendParams& b, int sb, int db, const uint8_t* s, uint8_t* d,
             const uint32_t* sp, const uint32_t* dp) {
  if (db == 1 || (mode == BLEND_ATOP && sb == 1)) return;
  int sa = 0, da = 0;
  const Color sc = mode == BLEND_ATOP ? ReadAlphaColor(s, sb, sp, &sa) : ReadColor(s, sb, sp);
  const Color dc = ReadAlphaColor(d, db, dp, &da);
  // How much of the destination stays: from its own alpha scaled by the record, or from a table
  // over both pixels' alphas.
  const int w = mode == BLEND_ATOP ? g_alphaRatioTable[da * 256 + 255 - sa]
                                   : da * Weight(b.alpha) >> 8;
  // At 255 the destination covers the source fully and stays as it is; at 0 the source replaces
  // it, apart from the alpha byte.
  if (w == 255) return;
  if (w == 0) {
    const bool word = db == 3 && (mode == BLEND_ATOP ? sb == 3 : sb == 2);
    if (word) {
      d[0] = s[0];
      d[1] = s[1];
    } else {
      WriteAlphaColor(d, db, sc);
    }
    return;
  }
  // The arguments are the other way round from the other modes: the source is the base and moves
  // toward the destination. With a source of 0, a destination of 200 and w = 127 the result is
  // 100.
  WriteAlphaColor(d, db, Lerp3(sc, dc, w + 1));
}

// BLEND_OVERLAY: every channel toward T[s][d] by the record's alpha.
void Overlay(const BlendParams& b, int sb, int db, const uint8_t* s, uint8_t* d,
             const uint32_t* sp, const uint32_t* dp) {
  if (sb == 1) return;
  const uint8_t* table = TableOf(b);
  const Color sc = ReadColor(s, sb, sp), dc = ReadColor(d, db, dp);
  const int w = Weight(b.alpha);
  WriteColor(d, db, {Lerp(dc.b, table[sc.b * 256 + dc.b], w), Lerp(dc.g, table[sc.g * 256 + dc.g], w),
                     Lerp(dc.r, table[sc.r * 256 + dc.r], w)});
}

// Modes for which ReferenceStretchBlit returns 0 when the record's alpha is 0. It asks with the
// mode as given, before any remap.
bool ReadsAlpha(int mode) {
  return mode == 3 || mode == 4 || (mode >= 7 && mode <= 21) || mode >= 24;
}

}  // namespace

bool ReferenceDraws(uint32_t mode, int source_bytes) {
  return mode <= 36 && (mode != BLEND_COVERAGE || source_bytes == 1);
}

void ReferencePixel(const BlendParams& blend, int sb, int db, const uint8_t* s, uint8_t* d,
                    const uint32_t* sp, const uint32_t* dp, bool color_mapping, int mask) {
  // The remapped mode picks the formula, while blend is passed on unchanged because TableOf and
  // MaskedMode need the original mode.
  const int mode = Remapped(blend);
  const bool numbers = sb == 1 && db == 1 && !color_mapping;
  switch (mode) {
    case BLEND_OVER:
    case BLEND_OVER_TINT:
    case BLEND_BAND_MASK:
    case BLEND_SOFT_MASK:
    case BLEND_OVER_TABLE:
    case BLEND_MONOTONE:
    case BLEND_OVERLAY_ALPHA:
      Composite(mode, blend, sb, db, s, d, sp, dp, color_mapping,
                MaskedMode(blend) ? mask : -1);
      return;
    case BLEND_BENEATH:
    case BLEND_ATOP: Beneath(mode, blend, sb, db, s, d, sp, dp); return;
    case BLEND_OVERLAY: Overlay(blend, sb, db, s, d, sp, dp); return;
    case BLEND_COPY:
    case BLEND_KEY:
    case BLEND_DEST_KEY:
      // The source key is compared without bit 15 and the destination key with it, so a 16-bit
      // destination pixel with the bit set does not match.
      if (mode == BLEND_KEY && EqualsKey(s, sb, blend.key, false)) return;
      if (mode == BLEND_DEST_KEY && !EqualsKey(d, db, blend.key, true)) return;
      if (numbers) {
        d[0] = s[0];
      } else if (sb == 2 && db == 2) {
        // A keyed copy clears bit 15 of the word; the other two modes carry it over.
        PutWord16(d, mode == BLEND_KEY ? Word16(s) & 0x7fff : Word16(s));
      } else if (sb == 2 && db == 1) {
        d[0] = g_inversePalette[Word16(s) & 0x7fff];
      } else if (sb == 4 && db == 4 && mode == BLEND_COPY) {
        std::memcpy(d, s, 4);
      } else {
        WriteColor(d, db, ReadColor(s, sb, sp));
      }
      return;
    case BLEND_ALPHA:
    case BLEND_ALPHA_KEY: {
      if (mode == BLEND_ALPHA_KEY && EqualsKey(s, sb, blend.key, true)) return;
      const int w = Weight(blend.alpha);
      if (numbers) {
        d[0] = static_cast<uint8_t>(Lerp(d[0], s[0], w));
        return;
      }
      const Color sc = ReadColor(s, sb, sp), dc = ReadColor(d, db, dp);
      WriteColor(d, db, {Lerp(dc.b, sc.b, w), Lerp(dc.g, sc.g, w), Lerp(dc.r, sc.r, w)});
      if (sb == 4 && db == 4) d[3] = static_cast<uint8_t>(Lerp(d[3], s[3], w));
      return;
    }
    case BLEND_TINT:
    case BLEND_KEY_TINT: {
      if (mode == BLEND_KEY_TINT && EqualsKey(s, sb, blend.key, true)) return;
      const int w = Weight(blend.level);
      if (numbers) {
        d[0] = static_cast<uint8_t>(Lerp(s[0], ConvertColorToIndex(blend.color) & 255, w));
        return;
      }
      const Color sc = ReadColor(s, sb, sp), k = FromRgb(ConvertColorToRgb(blend.color));
      WriteColor(d, db, {Lerp(sc.b, k.b, w), Lerp(sc.g, k.g, w), Lerp(sc.r, k.r, w)});
      return;
    }
    case BLEND_CHANNEL: Channel(blend, sb, db, s, d, sp, dp); return;
    // Copies the last byte of the pixel: the alpha at 32 bits, the high half of the word at 16,
    // the whole index at 8.
    case BLEND_TOP_BYTE: d[db - 1] = s[sb - 1]; return;
    case BLEND_COVERAGE:
      if (sb == 1) Coverage(blend, db, s, d, dp);
      return;
    default: break;
  }
  if (mode < BLEND_ADD || mode > BLEND_DARKEN) return;
  const int w = Weight(blend.alpha);
  if (numbers) {
    d[0] = static_cast<uint8_t>(Combine(mode, s[0], d[0], w));
    return;
  }
  const Color sc = ReadColor(s, sb, sp), dc = ReadColor(d, db, dp);
  WriteColor(d, db, {Combine(mode, sc.b, dc.b, w), Combine(mode, sc.g, dc.g, w),
                     Combine(mode, sc.r, dc.r, w)});
  // The alpha channel goes through the same formula as the colours, in this one cell.
  if (sb == 4 && db == 4) d[3] = static_cast<uint8_t>(Combine(mode, s[3], d[3], w));
}

int ReferenceStretchBlit(Plane* dst, const Rect* dst_rect, const Plane* src,
                         const Rect* src_rect, const Plane* attached, const BlendParams* blend) {
  if (!dst || !src) return 0;
  // A null record acts as one with every field zero.
  const BlendParams b = blend ? *blend : BlendParams{};
  if (b.mode > 36) return 0;
  const int dbits = GetPlaneBitCount(dst), sbits = GetPlaneBitCount(src);
  if (dbits < 8 || dbits > 32 || sbits < 8 || sbits > 32) return 0;
  const int db = dbits / 8, sb = sbits / 8;
  // Everything is 64-bit from here on, since a rectangle from INT32_MIN to INT32_MAX is wider than
  // an int32_t can hold.
  const int64_t dw = GetPlaneWidth(dst), dh = GetPlaneHeight(dst);
  const int64_t sw = GetPlaneWidth(src), sh = GetPlaneHeight(src);
  const Rect dr = dst_rect ? *dst_rect : Rect{0, 0, static_cast<int32_t>(dw), static_cast<int32_t>(dh)};
  const Rect sr = src_rect ? *src_rect : Rect{0, 0, static_cast<int32_t>(sw), static_cast<int32_t>(sh)};
  // Each axis: ordered ends, and mirrored when exactly one rectangle is reversed.
  const int64_t dl = std::min(dr.left, dr.right), drr = std::max(dr.left, dr.right);
  const int64_t dt = std::min(dr.top, dr.bottom), dbm = std::max(dr.top, dr.bottom);
  const int64_t sl = std::min(sr.left, sr.right), srr = std::max(sr.left, sr.right);
  const int64_t st = std::min(sr.top, sr.bottom), sbm = std::max(sr.top, sr.bottom);
  if (dl == drr || dt == dbm || sl == srr || st == sbm) return 0;
  const bool mx = (dr.left > dr.right) != (sr.left > sr.right);
  const bool my = (dr.top > dr.bottom) != (sr.top > sr.bottom);
  int64_t bw = sw, bh = sh;
  if (attached) {
    bw = std::min<int64_t>(bw, GetPlaneWidth(attached));
    bh = std::min<int64_t>(bh, GetPlaneHeight(attached));
  }
  // A 32.32 step, rounded down, and the samples show it. For 40 source columns over 24 destination
  // columns from -10, column 6 would land on exactly 10 but comes out just below, so it samples
  // -10 + 9 = -1. The extent is below 2^32, so the shift can't overflow.
  const uint64_t step_x = (static_cast<uint64_t>(srr - sl) << 32) / static_cast<uint64_t>(drr - dl);
  const uint64_t step_y = (static_cast<uint64_t>(sbm - st) << 32) / static_cast<uint64_t>(dbm - dt);
  const int64_t cl = std::max<int64_t>(dst->clip.left, 0), cr = std::min<int64_t>(dst->clip.right, dw);
  const int64_t ct = std::max<int64_t>(dst->clip.top, 0), cb = std::min<int64_t>(dst->clip.bottom, dh);

  // Which destination pixels draw, and which source pixel each samples.
  struct Sample {
    int64_t x, y, sx, sy;
  };
  std::vector<Sample> samples;
  for (int64_t y = ct; y < cb; ++y) {
    if (y < dt || y >= dbm) continue;
    // Counted from the edge of the rectangle and not of the clip, so that clipping can't change
    // what a pixel samples.
    const uint64_t ny = static_cast<uint64_t>(my ? dbm - 1 - y : y - dt);
    const int64_t sy = st + static_cast<int64_t>((ny * step_y) >> 32);
    if (sy < 0 || sy >= bh) continue;
    for (int64_t x = cl; x < cr; ++x) {
      if (x < dl || x >= drr) continue;
      const uint64_t nx = static_cast<uint64_t>(mx ? drr - 1 - x : x - dl);
      const int64_t sx = sl + static_cast<int64_t>((nx * step_x) >> 32);
      if (sx >= 0 && sx < bw) samples.push_back({x, y, sx, sy});
    }
  }
  // These tests come in order: no sample gives 0 for any mode, then a record without effect gives
  // 0, and a mode without a formula for this source gives 1 although nothing is drawn.
  if (samples.empty()) return 0;
  if ((ReadsAlpha(b.mode) && b.alpha == 0) || (b.mode == BLEND_CHANNEL && (b.sub & 15) == 0))
    return 0;
  const bool masked = attached && MaskedMode(b);
  if (masked && GetPlaneBitCount(attached) < 8) return 0;
  if (!ReferenceDraws(Remapped(b), sb)) return 1;

  uint32_t sp[256] = {}, dp[256] = {};
  GetPlanePalette(src, 0, 256, sp);
  GetPlanePalette(dst, 0, 256, dp);
  // The source as it was before the call.
  const size_t source_bytes = static_cast<size_t>(src->stride) * static_cast<size_t>(sh);
  // Samples are read from this snapshot, so source and destination may be the same plane and the
  // drawing order doesn't matter.
  std::vector<uint8_t> before(src->bits, src->bits + source_bytes);
  // The mask byte of a sample: in the attached plane's row of the sample, counted one byte
  // per source column from the first column sampled (at the plane's own pixel width).
  std::vector<uint8_t> mask_before;
  int64_t first_column = INT64_MAX;
  if (masked) {
    mask_before.assign(attached->bits,
                       attached->bits + static_cast<size_t>(attached->stride) * GetPlaneHeight(attached));
    // The smallest column over all samples, whatever the mirroring, because the mask bytes are
    // counted from it.
    for (const Sample& p : samples) first_column = std::min(first_column, p.sx);
  }
  for (const Sample& p : samples) {
    const uint8_t* s = GetPlanePixelAddress(src, static_cast<int32_t>(p.sx), static_cast<int32_t>(p.sy));
    int mask = -1;
    if (masked) {
      const uint8_t* row = GetPlanePixelAddress(attached, 0, static_cast<int32_t>(p.sy));
      // For a first column of 4 and a 3-byte attached plane, column 6 reads byte 12 + 2 = 14 of
      // the row, not 18. With one byte per pixel it is simply byte 6.
      const int64_t at = first_column * (GetPlaneBitCount(attached) / 8) + (p.sx - first_column);
      mask = mask_before[static_cast<size_t>(row - attached->bits + at)];
    }
    // The address s is used just for its offset; the bytes come from the snapshot at the same
    // place.
    ReferencePixel(b, sb, db, before.data() + (s - src->bits),
                   GetPlanePixelAddress(dst, static_cast<int32_t>(p.x), static_cast<int32_t>(p.y)),
                   sp, dp, g_colorMapping != 0, mask);
  }
  return 1;
}
