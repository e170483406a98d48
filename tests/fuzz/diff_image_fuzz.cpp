// Difference images over any bytes. The first 8 bytes choose the plane (depth, width and
// height) and the point (x, y); the rest is the image. The plane is made exactly as large
// as its pixels, so a write outside it is caught; and the run must never read past the
// bytes it was given.
#include "tests/fuzz/images_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  static const int32_t DEPTHS[] = {1, 4, 8, 16, 24, 32};
  const int32_t bits = DEPTHS[data[0] % 6];
  const int32_t width = 1 + data[1] % 64, height = 1 + data[2] % 32;
  const int32_t x = static_cast<int8_t>(data[3]), y = static_cast<int8_t>(data[4]);
  Plane* plane = CreateDibPlane(width, height, bits);
  if (!plane) std::abort();
  Rect rect{};
  RunDiffImage(plane, x, y, data + 8, size - 8, (data[5] & 1) ? &rect : nullptr);
  DeletePlane(plane);
  return 0;
}
