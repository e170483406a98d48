// The image effects behind the twelve effect builtins. Each routine returns 1 on success
// and 0 when nothing could be done (a missing plane, unequal pixel depths, an empty clipped
// area). No Windows header: the core also builds natively.
//
// Planes below 8 bits per pixel are refused by every effect (result 0).
//
// Effects that work in place clip their rectangle to the plane's clip rectangle (kept
// inside the plane). Effects with a separate source clip by the copy clipping rule
// (ClipCopy) and, when source and destination share memory, read the source as it was
// before the call.
//
// Key words (MapPlaneToQuad, RotatePlane, SmoothScalePlane): an index byte for 8-bit
// sources, else 0x00RRGGBB compared with B, G, R (16-bit: the 5:5:5 value built from the
// top 5 bits of R, G, B); a word with a nonzero top byte means no key.
#pragma once

#include <cstdint>

#include "graphics/planes/plane.h"

constexpr uint32_t EFFECT_NO_KEY = 0xFF000000u;

// The random numbers of noise, slice and fire (and the blob generator): 0 to 32767. The
// runtime library's rand() unless a test has set a source of its own (null: rand()).
int32_t EffectRand();
extern int32_t (*g_effectRandSource)();

// freemap: the source rectangle onto the quadrilateral corners[8] = x0, y0 (top-left),
// x1, y1 (bottom-left), x2, y2 (bottom-right), x3, y3 (top-right).
int32_t MapPlaneToQuad(Plane* dst, const int32_t corners[8], const Plane* src,
                       const Rect& srcRect, uint32_t key);
// rotate: corners from the sine table about the destination rectangle's centre, then
// MapPlaneToQuad. x1, y1 are the rectangle's right - 1 and bottom - 1.
int32_t RotatePlane(Plane* dst, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                    const Plane* src, const Rect& srcRect, int32_t angle, uint32_t key);
// smooth: bilinear scaling of srcRect into dstRect.
int32_t SmoothScalePlane(Plane* dst, const Rect& dstRect, const Plane* src, const Rect& srcRect,
                         uint32_t key);
// tiled: dstRect filled with srcRect repeated, rotated by angle and scaled (16.16).
int32_t TilePlane(Plane* dst, const Rect& dstRect, const Plane* src, const Rect& srcRect,
                  int32_t angle, int32_t scale);
// scroll: the rectangle's contents moved by -dx, -dy with wrap-around.
int32_t ScrollPlane(Plane* plane, const Rect& rect, int32_t dx, int32_t dy);
int32_t ApplyNoise(Plane* plane, const Rect& rect, int32_t amount);
int32_t ApplySlice(Plane* plane, const Rect& rect, int32_t amount);
int32_t ApplyGradation(Plane* dst, int32_t x, int32_t y, const Plane* src, const Rect& srcRect);
int32_t ApplyMosaic(Plane* dst, int32_t x, int32_t y, const Plane* src, const Rect& srcRect,
                    int32_t cellWidth, int32_t cellHeight);
// The three 256-byte ramps R, G, B of monotone.
extern uint8_t g_monotoneRamp[3][256];
void BuildMonotoneRamp(uint32_t a, uint32_t b);
int32_t ApplyMonotone(Plane* plane, const Rect& rect);
int32_t BlurPlaneHorizontal(Plane* dst, int32_t x, int32_t y, const Plane* src,
                            const Rect& srcRect, int32_t radius);
int32_t BlurPlaneVertical(Plane* dst, int32_t x, int32_t y, const Plane* src,
                          const Rect& srcRect, int32_t radius);
int32_t ApplyFire(Plane* plane, const Rect& rect);

// Helpers the effects share (effect_area.cpp).
// The rectangle clipped to the plane's clip rectangle, itself kept inside the plane; false
// for a null plane or an empty result.
bool ClipEffectRect(const Plane* plane, const Rect& rect, Rect* out);
// The whole plane as a rectangle; (0, 0, 0, 0) for null.
Rect WholePlaneRect(const Plane* plane);
// A rectangle's width and height as the copy rule reads them: wrapped in 32 bits.
int32_t RectWidth(const Rect& r);
int32_t RectHeight(const Rect& r);
// The rectangle clipped to the plane's bounds (not its clip); false for null or empty.
bool ClipSourceToPlane(const Plane* plane, const Rect& rect, Rect* out);
// Bytes per pixel (bit count / 8).
int PixelBytes(const Plane* plane);
