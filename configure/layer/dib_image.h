// CImage: a device-independent bitmap of 24 or 32 bits a pixel whose pixels the program
// reads and writes directly, loaded from the resources or made empty.
#pragma once

#include <windows.h>

#include <cstdint>

class CImage {
 public:
  CImage() = default;
  ~CImage() { Destroy(); }
  CImage(const CImage&) = delete;
  CImage& operator=(const CImage&) = delete;

  // A bitmap resource as a DIB section. False when it is missing.
  bool LoadFromResource(HINSTANCE instance, int id);
  // A new black image (rows stored bottom-up, as in bitmap files).
  bool Create(int width, int height, int bits_per_pixel);
  void Destroy();

  bool IsNull() const { return bitmap_ == nullptr; }
  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  int GetBPP() const { return bits_per_pixel_; }
  // The first byte of row y, counted from the top.
  uint8_t* Row(int y) const;
  operator HBITMAP() const { return bitmap_; }  // NOLINT

 private:
  bool TakeBitmap(HBITMAP bitmap);

  HBITMAP bitmap_ = nullptr;
  uint8_t* bits_ = nullptr;
  int width_ = 0, height_ = 0, bits_per_pixel_ = 0, stride_ = 0;
  bool bottom_up_ = true;
};
