// The kernels' rules.
#include "tests/graphics/copy/dx_blt_reference.h"

namespace dx_reference {
namespace {

// Rounds towards minus infinity for positive b, where C++ division truncates towards zero: -1 /
// 256 gives -1 here, not 0.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

struct Ch {
  int c[4];  // B, G, R, A
};
// Repeats the top bits at the bottom, so full scale reaches 255: 31 gives 248 + 7, and 63 gives
// 252 + 3.
int Widen(int x, int bits) { return bits == 5 ? x * 8 + x / 4 : x * 4 + x / 16; }

// Bit 15 of a 5:5:5 word is dropped here, so whatever passes through Split and Join comes out with
// it clear.
Ch Split(int f, uint32_t v) {
  switch (f) {
    case 0: return {{int(v & 255), int(v >> 8 & 255), int(v >> 16 & 255), int(v >> 24)}};
    case 1: return {{int(v & 255), int(v >> 8 & 255), int(v >> 16 & 255), 0}};
    case 2: return {{Widen(v & 31, 5), Widen(v >> 5 & 63, 6), Widen(v >> 11 & 31, 5), 0}};
    default: return {{Widen(v & 31, 5), Widen(v >> 5 & 31, 5), Widen(v >> 10 & 31, 5), 0}};
  }
}
// Dividing by 8 or 4 exactly undoes Widen: 16 widens to 132, and 132 / 8 is 16 again.
uint32_t Join(int f, const Ch& x) {
  switch (f) {
    case 0: return uint32_t(x.c[0]) | x.c[1] << 8 | x.c[2] << 16 | uint32_t(x.c[3]) << 24;
    case 1: return uint32_t(x.c[0]) | x.c[1] << 8 | x.c[2] << 16;
    case 2: return uint32_t(x.c[2] / 8) << 11 | (x.c[1] / 4) << 5 | x.c[0] / 8;
    default: return uint32_t(x.c[2] / 8) << 10 | (x.c[1] / 8) << 5 | x.c[0] / 8;
  }
}

}  // namespace

int Bytes(int f) { return f == 0 ? 4 : f == 1 ? 3 : 2; }
// Assembles the word low byte first, so the pointer needs no alignment.
uint32_t Load(int f, const uint8_t* p) {
  uint32_t v = 0;
  for (int i = 0; i < Bytes(f); ++i) v |= uint32_t(p[i]) << (8 * i);
  return v;
}
void Store(int f, uint8_t* p, uint32_t v) {
  for (int i = 0; i < Bytes(f); ++i) p[i] = uint8_t(v >> (8 * i));
}

// Maps 0..127 to itself and 128..255 to 129..256, so both ends of a blend are exact.
int AlphaWeight(int alpha) {
  const int a = alpha & 255;
  return a < 128 ? a : a + 1;
}

uint32_t Blend(int f, int w, uint32_t first, uint32_t second) {
  const Ch a = Split(f, first), b = Split(f, second);
  Ch out = a;
  // The floor matters when the second channel is smaller: from 10 to 5 at weight 128 the step is
  // -2.5, floored to -3, giving 7.
  for (int i = 0; i < (f == 0 ? 4 : 3); ++i) out.c[i] = a.c[i] + FloorDiv((b.c[i] - a.c[i]) * w, 256);
  return Join(f, out);
}

uint32_t ColourBlend(int f, int w, uint32_t src, uint32_t colour) {
  const Ch s = Split(f, src);
  // The colour is split as a 32-bit word for every format, so it enters the blend at full 8-bit
  // precision.
  const Ch c = Split(0, colour);
  Ch out = s;
  for (int i = 0; i < (f == 0 ? 4 : 3); ++i) out.c[i] = s.c[i] + FloorDiv((c.c[i] - s.c[i]) * w, 256);
  return Join(f, out);
}

bool BlendKeyMatches(int f, uint32_t second, uint32_t key) {
  switch (f) {
    case 0:
    case 1: return (second & 0xFFFFFF) == (key & 0xFFFFFF);
    case 2: return second == (key & 0xFFFF);
    default: return second == (key & 0x7FFF);
  }
}
bool CopyKeyMatches(int f, uint32_t src, uint32_t key) {
  return f == 3 ? (src & 0x7FFF) == (key & 0x7FFF) : BlendKeyMatches(f, src, key);
}

uint32_t Convert(int from, int to, uint32_t v) {
  // Equal formats bypass the channels, so a 32-bit pixel keeps its own top byte instead of
  // receiving 255.
  if (from == to) return to == 3 ? v & 0x7FFF : v;
  Ch x = Split(from, v);
  if (to == 0) x.c[3] = 255;
  return Join(to, x);
}

uint32_t Grey(int f, int level, uint32_t v) {
  Ch x = Split(f, v);
  const int w = (level & 255) + 1;
  // The weights add up to 128, so l is 128 times the luminance; the divisor 32768 below is that
  // 128 times the 256 of the level.
  const int l = 38 * x.c[2] + 77 * x.c[1] + 13 * x.c[0];
  for (int i = 0; i < 3; ++i) x.c[i] += FloorDiv(w * (l - 128 * x.c[i]), 32768);
  return Join(f, x);
}

uint32_t Tint(int f, uint32_t tint, uint32_t v) {
  Ch x = Split(f, v);
  const int lum = (38 * x.c[2] + 77 * x.c[1] + 13 * x.c[0]) / 128;
  // Adding 1 lets a tint byte of 255 keep the luminance whole, while 0 gives at most 255 / 256,
  // which is 0. A 32-bit pixel's top byte is left alone.
  for (int i = 0; i < 3; ++i) x.c[i] = lum * (int(tint >> (8 * i) & 255) + 1) / 256;
  return Join(f, x);
}

}  // namespace dx_reference
