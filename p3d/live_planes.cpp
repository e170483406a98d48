/*
 * Takes a sorted snapshot of the planes in g_planes, against which a pointer is checked without
 * being dereferenced.
 */
#include "p3d/live_planes.h"

#include <algorithm>
#include <functional>

#include "graphics/planes/plane_table.h"

void GatherLivePlanes(LivePlanes* live) {
  live->count = 0;
  for (const PlaneSlot& slot : g_planes) {
    if (slot.plane) live->planes[live->count++] = slot.plane;
  }
  // std::less orders even unrelated pointers; the search must use the same order.
  std::sort(live->planes, live->planes + live->count, std::less<const Plane*>());
}

bool IsLivePlane(const LivePlanes* live, const Plane* plane) {
  return plane && std::binary_search(live->planes, live->planes + live->count, plane,
                                     std::less<const Plane*>());
}
