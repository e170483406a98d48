// The scaled blit: a source rectangle of one plane drawn into a destination rectangle of
// another, each axis scaled by nearest sampling and mirrored when exactly one of the two
// rectangles is given reversed on it, in any blend mode. gcopy sends it every copy
// without a fast path (with rectangles of equal size); the sprites send it the scaled and
// mirrored ones.
#pragma once

#include "graphics/blend/blend_mode.h"
#include "graphics/planes/plane.h"

// Draws src's rectangle (null: the whole plane) into dst's rectangle (null: the whole
// plane) under the record (null: BLEND_COPY), within dst's clip rectangle and the source
// bounds: the source plane, intersected with the attached plane's size when there is one
// (the source's attached mask plane, as the caller looked it up).
//
// Sampling: with S and D the ordered rectangles, step = S size x 2^32 / D size (32.32
// fixed point) per axis; the destination pixel n places from the end where the source
// starts (the left or top end, the right or bottom end when that axis is mirrored) samples
// source pixel S.start + the integer part of n x step. Clipping keeps exactly the pixels of
// that mapping that lie inside the clip and whose samples lie inside the bounds, so a
// clipped blit is the unclipped one cropped, mirrored or not, and nothing outside the
// bounds is read.
//
// When the source (or the attached plane) shares memory with the destination rows being
// written, the source is read as it was before the call.
//
// 1: a kernel ran, or the mode has no kernel for this pair of pixel widths (nothing is
// drawn). 0, drawing nothing: a null plane, a mode over 36, a plane of fewer than 8 or
// more than 32 bits per pixel, an empty rectangle or bounds, nothing left after clipping,
// a record that draws nothing (the alpha gate, BLEND_CHANNEL without channel bits), or no
// scratch memory for the call's tables.
int StretchBlitPlane(Plane* dst, const Rect* dst_rect, const Plane* src, const Rect* src_rect,
                     const Plane* attached, const BlendParams* blend);
