// The readers of image files: the cores that parse outside bytes. They include no Windows
// header and read from a ByteSource, so that they build and run natively under the
// sanitizers and the fuzzers; image_files.h puts them behind the file layer and the
// builtins.
//
// Limits on outside input: a width or height above MAX_IMAGE_SIDE is refused, and so is
// any plane above the planes' size bound (IsPlaneSizeAllowed), before anything is
// allocated.
#pragma once

#include <cstdint>

#include "graphics/planes/plane.h"
#include "host/files/byte_stream.h"

constexpr int32_t MAX_IMAGE_SIDE = 16384;

// BMP: an optional 14-byte file header, a 40- or 12-byte info header, the palette and
// bottom-up rows, read in one piece into the plane's memory. Top-down files (negative
// height) are flipped into the bottom-up plane; rows the file lacks stay zero. The plane's
// name is set to `name`. Null for a refused or unreadable header.
Plane* ReadBmpPlane(ByteSource* source, const char* name);
// PNG through libpng: 1- and 8-bit planes for palette and grey files, 24 bits for RGB,
// 32 bits for everything with alpha or a transparency chunk. A file that ends early fails.
Plane* ReadPngPlane(ByteSource* source);
