// Shared by the image-file tests: byte sources over vectors, the raw value of a pixel, a
// test pattern, and planes filled with it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/blend/host_seam.h"
#include "graphics/planes/image_codecs.h"
#include "tests/graphics/planes/planes_fixture.h"

using Bytes = std::vector<uint8_t>;

// DIB sections alive, where the build can count them (natively); -1 otherwise.
inline int32_t LiveDibs() {
#ifdef GAME_NATIVE_BUILD
  return CountNativeDibs();
#else
  return -1;
#endif
}

// A source over the bytes; it must outlive the reads.
struct VectorSource {
  explicit VectorSource(const Bytes& bytes) : memory{bytes.data(), bytes.size(), 0} {
    source = MakeMemorySource(&memory);
  }
  MemorySource memory;
  ByteSource source;
};

// The raw value of pixel (x, y): an index, a 16-bit word, or B | G << 8 | R << 16 (| A << 24).
inline uint32_t RawPixel(const Plane* plane, int32_t x, int32_t y) {
  const int32_t bits = GetPlaneBitCount(plane);
  const uint8_t* row = GetPlanePixelAddress(plane, 0, y);
  switch (bits) {
    case 1: return (row[x / 8] >> (7 - x % 8)) & 1;
    case 4: return (row[x / 2] >> (x % 2 ? 0 : 4)) & 15;
    case 8: return row[x];
    case 16: return static_cast<uint32_t>(row[2 * x] | row[2 * x + 1] << 8);
    case 24: return static_cast<uint32_t>(row[3 * x] | row[3 * x + 1] << 8 | row[3 * x + 2] << 16);
    default: {
      const uint8_t* p = row + 4 * x;
      return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<uint32_t>(p[3]) << 24;
    }
  }
}

inline void SetRawPixel(Plane* plane, int32_t x, int32_t y, uint32_t v) {
  const int32_t bits = GetPlaneBitCount(plane);
  uint8_t* row = GetPlanePixelAddress(plane, 0, y);
  switch (bits) {
    case 1: row[x / 8] = static_cast<uint8_t>((row[x / 8] & ~(0x80 >> x % 8)) | (v & 1) << (7 - x % 8)); break;
    case 4: {
      const int shift = x % 2 ? 0 : 4;
      row[x / 2] = static_cast<uint8_t>((row[x / 2] & ~(15 << shift)) | (v & 15) << shift);
      break;
    }
    default:
      for (int32_t i = 0; i < bits / 8; ++i) row[x * (bits / 8) + i] = static_cast<uint8_t>(v >> (8 * i));
  }
}

// A value for every pixel that differs between neighbours, kept to the depth's range.
inline uint32_t PatternValue(int32_t bits, int32_t x, int32_t y) {
  const uint32_t v = static_cast<uint32_t>(x * 2654435761u ^ (y + 7) * 40503u) * 2246822519u;
  if (bits == 32) return v;
  if (bits == 16) return (v >> 7) & 0x7FFF;
  return (v >> 5) & ((1u << bits) - 1);
}

// A plane of the given depth in slot n: the pattern in every pixel, and the test palette.
inline Plane* PatternPlane(uint32_t n, int32_t width, int32_t height, int32_t bits) {
  const uint32_t entries = bits <= 8 ? 1u << bits : 0;
  Plane* plane = PlaceShortPalettePlane(n, width, height, bits, entries);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) SetRawPixel(plane, x, y, PatternValue(bits, x, y));
  return plane;
}

inline Bytes ReadWholeFile(const std::string& path) {
  Bytes bytes;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    uint8_t buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(f);
  }
  return bytes;
}
inline void WriteWholeFile(const std::string& path, const Bytes& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}
