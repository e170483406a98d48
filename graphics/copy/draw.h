// Drawing into planes with a colour 0xAARRGGBB whose top byte is the opacity: filled
// rectangles, lines (antialiased unless horizontal or vertical) and polygons filled by
// scanlines, into 8-, 16-, 24- and 32-bit planes; 1- and 4-bit planes are not drawn into.
// Every routine clips first and then addresses only pixels inside the plane.
#pragma once

#include <cstdint>

#include "graphics/planes/plane.h"

// Blends the rectangle (x, y, x + width, y + height), clipped to the plane's clip
// rectangle, with the colour at opacity colour >> 24; its rows run in parallel. 1, or 0
// for a null plane or an empty intersection.
int32_t FillPlaneRectAlpha(Plane* plane, int32_t x, int32_t y, int32_t width, int32_t height,
                           uint32_t colour);
// Draws the line from (x0, y0) to (x1, y1), its ends clipped to the plane's bounds (not to
// the clip rectangle): horizontal and vertical lines solid, others antialiased over pairs
// of pixels. 1, or 0 for a null plane or a line wholly outside the plane.
int32_t DrawLine(Plane* plane, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour);

// A vertex of a polygon, as scripts lay out their point lists.
struct PolygonPoint {
  int32_t x, y;
};
// Fills the closed polygon of count points inside the clip rectangle by scanlines. 1, or
// 0 for a null plane or point list, a count below 3, or vertex buffers that cannot be made.
int32_t FillPolygon(Plane* plane, const PolygonPoint* points, int32_t count, uint32_t colour);

// The part of the closed polygon between the rows top and bottom - 1: at most 2 x count
// vertices written to out; returns their number.
int32_t ClipPolygonBand(PolygonPoint* out, const PolygonPoint* points, int32_t count,
                        int32_t top, int32_t bottom);
// A polygon edge that is not horizontal: x at its upper row and its step per row in 16.16,
// the rows it spans (lower one excluded), and whether it is active on the current row.
struct PolygonEdge {
  int64_t x;
  int32_t top, bottom;
  int64_t step;
  int32_t active;
};
// One record for each pair of consecutive vertices (the last back to the first) that
// differ in y; returns their number, at most n.
int32_t BuildEdgeList(PolygonEdge* edges, const PolygonPoint* vertices, int32_t n);

// v divided by a sum S through S's reciprocal floor((2^64 - 1) / S): floor(v / S) for
// every v below 2^24 and S from 1 to 65025, which are the ones the 32-bit blend forms.
inline uint32_t MulHigh64(uint32_t v, uint64_t reciprocal) {
  const uint64_t high = static_cast<uint32_t>(reciprocal >> 32);
  const uint64_t low = static_cast<uint32_t>(reciprocal);
  return static_cast<uint32_t>((uint64_t{v} * high + ((uint64_t{v} * low) >> 32) + 1) >> 32);
}
