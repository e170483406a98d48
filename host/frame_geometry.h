// The frame window's size rules: the bounds at creation, the tracking sizes and the
// aspect-ratio rule of resizing. Pure functions of the settings and the given sizes.
#pragma once

#include <windows.h>

// The client size at creation from Width, Height and the saved bounds.
SIZE ChooseClientSize(int screen_width, int screen_height);

// The outer position at creation for a window of the given outer size. saved_width and
// saved_height are WindowWidth and WindowHeight as read from the settings.
POINT ChooseFramePosition(int window_width, int window_height, int saved_width,
                          int saved_height, int screen_width, int screen_height);

// WM_GETMINMAXINFO for a border of bw x bh: the minimum tracking size, and the maximum
// one when FixedAspectRatio is set (has_max false otherwise).
void ComputeTrackSizes(int bw, int bh, int screen_width, int screen_height, POINT* min_track,
                       POINT* max_track, bool* has_max);

// WM_SIZING with FixedAspectRatio: adjusts the proposed outer rectangle for the dragged edge.
void ApplyAspectRule(WPARAM edge, int bw, int bh, RECT* rect);
