/*
 * Turns the text's corners about the drawing origin and takes the outermost ones, which the
 * quadrant decides.
 */
#include "graphics/planes/text_layout.h"

#include <cmath>

namespace {
int32_t Truncate(double v) { return static_cast<int32_t>(v); }
}  // namespace

TextBox RotatedTextBox(int32_t cx, int32_t cy, int32_t e) {
  if (e == 0) return {0, 0, cx, cy};
  if (e == 2700) return {-cy, 0, 0, cx};
  const double a = e * 3.141592653589793 / 1800;
  const double s = std::sin(a), c = std::cos(a);
  if (e > 0 && e < 900) return {0, Truncate(-(cx * s)), Truncate(cy * s + cx * c), Truncate(cy * c)};
  if (e >= 900 && e < 1800)
    return {Truncate(cx * c), Truncate(cy * c - cx * s), Truncate(cy * s), 0};
  // At 1800, the half turn set by DrawPlaneText, a 100 x 20 text gives {-100, -20, 0, 0}.
  if (e >= 1800 && e < 2700)
    return {Truncate(cy * s + cx * c), Truncate(cy * c), 0, Truncate(-(cx * s))};
  return {Truncate(cy * s), 0, Truncate(cx * c), Truncate(cy * c - cx * s)};
}
