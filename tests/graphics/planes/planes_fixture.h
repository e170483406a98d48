// Shared by the plane tests of both builds: the lookup tables built, graphics started
// over a small 8-bit screen, and stopped after each test. In the native build the seam's counters and the recorded
// messages can be read; under Windows no message box is shown (Error 0).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "graphics/blend/tables.h"
#include "graphics/planes/color.h"
#include "graphics/planes/dib_seam.h"
#include "graphics/planes/palette.h"
#include "graphics/planes/plane.h"
#include "graphics/planes/plane_table.h"
#include "host/settings.h"
#include "tests/script/builtins/builtin_call.h"

#ifdef GAME_NATIVE_BUILD
#include "tests/support/native_messages.h"
#endif

class GraphicsTest : public testing::Test {
 protected:
  void SetUp() override {
#ifdef GAME_NATIVE_BUILD
    ClearNativeMessages();
#else
    g_errorLevel = 0;
#endif
    g_screenWidth = 64;
    g_screenHeight = 48;
    g_screenDepth = 8;
    ASSERT_EQ(InitTables(), 1);  // the inverse palette's storage
    BuildColorDistanceTables();
    ASSERT_EQ(InitGraphics(), 1);
  }
  void TearDown() override { ShutdownGraphics(); }
};

// A palette entry 0x00RRGGBB that is never black.
inline uint32_t TestEntry(uint32_t i) { return i << 16 | (255 - i) << 8 | (i ^ 0x55); }
// A plane made from a header block whose palette holds `entries` entries, entry i being
// TestEntry(i), placed into slot n.
inline Plane* PlaceShortPalettePlane(uint32_t n, int32_t width, int32_t height,
                                     int32_t bit_count, uint32_t entries) {
  BitmapInfoHeader* h = AllocatePlaneHeader(bit_count, entries);
  h->biSize = 40;
  h->biWidth = width;
  h->biHeight = height;
  h->biPlanes = 1;
  h->biBitCount = static_cast<uint16_t>(bit_count);
  h->biSizeImage = static_cast<uint32_t>(PlaneStride(width, bit_count) * height);
  h->biClrUsed = h->biClrImportant = entries;
  auto* palette = reinterpret_cast<uint32_t*>(PlanePaletteEntries(h));
  for (uint32_t i = 0; i < entries; ++i) palette[i] = TestEntry(i);
  Plane* plane = CreatePlaneFromHeader(h);
  ReplaceSlotPlane(n, plane);
  return plane;
}

// The row of pixel row y (from the top), by the bottom-up layout.
inline uint8_t* TopDownRow(Plane* plane, int32_t y) {
  return plane->bits + (plane->header->biHeight - 1 - y) * plane->stride;
}
