// The PNG reader over any bytes.
#include "tests/fuzz/images_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MemorySource memory{data, size, 0};
  ByteSource source = MakeMemorySource(&memory);
  Plane* plane = ReadPngPlane(&source);
  CheckPlane(plane);
  DeletePlane(plane);
  return 0;
}
