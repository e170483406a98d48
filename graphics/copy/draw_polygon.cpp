// Polygons filled by scanlines: the polygon clipped to the band of rows, its edges, and
// each row's crossings filled in pairs.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>

#include "graphics/copy/copy_plane.h"
#include "graphics/copy/draw.h"
#include "graphics/copy/draw_geometry.h"
#include "graphics/copy/draw_pixels.h"

namespace {

// The crossing of the edge from a towards b with row r.
PolygonPoint Crossing(const PolygonPoint& a, const PolygonPoint& b, int32_t r) {
  const int64_t x = a.x + draw::MulDiv(int64_t{b.x} - a.x, int64_t{r} - a.y, int64_t{b.y} - a.y);
  return {static_cast<int32_t>(x), r};
}

}  // namespace

int32_t ClipPolygonBand(PolygonPoint* out, const PolygonPoint* points, int32_t count,
                        int32_t top, int32_t bottom) {
  const int32_t last_row = bottom - 1;
  // -1 above the band, 0 inside, 1 below.
  const auto side = [&](const PolygonPoint& p) { return p.y < top ? -1 : p.y > last_row ? 1 : 0; };
  const auto boundary = [&](int s) { return s < 0 ? top : last_row; };
  int32_t n = 0;
  if (count > 0 && side(points[0]) == 0) out[n++] = points[0];
  for (int32_t i = 1; i <= count && count > 0; ++i) {
    const PolygonPoint& a = points[i - 1];
    const PolygonPoint& b = points[i % count];
    const int sa = side(a), sb = side(b);
    if (sa == 0 && sb == 0) {
      out[n++] = b;
    } else if (sa == 0) {
      out[n++] = Crossing(a, b, boundary(sb));
    } else if (sb == 0) {
      out[n++] = Crossing(b, a, boundary(sa));
      out[n++] = b;
    } else if (sa != sb) {
      out[n++] = Crossing(a, b, boundary(sa));
      out[n++] = Crossing(a, b, boundary(sb));
    }
  }
  return n;
}

int32_t BuildEdgeList(PolygonEdge* edges, const PolygonPoint* vertices, int32_t n) {
  int32_t count = 0;
  for (int32_t i = 0; i < n; ++i) {
    PolygonPoint a = vertices[i], b = vertices[(i + 1) % n];
    if (a.y == b.y) continue;
    if (a.y > b.y) std::swap(a, b);
    edges[count++] = {int64_t{a.x} * 65536, a.y, b.y,
                      (int64_t{b.x} - a.x) * 65536 / (int64_t{b.y} - a.y), 0};
  }
  return count;
}

int32_t FillPolygon(Plane* plane, const PolygonPoint* points, int32_t count, uint32_t colour) {
  if (!plane || !points || count < 3) return 0;
  // The clip buffer holds two vertices per edge, the edge list one record per vertex and
  // the crossings one per edge; all are refused rather than sized by a wrapped product.
  constexpr size_t kPerPoint = 2 * (sizeof(PolygonPoint) + sizeof(PolygonEdge) + sizeof(int64_t));
  if (static_cast<size_t>(count) > SIZE_MAX / kPerPoint) return 0;
  const size_t most = 2 * static_cast<size_t>(count);
  std::unique_ptr<PolygonPoint[]> vertices(new (std::nothrow) PolygonPoint[most]);
  std::unique_ptr<PolygonEdge[]> edges(new (std::nothrow) PolygonEdge[most]);
  std::unique_ptr<int64_t[]> crossings(new (std::nothrow) int64_t[most]);
  if (!vertices || !edges || !crossings) return 0;
  const int32_t left = std::max(plane->clip.left, 0);
  const int32_t right = std::min(plane->clip.right, GetPlaneWidth(plane));
  const int32_t top = std::max(plane->clip.top, 0);
  const int32_t bottom = std::min(plane->clip.bottom, GetPlaneHeight(plane));
  const int32_t n = ClipPolygonBand(vertices.get(), points, count, top, bottom);
  const int32_t edge_count = BuildEdgeList(edges.get(), vertices.get(), n);
  const int bits = GetPlaneBitCount(plane);
  const int bytes = bits >= 8 && bits % 8 == 0 ? bits / 8 : 0;
  draw::WithPixelRule(bytes, colour, colour >> 24, true, [&](const auto& px) {
    for (int32_t y = top; y < bottom; ++y) {
      int32_t found = 0;
      for (int32_t e = 0; e < edge_count; ++e) {
        PolygonEdge& edge = edges[e];
        if (y == edge.top) edge.active = 1;
        if (y == edge.bottom) edge.active = 0;
        if (!edge.active) continue;
        // Insertion into the sorted crossings of the row.
        int32_t k = found++;
        for (; k > 0 && crossings[k - 1] > edge.x; --k) crossings[k] = crossings[k - 1];
        crossings[k] = edge.x;
        edge.x += edge.step;
      }
      for (int32_t k = 0; k + 1 < found; k += 2) {
        const int64_t xs = crossings[k] >> 16, xe = crossings[k + 1] >> 16;
        // Nothing of the span lies in the columns of the clip (an empty clip included: its
        // left edge may lie past the plane).
        const int64_t from = std::max<int64_t>(xs, left), to = std::min<int64_t>(xe, right - 1);
        if (from > to) continue;
        draw::BlendSpan(UncheckedPixelAddress(plane, static_cast<int32_t>(from), y),
                        static_cast<int32_t>(to - from + 1), px);
      }
    }
  });
  return 1;
}
