// gradation (the mean of the four neighbours) and mosaic (blocks of one colour), both from a
// separate source read as it was before the call.
#include <algorithm>

#include "graphics/copy/copy_geometry.h"
#include "graphics/copy/copy_plane.h"
#include "graphics/effects/effect_pixels.h"
#include "graphics/effects/effects.h"

namespace {

bool ClipSourceArea(Plane* dst, int32_t x, int32_t y, const Plane* src, const Rect& srcRect,
                    CopyArea* area) {
  if (!ClipCopy(dst, x, y, src, srcRect.left, srcRect.top, RectWidth(srcRect),
                RectHeight(srcRect), area))
    return false;
  return ReadSourceBeforeWrites(area, PixelBytes(src), PixelBytes(dst));
}

struct Gradation {
  const CopyArea& a;
  template <int SB, int DB>
  void Run() const {
    using P = PixelPair<SB, DB>;
    for (int32_t j = 0; j < a.rows; ++j) {
      const uint8_t* row = a.src + ptrdiff_t{j} * a.src_step;
      const uint8_t* up = j > 0 ? row - a.src_step : row;
      const uint8_t* down = j + 1 < a.rows ? row + a.src_step : row;
      uint8_t* out = a.dst + ptrdiff_t{j} * a.dst_step;
      for (int32_t i = 0; i < a.columns; ++i) {
        const ptrdiff_t at = ptrdiff_t{i} * SB;
        const ptrdiff_t left = i > 0 ? at - SB : at;
        const ptrdiff_t right = i + 1 < a.columns ? at + SB : at;
        int32_t n[4][4], mean[4];
        P::Load(up + at, n[0]);
        P::Load(down + at, n[1]);
        P::Load(row + left, n[2]);
        P::Load(row + right, n[3]);
        for (int c = 0; c < P::kChannels; ++c)
          mean[c] = (n[0][c] + n[1][c] + n[2][c] + n[3][c]) >> 2;
        P::Store(out + ptrdiff_t{i} * DB, mean);
      }
    }
  }
};

struct Mosaic {
  const CopyArea& a;
  int32_t cw, ch;
  template <int SB, int DB>
  void Run() const {
    using P = PixelPair<SB, DB>;
    auto at = [&](int32_t i, int32_t j) { return a.src + ptrdiff_t{j} * a.src_step + ptrdiff_t{i} * SB; };
    for (int32_t by = 0; by < a.rows; by += ch) {
      const int32_t bh = std::min(ch, a.rows - by);
      // A shorter last block row reads its top row for the bottom one.
      const int32_t bottom = bh < ch ? by : by + bh - 1;
      uint8_t* first = a.dst + ptrdiff_t{by} * a.dst_step;
      for (int32_t bx = 0; bx < a.columns; bx += cw) {
        const int32_t bw = std::min(cw, a.columns - bx);
        int32_t p[4][4], mean[4];
        P::Load(at(bx, by), p[0]);
        P::Load(at(bx, bottom), p[1]);
        if (bw < cw) {  // a narrower last block: its left column only
          for (int c = 0; c < P::kChannels; ++c) mean[c] = (p[0][c] + p[1][c]) >> 1;
        } else {
          P::Load(at(bx + bw - 1, by), p[2]);
          P::Load(at(bx + bw - 1, bottom), p[3]);
          for (int c = 0; c < P::kChannels; ++c)
            mean[c] = (p[0][c] + p[1][c] + p[2][c] + p[3][c]) >> 2;
        }
        for (int32_t i = 0; i < bw; ++i) P::Store(first + ptrdiff_t{bx + i} * DB, mean);
      }
      // The block row's first row, copied to its further rows (a 24 -> 32 destination keeps
      // its own alpha, so only the written bytes are copied there).
      for (int32_t j = 1; j < bh; ++j) {
        uint8_t* row = first + ptrdiff_t{j} * a.dst_step;
        for (int32_t i = 0; i < a.columns; ++i) {
          int32_t c[4];
          PixelPair<DB, DB>::Load(first + ptrdiff_t{i} * DB, c);
          P::Store(row + ptrdiff_t{i} * DB, c);
        }
      }
    }
  }
};

}  // namespace

int32_t ApplyGradation(Plane* dst, int32_t x, int32_t y, const Plane* src, const Rect& srcRect) {
  if (!dst || !src || PixelBytes(dst) < 1 || PixelBytes(src) < 1) return 0;
  CopyArea area;
  if (!ClipSourceArea(dst, x, y, src, srcRect, &area)) return 0;
  return DispatchPixelPair(PixelBytes(src), PixelBytes(dst), Gradation{area}) ? 1 : 0;
}

int32_t ApplyMosaic(Plane* dst, int32_t x, int32_t y, const Plane* src, const Rect& srcRect,
                    int32_t cellWidth, int32_t cellHeight) {
  if (!dst || !src || PixelBytes(dst) < 1 || PixelBytes(src) < 1) return 0;
  // A cell size below 1 counts as 1: zero-wide blocks would never advance.
  const int32_t cw = std::max(cellWidth, 1), ch = std::max(cellHeight, 1);
  if (cw <= 1 && ch <= 1)
    return CopyPlane(dst, x, y, src, srcRect.left, srcRect.top, RectWidth(srcRect),
                     RectHeight(srcRect));
  CopyArea area;
  if (!ClipSourceArea(dst, x, y, src, srcRect, &area)) return 0;
  return DispatchPixelPair(PixelBytes(src), PixelBytes(dst), Mosaic{area, cw, ch}) ? 1 : 0;
}
