// The recolouring of the sample bitmap: white characters on black become dark characters
// on the dialog's face colour. Portable: no Windows header.
#pragma once

#include <cstdint>

struct FaceColour {
  uint8_t red, green, blue;
};

// One channel: (255 - c) x face / 255, the remainder dropped. Black becomes the face
// colour, white becomes black.
inline uint8_t RecolourChannel(uint8_t c, uint8_t face) {
  return static_cast<uint8_t>((255 - c) * face / 255);
}

// One row of pixels in blue, green, red order, bytes_per_pixel apart (3 or 4; a fourth
// byte is left as it is in dst).
void RecolourRow(const uint8_t* src, uint8_t* dst, int width, int bytes_per_pixel,
                 FaceColour face);
