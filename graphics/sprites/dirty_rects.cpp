// The dirty-rectangle list and its copy.
#include "graphics/sprites/dirty_rects.h"

#include <algorithm>
#include <cstring>

#include "graphics/copy/copy_plane.h"
#include "graphics/sprites/rects.h"

Rect g_dirtyRects[DIRTY_RECT_MAX];
int32_t g_dirtyRectCount;
DirtySpanHook g_dirtySpanHook;

void ClearDirtyRects() { g_dirtyRectCount = 0; }

int32_t AddDirtyRect(const Rect* rect) {
  if (!rect) return 0;
  if (g_dirtyRectCount < DIRTY_RECT_MAX) {
    g_dirtyRects[g_dirtyRectCount++] = *rect;
    return 1;
  }
  Rect box = *rect;
  for (int32_t i = 0; i < g_dirtyRectCount; ++i) box = UnionRects(box, g_dirtyRects[i]);
  g_dirtyRects[0] = box;
  g_dirtyRectCount = 1;
  return 0;
}

namespace {

// The pixel rule of one depth pair, applied to one row span.
enum class SpanRule { kNone, kBytes, kPalette };

SpanRule RuleFor(int32_t dst_bits, int32_t src_bits) {
  if (dst_bits == src_bits && dst_bits >= 8) return SpanRule::kBytes;
  if (src_bits == 8 && (dst_bits == 24 || dst_bits == 32)) return SpanRule::kPalette;
  return SpanRule::kNone;
}

void CopySpan(SpanRule rule, uint8_t* d, const uint8_t* s, int32_t n, int dst_bytes,
              const RgbQuad* palette) {
  if (rule == SpanRule::kBytes) {
    std::memcpy(d, s, static_cast<size_t>(n) * dst_bytes);
    return;
  }
  for (int32_t i = 0; i < n; ++i, d += dst_bytes) {
    const RgbQuad& q = palette[s[i]];
    d[0] = q.blue, d[1] = q.green, d[2] = q.red;
  }
}

// The sweep's work lists, kept here so that a copy allocates nothing (every call runs
// under the builtin lock).
int32_t g_pending[DIRTY_RECT_MAX];
int32_t g_active[DIRTY_RECT_MAX];

}  // namespace

int32_t CopyDirtyRects(Plane* dst, int32_t x, int32_t y, const Plane* src, const Rect* srcRect) {
  if (g_dirtyRectCount == 0) return 1;
  if (!dst || !src) return 0;
  const int32_t src_w = GetPlaneWidth(src), src_h = GetPlaneHeight(src);
  Rect s = srcRect ? *srcRect : Rect{0, 0, src_w, src_h};

  // The destination area, in 64 bits so that no script extent overflows.
  const int64_t left = std::max<int64_t>(x, dst->clip.left);
  const int64_t top = std::max<int64_t>(y, dst->clip.top);
  const int64_t right = std::min<int64_t>(int64_t{x} + (int64_t{s.right} - s.left), dst->clip.right);
  const int64_t bottom = std::min<int64_t>(int64_t{y} + (int64_t{s.bottom} - s.top), dst->clip.bottom);
  if (right <= left || bottom <= top) return 0;
  Rect area = {static_cast<int32_t>(left), static_cast<int32_t>(top),
               static_cast<int32_t>(right), static_cast<int32_t>(bottom)};
  s.left += area.left - x;
  s.top += area.top - y;

  if (srcRect) {
    s.right = s.left + (area.right - area.left);
    s.bottom = s.top + (area.bottom - area.top);
    const Rect before = s;
    if (!IntersectRects(&s, before, Rect{0, 0, src_w, src_h})) return 0;
    // A source raised to the plane's edge moves the destination with it, so that page
    // pixel u keeps showing source pixel u minus the origin.
    area.left += s.left - before.left;
    area.top += s.top - before.top;
    area.right = std::min(area.right, area.left + (s.right - s.left));
    area.bottom = std::min(area.bottom, area.top + (s.bottom - s.top));
    if (IsEmptyRect(area)) return 0;
  }

  int32_t pending = 0;
  for (int32_t i = 0; i < g_dirtyRectCount; ++i) {
    Rect& r = g_dirtyRects[i];
    if (!IntersectRects(&r, r, area)) continue;
    if (RectsEqual(r, area)) {
      CopyPlane(dst, area.left, area.top, src, s.left, s.top, area.right - area.left,
                area.bottom - area.top);
      g_dirtyRectCount = 0;
      return 1;
    }
    g_pending[pending++] = i;
  }

  const SpanRule rule = RuleFor(GetPlaneBitCount(dst), GetPlaneBitCount(src));
  if (rule != SpanRule::kNone && pending > 0) {
    RgbQuad palette[256] = {};
    if (GetPlaneBitCount(src) == 8) {
      // An 8-bit plane's header block always has room for 256 entries.
      std::memcpy(palette, GetPlanePaletteEntries(src), sizeof palette);
    }
    const int dst_bytes = GetPlaneBitCount(dst) / 8;
    const int32_t shift_x = s.left - area.left, shift_y = s.top - area.top;
    // Pending rectangles by top; the active set is kept sorted by left edge on insertion
    // (a newcomer after those of an equal or smaller left), not re-sorted on every row.
    std::stable_sort(g_pending, g_pending + pending, [](int32_t a, int32_t b) {
      return g_dirtyRects[a].top < g_dirtyRects[b].top;
    });
    int32_t next = 0, active = 0;
    for (int32_t row = area.top; row < area.bottom; ++row) {
      int32_t kept = 0;
      for (int32_t k = 0; k < active; ++k)
        if (g_dirtyRects[g_active[k]].bottom != row) g_active[kept++] = g_active[k];
      active = kept;
      for (; next < pending && g_dirtyRects[g_pending[next]].top == row; ++next) {
        const int32_t index = g_pending[next];
        const int32_t left = g_dirtyRects[index].left;
        int32_t at = active;
        while (at > 0 && g_dirtyRects[g_active[at - 1]].left > left) --at;
        std::memmove(g_active + at + 1, g_active + at, (active - at) * sizeof g_active[0]);
        g_active[at] = index;
        ++active;
      }
      // Pieces of the walk that follow on from each other are copied as one span.
      int32_t c = area.left, run = area.left;
      auto copy_run = [&] {
        if (run >= c) return;
        CopySpan(rule, UncheckedPixelAddress(dst, run, row),
                 UncheckedPixelAddress(src, run + shift_x, row + shift_y), c - run, dst_bytes,
                 palette);
        if (g_dirtySpanHook) g_dirtySpanHook(run, c, row);
      };
      for (int32_t k = 0; k < active; ++k) {
        const Rect& r = g_dirtyRects[g_active[k]];
        if (r.right <= c) continue;
        if (r.left > c) {
          copy_run();
          run = c = r.left;
        }
        c = r.right;
      }
      copy_run();
    }
  }
  g_dirtyRectCount = 0;
  return 1;
}
