// Reads the plane dumps that game.exe writes at graphics stop for the slots that the
// environment variable GAME_PLANE_DUMP lists (graphics/planes/plane_dump.h), so that
// whole-program tests can compare a page's pixels after a script ran.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct PlaneDump {
  int32_t width = 0, height = 0, bitCount = 0;
  std::vector<uint32_t> palette;  // the plane's entries, 0x00RRGGBB with the reserved byte on top
  std::vector<uint8_t> rows;      // from the top down, rowBytes each
  size_t rowBytes = 0;

  // The raw value of pixel (x, y): a palette index, a 5:5:5 word, or B, G, R (, A) bytes
  // as a little-endian word.
  uint32_t Pixel(int32_t x, int32_t y) const;
};

// Reads a dump; false when the file is missing, short or not a dump.
bool ReadPlaneDump(const std::string& path, PlaneDump* dump);
