// The row bodies of the Direct3D upload: plane pixels into X8R8G8B8 texels. Plain pointers
// and pitches, no Windows header, so that the kernels are tested natively.
#pragma once

#include <cstdint>

#include "graphics/planes/plane.h"

// What the 16- and 8-bit rules read: the 5:5:5-to-0x00RRGGBB table (g_rgb555ToRgb) and the
// palette in force (g_activePalette).
struct UploadTables {
  const uint32_t* rgb555ToRgb;
  const RgbQuad* palette;
};

// Converts width x height pixels of bytes_per_pixel bytes (4, 3, 2 or 1; anything else
// copies nothing) whose top row starts at source, rows source_step bytes apart (negative for
// bottom-up planes), into texels whose top row starts at texels, rows texel_pitch bytes
// apart:
//   4 bytes: the pixel as it is (its alpha byte lands in the ignored X byte);
//   3 bytes: blue, green, red, X 0;
//   2 bytes: rgb555ToRgb[pixel & 0x7FFF];
//   1 byte:  the palette entry as a word (its reserved byte in X).
// The rows run as one parallel loop when `parallel` is set and the rectangle is large
// enough to pay for the fork.
void UploadRows(const uint8_t* source, int32_t source_step, uint8_t* texels, int32_t texel_pitch,
                int32_t width, int32_t height, int32_t bytes_per_pixel,
                const UploadTables& tables, bool parallel);
