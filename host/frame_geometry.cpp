/*
 * Turns client sizes, borders (bw, bh) and the screen size into window bounds. At creation the
 * client size comes first and the position second, since centring needs the outer size. The other
 * two functions serve dragging, where ratios are compared on client sizes with the border taken
 * off.
 */
#include "host/frame_geometry.h"

#include <algorithm>

#include "host/settings.h"

namespace {
// round(x): add 0.5 and truncate toward zero, in single precision.
int RoundHalfUp(float x) { return static_cast<int>(x + 0.5f); }

float AspectRatio() {
  return static_cast<float>(g_screenWidth) / static_cast<float>(g_screenHeight);
}

// Keeps a saved coordinate unless the window would lie wholly before the screen or start
// beyond it; then centres it.
int KeepOrCentre(int saved, int window_size, int screen_size) {
  // For a window 800 wide on a screen 1920 wide, -799 is kept because one column still shows,
  // while -800 and 1920 both give (1920 - 800) / 2 = 560.
  if (saved + window_size <= 0 || saved >= screen_size) return (screen_size - window_size) / 2;
  return saved;
}
}  // namespace

SIZE ChooseClientSize(int screen_width, int screen_height) {
  SIZE size = {g_screenWidth, g_screenHeight};
  if (g_windowWidth != 0 && g_windowHeight != 0 && g_restoreBounds && g_resize && g_useDirect3D) {
    // The screen limit is applied last, so it wins when half the configured size exceeds the
    // screen.
    size.cx = std::min(std::max(g_windowWidth, g_screenWidth / 2), screen_width);
    size.cy = std::min(std::max(g_windowHeight, g_screenHeight / 2), screen_height);
  }
  return size;
}

POINT ChooseFramePosition(int window_width, int window_height, int saved_width,
                          int saved_height, int screen_width, int screen_height) {
  if (saved_width != 0 && saved_height != 0 && g_restoreBounds)
    return {KeepOrCentre(g_windowLeft, window_width, screen_width),
            KeepOrCentre(g_windowTop, window_height, screen_height)};
  return {(screen_width - window_width) / 2, (screen_height - window_height) / 2};
}

void ComputeTrackSizes(int bw, int bh, int screen_width, int screen_height, POINT* min_track,
                       POINT* max_track, bool* has_max) {
  *min_track = {bw + g_screenWidth / 2, bh + g_screenHeight / 2};
  *has_max = g_fixedAspectRatio != 0;
  // max_track stays unwritten here, so callers may read it only when has_max is true.
  if (!*has_max) return;
  const int aw = screen_width - bw;
  const int ah = screen_height - bh;
  const float r = AspectRatio();
  const float s = static_cast<float>(aw) / static_cast<float>(ah);
  // With a 640 x 480 ratio and 1904 x 1040 left for the client, 1.33 < 1.83, so the height is the
  // limit and the client width becomes 1387.
  if (r < s)
    *max_track = {bw + RoundHalfUp(static_cast<float>(ah) * r), screen_height};
  else if (r > s)
    *max_track = {screen_width, bh + RoundHalfUp(static_cast<float>(aw) / r)};
  else
    *max_track = {screen_width, screen_height};
}

void ApplyAspectRule(WPARAM edge, int bw, int bh, RECT* rect) {
  const int cw = rect->right - rect->left - bw;
  const int ch = rect->bottom - rect->top - bh;
  if (cw < g_screenWidth / 2 || ch < g_screenHeight / 2) {
    rect->right = rect->left + g_screenWidth / 2 + bw;
    rect->bottom = rect->top + g_screenHeight / 2 + bh;
    return;
  }
  const float r = AspectRatio();
  // For a 640 x 480 ratio and a client of 800 x 500, dx = 667 - 800 = -133 and dy = 600 - 500 =
  // 100, so a corner drag adds 100 to the height.
  const int dx = RoundHalfUp(static_cast<float>(ch) * r) - cw;
  const int dy = RoundHalfUp(static_cast<float>(cw) / r) - ch;
  switch (edge) {
    case WMSZ_LEFT:
    case WMSZ_RIGHT: rect->bottom += dy; break;
    case WMSZ_TOP:
    case WMSZ_BOTTOM: rect->right += dx; break;
    case WMSZ_TOPLEFT: if (dx > 0) rect->left -= dx; else rect->top -= dy; break;
    case WMSZ_TOPRIGHT: if (dx > 0) rect->right += dx; else rect->top -= dy; break;
    case WMSZ_BOTTOMLEFT: if (dx > 0) rect->left -= dx; else rect->bottom += dy; break;
    case WMSZ_BOTTOMRIGHT: if (dx > 0) rect->right += dx; else rect->bottom += dy; break;
    default: break;
  }
}
