// The readers and writers of image files and the difference-image runner: the cores that
// parse outside bytes. They include no Windows header and read from a ByteSource, so that
// they build and run natively under the sanitizers and the fuzzers; image_files.h puts
// them behind the file layer and the builtins.
//
// Limits on outside input: a width or height above MAX_IMAGE_SIDE is refused, and so is
// any plane above the planes' size bound (IsPlaneSizeAllowed), before anything is
// allocated.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/planes/plane.h"
#include "host/files/byte_stream.h"

constexpr int32_t MAX_IMAGE_SIDE = 16384;

// BMP: an optional 14-byte file header, a 40- or 12-byte info header, the palette and
// bottom-up rows, read in one piece into the plane's memory. Top-down files (negative
// height) are flipped into the bottom-up plane; rows the file lacks stay zero. The plane's
// name is set to `name`. Null for a refused or unreadable header.
Plane* ReadBmpPlane(ByteSource* source, const char* name);
// The whole BMP file of the rectangle's intersection with the plane (the whole plane for
// null), in one zero-filled block of the global heap (FreeGlobalMemory) whose size goes
// to *size. Null when the intersection is empty or the block cannot be had.
uint8_t* EncodeBmpFile(const Plane* plane, const Rect* rect, uint32_t* size);

// PNG through libpng: 1- and 8-bit planes for palette and grey files, 24 bits for RGB,
// 32 bits for everything with alpha or a transparency chunk. A file that ends early fails.
Plane* ReadPngPlane(ByteSource* source);
// Writes the rectangle as PNG with the standard streams: palette (type 3) for 1-, 4- and
// 8-bit planes, RGB for 16 and 24 bits, RGBA for 32. 1, or 0; an empty intersection
// returns 0 before the file is opened.
int SavePngPlane(const char* path, const Plane* plane, const Rect* rect);

// JPEG through libjpeg with the floating-point DCT: 8-bit grey planes for greyscale files,
// 24 bits for colour and for CMYK and YCCK files (converted). Data that ends early is
// completed by an end-of-image marker; an empty source fails.
Plane* ReadJpegPlane(ByteSource* source);
// Writes the rectangle as a baseline JPEG of the given quality with the standard streams.
// Every bit count is saved in its colours. 1, or 0; an empty intersection returns 0 before
// the file is opened.
int SaveJpegPlane(const char* path, const Plane* plane, const Rect* rect, int32_t quality);

// Runs a difference image of `size` bytes (header and byte codes) on the plane at (x, y).
// The header's rectangle goes to rect_out (when given) as soon as 32 bytes are there,
// before any other check. 1 when the end code is reached; 0 for a refused header, and for
// a code that would write outside the plane or read past `size` (the plane is then left
// partly patched).
int RunDiffImage(Plane* plane, int32_t x, int32_t y, const uint8_t* data, size_t size,
                 Rect* rect_out);

// The rectangle a writer saves: rect (the whole plane for null) cut to the plane. False
// when that is empty.
bool ClipSaveRect(const Plane* plane, const Rect* rect, Rect* out);
// Fills `out` with the R, G, B bytes (or B, G, R when `bgr`) of pixels left .. left +
// count - 1 of row y (from the top): indexed formats through the plane's palette, 16 bits
// through g_rgb555ToRgb, 24 and 32 bits from their bytes (alpha dropped).
void FillRgbRow(const Plane* plane, int32_t left, int32_t y, int32_t count, uint8_t* out,
                bool bgr);
