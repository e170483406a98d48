/*
 * Turns a script rectangle into a window position in one of two ways: scaled into the letterbox
 * under Direct3D, or shifted unscaled to the centre of a full-screen display mode otherwise. It
 * also maps volume percentages to decibels. Nothing here keeps state.
 */
#include "media/movie_rules.h"

#include <cmath>

VideoPlacement PlaceVideo(const VideoScreen& screen, const VideoTarget& target) {
  const bool whole = target.left == 0 && target.top == 0 && target.right == 0 && target.bottom == 0;
  // Subtracting in 64 bits avoids signed overflow with extreme coordinates.
  const int32_t width = static_cast<int32_t>(static_cast<int64_t>(target.right) - target.left);
  const int32_t height = static_cast<int32_t>(static_cast<int64_t>(target.bottom) - target.top);
  if (screen.direct3d) {
    const int32_t x = screen.letterbox_x, y = screen.letterbox_y;
    const int32_t w = screen.letterbox_width, h = screen.letterbox_height;
    if (whole) return {x, y, w, h};
    if (w == screen.screen_width && h == screen.screen_height)
      return {target.left + x, target.top + y, width, height};
    // A script's rectangle can be anything: the products are taken in 64 bits.
    auto scale = [](int32_t value, int32_t to, int32_t from) {
      // With a 640-wide screen in a 1280-wide letterbox, 100 becomes 100 x 1280 / 640 = 200.
      return static_cast<int32_t>(static_cast<int64_t>(value) * to / from);
    };
    return {scale(target.left, w, screen.screen_width) + x, scale(target.top, h, screen.screen_height) + y,
            scale(width, w, screen.screen_width), scale(height, h, screen.screen_height)};
  }
  int32_t dx = 0, dy = 0;
  if (screen.full_screen) {
    dx = (screen.display_width - screen.screen_width) / 2;
    dy = (screen.display_height - screen.screen_height) / 2;
  }
  if (whole) return {dx, dy, screen.screen_width, screen.screen_height};
  return {target.left + dx, target.top + dy, width, height};
}

int32_t MovieVolume(int32_t percent) {
  if (percent > 100) return 0;
  // Handled first because log10 has no finite value at zero.
  if (percent <= 0) return -10000;
  // 50 gives -1505, and 1 gives -10000.
  return static_cast<int32_t>(5000.0 * std::log10(percent / 100.0));
}
