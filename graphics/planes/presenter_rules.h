// The presenters' rules that need no device: where the Direct3D quad lies in the back
// buffer, and which display mode GDI full screen takes. No Windows header, so that the
// rules are tested natively.
#pragma once

#include <cstdint>

// The rectangle (x, y, width, height) of the frame's client area that the Direct3D
// presenter draws the screen plane into; the mouse builtins and the movie placement map
// through it.
struct LetterboxRect {
  int32_t x, y, width, height;
};

// The quad: the whole client area, unless the frame is in full screen with a fixed aspect
// ratio; then the game's aspect ratio fitted into the desktop and centred, the ratios in
// single precision and the fitted side rounded by adding 0.5 and truncating.
LetterboxRect ComputeLetterbox(bool full_screen, bool fixed_aspect_ratio, int32_t game_width,
                               int32_t game_height, int32_t client_width,
                               int32_t client_height, int32_t desktop_width,
                               int32_t desktop_height);

// The display mode chosen for GDI full screen; 0 x 0 while none is chosen.
struct DisplayModeChoice {
  int32_t width, height;
};
// One listed mode, in listing order: a mode smaller than the game in either direction is
// passed over; the first that fits is taken; a later one replaces it only when it is both
// narrower and lower.
void ConsiderDisplayMode(DisplayModeChoice* choice, int32_t width, int32_t height,
                         int32_t game_width, int32_t game_height);
