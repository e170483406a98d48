// The rotated and scaled blit with nearest sampling, behind gblit and the rotated sprites.
#pragma once

#include <cstdint>

#include "graphics/blend/blend_mode.h"
#include "graphics/planes/plane.h"

// Draws src's rectangle (null: the whole plane) turned by `angle` (2048 steps per turn,
// counter-clockwise on the screen) and scaled to dst's rectangle (null: the whole plane),
// under the record (null: BLEND_COPY), within dst's clip rectangle. A rectangle given
// right to left (bottom to top) mirrors that axis; both rectangles reversed on one axis
// cancel out. The rotated bounding box of the destination rectangle is centred on it; each
// of its pixels samples the nearest source pixel of the inverse mapping, in 16.16 fixed
// point, taken only inside the source rectangle, the source plane and the attached plane's
// size (when one is given).
//
// When the source or the attached plane shares memory with the box being written, the
// source is read as it was before the call.
//
// 1: a kernel ran, or the mode has no kernel for this pair of pixel widths (nothing is
// drawn). 0, drawing nothing and leaving g_rotateBlendTable: a null plane, a mode over 36,
// a plane of fewer than 8 bits per pixel, an empty rectangle, a side of either rectangle or
// of the rotated box of 32768 pixels or more, a source rectangle whose centre lies outside
// -32768..32767, no source area, a box outside the clip, a record that draws nothing (the
// alpha gate, BLEND_CHANNEL without channel bits), or no memory for a snapshot.
int RotateBlitPlane(Plane* dst, const Rect* dst_rect, const Plane* src, const Rect* src_rect,
                    const Plane* attached, const BlendParams* blend, int32_t angle);
