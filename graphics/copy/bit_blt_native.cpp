// The native build has no GDI: the GDI copy draws nothing.
#include "graphics/copy/copy_plane.h"

int32_t BitBltPlanes(Plane*, int32_t, int32_t, const Plane*, int32_t, int32_t, int32_t,
                     int32_t, uint32_t) {
  return 0;
}
