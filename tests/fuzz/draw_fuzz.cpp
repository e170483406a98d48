// The drawing primitives over any plane size, depth, clip and coordinates (int32 extremes
// included): planes are allocated to their exact size, so the sanitizers see any read or
// write outside them, and products that overflow show as undefined behaviour.
#include <cstdint>
#include <cstring>
#include <vector>

#include "graphics/blend/tables.h"
#include "graphics/copy/draw.h"
#include "graphics/planes/plane.h"
#include "host/settings.h"
#include "script/vm/thread_slots.h"
#include "tests/fuzz/pixel_fuzz_support.h"


namespace {

// The fuzzer's bytes, with this target's coordinates.
struct Input : FuzzInput {
  // A coordinate: mostly near the plane, sometimes anything.
  int32_t Coordinate() {
    const uint8_t kind = Byte();
    if (kind < 200) return static_cast<int32_t>(Byte()) - 64;
    if (kind < 230) return static_cast<int32_t>(Word() % 200000) - 100000;
    return static_cast<int32_t>(Word());
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool tables = InitTables() == 1;
  if (!tables) return 0;
  Input in{{data, size}};
  static const int kBits[] = {1, 4, 8, 16, 24, 32};
  const int bits = kBits[in.Byte() % 6];
  const int32_t w = 1 + in.Byte() % 96, h = 1 + in.Byte() % 96;
  Plane* p = CreateDibPlane(w, h, bits);
  if (!p) return 0;
  const Rect clip = {in.Coordinate(), in.Coordinate(), in.Coordinate(), in.Coordinate()};
  SetPlaneClip(p, in.Byte() & 1 ? &clip : nullptr);
  g_multiThreading = in.Byte() & 1;
  for (int op = 0; op < 8 && in.size; ++op) {
    const uint32_t colour = in.Word();
    switch (in.Byte() % 3) {
      case 0:
        FillPlaneRectAlpha(p, in.Coordinate(), in.Coordinate(), in.Coordinate(), in.Coordinate(),
                           colour);
        break;
      case 1:
        DrawLine(p, in.Coordinate(), in.Coordinate(), in.Coordinate(), in.Coordinate(), colour);
        break;
      default: {
        std::vector<PolygonPoint> points(3 + in.Byte() % 12);
        for (PolygonPoint& pt : points) pt = {in.Coordinate(), in.Coordinate()};
        FillPolygon(p, points.data(), static_cast<int32_t>(points.size()), colour);
      }
    }
  }
  DeletePlane(p);
  return 0;
}
