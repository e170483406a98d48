// Effect grids: the record, its slots, the renderer and the generators.
//
// Choices where the rules leave room:
// - Everything a script can write (the mesh, the heights' offsets, the record) is read
//   with wrapping arithmetic: positions take (V >> 8) & 2047, never a negative modulo.
// - The water step and the blob store into int16 heights with wrap-around; a water value
//   t is wrapped to int16 before t - (t >> 3).
// - The water mesh is (((...) x 2048) / width) x 256; the raster phase multiplies as
//   uint32, then divides as int32 (in 64 bits, so that INT_MIN / -1 cannot trap).
// - A blob's random centre on a grid no more than 2r cells across (or down) is the middle
//   cell, columns / 2 (rows / 2): the random range is empty there.
// - Floating-point results out of the int32 range (the ball's centre point, where d is 0)
//   give 0x80000000, as the processor's truncation does.
#include "graphics/effects/effect_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "graphics/blend/blit_scratch.h"
#include "graphics/blend/tables.h"
#include "graphics/copy/copy_plane.h"
#include "graphics/copy/copy_rows.h"
#include "graphics/effects/effects.h"
#include "graphics/planes/plane_table.h"

// Draws a source picture through a mesh of source positions. A grid is created with a zeroed mesh,
// a generator writes one position per cell corner in wrapping grid units, and the renderer
// interpolates those corners over each 8 x 8 cell and copies pixels. Blob and water share a buffer
// of two height maps: a blob only marks heights, and the water step turns them into mesh
// positions. Slot functions keep a private origin beside each record, which deletion, height
// allocation and the drawable test consult because scripts can overwrite the record itself.
EffectGrid* g_effectGrids[EFFECT_GRID_SLOTS];

namespace {

// What a slot remembers beside its record, out of the scripts' reach.
struct GridOrigin {
  // The key for finding an origin from a grid. A grid made by CreateEffectGrid alone has no origin
  // and is freed through its own fields.
  EffectGrid* record;
  uint32_t dstPlane, srcPlane;
  Plane* dst;
  Plane* src;
  int32_t dstBits, srcBits;
  int32_t columns, rows;
  int32_t* mesh;
  uint8_t* heights;  // the buffer as made, or null
};
GridOrigin g_gridOrigins[EFFECT_GRID_SLOTS];

constexpr double kPi = 3.14159265358979323846;

int32_t Sine(int32_t a) { return g_sineTable[a & 2047]; }
// The mask makes angles wrap at 2048 steps per turn, negative ones included. Adding 512, a quarter
// turn, after the mask reads up to index 2559, so the table must extend past one full period.
int32_t Cosine(int32_t a) { return g_sineTable[(a & 2047) + 512]; }

// A source position to grid units, (position x 2048 / size) x 256, wrapped to 32 bits.
int32_t ToGrid(int64_t position, int32_t size) {
  // Position 160 in a width of 640 gives 160 x 2048 / 640 = 512, then 512 x 256 = 131072, a
  // quarter of 2^19. The size must not be 0.
  const int64_t q = position * 2048 / size;
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(q) * 256u));
}

// Truncation toward zero, 0x80000000 for values without an int32.
int32_t Truncate(double v) {
  // The test is negated so that NaN, which fails both comparisons, also takes this path.
  if (!(v > -2147483649.0 && v < 2147483648.0)) return INT32_MIN;
  return static_cast<int32_t>(v);
}

int32_t* Point(EffectGrid* g, int32_t i, int32_t j) {
  // With 4 columns a row holds 5 points, so point (2, 3) starts at int (2 x 5 + 3) x 2 = 26.
  return g->mesh + (static_cast<ptrdiff_t>(i) * (g->columns + 1) + j) * 2;
}

// This test also keeps the generators from dividing by zero columns or rows.
bool HasCells(const EffectGrid* g) { return g && g->columns > 0 && g->rows > 0; }

int32_t MapEntries(const EffectGrid* g) { return (g->rows + 3) * (g->columns + 3); }

// The heights, made zero-filled when missing; null when they cannot be.
uint8_t* Heights(EffectGrid* g) {
  // For 2 rows and 3 columns a map has 5 x 6 = 30 entries, so the buffer takes 8 + 120 bytes and
  // the second map starts at byte 68.
  const size_t bytes = 8 + 4 * static_cast<size_t>(MapEntries(g));
  if (!g->heights) {
    g->heights = static_cast<uint8_t*>(std::calloc(bytes, 1));
    if (!g->heights) return nullptr;
    const uint32_t offsets[2] = {8, 8 + 2 * static_cast<uint32_t>(MapEntries(g))};
    std::memcpy(g->heights, offsets, 8);
    // Without this the drawable test would find a buffer the origin does not know and refuse the
    // grid.
    for (GridOrigin& o : g_gridOrigins)
      if (o.record == g) o.heights = g->heights;
  }
  // The offsets live in script-visible memory: anything but the two maps is reset.
  uint32_t offsets[2];
  std::memcpy(offsets, g->heights, 8);
  const uint32_t a = 8, b = 8 + 2 * static_cast<uint32_t>(MapEntries(g));
  // Both orders are valid because each water step swaps them. A reset restores the first order and
  // leaves the heights untouched.
  if (!((offsets[0] == a && offsets[1] == b) || (offsets[0] == b && offsets[1] == a))) {
    offsets[0] = a, offsets[1] = b;
    std::memcpy(g->heights, offsets, 8);
  }
  return g->heights;
}

// Map 0 is the one a blob marks and the next water step overwrites; map 1 is the one whose
// neighbours that step reads. Call Heights first, since it creates the buffer and checks the
// offsets used here.
int16_t* Map(EffectGrid* g, int which) {
  uint32_t offsets[2];
  std::memcpy(offsets, g->heights, 8);
  return reinterpret_cast<int16_t*>(g->heights + offsets[which]);
}

}  // namespace

EffectGrid* CreateEffectGrid(Plane* dst, const Rect& dstRect, Plane* src, const Rect& srcRect) {
  if (!dst || !src || GetPlaneBitCount(dst) != GetPlaneBitCount(src) || PixelBytes(dst) < 1)
    return nullptr;
  Rect d, s;
  if (!ClipEffectRect(dst, dstRect, &d) || !ClipSourceToPlane(src, srcRect, &s)) return nullptr;
  auto* g = static_cast<EffectGrid*>(std::calloc(1, sizeof(EffectGrid)));
  if (!g) return nullptr;
  g->dst = dst, g->src = src;
  g->dstLeft = d.left, g->dstTop = d.top;
  g->srcLeft = s.left, g->srcTop = s.top;
  g->srcW = s.right - s.left, g->srcH = s.bottom - s.top;
  // Leftover pixels belong to no cell: a width of 100 gives 12 columns and the last 4 pixels are
  // not drawn. Under 8 pixels the count is 0, yet the record is still made.
  g->columns = (d.right - d.left) / 8, g->rows = (d.bottom - d.top) / 8;
  const size_t points = static_cast<size_t>(g->rows + 1) * (g->columns + 1);
  // Until something fills the mesh, its zeros make every point name the source rectangle's
  // top-left pixel.
  g->mesh = static_cast<int32_t*>(std::calloc(points, 8));
  if (!g->mesh) {
    std::free(g);
    return nullptr;
  }
  return g;
}

void DeleteEffectGrid(EffectGrid* grid) {
  if (!grid) return;
  for (GridOrigin& o : g_gridOrigins)
    if (o.record == grid) {
      // Free what the grid was made with, whatever a script wrote into the record.
      std::free(o.heights);
      std::free(o.mesh);
      // Clearing the origin keeps a later grid allocated at the same address from matching a stale
      // entry.
      o = GridOrigin{};
      std::free(grid);
      return;
    }
  std::free(grid->heights);
  std::free(grid->mesh);
  std::free(grid);
}

int32_t RenderEffectGrid(EffectGrid* g) {
  if (!HasCells(g)) return 1;
  const int b = PixelBytes(g->src);
  const uint8_t* top = UncheckedPixelAddress(g->src, g->srcLeft, g->srcTop);
  ptrdiff_t step = -g->src->stride;
  const ByteRegion read = {top, -g->src->stride, g->srcH, g->srcW * b};
  const ByteRegion written = {UncheckedPixelAddress(g->dst, g->dstLeft, g->dstTop),
                              -g->dst->stride, g->rows * 8, g->columns * 8 * b};
  // The mesh may send any destination pixel to any source pixel, so no drawing order would protect
  // shared memory; the source is copied first and then read with the copy's own row step.
  if (RegionsOverlap(read, written)) {
    uint8_t* copy = GrowBlitScratch(static_cast<size_t>(read.rows) * read.bytes);
    if (!copy) return 0;
    SnapshotRegion(read, copy);
    top = copy;
    step = read.bytes;
  }
  const int64_t sw = g->srcW, sh = g->srcH;
  // Each call writes only the eight destination rows of its own cell row, so the calls do not
  // depend on one another's order.
  RunCopyRows(g->rows, g->columns * 64, [&](int32_t cy) {
    for (int32_t cx = 0; cx < g->columns; ++cx) {
      const int32_t* p00 = Point(g, cy, cx);
      const int32_t* p10 = Point(g, cy, cx + 1);
      const int32_t* p01 = Point(g, cy + 1, cx);
      const int32_t* p11 = Point(g, cy + 1, cx + 1);
      // Here l is the position at the left edge of the current pixel row and s its step per pixel;
      // dl and ds are their changes per row. Corners 0, 800 (right), 1600 (below) and 4000
      // (opposite) give s = 100, dl = 200, ds = 25, so pixel (2, 4) gets 800 + 2 x 200 = 1200.
      int64_t l[2], s[2], dl[2], ds[2];
      for (int k = 0; k < 2; ++k) {
        l[k] = p00[k];
        dl[k] = (int64_t{p01[k]} - p00[k]) >> 3;
        s[k] = (int64_t{p10[k]} - p00[k]) >> 3;
        ds[k] = (((int64_t{p11[k]} - p01[k]) >> 3) - s[k]) >> 3;
      }
      for (int32_t py = 0; py < 8; ++py) {
        uint8_t* out = UncheckedPixelAddress(g->dst, g->dstLeft + 8 * cx, g->dstTop + 8 * cy + py);
        for (int32_t px = 0; px < 8; ++px, out += b) {
          const int64_t vx = l[0] + px * s[0], vy = l[1] + px * s[1];
          // The mask yields 0 to 2047 even for negative values, so the scaled result stays below
          // the source size. For a width of 640, 131072 becomes 512 and then pixel 160, undoing
          // ToGrid.
          const int64_t x = ((vx >> 8) & 2047) * sw / 2048, y = ((vy >> 8) & 2047) * sh / 2048;
          const uint8_t* in = top + y * step + x * b;
          for (int c = 0; c < b; ++c) out[c] = in[c];
        }
        for (int k = 0; k < 2; ++k) l[k] += dl[k], s[k] += ds[k];
      }
    }
  });
  return 1;
}

void FillGridRotate(EffectGrid* g, int32_t cx, int32_t cy, int32_t scale, int32_t angle) {
  if (!HasCells(g)) return;
  const int64_t s = Sine(angle), c = Cosine(angle);
  for (int32_t i = 0; i <= g->rows; ++i)
    for (int32_t j = 0; j <= g->columns; ++j) {
      const int64_t m = int64_t{j} * g->srcW / g->columns - cx;
      const int64_t n = int64_t{i} * g->srcH / g->rows - cy;
      // The mesh maps destination to source, so scale stretches the distance read: 65536 leaves it
      // alone, while 131072 doubles it and makes the picture appear half as large. The point (cx,
      // cy) stays fixed.
      const int64_t x = cx + ((scale * ((m * c - n * s) >> 16)) >> 16);
      const int64_t y = cy + ((scale * ((n * c + m * s) >> 16)) >> 16);
      int32_t* p = Point(g, i, j);
      p[0] = ToGrid(x, g->srcW), p[1] = ToGrid(y, g->srcH);
    }
}

void FillGridLand(EffectGrid* g, int32_t a, int32_t heading, int32_t tilt) {
  if (!HasCells(g)) return;
  const int64_t cb = Cosine(heading), sb = Sine(heading), cc = Cosine(tilt), sc = Sine(tilt);
  for (int32_t i = 0; i <= g->rows; ++i)
    for (int32_t j = 0; j <= g->columns; ++j) {
      const int64_t l = 8 * int64_t{j} - 8 * int64_t{g->columns / 2};
      const int64_t m = 8 * int64_t{i} - 8 * int64_t{g->rows / 2};
      // The pixel offset from the middle, with a fixed depth of 300, is turned by heading here and
      // by tilt below.
      const int64_t t = (cb * l + sb * 300) >> 16, e = (cb * 300 - sb * l) >> 16;
      int64_t o = (cc * m - sc * t) >> 16;
      // Dividing by o gives the perspective. Its absolute value mirrors points beyond the horizon,
      // and 0 becomes 1 to allow the division. With a = 400, h = 30 and o = 150 the position is
      // 12000 / 150 / 40 = 2.
      o = o < 0 ? -o : o;
      if (o == 0) o = 1;
      const int64_t h = (sc * m + cc * t) >> 16;
      int32_t* p = Point(g, i, j);
      p[0] = ToGrid(a * h / o / 40, g->srcW), p[1] = ToGrid(a * e / o / 40, g->srcH);
    }
}

void FillGridBall(EffectGrid* g, int32_t a, int32_t angleB, int32_t angleC) {
  if (!HasCells(g)) return;
  const int64_t cb = Cosine(angleB), sb = Sine(angleB), cc = Cosine(angleC), sc = Sine(angleC);
  for (int32_t i = 0; i <= g->rows; ++i)
    for (int32_t j = 0; j <= g->columns; ++j) {
      const int64_t f = 8 * int64_t{i} - 8 * int64_t{g->rows / 2};
      const int64_t u = 8 * (int64_t{j} - g->columns / 2);
      const int64_t p = (300 * cb - f * sb) >> 16, q = (300 * sb + f * cb) >> 16;
      const int64_t y3 = (cc * p - sc * u) >> 16, x3 = (sc * p + cc * u) >> 16;
      // Dividing by the vector's length puts the point on a sphere of radius a: components 30, 40
      // and 0 have length 50, so a = 100 gives positions 60 and 80.
      const double d = std::sqrt(static_cast<double>(q * q + y3 * y3 + x3 * x3));
      int32_t* pt = Point(g, i, j);
      pt[0] = ToGrid(Truncate(a * static_cast<double>(x3) / d), g->srcW);
      pt[1] = ToGrid(Truncate(a * static_cast<double>(y3) / d), g->srcH);
    }
}

void FillGridWhirl(EffectGrid* g, int32_t twist) {
  if (!HasCells(g)) return;
  const double cw = static_cast<double>(g->srcW) / g->columns;
  const double ch = static_cast<double>(g->srcH) / g->rows;
  for (int32_t i = 0; i <= g->rows; ++i)
    for (int32_t j = 0; j <= g->columns; ++j) {
      const double e = i - g->rows / 2, h = j - g->columns / 2;
      double angle;
      // A zero h cannot be divided by, so straight up and down are set by hand. Elsewhere atan
      // covers only half a turn, and kPi is added for the left half.
      if (h == 0) angle = e <= 0 ? 3 * kPi / 2 : kPi / 2;
      else angle = std::atan(e / h) + (h < 0 ? kPi : 0);
      const double m = std::sqrt(e * e + h * h);
      // The added angle is in radians and fades with distance in cells: a twist of 6 adds 6 at the
      // centre and 2 at distance 2.
      const double r = twist / (m + 1) + angle;
      int32_t* p = Point(g, i, j);
      p[0] = ToGrid(int64_t{Truncate(std::cos(r) * m * cw)} + g->srcW / 2, g->srcW);
      p[1] = ToGrid(int64_t{Truncate(std::sin(r) * m * ch)} + g->srcH / 2, g->srcH);
    }
}

void FillGridRaster(EffectGrid* g, int32_t phase, int32_t wavelength, int32_t amplitude) {
  if (!HasCells(g)) return;
  uint32_t d = static_cast<uint32_t>(phase) & 0xFFFFFF, k = 0;
  if (wavelength != 0) {
    // d counts sine steps with 8 fraction bits, so a full wave is 2048 x 256 = 0x80000. Phase 16
    // of wavelength 64 gives 131072, index 512, a quarter wave.
    const int32_t product = static_cast<int32_t>(d * 0x80000u);
    d = static_cast<uint32_t>(static_cast<int64_t>(product) / wavelength);
    // The step covers one grid row of 8 pixels. Wavelength 64 gives 65536, or 256 sine steps, so
    // the wave repeats after 8 rows. With wavelength 0, k stays 0 and all rows shift equally.
    k = static_cast<uint32_t>(0x80000 / wavelength) * 8u;
  }
  for (int32_t i = 0; i <= g->rows; ++i) {
    const int64_t e = g_sineTable[(static_cast<int32_t>(d) >> 8) & 2047];
    const int32_t y = ToGrid(int64_t{i} * g->srcH / g->rows, g->srcH);
    for (int32_t j = 0; j <= g->columns; ++j) {
      int32_t* p = Point(g, i, j);
      p[0] = ToGrid(((amplitude * e) >> 16) + int64_t{j} * g->srcW / g->columns, g->srcW);
      p[1] = y;
    }
    d += k;
  }
}

int32_t FillGridBlob(EffectGrid* g, int32_t x, int32_t y, int32_t radius, int32_t depth) {
  if (!HasCells(g)) return 1;
  if (!Heights(g)) return 0;
  // Pixels become cells, rounded up: radius 20 gives 3. When r is 0 or less the loops below are
  // empty, so the division by r never meets 0.
  const int64_t r = (int64_t{radius} + 7) >> 3;
  auto centre = [&](int32_t v, int32_t count) -> int64_t {
    if (v >= 0) return (int64_t{v} + 7) >> 3;
    const int64_t range = count - 2 * r;
    if (range <= 0) return count / 2;
    // With 40 columns and r = 3 the range is 34, so the centre falls between 4 and 37.
    return EffectRand() % range + r + 1;
  };
  const int64_t cx = centre(x, g->columns), cy = centre(y, g->rows);
  int16_t* map = Map(g, 0);
  const int64_t stride = g->columns + 3;
  // Only the offsets that stay on the grid: cy + i from 0 to rows, cx + j from 0 to columns.
  const int64_t i0 = std::max(-r, -cy), i1 = std::min(r - 1, g->rows - cy);
  const int64_t j0 = std::max(-r, -cx), j1 = std::min(r - 1, g->columns - cx);
  for (int64_t i = i0; i <= i1; ++i)
    for (int64_t j = j0; j <= j1; ++j) {
      const double dist = std::sqrt(static_cast<double>(i * i + j * j));
      if (dist > static_cast<double>(r)) continue;
      // The heights form a cone, depth at the centre and 0 at the rim: r = 4, depth 100 and
      // distance 2 store 50. They replace what the map held, and the mesh stays unchanged until a
      // water step.
      const int32_t v = Truncate((static_cast<double>(r) - dist) * depth / static_cast<double>(r));
      map[(cy + i + 1) * stride + cx + j + 1] = static_cast<int16_t>(v);
    }
  return 1;
}

int32_t FillGridWater(EffectGrid* g) {
  if (!HasCells(g)) return 1;
  if (!Heights(g)) return 0;
  int16_t* a = Map(g, 0);
  const int16_t* b = Map(g, 1);
  const int32_t stride = g->columns + 3;
  for (int32_t i = 1; i <= g->rows + 1; ++i)
    for (int32_t j = 1; j <= g->columns + 1; ++j) {
      const int16_t* n = b + i * stride + j;
      // Neighbours come only from the other map, so writing a in place cannot disturb later
      // points. The zero outer ring stands in for neighbours beyond the edge.
      const int32_t sum = n[-stride - 1] + n[-stride] + n[-stride + 1] + n[-1] + n[1] +
                          n[stride - 1] + n[stride] + n[stride + 1];
      const int16_t t = static_cast<int16_t>((sum >> 2) - a[i * stride + j]);
      // Damping removes an eighth: eight neighbours of 8 over an old height of 0 give t = 16 and
      // store 14. Positive values below 8 lose nothing.
      a[i * stride + j] = static_cast<int16_t>(t - (t >> 3));
    }
  uint32_t offsets[2];
  std::memcpy(offsets, g->heights, 8);
  // Swapping the offsets makes the map just written the neighbour source of the next step, without
  // copying heights.
  std::swap(offsets[0], offsets[1]);
  std::memcpy(g->heights, offsets, 8);
  const int16_t* h = a;  // the map just written
  for (int32_t i = 0; i <= g->rows; ++i)
    for (int32_t j = 0; j <= g->columns; ++j) {
      const int16_t* e = h + (i + 1) * stride + j + 1;
      int32_t* p = Point(g, i, j);
      // The slope toward the right and lower neighbours shifts the position: heights 14 and 10
      // read 4 pixels further right. Flat water leaves the picture undistorted.
      p[0] = ToGrid(int64_t{j} * g->srcW / g->columns + e[0] - e[1], g->srcW);
      p[1] = ToGrid(int64_t{i} * g->srcH / g->rows + e[0] - e[stride], g->srcH);
    }
  return 1;
}

EffectGrid* InitEffectGridSlot(uint32_t slot, uint32_t dstPlane, const Rect* dstRect,
                               uint32_t srcPlane, const Rect* srcRect) {
  if (slot >= EFFECT_GRID_SLOTS) return nullptr;
  // The old grid goes before the new one is tried, so a failed call leaves the slot empty.
  FreeEffectGridSlot(slot);
  Plane* dst = GetPlane(dstPlane);
  Plane* src = GetPlane(srcPlane);
  EffectGrid* g = CreateEffectGrid(dst, dstRect ? *dstRect : WholePlaneRect(dst), src,
                                   srcRect ? *srcRect : WholePlaneRect(src));
  if (!g) return nullptr;
  g_effectGrids[slot] = g;
  g_gridOrigins[slot] = {g, dstPlane, srcPlane, dst, src, GetPlaneBitCount(dst),
                         GetPlaneBitCount(src), g->columns, g->rows, g->mesh, nullptr};
  return g;
}

int32_t FreeEffectGridSlot(uint32_t slot) {
  if (slot >= EFFECT_GRID_SLOTS) return 0;
  // This must run before the origin is cleared, because deletion finds the original buffers there.
  // An empty slot passes null and still returns 1.
  DeleteEffectGrid(g_effectGrids[slot]);
  g_effectGrids[slot] = nullptr;
  g_gridOrigins[slot] = GridOrigin{};
  return 1;
}

EffectGrid* EffectGridInSlot(uint32_t slot) {
  return slot < EFFECT_GRID_SLOTS ? g_effectGrids[slot] : nullptr;
}

bool EffectGridDrawable(uint32_t slot) {
  const EffectGrid* g = EffectGridInSlot(slot);
  if (!g) return false;
  const GridOrigin& o = g_gridOrigins[slot];
  Plane* dst = GetPlane(o.dstPlane);
  Plane* src = GetPlane(o.srcPlane);
  // Planes are looked up afresh by number, and the record's pointers are only compared, so a stale
  // pointer is not followed here.
  if (!dst || dst != o.dst || dst != g->dst || GetPlaneBitCount(dst) != o.dstBits) return false;
  if (!src || src != o.src || src != g->src || GetPlaneBitCount(src) != o.srcBits) return false;
  if (g->mesh != o.mesh || g->heights != o.heights) return false;
  // The mesh was sized from these counts; a larger value would send the renderer past its end.
  if (g->columns != o.columns || g->rows != o.rows) return false;
  const int64_t dw = GetPlaneWidth(dst), dh = GetPlaneHeight(dst);
  const int64_t sw = GetPlaneWidth(src), sh = GetPlaneHeight(src);
  // The sums are made in 64 bits so that huge values written by a script cannot wrap and pass.
  return g->dstLeft >= 0 && g->dstTop >= 0 && g->dstLeft + int64_t{g->columns} * 8 <= dw &&
         g->dstTop + int64_t{g->rows} * 8 <= dh && g->srcLeft >= 0 && g->srcTop >= 0 &&
         g->srcW >= 1 && g->srcH >= 1 && g->srcLeft + int64_t{g->srcW} <= sw &&
         g->srcTop + int64_t{g->srcH} <= sh;
}
