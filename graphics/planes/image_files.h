// Image files behind the file layer: loading reads through OpenExpFile, so that images may
// lie loose, in archives or in pack files; saving writes straight to the disk. The readers
// and writers themselves are the portable cores of image_codecs.h.
#pragma once

#include <cstdint>

#include "graphics/planes/plane.h"

// gload: loads the image into the target's slot (the plane-number rule of TakePlaneSlot;
// the old plane is deleted first). The reader is chosen by the path's last four
// characters, compared without regard to case: ".png" PNG, ".jpg" JPEG, anything else
// BMP. 1, or 0; a failed load leaves the slot empty and shows
// "LoadPlane : 画像ファイルの読み込みに失敗しました。\nFile : <path>". A null path or no
// free slot returns 0 without a message.
int LoadPlane(uint32_t target, const char* path);
// gsave: writes the rectangle's intersection with plane n (the whole plane for null),
// the writer chosen by extension as for loading (JPEG at quality 100). 1, or 0; a failed
// save shows "SavePlane : 画像ファイルの書き込みに失敗しました。\nFile : <path>". A null
// path, a number above 1023 or an empty slot returns 0 without a message.
int SavePlane(const char* path, uint32_t n, const Rect* rect);

Plane* LoadBmpPlane(const char* path);
Plane* LoadPngPlane(const char* path);
Plane* LoadJpegPlane(const char* path);
// One buffer, one write, into a file created afresh: 1 when every byte was written.
int SaveBmpPlane(const char* path, const Plane* plane, const Rect* rect);

// dload and dcopy: runs a difference image (RunDiffImage) from the file at path, read
// whole through the file layer, or from the bytes at data, on plane n at (x, y). 1, or 0
// for a null path or address, an empty slot, x or y below 0, or a failed run.
int LoadDiffImage(uint32_t n, int32_t x, int32_t y, const char* path, Rect* rect_out);
int ApplyDiffImage(uint32_t n, int32_t x, int32_t y, const uint8_t* data, Rect* rect_out);
