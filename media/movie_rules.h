// The placement of the movie's video window over the game screen and the movie volume.
// No Windows header: these rules build natively too.
#pragma once

#include <cstdint>

// What the presenters tell about where the game screen is shown.
struct VideoScreen {
  int32_t direct3d;  // the Direct3D presenter shows the screen in the letterbox
  int32_t letterbox_x, letterbox_y, letterbox_width, letterbox_height;
  int32_t screen_width, screen_height;    // the game screen
  int32_t full_screen;                    // the GDI presenter is full screen
  int32_t display_width, display_height;  // the display mode it chose for that
};

// The script's target rectangle in screen-plane coordinates; all zero is the whole screen.
struct VideoTarget {
  int32_t left, top, right, bottom;
};

// The video window's position and size in the frame's client coordinates.
struct VideoPlacement {
  int32_t x, y, width, height;
};

VideoPlacement PlaceVideo(const VideoScreen& screen, const VideoTarget& target);

// The movie volume of a percentage, in hundredths of a decibel: 0 (full) above 100,
// -10000 (silence) at 0 or below, else 5000 x log10(percent / 100) truncated.
int32_t MovieVolume(int32_t percent);
