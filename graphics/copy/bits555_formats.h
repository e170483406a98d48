// 5:5:5 pixels as their 5-bit channels, not widened: the formats of the copy rows that
// weight the channels of a 5:5:5 word in place (LerpChannel on 5-bit values). Written back
// with bit 15 clear; a rule that copies the whole source word says so with CELL_COPY_WORD.
#pragma once

#include <cstdint>

#include "graphics/blend/pixel_formats.h"

namespace pixel {

inline Channels Channels555(uint32_t word, uint8_t alpha) {
  return {{static_cast<uint8_t>(word & 31), static_cast<uint8_t>(word >> 5 & 31),
           static_cast<uint8_t>(word >> 10 & 31), alpha}};
}
inline uint32_t Word555(const Channels& v) {
  return static_cast<uint32_t>(v.c[2]) << 10 | static_cast<uint32_t>(v.c[1]) << 5 | v.c[0];
}

}  // namespace pixel

// A 5:5:5 word (bit 15 ignored when read), its alpha channel 0.
struct Bits555 {
  static constexpr int kBytes = 2;
  static constexpr bool kIndexNumbers = false;
  static Channels Load(const uint8_t* p, const RgbQuad*, const BlitContext&) {
    return pixel::Channels555(pixel::Load16(p), 0);
  }
  template <uint32_t Write, bool KeepBit15>
  static void Store(uint8_t* p, const Channels& v, const BlitContext&) {
    static_assert(!KeepBit15, "5-bit results are written with bit 15 clear");
    if (Write & WRITE_COLOR) pixel::Store16(p, pixel::Word555(v));
  }
};

// A 5:5:5 word in bytes 0-1 and the alpha in byte 2.
struct Bits555Alpha24 {
  static constexpr int kBytes = 3;
  static constexpr bool kIndexNumbers = false;
  static Channels Load(const uint8_t* p, const RgbQuad*, const BlitContext&) {
    return pixel::Channels555(pixel::Load16(p), p[2]);
  }
  template <uint32_t Write, bool KeepBit15>
  static void Store(uint8_t* p, const Channels& v, const BlitContext&) {
    static_assert(!KeepBit15, "5-bit results are written with bit 15 clear");
    if (Write & WRITE_COLOR) pixel::Store16(p, pixel::Word555(v));
    if (Write & WRITE_ALPHA) p[2] = v.c[3];
  }
};
