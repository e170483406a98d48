// The bilinear rotating blit is not built yet: it draws nothing.
#include "graphics/rotate_bilinear/rotate_blit_smooth.h"

int RotateBlitPlaneSmooth(Plane*, const RECT*, Plane*, const RECT*, Plane*, const BlendParams*,
                          int32_t) {
  return 0;
}
