// Where text lies: the box of a turned text relative to its drawing origin, and the size of
// the scratch bitmap that anti-aliased text is drawn on. No Windows header.
#pragma once

#include <cstdint>

// Offsets of a text's box from the point it is drawn at.
struct TextBox {
  int32_t left, top, right, bottom;
};

// The box of a text of extent (cx, cy) (italics already widened) at an escapement in
// tenths of a degree: 0 and 2700 exactly; otherwise from a = e pi / 1800 in double
// precision, each offset truncated, by the quadrant of e (negative escapements and those
// above 2700 take the last one).
TextBox RotatedTextBox(int32_t cx, int32_t cy, int32_t escapement);

// The scratch size in subpixels for a box measured with the eight-times font: the width
// rounded up to a whole byte plus one byte, the height plus eight rows.
inline int32_t ScratchWidth(const TextBox& box) { return (box.right - box.left + 7) / 8 * 8 + 8; }
inline int32_t ScratchHeight(const TextBox& box) { return box.bottom - box.top + 8; }
