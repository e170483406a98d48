// Image files behind the file layer: loading reads through OpenExpFile, so that images may
// lie loose, in archives or in pack files. The readers themselves are the portable cores
// of image_codecs.h.
#pragma once

#include <cstdint>

#include "graphics/planes/plane.h"

// gload: loads the image into the target's slot (the plane-number rule of TakePlaneSlot;
// the old plane is deleted first). The reader is chosen by the path's last four
// characters, compared without regard to case: ".png" PNG, anything else BMP. 1, or 0;
// a failed load leaves the slot empty and shows
// "LoadPlane : 画像ファイルの読み込みに失敗しました。\nFile : <path>". A null path or no
// free slot returns 0 without a message.
int LoadPlane(uint32_t target, const char* path);

Plane* LoadBmpPlane(const char* path);
Plane* LoadPngPlane(const char* path);
