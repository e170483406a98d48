// The GDI presenter's paint of a 640 x 480 view page (24 bits) into a memory device
// context beside memcpy of the same rectangle's bytes, in the same run. Recorded only.
// Rates are megapixels per second.
#include <windows.h>

#include <cstring>
#include <vector>

#include "bench/bench.h"
#include "graphics/blend/tables.h"
#include "graphics/planes/plane.h"
#include "graphics/planes/plane_table.h"
#include "graphics/planes/presenter.h"
#include "host/settings.h"

int main() {
  g_errorLevel = 0;
  g_screenWidth = 640;
  g_screenHeight = 480;
  g_screenDepth = 24;
  g_useDirect3D = 0;
  if (!InitTables() || !InitGraphics()) return 1;
  Plane* plane = GetPlane(GetViewPage());
  for (int32_t i = 0; i < plane->stride * 480; ++i) plane->bits[i] = static_cast<uint8_t>(i * 7);
  HDC screen = GetDC(nullptr);
  HDC target = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 640, 480);
  HGDIOBJ old = SelectObject(target, bitmap);
  const RECT rect = {0, 0, 640, 480};
  const int rounds = 50;
  const double paint = bench::BestSeconds([&] {
    for (int k = 0; k < rounds; ++k) PaintPlaneGdi(target, GetViewPage(), &rect);
    GdiFlush();
  });
  std::vector<uint8_t> copy(static_cast<size_t>(plane->stride) * 480);
  const double memory = bench::BestSeconds([&] {
    for (int k = 0; k < rounds; ++k) std::memcpy(copy.data(), plane->bits, copy.size());
  });
  SelectObject(target, old);
  DeleteObject(bitmap);
  DeleteDC(target);
  ReleaseDC(nullptr, screen);
  const double pixels = 640.0 * 480 * rounds / 1e6;
  bench::Report("PaintPlaneGdi 640x480, 24 bits", pixels / paint, "memcpy of the rectangle", pixels / memory,
                "Mpx/s");
  ShutdownGraphics();
  return 0;
}
