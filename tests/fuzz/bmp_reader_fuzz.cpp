// The BMP reader over any bytes; a plane it returns is saved again and must read back with
// the same pixels (the padding past each row's last pixel is not kept). Run-length files
// can state large planes in few bytes: planes above 4 megapixels are read but not saved
// again, which would take seconds each under the sanitizers.
#include <cstring>

#include "graphics/blend/host_seam.h"
#include "tests/fuzz/images_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MemorySource memory{data, size, 0};
  ByteSource source = MakeMemorySource(&memory);
  Plane* plane = ReadBmpPlane(&source, "fuzz.bmp");
  CheckPlane(plane);
  if (plane && static_cast<uint64_t>(GetPlaneWidth(plane)) * GetPlaneHeight(plane) <= (4u << 20)) {
    uint32_t saved_size = 0;
    uint8_t* saved = EncodeBmpFile(plane, nullptr, &saved_size);
    if (!saved) std::abort();
    MemorySource again{saved, saved_size, 0};
    ByteSource again_source = MakeMemorySource(&again);
    Plane* back = ReadBmpPlane(&again_source, "");
    CheckPlane(back);
    if (!back || back->stride != plane->stride || GetPlaneHeight(back) != GetPlaneHeight(plane))
      std::abort();
    const uint32_t used_bits = static_cast<uint32_t>(GetPlaneWidth(plane) * GetPlaneBitCount(plane));
    const uint8_t last_mask = static_cast<uint8_t>(0xFF00 >> (used_bits % 8 ? used_bits % 8 : 8));
    for (int32_t y = 0; y < GetPlaneHeight(plane); ++y) {
      const uint8_t* a = plane->bits + static_cast<size_t>(y) * plane->stride;
      const uint8_t* b = back->bits + static_cast<size_t>(y) * back->stride;
      if (std::memcmp(a, b, used_bits / 8) != 0 ||
          (used_bits % 8 && ((a[used_bits / 8] ^ b[used_bits / 8]) & last_mask)))
        std::abort();
    }
    DeletePlane(back);
    FreeGlobalMemory(saved);
  }
  DeletePlane(plane);
  return 0;
}
