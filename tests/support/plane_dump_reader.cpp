/*
 * Loads the file whole, checks it, then splits it into palette and rows, from which Pixel extracts
 * raw values. The 24-byte header holds an eight-byte signature and four little-endian words:
 * width, height, bit count and palette count.
 */
#include "tests/support/plane_dump_reader.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace {
uint32_t Word(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t{p[3]} << 24; }
}  // namespace

// The caller must keep x and y inside the plane.
uint32_t PlaneDump::Pixel(int32_t x, int32_t y) const {
  const uint8_t* row = rows.data() + static_cast<size_t>(y) * rowBytes;
  switch (bitCount) {
    // The leftmost pixel is the highest bit: x = 10 reads bit 5 of byte 1.
    case 1: return (row[x / 8] >> (7 - x % 8)) & 1;
    case 4: return (row[x / 2] >> (x % 2 ? 0 : 4)) & 15;
    case 8: return row[x];
    case 16: return row[2 * x] | row[2 * x + 1] << 8;
    case 24: return row[3 * x] | row[3 * x + 1] << 8 | row[3 * x + 2] << 16;
    default: return Word(row + 4 * x);
  }
}

bool ReadPlaneDump(const std::string& path, PlaneDump* dump) {
  std::ifstream file(path, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                   std::istreambuf_iterator<char>());
  if (bytes.size() < 24 || std::memcmp(bytes.data(), "PLNDUMP1", 8) != 0) return false;
  // Filled locally, so a rejected file leaves *dump unchanged.
  PlaneDump d;
  d.width = static_cast<int32_t>(Word(&bytes[8]));
  d.height = static_cast<int32_t>(Word(&bytes[12]));
  d.bitCount = static_cast<int32_t>(Word(&bytes[16]));
  const uint32_t entries = Word(&bytes[20]);
  if (d.width < 1 || d.height < 1 || entries > 256) return false;
  // Rounds up to whole bytes without further padding: 9 pixels of 1 bit take 2 bytes.
  d.rowBytes = (static_cast<size_t>(d.width) * d.bitCount + 7) / 8;
  const size_t palette_end = 24 + 4 * static_cast<size_t>(entries);
  if (bytes.size() != palette_end + d.rowBytes * d.height) return false;
  for (uint32_t i = 0; i < entries; ++i) d.palette.push_back(Word(&bytes[24 + 4 * i]));
  d.rows.assign(bytes.begin() + palette_end, bytes.end());
  *dump = std::move(d);
  return true;
}
