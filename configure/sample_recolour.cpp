/*
 * Recolours a row channel by channel; with a face value of 240, a source value of 55 becomes 200 x
 * 240 / 255 = 188.
 */
#include "configure/sample_recolour.h"

void RecolourRow(const uint8_t* src, uint8_t* dst, int width, int bytes_per_pixel,
                 FaceColour face) {
  for (int x = 0; x < width; ++x, src += bytes_per_pixel, dst += bytes_per_pixel) {
    dst[0] = RecolourChannel(src[0], face.blue);
    dst[1] = RecolourChannel(src[1], face.green);
    dst[2] = RecolourChannel(src[2], face.red);
  }
}
