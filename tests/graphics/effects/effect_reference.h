// Plain references of the effects, written from their rules pixel by pixel, for the native
// tests and the fuzz target: no sliding sums, no snapshots, no shared helpers with the
// effects themselves. Each works on copies (the source read before any write).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "graphics/planes/plane.h"

struct EffectGrid;

// A plane's pixels as an array, top row first: pixel (x, y) at (y w + x) bytes.
struct Image {
  int32_t w = 0, h = 0, bytes = 0;
  std::vector<uint8_t> px;
  uint8_t* at(int32_t x, int32_t y) { return &px[(static_cast<size_t>(y) * w + x) * bytes]; }
  const uint8_t* at(int32_t x, int32_t y) const {
    return &px[(static_cast<size_t>(y) * w + x) * bytes];
  }
};
Image ReadImage(const Plane* p);
void WriteImage(Plane* p, const Image& image);  // sizes must agree

// The copy clipping rule in its plain form: for each destination pixel the source pixel, or
// nothing. Returns the clipped area (dx, dy, sx, sy, w, h); false when empty.
struct RefArea {
  int32_t dx, dy, sx, sy, w, h;
};
bool RefClipCopy(const Plane* dst, int64_t x, int64_t y, const Plane* src, const Rect& r,
                 RefArea* out);
// The in-place clip.
bool RefClipRect(const Plane* p, const Rect& r, Rect* out);

int32_t RefBlur(Plane* dst, int32_t x, int32_t y, const Plane* src, const Rect& r,
                int32_t radius, bool vertical);
int32_t RefGradation(Plane* dst, int32_t x, int32_t y, const Plane* src, const Rect& r);
int32_t RefMosaic(Plane* dst, int32_t x, int32_t y, const Plane* src, const Rect& r,
                  int32_t cw, int32_t ch);
int32_t RefMonotone(Plane* p, const Rect& r, uint32_t a, uint32_t b);
int32_t RefScroll(Plane* p, const Rect& r, int32_t dx, int32_t dy);
int32_t RefTile(Plane* dst, const Rect& d, const Plane* src, const Rect& s, int32_t angle,
                int32_t scale);
// freemap's walk from its rules, every span walked whole (corners as 64-bit values).
int32_t RefMapQuad(Plane* dst, const int64_t corners[8], const Plane* src, const Rect& r,
                   uint32_t key);
int32_t RefFire(Plane* p, const Rect& r, const std::vector<int32_t>& rand_values);
// The grid renderer's rule, pixel by pixel, from the record and its mesh.
void RefRenderGrid(const EffectGrid* g, Image* dst, const Image& src);
