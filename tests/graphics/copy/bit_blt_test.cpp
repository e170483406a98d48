// The GDI copy between planes, over real DIB sections under Wine: conversions through the
// palettes, and failure when a section is selected into another device context.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>

#include "graphics/copy/copy_plane.h"

namespace {

uint32_t Pixel32(const Plane* p, int32_t x, int32_t y) {
  const uint8_t* q = GetPlanePixelAddress(p, x, y);
  return static_cast<uint32_t>(q[0]) | q[1] << 8 | q[2] << 16 | static_cast<uint32_t>(q[3]) << 24;
}

TEST(BitBltPlanes, ConvertsEightBitsThroughThePaletteIntoThirtyTwo) {
  Plane* src = CreateDibPlane(4, 3, 8);
  Plane* dst = CreateDibPlane(4, 3, 32);
  ASSERT_TRUE(src && dst);
  const uint32_t colors[4] = {0x00102030, 0x00FF0080, 0x0000FF00, 0x00FFFFFF};
  ASSERT_EQ(SetPlanePalette(src, 0, 4, colors), 4);
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 4; ++x) *GetPlanePixelAddress(src, x, y) = static_cast<uint8_t>((x + y) % 4);
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 4; ++x) std::memset(GetPlanePixelAddress(dst, x, y), 0x5A, 4);
  EXPECT_EQ(BitBltPlanes(dst, 0, 0, src, 0, 0, 4, 3, COPY_SRCCOPY), 1);
  // GDI writes the palette colour and clears the fourth byte: 0 is the alpha byte Wine's
  // BitBlt leaves in a 32-bit section.
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(Pixel32(dst, x, y), colors[(x + y) % 4]) << x << "," << y;
  // CopyPlane hands the pairs it has no rows for to the GDI copy.
  EXPECT_EQ(CopyPlane(dst, 1, 1, src, 0, 0, 2, 2), 1);
  EXPECT_EQ(Pixel32(dst, 1, 1), colors[0]);
  DeletePlane(src);
  DeletePlane(dst);
}

TEST(BitBltPlanes, WidensFiveFiveFiveIntoTwentyFour) {
  Plane* src = CreateDibPlane(3, 1, 16);
  Plane* dst = CreateDibPlane(3, 1, 24);
  ASSERT_TRUE(src && dst);
  const uint16_t words[3] = {0x7FFF, 0x001F, 0x4210};
  std::memcpy(GetPlanePixelAddress(src, 0, 0), words, sizeof words);
  EXPECT_EQ(BitBltPlanes(dst, 0, 0, src, 0, 0, 3, 1, COPY_SRCCOPY), 1);
  for (int x = 0; x < 3; ++x) {
    const uint8_t* d = GetPlanePixelAddress(dst, x, 0);
    // GDI widens each channel by repeating its top bits, (c << 3) | (c >> 2).
    for (int i = 0; i < 3; ++i) {
      const uint32_t c = words[x] >> (5 * i) & 31;
      EXPECT_EQ(d[i], (c << 3) | (c >> 2)) << x << " channel " << i;
    }
  }
  DeletePlane(src);
  DeletePlane(dst);
}

TEST(BitBltPlanes, FailsWhileASectionIsSelectedElsewhere) {
  Plane* src = CreateDibPlane(4, 4, 32);
  Plane* dst = CreateDibPlane(4, 4, 32);
  ASSERT_TRUE(src && dst);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, static_cast<HBITMAP>(dst->dib));
  EXPECT_EQ(BitBltPlanes(dst, 0, 0, src, 0, 0, 4, 4, COPY_SRCCOPY), 0);
  SelectObject(dc, old);
  old = SelectObject(dc, static_cast<HBITMAP>(src->dib));
  EXPECT_EQ(BitBltPlanes(dst, 0, 0, src, 0, 0, 4, 4, COPY_SRCCOPY), 0);
  SelectObject(dc, old);
  DeleteDC(dc);
  EXPECT_EQ(BitBltPlanes(dst, 0, 0, src, 0, 0, 4, 4, COPY_SRCCOPY), 1);
  DeletePlane(src);
  DeletePlane(dst);
}

}  // namespace
