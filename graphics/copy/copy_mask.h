// The copies weighted or chosen by a per-pixel value: the byte of the mask plane attached
// to the source, or the source pixel's own alpha. Over through a mask plane, the soft
// mask and the band mask are one row template each value source feeds; the weight rule
// of a path is a table of 256 weights built once per call.
//
// Pixel forms: an alpha-carrying 3-byte source is a 5:5:5 word (bit 15 not read) and an
// alpha byte, a 4-byte source B, G, R, A; a 3-byte source without alpha is B, G, R. A
// pixel drawn with weight u becomes LerpChannel(d, s, u) on each channel (8-bit, or the
// 5-bit channels of a 5:5:5 word, written with bit 15 clear); at the full weight (256) the
// source's B, G, R, or its whole 5:5:5 word, are written unchanged. A 4-byte destination's
// alpha byte is never written. Every path clips by the copy clipping rule; the masked
// ones first need an 8-bit mask plane and clip the source to the part it covers too.
#pragma once

#include <cstdint>

#include "graphics/planes/plane.h"

// BLEND_OVER with an attached plane, pairs 2->2, 3->3 and 4->3, per mask byte m: m = 0
// keeps the pixel; otherwise u = ((m + 1) (alpha + 1)) >> 8 (at alpha 255: m + 1, and m
// 255 writes the source). With MMX on, alpha 255 and equal widths, the processor kernels
// BlendMasked24 and BlendMasked555 draw the whole rectangle on the calling thread instead.
// 0 for a null plane, a mask plane that is missing or not 8-bit, another pair or nothing
// left.
int32_t CopyPlaneOverMasked(Plane* dst, int32_t x, int32_t y, const Plane* src, int32_t sx,
                            int32_t sy, int32_t w, int32_t h, const Plane* mask, int32_t alpha);
// BLEND_SOFT_MASK: r = the soft ramp (BuildSoftMaskRamp of alpha as the position, level
// as the softness) at the source alpha (pairs 3->2, 4->3, 4->4) or at the mask byte
// (CopyPlaneSoftMaskMasked, pairs 2->2, 3->3, 4->3); r = 0 keeps the pixel, 255 writes the
// source, else u = r + 1. 0 for a null plane, a missing or non-8-bit mask plane, another
// pair or nothing left.
int32_t CopyPlaneSoftMask(Plane* dst, int32_t x, int32_t y, const Plane* src, int32_t sx,
                          int32_t sy, int32_t w, int32_t h, int32_t alpha, int32_t level);
int32_t CopyPlaneSoftMaskMasked(Plane* dst, int32_t x, int32_t y, const Plane* src, int32_t sx,
                                int32_t sy, int32_t w, int32_t h, const Plane* mask,
                                int32_t alpha, int32_t level);
// BLEND_BAND_MASK without an attached plane, pairs 3->2, 4->3, 4->4: the source's B, G, R
// (3->2: its whole 16-bit word) copied where its alpha a lies in the band, a - alpha as an
// unsigned 32-bit number at most level; the other pixels are kept. 0 for a null plane,
// another pair or nothing left.
int32_t CopyPlaneBandMask(Plane* dst, int32_t x, int32_t y, const Plane* src, int32_t sx,
                          int32_t sy, int32_t w, int32_t h, int32_t alpha, int32_t level);
// BLEND_BAND_MASK with an attached plane: copies each whole source pixel (an index, a
// word with its bit 15, B, G, R and A) whose mask byte m, the attached plane's byte at
// the source pixel's place, lies in the band: m - alpha, as an unsigned 32-bit number, at
// most level. The source is clipped to the part the mask plane covers too. 0 for a null
// plane, a mask plane that is missing or not 8-bit, unequal pixel widths or nothing left.
int32_t CopyPlaneBandMaskMasked(Plane* dst, int32_t x, int32_t y, const Plane* src, int32_t sx,
                                int32_t sy, int32_t w, int32_t h, const Plane* mask,
                                int32_t alpha, int32_t level);
