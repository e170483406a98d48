// Planes for the pixel benchmarks.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/planes/plane.h"

namespace bench {

// A w x h plane of `bits` per pixel filled with the same pseudo-random bytes each run;
// null when it cannot be made.
inline Plane* FilledPlane(int32_t w, int32_t h, int32_t bits) {
  Plane* p = CreateDibPlane(w, h, bits);
  if (!p) return nullptr;
  const size_t n = static_cast<size_t>(p->stride) * h;
  uint32_t x = 12345;
  for (size_t i = 0; i < n; ++i) p->bits[i] = static_cast<uint8_t>((x = x * 1103515245u + 12345u) >> 24);
  return p;
}

}  // namespace bench
