// What the pixel fuzz targets share: the reader of the fuzzer's bytes, and planes of exact
// size built from them, so the sanitizers see any read or write outside a plane.
#ifndef TESTS_FUZZ_PIXEL_FUZZ_SUPPORT_H
#define TESTS_FUZZ_PIXEL_FUZZ_SUPPORT_H

#include <cstddef>
#include <cstdint>

struct Plane;

// Reads the input front to back; past its end every read is 0. Each target derives its
// own coordinates and choices from these two reads.
struct FuzzInput {
  const uint8_t* data;
  size_t size;
  uint8_t Byte() {
    if (!size) return 0;
    --size;
    return *data++;
  }
  uint32_t Word() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = v << 8 | Byte();
    return v;
  }
};

// A w x h plane of `bits` per pixel with `entries` palette entries (a pattern), its pixels
// read from the input; null when it cannot be made.
Plane* MakeFuzzPlane(FuzzInput& in, int32_t w, int32_t h, int32_t bits, uint32_t entries);

// The blend tables, the colour distance tables, an inverse palette and an active palette
// of patterns, as the blits read them; built once.
void PrepareBlitTables();

#endif
