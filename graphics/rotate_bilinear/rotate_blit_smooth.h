// The rotated and scaled blit with bilinear sampling.
#pragma once

#include <windows.h>

#include <cstdint>

struct Plane;
struct BlendParams;

int RotateBlitPlaneSmooth(Plane* dest, const RECT* dest_rect, Plane* src, const RECT* src_rect,
                          Plane* attached, const BlendParams* blend, int32_t angle);
