// A plain reference of the rotating blit, written from the rules alone, slow and obvious:
// every box pixel's source coordinate is computed on its own from the start point and the
// steps, in 64-bit arithmetic wrapped to 32 bits where the blit's words wrap, then tested
// against the source area and drawn by the scaled blit's reference pixel (the rules of the
// modes drawn here are the same in both families). It shares no code with the dispatcher or
// the kernels, only the lookup tables, the planes and the colour conversions.
//
// It draws all 37 modes, plain and with an attached plane (over, over-tint and the masks
// then take the first byte of the attached pixel at the sample's (x, y) as the alpha); the
// cells a mode leaves empty draw nothing.
#pragma once

#include <cstdint>

#include "graphics/blend/blend_mode.h"
#include "graphics/planes/plane.h"

// Whether the reference draws the mode, after its remaps.
bool RotateReferenceDraws(uint32_t mode);

// A sample point of the walk that passed the clip test: its 16.16 coordinate (u, v), its
// pixel (x, y) and the samples allowed, [left, right) x [top, bottom); the source plane and
// its bytes as they were before the call.
struct ReferenceSample {
  const Plane* src;
  const uint8_t* bits;
  int64_t u, v, x, y;
  int64_t left, top, right, bottom;
};

// A family of the rotating blit for the reference: which modes (after the remaps) it draws,
// plain or masked (with an attached plane, over, over-tint and the masks), and a pixel rule
// that draws the plain modes it samples in its own way (true), leaving the rest to the
// nearest pixel of the scaled blit's reference (false); masked calls always take the
// nearest masked pixel. Null: the nearest family.
struct RotateReferenceFamily {
  bool (*draws)(uint32_t mode, bool masked);
  bool (*pixel)(const BlendParams& record, int sb, int db, const ReferenceSample& sample,
                uint8_t* d, const uint32_t* src_palette, const uint32_t* dst_palette);
};

// The whole blit by the definition. Same result code as RotateBlitPlane; *table receives
// the blend table the call names (left unchanged when it names none or returns 0).
int ReferenceRotateBlit(Plane* dst, const Rect* dst_rect, const Plane* src, const Rect* src_rect,
                        const Plane* attached, const BlendParams* blend, int32_t angle,
                        const uint8_t** table, const RotateReferenceFamily* family = nullptr);
