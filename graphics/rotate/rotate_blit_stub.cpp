// The rotating blit is not built yet: it draws nothing.
#include "graphics/rotate/rotate_blit.h"

int RotateBlitPlane(Plane*, const RECT*, Plane*, const RECT*, Plane*, const BlendParams*, int32_t) {
  return 0;
}
