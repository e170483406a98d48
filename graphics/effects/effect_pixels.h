// Pixels as channels for the filtering effects: an index byte (8-bit), three 5-bit channels
// B, G, R (16-bit), or the bytes B, G, R and A. A pair of depths filters the channels both
// sides have: 4 -> 4 all four bytes, pairs of 24 and 32 bits B, G, R (a 32-bit
// destination keeps its alpha), 16 -> 16 and 8 -> 8 their own.
#pragma once

#include <cstdint>

template <int SB, int DB>
struct PixelPair {
  static_assert(SB == DB || (SB >= 3 && DB >= 3), "a served pair");
  static constexpr int kChannels = SB == 1 ? 1 : (SB == 4 && DB == 4) ? 4 : 3;
  static void Load(const uint8_t* p, int32_t ch[4]) {
    if (SB == 2) {
      const uint32_t v = p[0] | p[1] << 8;
      ch[0] = v & 31, ch[1] = v >> 5 & 31, ch[2] = v >> 10 & 31;
    } else {
      for (int c = 0; c < kChannels; ++c) ch[c] = p[c];
    }
  }
  static void Store(uint8_t* p, const int32_t ch[4]) {
    if (DB == 2) {
      const uint32_t v = (ch[0] & 31) | (ch[1] & 31) << 5 | (ch[2] & 31) << 10;
      p[0] = static_cast<uint8_t>(v), p[1] = static_cast<uint8_t>(v >> 8);
    } else {
      for (int c = 0; c < kChannels; ++c) p[c] = static_cast<uint8_t>(ch[c]);
    }
  }
};

// Calls f.Run<SB, DB>() for a served pair; false for any other pair.
template <class F>
bool DispatchPixelPair(int sb, int db, F&& f) {
  switch (sb * 8 + db) {
    case 1 * 8 + 1: f.template Run<1, 1>(); return true;
    case 2 * 8 + 2: f.template Run<2, 2>(); return true;
    case 3 * 8 + 3: f.template Run<3, 3>(); return true;
    case 3 * 8 + 4: f.template Run<3, 4>(); return true;
    case 4 * 8 + 3: f.template Run<4, 3>(); return true;
    case 4 * 8 + 4: f.template Run<4, 4>(); return true;
  }
  return false;
}
