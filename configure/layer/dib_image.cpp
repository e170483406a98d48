/*
 * Gives the program bitmaps whose pixel memory it can address directly. Loading and creating both
 * drop the bitmap held before, then hand the new handle to TakeBitmap, which reads size, stride
 * and row order back from GDI. Row relies on those values to find a row.
 */
#include "configure/layer/dib_image.h"

bool CImage::LoadFromResource(HINSTANCE instance, int id) {
  Destroy();
  HANDLE bitmap = LoadImageA(instance, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0,
                             LR_CREATEDIBSECTION);
  return bitmap && TakeBitmap(static_cast<HBITMAP>(bitmap));
}

bool CImage::Create(int width, int height, int bits_per_pixel) {
  Destroy();
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = static_cast<WORD>(bits_per_pixel);
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  return bitmap && TakeBitmap(bitmap);
}

bool CImage::TakeBitmap(HBITMAP bitmap) {
  DIBSECTION section = {};
  // GetObject fills a whole DIBSECTION only for a DIB section. On failure the handle is deleted
  // here, because no member owns it yet.
  if (GetObjectA(bitmap, sizeof section, &section) != sizeof section || !section.dsBm.bmBits) {
    DeleteObject(bitmap);
    return false;
  }
  bitmap_ = bitmap;
  bits_ = static_cast<uint8_t*>(section.dsBm.bmBits);
  width_ = section.dsBm.bmWidth;
  height_ = section.dsBm.bmHeight;
  bits_per_pixel_ = section.dsBm.bmBitsPixel;
  stride_ = section.dsBm.bmWidthBytes;
  bottom_up_ = section.dsBmih.biHeight > 0;
  return true;
}

void CImage::Destroy() {
  if (bitmap_) DeleteObject(bitmap_);
  bitmap_ = nullptr;
  bits_ = nullptr;
  width_ = height_ = bits_per_pixel_ = stride_ = 0;
}

uint8_t* CImage::Row(int y) const {
  // With 10 rows stored bottom-up and a stride of 96, row 0 starts at bits_ + 864 and row 9 at
  // bits_.
  return bits_ + static_cast<ptrdiff_t>(bottom_up_ ? height_ - 1 - y : y) * stride_;
}
