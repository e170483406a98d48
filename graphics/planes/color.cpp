// Colour values, the nearest-colour search and the integer HSV conversions.
#include "graphics/planes/color.h"

#include <climits>

#include "graphics/planes/palette.h"
#include "graphics/planes/plane.h"

// Turns colour values into palette indexes or RGB words, and RGB words into HSV and back, in
// integer arithmetic. BuildColorDistanceTables must run before the first search: over zeroed
// tables each entry scores 0 and index 0 wins. Unflagged colours reach the search through
// ConvertColorToIndex, which passes g_activePalette, while the HSV pair uses no shared state.
int32_t g_colorDistanceTables[3][128];

int BuildColorDistanceTables() {
  static const int32_t weights[3] = {900, 3481, 121};  // red, green, blue: 30, 59, 11 squared
  for (int c = 0; c < 3; ++c) {
    g_colorDistanceTables[c][0] = 0;
    for (int32_t d = 1; d <= 63; ++d) {
      g_colorDistanceTables[c][d] = d * d * weights[c];
      // A negative difference wraps modulo 128, so -3 is looked up at 125 and finds the same 9 *
      // weight as 3. Slot 64 is never written or reached, since 6-bit levels differ by at most 63.
      g_colorDistanceTables[c][128 - d] = d * d * weights[c];
    }
  }
  return 1;
}

uint32_t FindNearestPaletteIndex(const RgbQuad* palette, uint32_t red, uint32_t green,
                                 uint32_t blue) {
  const int32_t* red_table = g_colorDistanceTables[CHANNEL_RED];
  const int32_t* green_table = g_colorDistanceTables[CHANNEL_GREEN];
  const int32_t* blue_table = g_colorDistanceTables[CHANNEL_BLUE];
  const uint32_t r = red >> 2, g = green >> 2, b = blue >> 2;
  int32_t best = INT_MAX;
  uint32_t best_index = 0;
  // Green weighs most, so its partial sum drops most entries early.
  for (uint32_t i = 0; i < 256; ++i) {
    const RgbQuad& e = palette[i];
    // The subtraction is unsigned and may wrap; the mask brings it back to a table slot. The three
    // parts total at most 3969 * 4502 = 17868438, so the first entry always beats INT_MAX.
    int32_t d = green_table[((e.green >> 2) - g) & 127];
    if (d >= best) continue;
    d += red_table[((e.red >> 2) - r) & 127];
    if (d >= best) continue;
    d += blue_table[((e.blue >> 2) - b) & 127];
    if (d >= best) continue;
    best = d;
    best_index = i;
    if (d == 0) break;
  }
  return best_index;
}

uint32_t ConvertColorToIndex(uint32_t color) {
  if (color & COLOR_INDEX_FLAG) return color;
  return FindNearestPaletteIndex(g_activePalette, (color >> 16) & 0xFF, (color >> 8) & 0xFF,
                                 color & 0xFF);
}

uint32_t ConvertColorToRgb(uint32_t color) {
  if (!(color & COLOR_INDEX_FLAG)) return color & 0xFFFFFF;
  return RgbQuadWord(g_activePalette[color & 0xFF]);
}

uint32_t ConvertRgbToHsv(uint32_t rgb) {
  const int32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  int32_t max = r, min = r;
  if (g > max) max = g;
  if (b > max) max = b;
  if (g < min) min = g;
  if (b < min) min = b;
  const int32_t delta = max - min;
  const int32_t saturation = max ? delta * 255 / max : 0;
  int32_t hue = 0;
  // Saturation is 0 only when delta is, so this test also guards the divisions by delta.
  if (saturation) {
    const int32_t dr = (max - r) * 255 / delta;
    const int32_t dg = (max - g) * 255 / delta;
    const int32_t db = (max - b) * 255 / delta;
    int32_t h;  // 256 steps per sixth of a turn
    if (r == max) {
      h = db - dg;
    } else if (g == max) {
      h = dr - db + 512;
    } else {
      h = dg - dr + 1024;
    }
    if (h < 0) h += 1536;
    // Pure blue has h = 1024 and hue 1365; the largest h, 1535, gives 2046, so hue fits 11 bits.
    hue = h * 2048 / 1536;
  }
  return static_cast<uint32_t>(hue) << 16 | static_cast<uint32_t>(saturation) << 8 |
         static_cast<uint32_t>(max);
}

uint32_t ConvertHsvToRgb(uint32_t hsv) {
  const int32_t hue = (hsv >> 16) & 0x7FF, s = (hsv >> 8) & 0xFF, v = hsv & 0xFF;
  int32_t r = v, g = v, b = v;
  if (s) {
    // Hue 1365 comes back as h = 1023, sector 3 with f = 255, where q is 0 and full blue survives.
    // Hue 2047 gives 1535, so default is sector 5.
    const int32_t h = hue * 1536 >> 11;
    const int32_t f = h & 255;
    const int32_t p = (255 - s) * v / 255;
    const int32_t q = (255 - s * f / 255) * v / 255;
    const int32_t t = (255 - (255 - f) * s / 255) * v / 255;
    switch (h >> 8) {
      case 0: r = v; g = t; b = p; break;
      case 1: r = q; g = v; b = p; break;
      case 2: r = p; g = v; b = t; break;
      case 3: r = p; g = q; b = v; break;
      case 4: r = t; g = p; b = v; break;
      default: r = v; g = p; b = q; break;
    }
  }
  return static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 |
         static_cast<uint32_t>(b);
}
