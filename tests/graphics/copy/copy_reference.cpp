// The fast paths by their rules.
#include "tests/graphics/copy/copy_reference.h"

#include <algorithm>

#include "graphics/planes/color.h"
#include "tests/graphics/copy/dx_blt_reference.h"

namespace {

// d + floor(w (s - d) / 256), the floor taken toward minus infinity.
uint8_t Lerp(int d, int s, int w) {
  // Integer division drops toward zero, so a negative t is negated and rounded up first. With d =
  // 255, s = 0, w = 1, t is -255 and the step is -(510 / 256) = -1, giving 254. A w of 256 lands
  // exactly on s.
  const int t = w * (s - d);
  return static_cast<uint8_t>(d + (t >= 0 ? t / 256 : -((-t + 255) / 256)));
}
// One floor over the whole sum, so equal s and c come back unchanged at any weight from 0 to 256.
uint8_t Tinted(int s, int c, int w) { return static_cast<uint8_t>((s * (256 - w) + c * w) / 256); }

uint32_t Word16(const uint8_t* p) { return p[0] | p[1] << 8; }
void Put16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
// Drops the low three bits of each channel and leaves bit 15 clear: 0xFF9234 becomes channels 31,
// 18, 6, the word 0x7E46.
uint32_t Narrow(uint32_t rgb) {
  return ((rgb >> 16 & 255) >> 3) << 10 | ((rgb >> 8 & 255) >> 3) << 5 | (rgb & 255) >> 3;
}
// Byte 3 of a 32-bit pixel is not looked at, so alpha never decides a key match.
bool SameBgr(const uint8_t* p, uint32_t key) {
  return p[0] == (key & 255) && p[1] == (key >> 8 & 255) && p[2] == (key >> 16 & 255);
}

// The settings of one copy, filled once by ReferenceFastCopy and read for each pixel. alpha and
// level stay beside w because the kernel and arithmetic routes derive their own weights from them.
struct Rule {
  uint32_t mode;
  int sb, db;
  uint32_t key;     // converted; 0xFFFFFFFF: none
  uint32_t colour;  // 0x00RRGGBB
  int w;            // alpha + 1 or level + 1
  const RgbQuad* palette;
  int alpha, level;
  bool kernels;
};

// Whether the source (or, for the destination key, the destination) pixel is the key.
bool IsKey(const Rule& r, const uint8_t* s, const uint8_t* d) {
  // FastKey masks its result to 24 bits at most, so a set top byte can only be the "none" value.
  if (r.key >> 24) return false;
  if (r.mode == BLEND_DEST_KEY) {
    if (r.db == 1) return d[0] == (r.key & 255);
    // Bit 15 is masked out of the comparison: the words 0x0000 and 0x8000 both match a black key.
    if (r.db == 2) return ((Word16(d) ^ Narrow(r.key)) & 0x7FFF) == 0;
    return SameBgr(d, r.key);
  }
  if (r.sb == 1) return s[0] == (r.key & 255);
  if (r.sb == 2) return ((Word16(s) ^ Narrow(r.key)) & 0x7FFF) == 0;
  return SameBgr(s, r.key);
}

// The kernels' route: the blend with the kernels' weight a + (a >> 7).
bool KernelPixel(const Rule& r, const uint8_t* s, uint8_t* d) {
  const bool alpha = r.mode == BLEND_ALPHA || r.mode == BLEND_ALPHA_KEY;
  // False sends the pixel on to the general rules in Pixel. BLEND_KEY_TINT is not accepted here,
  // so it takes that path even with kernels on.
  if (!r.kernels || r.sb != r.db || r.sb < 2 || !(alpha || r.mode == BLEND_TINT)) return false;
  const int f = r.sb == 4 ? 0 : r.sb == 3 ? 1 : 3;
  const uint32_t sv = dx_reference::Load(f, s), dv = dx_reference::Load(f, d);
  uint32_t out;
  if (r.mode == BLEND_TINT) {
    out = dx_reference::ColourBlend(f, dx_reference::AlphaWeight(r.level), sv, r.colour);
  } else {
    const uint32_t key = f == 3 ? Narrow(r.key) : r.key;
    // A key match stores the destination's own value back instead of returning early, so the pixel
    // still passes through Load and Store.
    out = r.mode == BLEND_ALPHA_KEY && dx_reference::BlendKeyMatches(f, sv, key)
              ? dv : dx_reference::Blend(f, dx_reference::AlphaWeight(r.alpha), dv, sv);
  }
  dx_reference::Store(f, d, out);
  return true;
}

void ArithPixel(const Rule& r, const uint8_t* s, const uint8_t* bgr, uint8_t* d);

void Pixel(const Rule& r, const uint8_t* s, uint8_t* d) {
  // This must come before the key test, as KernelPixel matches the key in its own way and has then
  // finished the pixel.
  if (KernelPixel(r, s, d)) return;
  const bool dest_key = r.mode == BLEND_DEST_KEY;
  // The two senses are opposite: a destination key lets writes through only where it matches, a
  // source key only where it does not. Modes without a key carry 0xFFFFFFFF and always go on.
  if (dest_key ? !IsKey(r, s, d) : IsKey(r, s, d)) return;
  // The source's B, G, R (a palette entry for 8 bits).
  uint8_t bgr[3] = {s[0], 0, 0};
  if (r.sb == 1) {
    const RgbQuad& q = r.palette[s[0]];
    bgr[0] = q.blue, bgr[1] = q.green, bgr[2] = q.red;
  } else if (r.sb >= 3) {
    bgr[1] = s[1], bgr[2] = s[2];
  }
  switch (r.mode) {
    case BLEND_COPY:
    case BLEND_KEY:
    case BLEND_DEST_KEY:
      if (r.sb == r.db) {  // the whole pixel: index, word with bit 15, alpha
        for (int i = 0; i < r.sb; ++i) d[i] = s[i];
        return;
      }
      d[0] = bgr[0], d[1] = bgr[1], d[2] = bgr[2];
      // Only a 24-bit source sets byte 3; an 8-bit source leaves the destination's byte 3 as it
      // was.
      if (r.sb == 3 && r.db == 4) d[3] = 255;
      return;
    case BLEND_ALPHA:
    case BLEND_ALPHA_KEY:
      // Each product is floored by itself, so a blend of equal values can lose 1: 255 over 255 at
      // w = 128 gives 127 + 127 = 254, where Lerp would give 255. Alpha is blended like a colour.
      if (r.sb == 4 && r.db == 4) {
        for (int i = 0; i < 4; ++i) d[i] = static_cast<uint8_t>(d[i] * (256 - r.w) / 256 + s[i] * r.w / 256);
      } else if (r.sb == 2) {
        // The weight shrinks to 0..32. Below w = 8 it is 0, which keeps the destination's
        // channels, yet the word is still rewritten with bit 15 clear.
        const int w5 = r.w >> 3;
        const uint32_t dv = Word16(d), sv = Word16(s);
        uint32_t out = 0;
        for (int shift = 0; shift <= 10; shift += 5) {
          const int dc = dv >> shift & 31, sc = sv >> shift & 31;
          out |= static_cast<uint32_t>(dc * (32 - w5) / 32 + sc * w5 / 32) << shift;
        }
        Put16(d, out);
      } else {
        for (int i = 0; i < 3; ++i) d[i] = Lerp(d[i], bgr[i], r.w);
      }
      return;
    case BLEND_TINT:
    case BLEND_KEY_TINT:
      if (r.sb == 4 && r.db == 4) {
        // Byte 3 is tinted toward 0, so alpha fades with the weight: 255 at w = 128 becomes 127.
        for (int i = 0; i < 4; ++i) d[i] = Tinted(s[i], i < 3 ? r.colour >> (8 * i) & 255 : 0, r.w);
      } else if (r.sb == 2) {
        const int w5 = r.w >> 3;
        const uint32_t sv = Word16(s);
        uint32_t out = 0;
        // i walks the colour from blue up in step with the 5-bit shift. The sum is floored once
        // here, so 31 tinted by 31 stays 31 at w5 = 16; separate floors, as in the alpha blend,
        // would give 30.
        for (int shift = 0, i = 0; shift <= 10; shift += 5, ++i) {
          const int sc = sv >> shift & 31, cc = (r.colour >> (8 * i) & 255) >> 3;
          out |= static_cast<uint32_t>((sc * (32 - w5) + cc * w5) / 32) << shift;
        }
        Put16(d, out);
      } else {
        for (int i = 0; i < 3; ++i) d[i] = Tinted(bgr[i], r.colour >> (8 * i) & 255, r.w);
      }
      return;
    case BLEND_ADD:
    case BLEND_SUB:
    case BLEND_MUL:
    case BLEND_AND:
    case BLEND_OR:
    case BLEND_XOR:
      ArithPixel(r, s, bgr, d);
      return;
    case BLEND_OVER:
    case BLEND_BENEATH:
    case BLEND_ATOP:
      ReferencePixelAlphaPixel(r.mode, r.sb, r.db, r.alpha, r.kernels, s, d);
      return;
  }
}

// The arithmetic modes by their tables of rules, per family.
uint32_t RefM(uint32_t a, uint32_t b) { return (a * b + 128) / 255; }
// Whatever is neither AND nor OR is taken as XOR, so callers must sort out the add, subtract and
// multiply modes first.
uint32_t Op(uint32_t mode, uint32_t d, uint32_t s) {
  return mode == BLEND_AND ? (d & s) : mode == BLEND_OR ? (d | s) : (d ^ s);
}
int Clamp(int v, int high) { return v < 0 ? 0 : v > high ? high : v; }

void ArithPixel(const Rule& r, const uint8_t* s, const uint8_t* bgr, uint8_t* d) {
  const uint32_t a = static_cast<uint32_t>(r.alpha), w = a + 1;
  // Relies on the order of the mode constants: among the arithmetic modes, the logic ones must be
  // numbered from BLEND_AND up.
  const bool logic = r.mode >= BLEND_AND;
  if (r.sb == 4 && r.db == 4) {
    for (int i = 0; i < 4; ++i) {
      const int dc = d[i], sc = s[i];
      int v;
      // w is unsigned, so the scaled source is cast back to int before it is added or subtracted;
      // the difference must be able to go negative for the clamp at 0 to work.
      if (r.mode == BLEND_ADD) v = std::min(255, dc + static_cast<int>(sc * w / 256));
      else if (r.mode == BLEND_SUB) v = std::max(0, dc - static_cast<int>(sc * w / 256));
      else if (r.mode == BLEND_MUL) v = static_cast<int>(RefM(a, RefM(sc, dc)) + RefM(255 - a, dc));
      else v = static_cast<int>(dc * (256 - w) / 256 + Op(r.mode, dc, sc) * w / 256);
      d[i] = static_cast<uint8_t>(v);
    }
    return;
  }
  if (r.sb == 2) {
    const uint32_t dv = Word16(d), sv = Word16(s);
    const uint32_t w5 = a == 255 ? 32 : w >> 3;
    // At full alpha the logic modes act on the whole word, bit 15 included. At lower alphas they
    // go channel by channel and bit 15 ends clear.
    if (a == 255 && logic) {
      Put16(d, Op(r.mode, dv, sv));
      return;
    }
    // At alpha 255, add and subtract leave bit 15 as the XOR of both words, so two set bits give a
    // clear one. Otherwise it starts and stays 0.
    uint32_t out = a == 255 && r.mode <= BLEND_SUB ? (dv ^ sv) & 0x8000 : 0;
    for (int shift = 0; shift <= 10; shift += 5) {
      const int dc = dv >> shift & 31, sc = sv >> shift & 31;
      const int scaled = static_cast<int>(sc * w5 / 32);
      int v;
      if (r.mode == BLEND_ADD) v = std::min(31, dc + scaled);
      else if (r.mode == BLEND_SUB) v = std::max(0, dc - scaled);
      else {
        const uint32_t x = r.mode == BLEND_MUL ? dc * sc / 31 : Op(r.mode, dc, sc);
        v = static_cast<int>(dc * (32 - w5) / 32 + x * w5 / 32);
      }
      out |= static_cast<uint32_t>(v) << shift;
    }
    Put16(d, out);
    return;
  }
  for (int i = 0; i < 3; ++i) {  // the mixed and palette families, B, G, R
    const int dc = d[i], sc = bgr[i];
    int v;
    // RefM rounds to nearest, unlike the floor of the 32-bit family: a source byte of 3 at alpha
    // 128 adds 2 here, but 3 * 129 / 256 = 1 there.
    if (r.mode == BLEND_ADD) v = Clamp(dc + static_cast<int>(RefM(a, sc)), 255);
    else if (r.mode == BLEND_SUB) v = Clamp(dc - static_cast<int>(RefM(a, sc)), 255);
    else if (r.mode == BLEND_MUL) v = static_cast<int>(RefM(a, RefM(sc, dc)) + RefM(255 - a, dc));
    else if (r.sb == 1) v = static_cast<int>(RefM(a, Op(r.mode, sc, dc)) + RefM(255 - a, dc));
    else v = Lerp(dc, static_cast<int>(Op(r.mode, dc, sc)), static_cast<int>(w));
    d[i] = static_cast<uint8_t>(v);
  }
}

// The modes weighted or chosen by a per-pixel value v (the mask byte, or the source's top
// byte): a weight u, the source written whole, or the pixel kept.
enum ValueAction { KEEP, COPY, LERP };
// Sets *u only on some paths; it has a meaning only when LERP is returned.
ValueAction ValueRule(const BlendParams& b, int v, int* u) {
  const int alpha = b.alpha, level = b.level;
  if (b.mode == BLEND_BAND_MASK)  // alpha <= v <= alpha + level
    return v >= alpha && v <= alpha + level ? COPY : KEEP;
  if (b.mode == BLEND_SOFT_MASK) {
    // The ramp is full below alpha and 0 from alpha + level on. With alpha 100, level 50 and v =
    // 125 it is 255 - 127 = 128, so u = 129. A level of 0 never reaches the division, since the
    // first test already takes every v >= alpha.
    int r = 255;  // the ramp at v
    if (v >= alpha + level) r = 0;
    else if (v >= alpha) r = std::clamp(255 + (alpha - v) * 255 / level, 0, 255);
    *u = r + 1;
    // The ends are split off because u = r + 1 would still move a pixel by 1/256 at r = 0.
    return r >= 255 ? COPY : r == 0 ? KEEP : LERP;
  }
  // BLEND_OVER through the mask plane.
  if (v == 0) return KEEP;
  // Lerp at u = 256 would give the same channels, but COPY also carries bit 15 of a 16-bit word.
  if (alpha == 255 && v == 255) return COPY;
  *u = alpha == 255 ? v + 1 : ((v + 1) * (alpha + 1)) >> 8;
  return LERP;
}

void ValuePixel(const BlendParams& b, int sb, int db, bool kernels, bool masked, int v,
                const uint8_t* s, uint8_t* d) {
  // ReferenceFastCopy refuses unequal depths for this case, so copying sb bytes stays within the
  // destination pixel. An unmasked band copy goes through ValueRule instead.
  if (masked && b.mode == BLEND_BAND_MASK) {  // the whole pixel
    if (v >= b.alpha && v <= b.alpha + b.level)
      for (int i = 0; i < sb; ++i) d[i] = s[i];
    return;
  }
  if (kernels && masked && b.mode == BLEND_OVER && b.alpha == 255 && sb == db) {
    const int f = sb == 3 ? 1 : 3;  // BlendMasked24, BlendMasked555
    dx_reference::Store(f, d, dx_reference::Blend(f, dx_reference::AlphaWeight(v),
                                                  dx_reference::Load(f, d), dx_reference::Load(f, s)));
    return;
  }
  int u = 0;
  const ValueAction action = ValueRule(b, v, &u);
  if (action == KEEP) return;
  if (db == 2) {  // 5:5:5 from the source's 5:5:5 word
    if (action == COPY) {
      d[0] = s[0], d[1] = s[1];
      return;
    }
    const uint32_t dv = Word16(d), sv = Word16(s);
    uint32_t out = 0;
    for (int shift = 0; shift <= 10; shift += 5)
      out |= static_cast<uint32_t>(Lerp(dv >> shift & 31, sv >> shift & 31, u)) << shift;
    Put16(d, out);
    return;
  }
  // Byte 3 of a 32-bit destination keeps its value, for a copy as well as a blend.
  for (int i = 0; i < 3; ++i) d[i] = action == COPY ? s[i] : Lerp(d[i], s[i], u);
}

// A 16-bit key stays 24-bit RGB here and is narrowed only when compared.
uint32_t FastKey(uint32_t key, int bytes) {
  return bytes == 1 ? ConvertColorToIndex(key) & 0xFF : ConvertColorToRgb(key) & 0xFFFFFF;
}

}  // namespace

// t must lie in 0..256: 0 returns d and 256 returns s. Between them each channel is floored twice,
// so two equal channels of 1 give 0 at t = 128.
uint32_t ReferenceLerpPixel32(uint32_t d, uint32_t s, uint32_t t) {
  uint32_t out = 0;
  for (int i = 0; i < 32; i += 8)
    out |= ((d >> i & 255) * (256 - t) / 256 + (s >> i & 255) * t / 256) << i;
  return out;
}

// Returns 1 once a pixel lies inside the clip, both planes and the mask, even if a key or weight
// then leaves it unchanged; 0 for a refused mask or an empty meeting.
int ReferenceFastCopy(Plane* dst, int32_t x, int32_t y, const Plane* src, int32_t sx,
                      int32_t sy, int32_t w, int32_t h, const BlendParams& b, bool kernels,
                      const Plane* mask) {
  if (mask && GetPlaneBitCount(mask) != 8) return 0;
  if (mask && b.mode == BLEND_BAND_MASK && GetPlaneBitCount(src) != GetPlaneBitCount(dst)) return 0;
  Rule r;
  r.alpha = b.alpha;
  r.level = b.level;
  r.kernels = kernels;
  r.mode = b.mode;
  r.sb = GetPlaneBitCount(src) / 8;
  r.db = GetPlaneBitCount(dst) / 8;
  const bool keyed = b.mode == BLEND_KEY || b.mode == BLEND_DEST_KEY ||
                     b.mode == BLEND_ALPHA_KEY || b.mode == BLEND_KEY_TINT;
  // The key takes the form of the side it is compared with: the destination's depth for
  // BLEND_DEST_KEY, else the source's.
  r.key = keyed ? FastKey(b.key, b.mode == BLEND_DEST_KEY ? r.db : r.sb) : 0xFFFFFFFFu;
  r.colour = ConvertColorToRgb(b.color) & 0xFFFFFF;
  r.w = (b.mode == BLEND_TINT || b.mode == BLEND_KEY_TINT ? b.level : b.alpha) + 1;
  r.palette = reinterpret_cast<const RgbQuad*>(reinterpret_cast<const uint8_t*>(src->header) + 40);
  // The bounds are 64-bit so that x + w and y + h cannot overflow near the int32_t limits.
  const int64_t left = std::max<int64_t>({int64_t{x}, dst->clip.left, 0});
  const int64_t top = std::max<int64_t>({int64_t{y}, dst->clip.top, 0});
  const int64_t right = std::min<int64_t>({int64_t{x} + w, dst->clip.right, GetPlaneWidth(dst)});
  const int64_t bottom = std::min<int64_t>({int64_t{y} + h, dst->clip.bottom, GetPlaneHeight(dst)});
  int met = 0;
  for (int64_t dy = top; dy < bottom; ++dy)
    for (int64_t dx = left; dx < right; ++dx) {
      const int64_t px = sx + (dx - x), py = sy + (dy - y);
      if (px < 0 || py < 0 || px >= GetPlaneWidth(src) || py >= GetPlaneHeight(src)) continue;
      // The mask is addressed by source coordinates, so it moves with sx and sy, not with the
      // place drawn to.
      if (mask && (px >= GetPlaneWidth(mask) || py >= GetPlaneHeight(mask))) continue;
      met = 1;
      // Rows are stored bottom-up: in a plane 6 high, row 0 is the sixth in memory.
      const uint8_t* s = src->bits + (GetPlaneHeight(src) - 1 - py) * src->stride + px * r.sb;
      uint8_t* d = dst->bits + (GetPlaneHeight(dst) - 1 - dy) * dst->stride + dx * r.db;
      if (mask || b.mode == BLEND_BAND_MASK || b.mode == BLEND_SOFT_MASK) {
        // Without a mask the value is the source pixel's last byte, which is alpha at 32 bits.
        const int v = mask ? mask->bits[(GetPlaneHeight(mask) - 1 - py) * mask->stride + px] : s[r.sb - 1];
        ValuePixel(b, r.sb, r.db, kernels, mask != nullptr, v, s, d);
        continue;
      }
      Pixel(r, s, d);
    }
  return met;
}
