// The error message box and its levels (1: failures the player sees, 2: file-layer details;
// 0 is always shown), and the builtins that give scripts a message box and the caption.
#pragma once

#include <cstdint>

// Shows the formatted text (the platform's wsprintf conversions: %d %u %x %s %c, no
// floating point), cut to 255 bytes, in a box captioned "ERROR : Error" owned by the frame,
// when the Error setting, compared unsigned, is at least level. Returns the box's result
// (0 when it cannot be shown), or the Error setting when nothing is shown. Callable from
// any thread; returns when the box has been closed.
int ShowErrorMessage(uint32_t level, const char* format, ...);

// The same for a ready text, such as the compiler's collected messages: shows up to 8192
// bytes of it, cut only at a character boundary.
int ShowErrorText(uint32_t level, const char* text);

// mbox(type, caption, text): a message box owned by the frame with the type word as given;
// the pressed button's id, 0 on failure.
int32_t Builtin_mbox(uint32_t* args);
// caption(text): the frame window's caption; nonzero on success.
int32_t Builtin_caption(uint32_t* args);
