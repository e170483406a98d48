// The pixel-alpha copies (over without an attached plane, beneath, atop) by their rules,
// one pixel at a time.
#include "graphics/blend/tables.h"
#include "tests/graphics/copy/copy_reference.h"

namespace {

// d + floor(w (s - d) / 256), the floor toward minus infinity.
int Lerp(int d, int s, int w) {
  const int t = w * (s - d);
  return d + (t >= 0 ? t / 256 : -((-t + 255) / 256));
}

// A pixel's colour channels and alpha in the form its side of the mode reads: a 2-byte
// pixel and a 3-byte pixel carrying alpha hold a 5:5:5 word (5-bit channels), the others
// B, G, R (and A in byte 3).
struct Side {
  int bytes;
  bool alpha_form;
  bool Is555() const { return bytes == 2 || (bytes == 3 && alpha_form); }
  void Read(const uint8_t* p, int c[3], int* alpha) const {
    if (Is555()) {
      const int word = p[0] | p[1] << 8;
      c[0] = word & 31, c[1] = word >> 5 & 31, c[2] = word >> 10 & 31;
    } else {
      c[0] = p[0], c[1] = p[1], c[2] = p[2];
    }
    *alpha = !alpha_form ? 0 : bytes == 3 ? p[2] : p[3];
  }
  void Write(uint8_t* p, const int c[3]) const {
    if (Is555()) {
      const int word = c[2] << 10 | c[1] << 5 | c[0];  // bit 15 clear
      p[0] = static_cast<uint8_t>(word), p[1] = static_cast<uint8_t>(word >> 8);
    } else {
      p[0] = static_cast<uint8_t>(c[0]), p[1] = static_cast<uint8_t>(c[1]), p[2] = static_cast<uint8_t>(c[2]);
    }
  }
};

}  // namespace

void ReferencePixelAlphaPixel(uint32_t mode, int sb, int db, int alpha, bool mmx,
                              const uint8_t* s, uint8_t* d) {
  const Side src = {sb, mode != BLEND_BENEATH}, dst = {db, mode != BLEND_OVER};
  int sc[3], dc[3], sa, da;
  src.Read(s, sc, &sa);
  dst.Read(d, dc, &da);
  // The outcome: keep, copy, or blend with weight v toward the source (over) or toward the
  // destination from the source (beneath, atop).
  enum { KEEP, COPY, BLEND } what = BLEND;
  int v = 0;
  if (mode == BLEND_OVER) {
    if (mmx && sb == 4 && db == 3) {
      v = sa * (alpha >= 128 ? alpha + 1 : alpha) / 256;
    } else if (alpha < 255) {
      if (sa == 0) what = KEEP;
      v = (sa + 1) * (alpha + 1) / 256;
    } else {
      what = sa == 255 ? COPY : sa == 0 ? KEEP : BLEND;
      v = sa + 1;
    }
  } else if (mode == BLEND_BENEATH) {
    what = da == 0 ? COPY : da == 255 ? KEEP : BLEND;
    v = alpha == 255 ? da + 1 : (da + 1) * (alpha + 1) / 256;
  } else {
    const int r = g_alphaRatioTable[da * 256 + 255 - sa];
    what = r == 0 ? COPY : r >= 255 ? KEEP : BLEND;
    v = r + 1;
  }
  if (what == KEEP) return;
  if (what == COPY) {
    if (src.Is555()) {  // the whole source word, bit 15 included
      d[0] = s[0], d[1] = s[1];
    } else {
      dst.Write(d, sc);
    }
    return;
  }
  int out[3];
  for (int i = 0; i < 3; ++i)
    out[i] = mode == BLEND_OVER ? Lerp(dc[i], sc[i], v) : Lerp(sc[i], dc[i], v);
  dst.Write(d, out);
}
