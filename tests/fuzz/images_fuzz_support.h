// Shared by the image-file fuzz targets: the globals the plane core links against, and a
// check that a decoded plane is whole.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "graphics/planes/image_codecs.h"

// A plane that a reader returned must have a size the planes allow and memory to its end:
// touching the first and last bytes lets the sanitizers see a short block.
inline void CheckPlane(const Plane* plane) {
  if (!plane) return;
  const int32_t width = GetPlaneWidth(plane), height = GetPlaneHeight(plane);
  if (width < 1 || height < 1 || width > MAX_IMAGE_SIDE || height > MAX_IMAGE_SIDE ||
      !IsPlaneSizeAllowed(width, height, GetPlaneBitCount(plane)))
    std::abort();
  volatile uint8_t sink = plane->bits[0];
  sink = plane->bits[static_cast<size_t>(plane->stride) * height - 1];
  (void)sink;
}
