// The error message box and its levels (1: failures the player sees, 2: file-layer details).
#pragma once

#include <cstdint>

// Shows the formatted text in a box captioned "ERROR : Error" when the Error setting,
// compared unsigned, is at least level; returns the box's result, or the Error setting
// when nothing is shown. Callable from any thread.
int ShowErrorMessage(uint32_t level, const char* format, ...);
