// One recorded call of a spied copy path.
#pragma once

#include <cstdint>

#include "graphics/blend/blend_mode.h"
#include "graphics/planes/plane.h"

struct SpyCall {
  const char* name;
  const Plane* dst;
  const Plane* src;
  const Plane* attached;
  int32_t x, y, sx, sy, w, h;
  uint32_t key, weight, colour;
  Rect dst_rect, src_rect;
  BlendParams blend;
};
