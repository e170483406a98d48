/*
 * Computes by direct per-pixel arithmetic the result that each effect should leave in a plane, for
 * tests to compare with. The functions that take planes clip or check their rectangles, snapshot
 * the pixels into packed Images, compute into the destination's Image and write it back whole.
 * Because that Image starts as a copy of the destination, pixels outside the area go back
 * unchanged. A return of 0 means nothing was written, except in RefMapQuad, which can stop
 * part-way and keep what it drew. RefRenderGrid works on Images the caller supplies and does no
 * clipping.
 */
#include "tests/graphics/effects/effect_reference.h"

#include <algorithm>
#include <cstring>

#include "graphics/blend/tables.h"
#include "graphics/copy/copy_plane.h"
#include "graphics/effects/effect_grid.h"

// Packs the rows without padding, asking the plane for each row's address, so the plane's own row
// order and stride don't matter.
Image ReadImage(const Plane* p) {
  Image m;
  m.w = GetPlaneWidth(p), m.h = GetPlaneHeight(p), m.bytes = GetPlaneBitCount(p) / 8;
  m.px.resize(static_cast<size_t>(m.w) * m.h * m.bytes);
  for (int32_t y = 0; y < m.h; ++y)
    std::memcpy(m.at(0, y), GetPlanePixelAddress(p, 0, y), static_cast<size_t>(m.w) * m.bytes);
  return m;
}

// Ignores the plane's clip and takes the loop bounds from the image, so an image larger than the
// plane would write past it.
void WriteImage(Plane* p, const Image& m) {
  for (int32_t y = 0; y < m.h; ++y)
    std::memcpy(GetPlanePixelAddress(p, 0, y), m.at(0, y), static_cast<size_t>(m.w) * m.bytes);
}

bool RefClipRect(const Plane* p, const Rect& r, Rect* out) {
  // The clip may reach beyond the plane, so 0 and the plane's size bound the result as well. When
  // nothing is left, *out keeps its old value.
  int64_t l = std::max<int64_t>({p->clip.left, r.left, 0});
  int64_t t = std::max<int64_t>({p->clip.top, r.top, 0});
  int64_t rr = std::min<int64_t>({p->clip.right, r.right, GetPlaneWidth(p)});
  int64_t b = std::min<int64_t>({p->clip.bottom, r.bottom, GetPlaneHeight(p)});
  if (l >= rr || t >= b) return false;
  *out = {int32_t(l), int32_t(t), int32_t(rr), int32_t(b)};
  return true;
}

bool RefClipCopy(const Plane* dst, int64_t x, int64_t y, const Plane* src, const Rect& r,
                 RefArea* out) {
  // Destination pixel (x + i, y + j) shows source pixel (r.left + i, r.top + j) for every
  // i, j inside the rectangle, the destination inside its clip and the source inside its
  // plane: the area is the intersection of the three.
  const int64_t w = int64_t(uint32_t(r.right) - uint32_t(r.left)) << 32 >> 32;
  // The height, like the width, wraps to a signed 32-bit value: top INT_MIN and bottom INT_MAX
  // give 0xFFFFFFFF, that is -1, and the area comes out empty.
  const int64_t h = int64_t(uint32_t(r.bottom) - uint32_t(r.top)) << 32 >> 32;
  int64_t i0 = 0, j0 = 0, i1 = w, j1 = h;
  // All limits are offsets from the rectangle's corner, so one cut moves both sides together. With
  // x = -3, a clip from 0 and r.left = -5, i0 is max(0, 3, 5) = 5: destination column 2 shows
  // source column 0.
  i0 = std::max({i0, std::max<int64_t>(dst->clip.left, 0) - x, -int64_t{r.left}});
  j0 = std::max({j0, std::max<int64_t>(dst->clip.top, 0) - y, -int64_t{r.top}});
  i1 = std::min({i1, std::min<int64_t>(dst->clip.right, GetPlaneWidth(dst)) - x,
                 GetPlaneWidth(src) - int64_t{r.left}});
  j1 = std::min({j1, std::min<int64_t>(dst->clip.bottom, GetPlaneHeight(dst)) - y,
                 GetPlaneHeight(src) - int64_t{r.top}});
  if (i0 >= i1 || j0 >= j1) return false;
  *out = {int32_t(x + i0), int32_t(y + j0), int32_t(r.left + i0), int32_t(r.top + j0),
          int32_t(i1 - i0), int32_t(j1 - j0)};
  return true;
}

int32_t RefBlur(Plane* dst, int32_t x, int32_t y, const Plane* src, const Rect& r,
                int32_t radius, bool vertical) {
  const int b = GetPlaneBitCount(src) / 8;
  RefArea a;
  if (!RefClipCopy(dst, x, y, src, r, &a)) return 0;
  // 16-bit planes count as done but stay unchanged; an empty area has already returned 0.
  if (b == 2) return 1;
  radius = std::min(radius, 127);
  const Image s = ReadImage(src);
  Image d = ReadImage(dst);
  // The weight is truncated and the half added later rounds the result: radius 1 gives 21845, and
  // three samples of 255 give (765 x 21845 + 32768) >> 16 = 255. At radius 127 the sum is at most
  // 65025 and the weight 257, so the product fits 32 bits.
  const uint32_t w = 65536u / (2 * radius + 1);
  for (int32_t j = 0; j < a.h; ++j)
    for (int32_t i = 0; i < a.w; ++i)
      for (int c = 0; c < b; ++c) {
        uint32_t sum = 0;
        for (int32_t k = -radius; k <= radius; ++k) {
          // Samples past an edge repeat the edge pixel of the clipped area, not of the source, so
          // moving the clip changes the pixels near it.
          const int32_t ii = vertical ? i : std::clamp(i + k, 0, a.w - 1);
          const int32_t jj = vertical ? std::clamp(j + k, 0, a.h - 1) : j;
          sum += s.at(a.sx + ii, a.sy + jj)[c];
        }
        d.at(a.dx + i, a.dy + j)[c] = uint8_t((sum * w + 32768) >> 16);
      }
  WriteImage(dst, d);
  return 1;
}

namespace {

// Channels of a pixel: the index, 5-bit B, G, R, or bytes.
void Channels(const uint8_t* p, int b, int32_t c[4]) {
  // Bit 15 is not a channel and is lost on the way through Put: 0xFC1F reads as 31, 0, 31 and is
  // written back as 0x7C1F.
  if (b == 2) {
    const int v = p[0] | p[1] << 8;
    c[0] = v & 31, c[1] = v >> 5 & 31, c[2] = v >> 10 & 31, c[3] = 0;
  } else {
    for (int k = 0; k < 4; ++k) c[k] = k < b ? p[k] : 0;
  }
}
// The values are packed without masking, so 16-bit channels must already be within 0..31; averages
// of Channels output are. The fourth byte is written only from 32 to 32 bits; from 24 to 32 the
// destination keeps its own.
void Put(uint8_t* p, int sb, int db, const int32_t c[4]) {
  if (db == 2) {
    const int v = c[0] | c[1] << 5 | c[2] << 10;
    p[0] = uint8_t(v), p[1] = uint8_t(v >> 8);
    return;
  }
  const int n = db == 1 ? 1 : (sb == 4 && db == 4) ? 4 : 3;
  for (int k = 0; k < n; ++k) p[k] = uint8_t(c[k]);
}
// Equal depths, or 24 and 32 bits in either direction.
bool Served(int sb, int db) { return sb == db || (sb >= 3 && db >= 3); }

}  // namespace

// Averages the four direct neighbours, leaving out the pixel itself, and truncates: 10, 11, 11, 11
// give 43 >> 2 = 10.
int32_t RefGradation(Plane* dst, int32_t x, int32_t y, const Plane* src, const Rect& r) {
  const int sb = GetPlaneBitCount(src) / 8, db = GetPlaneBitCount(dst) / 8;
  RefArea a;
  if (!RefClipCopy(dst, x, y, src, r, &a)) return 0;
  if (!Served(sb, db)) return 0;
  const Image s = ReadImage(src);
  Image d = ReadImage(dst);
  for (int32_t j = 0; j < a.h; ++j)
    for (int32_t i = 0; i < a.w; ++i) {
      const int32_t nb[4][2] = {{i, j - 1}, {i, j + 1}, {i - 1, j}, {i + 1, j}};
      int32_t sum[4] = {0, 0, 0, 0}, c[4];
      for (const auto& n : nb) {
        const bool in = n[0] >= 0 && n[0] < a.w && n[1] >= 0 && n[1] < a.h;
        // A neighbour outside the clipped area is replaced by the centre pixel, which keeps the
        // count at four for the shift below; a 1 x 1 area is copied unchanged.
        Channels(s.at(a.sx + (in ? n[0] : i), a.sy + (in ? n[1] : j)), sb, c);
        for (int k = 0; k < 4; ++k) sum[k] += c[k];
      }
      for (int k = 0; k < 4; ++k) sum[k] >>= 2;
      Put(d.at(a.dx + i, a.dy + j), sb, db, sum);
    }
  WriteImage(dst, d);
  return 1;
}

int32_t RefMosaic(Plane* dst, int32_t x, int32_t y, const Plane* src, const Rect& r,
                  int32_t cw, int32_t ch) {
  // A cell size of zero or less becomes 1, which also keeps the divisions below valid.
  cw = std::max(cw, 1), ch = std::max(ch, 1);
  const int sb = GetPlaneBitCount(src) / 8, db = GetPlaneBitCount(dst) / 8;
  RefArea a;
  if (!RefClipCopy(dst, x, y, src, r, &a)) return 0;
  if (!Served(sb, db)) return 0;
  const Image s = ReadImage(src);
  Image d = ReadImage(dst);
  for (int32_t j = 0; j < a.h; ++j)
    for (int32_t i = 0; i < a.w; ++i) {
      // Cells are counted from the corner of the clipped area, so a cut at the left or top shifts
      // the whole pattern.
      const int32_t bx = i / cw * cw, by = j / ch * ch;
      // Cells cut by the right or bottom edge sample differently. With an area 10 wide and cw = 4,
      // column 9 lies in the cell at 8, which is narrow and uses its left column only. A short
      // cell takes its top row twice, so the number of samples, and with it the shift, stays the
      // same.
      const bool narrow = bx + cw > a.w, short_row = by + ch > a.h;
      const int32_t right = bx + cw - 1, bottom = short_row ? by : by + ch - 1;
      int32_t sum[4] = {0, 0, 0, 0}, c[4];
      auto add = [&](int32_t u, int32_t v) {
        Channels(s.at(a.sx + u, a.sy + v), sb, c);
        for (int k = 0; k < 4; ++k) sum[k] += c[k];
      };
      add(bx, by), add(bx, bottom);
      if (!narrow) add(right, by), add(right, bottom);
      for (int k = 0; k < 4; ++k) sum[k] >>= narrow ? 1 : 2;
      Put(d.at(a.dx + i, a.dy + j), sb, db, sum);
    }
  WriteImage(dst, d);
  return 1;
}

int32_t RefMonotone(Plane* p, const Rect& rr, uint32_t a, uint32_t b) {
  const int bytes = GetPlaneBitCount(p) / 8;
  Rect r;
  // 8-bit planes are refused.
  if (bytes < 2 || !RefClipRect(p, rr, &r)) return 0;
  // Runs from a's channel at brightness 0 to b's at 255. Truncation matters when the ramp falls:
  // from 200 to 100 at i = 1 it gives 200 - 100 / 255 = 200, where flooring would give 199.
  auto ramp = [&](int shift, int i) {
    const int ac = a >> shift & 255, bc = b >> shift & 255;
    return ac + i * (bc - ac) / 255;  // C++ division truncates toward zero
  };
  Image m = ReadImage(p);
  for (int32_t y = r.top; y < r.bottom; ++y)
    for (int32_t x = r.left; x < r.right; ++x) {
      uint8_t* q = m.at(x, y);
      if (bytes == 2) {
        const int v = q[0] | q[1] << 8;
        // These weights take 5-bit channels straight to the 0..255 scale. Full white gives 539085
        // x 31 >> 16 = 254, whereas the byte weights below add up to 65536 and reach 255.
        const int64_t l = (161184LL * (v >> 10 & 31) + 316446LL * (v >> 5 & 31) +
                           61455LL * (v & 31)) >> 16;
        // The ramp's bytes are cut to 5 bits each, and bit 15 comes out clear.
        const int out = (ramp(16, l) >> 3) << 10 | (ramp(8, l) >> 3) << 5 | ramp(0, l) >> 3;
        q[0] = uint8_t(out), q[1] = uint8_t(out >> 8);
      } else {
        const int64_t l = (19595LL * q[2] + 38470LL * q[1] + 7471LL * q[0]) >> 16;
        // Byte 3 of a 32-bit pixel is left as it was.
        q[0] = uint8_t(ramp(0, l)), q[1] = uint8_t(ramp(8, l)), q[2] = uint8_t(ramp(16, l));
      }
    }
  WriteImage(p, m);
  return 1;
}

int32_t RefScroll(Plane* p, const Rect& rr, int32_t dx, int32_t dy) {
  Rect r;
  if (!RefClipRect(p, rr, &r)) return 0;
  const int64_t w = r.right - r.left, h = r.bottom - r.top;
  const Image s = ReadImage(p);
  Image d = s;
  for (int64_t j = 0; j < h; ++j)
    for (int64_t i = 0; i < w; ++i) {
      // A positive dx moves the picture left, since pixel i shows pixel i + dx. The second modulo
      // brings negative remainders into range: w = 5, i = 1, dx = -3 gives -2, then 3.
      const int64_t si = ((i + dx) % w + w) % w, sj = ((j + dy) % h + h) % h;
      std::memcpy(d.at(int32_t(r.left + i), int32_t(r.top + j)),
                  s.at(int32_t(r.left + si), int32_t(r.top + sj)), s.bytes);
    }
  WriteImage(p, d);
  return 1;
}

int32_t RefTile(Plane* dst, const Rect& dr, const Plane* src, const Rect& sr, int32_t angle,
                int32_t scale) {
  if (GetPlaneBitCount(dst) != GetPlaneBitCount(src)) return 0;
  Rect d, s;
  if (!RefClipRect(dst, dr, &d)) return 0;
  s = {std::max(sr.left, 0), std::max(sr.top, 0), std::min(sr.right, GetPlaneWidth(src)),
       std::min(sr.bottom, GetPlaneHeight(src))};
  if (s.left >= s.right || s.top >= s.bottom) return 0;
  // A full turn is 2048 entries, so the mask wraps any angle, negative ones too, and the cosine is
  // the sine a quarter turn (512) further on. The table must therefore reach index 2559.
  const int64_t sine = g_sineTable[angle & 2047], cosine = g_sineTable[(angle & 2047) + 512];
  const int64_t sc = scale ? scale : 1;
  // The scale divides the step through the source, so a larger scale enlarges the picture.
  const int64_t u = cosine * 65536 / sc, v = sine * 65536 / sc;
  const int64_t sw = s.right - s.left, sh = s.bottom - s.top;
  // The centre of the clipped destination shows the top-left pixel of the source cut, so clipping
  // also moves the pattern.
  const int64_t hw = (d.right - d.left) / 2, hh = (d.bottom - d.top) / 2;
  const Image si = ReadImage(src);
  Image di = ReadImage(dst);
  for (int64_t j = 0; j < d.bottom - d.top; ++j)
    for (int64_t i = 0; i < d.right - d.left; ++i) {
      const int64_t X = (u * (i - hw) + v * (j - hh)) >> 16;
      const int64_t Y = (u * (j - hh) - v * (i - hw)) >> 16;
      const int64_t mx = ((X % sw) + sw) % sw, my = ((Y % sh) + sh) % sh;
      std::memcpy(di.at(int32_t(d.left + i), int32_t(d.top + j)),
                  si.at(int32_t(s.left + mx), int32_t(s.top + my)), si.bytes);
    }
  WriteImage(dst, di);
  return 1;
}

int32_t RefFire(Plane* p, const Rect& rr, const std::vector<int32_t>& rand_values) {
  Rect r;
  // Each row is drawn into the one above it, so a single row has nowhere to go. The bottom row is
  // only read.
  if (!RefClipRect(p, rr, &r) || r.bottom - r.top < 2) return 0;
  const int b = GetPlaneBitCount(p) / 8;
  Image m = ReadImage(p);
  const Image old = m;
  size_t next = 0;
  for (int32_t y = r.top + 1; y < r.bottom; ++y)
    for (int32_t x = r.left; x < r.right; ++x) {
      // One value is used per pixel, in row order from the second row, and the list starts again
      // when it runs out, so it must not be empty. Non-negative values shift by -1, 0 or 1. Two
      // pixels may land on one target, where the later wins; a target nobody hits keeps its old
      // colour.
      int32_t tx = x + rand_values[next++ % rand_values.size()] % 3 - 1;
      if (tx < r.left || tx >= r.right) tx = x;
      const uint8_t* f = old.at(x, y);  // rows below are never written before being read
      uint8_t* q = m.at(tx, y - 1);
      if (b == 1) {
        // Palette indexes fall by 2 and stop at 0: 3 becomes 1, while 2 and 1 become 0.
        q[0] = f[0] <= 1 ? 0 : uint8_t(f[0] - 2);
      } else if (b == 2) {
        const int v = f[0] | f[1] << 8;
        // Bit 15 travels with the pixel while each 5-bit channel fades by 1.
        int out = v & 0x8000;
        for (int sh = 0; sh <= 10; sh += 5) out |= std::max((v >> sh & 31) - 1, 0) << sh;
        q[0] = uint8_t(out), q[1] = uint8_t(out >> 8);
      } else {
        for (int c = 0; c < b; ++c) q[c] = uint8_t(std::max(f[c] - 1, 0));
      }
    }
  WriteImage(p, m);
  return 1;
}

// The renderer's rule, pixel by pixel: each row's left edge and step from the corners.
void RefRenderGrid(const EffectGrid* g, Image* dst, const Image& src) {
  // i is the mesh row and j the column; a row holds columns + 1 points, each a pair of x and y.
  auto point = [&](int32_t i, int32_t j, int k) {
    return int64_t{g->mesh[(i * (g->columns + 1) + j) * 2 + k]};
  };
  for (int32_t cy = 0; cy < g->rows; ++cy)
    for (int32_t cx = 0; cx < g->columns; ++cx)
      for (int32_t py = 0; py < 8; ++py)
        for (int32_t px = 0; px < 8; ++px) {
          int64_t pos[2];
          for (int k = 0; k < 2; ++k) {
            const int64_t p00 = point(cy, cx, k), p10 = point(cy, cx + 1, k);
            const int64_t p01 = point(cy + 1, cx, k), p11 = point(cy + 1, cx + 1, k);
            // Each shift floors separately and the rounded steps add up, so a single closed
            // formula could differ. With a top edge of 0 and a bottom edge of 512, s grows by (64
            // - 0) >> 3 = 8 per row and is 56 on the last.
            int64_t l = p00, s = (p10 - p00) >> 3;
            for (int32_t r = 0; r < py; ++r) {
              l += (p01 - p00) >> 3;
              s += (((p11 - p01) >> 3) - ((p10 - p00) >> 3)) >> 3;
            }
            pos[k] = l + px * s;
          }
          // Positions carry 8 fraction bits and wrap at 2048 units, which span the whole source:
          // 262144 >> 8 = 1024 gives column 50 of 100. The largest, 2047, still falls below srcW.
          const int64_t x = ((pos[0] >> 8) & 2047) * g->srcW / 2048;
          const int64_t y = ((pos[1] >> 8) & 2047) * g->srcH / 2048;
          std::memcpy(dst->at(g->dstLeft + 8 * cx + px, g->dstTop + 8 * cy + py),
                      src.at(int32_t(g->srcLeft + x), int32_t(g->srcTop + y)), dst->bytes);
        }
}

// c holds the left edge's start and end, then the right edge's end and start. Both edges are
// walked together, and each step draws a straight span from left to right showing one source row.
int32_t RefMapQuad(Plane* dst, const int64_t c[8], const Plane* src, const Rect& r, uint32_t key) {
  const int b = GetPlaneBitCount(src) / 8;
  if (GetPlaneBitCount(dst) != GetPlaneBitCount(src) || b < 1) return 0;
  if (int64_t{r.right} - r.left < 1 || int64_t{r.bottom} - r.top < 1) return 0;
  // Only columns are checked in advance; rows are checked as the walk reaches them.
  if (r.left < 0 || r.right > GetPlaneWidth(src)) return 0;
  const Image s = ReadImage(src);
  Image d = ReadImage(dst);
  // A key with a nonzero top byte turns keying off.
  const bool keyed = (key >> 24) == 0;
  auto key_of = [&](const uint8_t* p) {
    if (b == 1) return p[0] == (key & 255);
    // The 24-bit key is reduced to 5 bits per channel and the pixel's bit 15 is ignored: 0xFF0000
    // matches 0x7C00.
    if (b == 2)
      return ((p[0] | p[1] << 8) & 0x7FFF) ==
             static_cast<int>((key >> 19 & 31) << 10 | (key >> 11 & 31) << 5 | (key >> 3 & 31));
    return (p[0] | p[1] << 8 | p[2] << 16) == static_cast<int>(key & 0xFFFFFF);
  };
  // An edge walker: one pixel per step in x or y by the error rule.
  struct Walker {
    // Moves along one axis per step, never diagonally, and so needs dx + dy steps. From (0, 0) to
    // (3, 1) err starts at -3 and the path is (1, 0), (1, 1), (2, 1), (3, 1).
    int64_t x, y, dx, dy, sx, sy, err;
    void Step() {
      if (dx < dy) {
        err += 2 * dx;
        if (err >= 0) x += sx, err -= 2 * (dx + dy); else y += sy;
      } else {
        err += 2 * dy;
        if (err >= 0) y += sy, err -= 2 * (dx + dy); else x += sx;
      }
    }
  };
  auto walker = [](int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    const int64_t dx = x1 > x0 ? x1 - x0 : x0 - x1, dy = y1 > y0 ? y1 - y0 : y0 - y1;
    return Walker{x0, y0, dx, dy, x1 < x0 ? -1 : 1, y1 < y0 ? -1 : 1, dx < dy ? -dy : -dx};
  };
  Walker l = walker(c[0], c[1], c[2], c[3]), rt = walker(c[6], c[7], c[4], c[5]);
  const int64_t ln = l.dx + l.dy, rn = rt.dx + rt.dy, n = std::max(ln, rn);
  const int64_t shorter = std::min(ln, rn);
  int64_t ratio = -n;
  const int64_t sw = int64_t{r.right} - r.left, sh = int64_t{r.bottom} - r.top;
  int32_t result = 1;
  for (int64_t t = 0; t <= n; ++t) {
    // The first step shows the first source row and the last step the last: 10 rows over n = 4
    // give 0, 2, 4, 6, 9. If both edges are single points, only the first row is used.
    const int64_t row = r.top + (n ? t * (sh - 1) / n : 0);
    // Spans already drawn are still written back, although the result is 0.
    if (row < 0 || row >= s.h) { result = 0; break; }
    const int64_t dx = rt.x > l.x ? rt.x - l.x : l.x - rt.x, dy = rt.y > l.y ? rt.y - l.y : l.y - rt.y;
    const int64_t len = std::max(dx, dy), minor = std::min(dx, dy);
    // Unlike the edges, a span may step diagonally: the longer axis moves every time, the shorter
    // when err reaches 0, so it ends exactly on the right edge's point after len steps.
    int64_t x = l.x, y = l.y, err = -len;
    for (int64_t k = 0; k <= len; ++k) {
      const int64_t col = r.left + (len ? k * (sw - 1) / len : 0);
      // Only the plane's bounds limit the drawing here; the destination's clip is not consulted.
      if (x >= 0 && x < d.w && y >= 0 && y < d.h) {
        const uint8_t* p = s.at(int32_t(col), int32_t(row));
        if (!keyed || !key_of(p)) std::memcpy(d.at(int32_t(x), int32_t(y)), p, b);
      }
      err += 2 * minor;
      const bool step = err >= 0;
      if (step) err -= 2 * len;
      if (dx >= dy) { x += rt.x < l.x ? -1 : 1; if (step) y += rt.y < l.y ? -1 : 1; }
      else { y += rt.y < l.y ? -1 : 1; if (step) x += rt.x < l.x ? -1 : 1; }
    }
    // Leaves before the edges step past their end points.
    if (t == n) break;
    Walker& lng = ln >= rn ? l : rt;
    Walker& sht = ln >= rn ? rt : l;
    lng.Step();
    if (shorter == n) sht.Step();
    else if ((ratio += 2 * shorter) >= 0) sht.Step(), ratio -= 2 * n;
  }
  WriteImage(dst, d);
  return result;
}
