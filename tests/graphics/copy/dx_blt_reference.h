// The processor kernels' rules, pixel by pixel and written plainly: a pixel is a word of
// its format (F 0 32-bit, 1 24-bit, 2 5:6:5, 3 5:5:5), its channels widened to 8 bits.
#pragma once

#include <cstdint>

namespace dx_reference {

int Bytes(int f);
uint32_t Load(int f, const uint8_t* p);
void Store(int f, uint8_t* p, uint32_t v);

int AlphaWeight(int alpha);  // a + (a >> 7)
// first + floor((second - first) w / 256) per channel (all four bytes for 32 bits).
uint32_t Blend(int f, int w, uint32_t first, uint32_t second);
// The colour blend: the colour word 0xAARRGGBB as the second operand.
uint32_t ColourBlend(int f, int w, uint32_t src, uint32_t colour);
bool BlendKeyMatches(int f, uint32_t second, uint32_t key);
bool CopyKeyMatches(int f, uint32_t src, uint32_t key);
uint32_t Convert(int from, int to, uint32_t v);
uint32_t Grey(int f, int level, uint32_t v);
uint32_t Tint(int f, uint32_t tint, uint32_t v);

}  // namespace dx_reference
