// The modes' worked examples as one table: (mode, record, source and destination widths and
// bytes, color_mapping, expected bytes), each run through the plain reference and through
// StretchBlitPlane on one-pixel planes, so that the reference itself is anchored. 8-bit
// planes have grey palettes (entry i = i, i, i) and the inverse palette is all 0 (as
// before the first pal_map) except where a case sets it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "graphics/blend/stretch_blit.h"
#include "tests/graphics/blend/blit_test_support.h"
#include "tests/graphics/blend/stretch_reference.h"

namespace {

// A row carries everything one blend of a single pixel depends on, so it can be fed unchanged to
// two implementations. The test gives the record and the raw bytes to the reference, then builds
// two planes from the same bytes for the blit, and holds both results against the same expected
// bytes. The remaining inputs are shared state: the inverse palette, set once before the loop, and
// the colour mapping flag, set again for each row.
struct Example {
  const char* what;
  // Key and colour are written 0xRRGGBB, while pixels list blue first: the key 0x030201 matches
  // the source bytes 1, 2, 3. With COLOR_INDEX_FLAG the low part is a palette index instead, as in
  // COLOR_INDEX_FLAG | 30. Some modes use the fields in their own way: the band mask takes alpha
  // as its lower bound and level as the width above it, so 200 and 100 reach up to 300 and include
  // 255.
  BlendParams record;  // {mode, sub, alpha, level, key, color}
  // Bytes per pixel of source and destination, 1 to 4. They also choose how the bytes are read: in
  // the over modes a 2-byte source is index + alpha and a 3-byte source is 5:5:5 + alpha, while
  // the plain alpha mode takes 3 bytes as blue, green, red.
  int sb, db;
  // Bytes in memory order, so a 5:5:5 word has its low byte first: {0x00, 0xFC} is 0xFC00, full
  // red with bit 15 set. Elements a row leaves out are zero by the rules of aggregate
  // initialization.
  uint8_t s[4], d[4];
  // Matters for 8-bit pixels. Blending 30 onto 10 at alpha 128 gives index 20 when it is false;
  // when true the palette colours are blended and the result goes through the inverse palette,
  // whose entry there is 0.
  bool color_mapping;
  // Just the first db bytes are compared, so the zeros that fill a shorter row assert nothing.
  uint8_t expected[4];
};

// Many results follow from d + ((r - d) * (alpha + 1) >> 8), r being the mode's full result and
// the shift rounding down. White onto black at 128 gives 255 * 129 >> 8 = 128, but black onto
// white gives 255 - 129 = 126, because -128.5 rounds to -129. For the same reason alpha 1 darkens
// 10 toward 0 to 9, yet lightens 0 toward 10 not at all. Keep this asymmetry in mind when working
// out a new row by hand.
const Example kExamples[] = {
    {"alpha 128 white onto black", {BLEND_ALPHA, 0, 128, 0, 0, 0}, 3, 3, {255, 255, 255}, {0, 0, 0}, false, {128, 128, 128}},
    {"alpha 128 black onto white", {BLEND_ALPHA, 0, 128, 0, 0, 0}, 3, 3, {0, 0, 0}, {255, 255, 255}, false, {126, 126, 126}},
    {"alpha 4->4 blends the alpha", {BLEND_ALPHA, 0, 128, 0, 0, 0}, 4, 4, {255, 255, 255, 255}, {0, 0, 0, 0}, false, {128, 128, 128, 128}},
    {"alpha 3->4 keeps the alpha", {BLEND_ALPHA, 0, 128, 0, 0, 0}, 3, 4, {255, 255, 255}, {0, 0, 0, 77}, false, {128, 128, 128, 77}},
    {"alpha 255 is a copy", {BLEND_ALPHA, 0, 255, 0, 0, 0}, 4, 4, {1, 2, 3, 4}, {9, 9, 9, 9}, false, {1, 2, 3, 4}},
    {"tint grey toward red", {BLEND_TINT, 0, 0, 255, 0, 0xFF0000}, 3, 3, {100, 100, 100}, {7, 7, 7}, false, {0, 0, 255}},
    {"tint level 0 keeps the source", {BLEND_TINT, 0, 0, 0, 0, 0xFF0000}, 3, 3, {100, 100, 100}, {7, 7, 7}, false, {100, 100, 100}},
    {"tint 4->4 keeps the destination alpha", {BLEND_TINT, 0, 0, 255, 0, 0xFF0000}, 4, 4, {100, 100, 100, 5}, {7, 7, 7, 66}, false, {0, 0, 255, 66}},
    {"key ignores the source alpha", {BLEND_KEY, 0, 0, 0, 0x030201, 0}, 4, 4, {1, 2, 3, 99}, {9, 9, 9, 9}, false, {9, 9, 9, 9}},
    {"key 4->4 writes B, G, R", {BLEND_KEY, 0, 0, 0, 0x030202, 0}, 4, 4, {1, 2, 3, 99}, {9, 9, 9, 9}, false, {1, 2, 3, 9}},
    {"dest key misses bit 15", {BLEND_DEST_KEY, 0, 0, 0, 0xF80000, 0}, 2, 2, {0x34, 0x12}, {0x00, 0xFC}, false, {0x00, 0xFC}},
    {"dest key matches", {BLEND_DEST_KEY, 0, 0, 0, 0xF80000, 0}, 2, 2, {0x34, 0x92}, {0x00, 0x7C}, false, {0x34, 0x92}},
    {"copy 2->2 keeps bit 15", {BLEND_COPY, 0, 0, 0, 0, 0}, 2, 2, {0x23, 0x81}, {0, 0}, false, {0x23, 0x81}},
    {"key 2->2 clears bit 15", {BLEND_KEY, 0, 0, 0, 0, 0}, 2, 2, {0x23, 0x81}, {0, 0}, false, {0x23, 0x01}},
    {"key skips a key with bit 15", {BLEND_KEY, 0, 0, 0, 0xF80000, 0}, 2, 2, {0x00, 0xFC}, {1, 1}, false, {1, 1}},
    {"alpha key draws a key with bit 15", {BLEND_ALPHA_KEY, 0, 254, 0, 0xF80000, 0}, 2, 2, {0x00, 0xFC}, {0x00, 0xFC}, false, {0x00, 0x7C}},
    {"key tint draws a key with bit 15", {BLEND_KEY_TINT, 0, 0, 0, 0xF80000, 0}, 2, 2, {0x00, 0xFC}, {1, 1}, false, {0x00, 0x7C}},
    {"alpha on index numbers", {BLEND_ALPHA, 0, 128, 0, 0, 0}, 1, 1, {30}, {10}, false, {20}},
    {"alpha on palette colours, no pal_map", {BLEND_ALPHA, 0, 128, 0, 0, 0}, 1, 1, {30}, {10}, true, {0}},
    {"key index number", {BLEND_KEY, 0, 0, 0, COLOR_INDEX_FLAG | 30, 0}, 1, 1, {30}, {10}, false, {10}},
    {"copy 2->1 indexes the inverse palette", {BLEND_COPY, 0, 0, 0, 0, 0}, 2, 1, {0x21, 0x84}, {3}, false, {0x5A}},
    {"add saturates", {BLEND_ADD, 0, 255, 0, 0, 0}, 3, 3, {100, 100, 100}, {200, 200, 200}, false, {255, 255, 255}},
    {"add at alpha 128", {BLEND_ADD, 0, 128, 0, 0, 0}, 3, 3, {100, 100, 100}, {200, 200, 200}, false, {250, 250, 250}},
    {"sub at alpha 128", {BLEND_SUB, 0, 128, 0, 0, 0}, 3, 3, {100, 100, 100}, {200, 200, 200}, false, {150, 150, 150}},
    {"sub saturates", {BLEND_SUB, 0, 255, 0, 0, 0}, 3, 3, {100, 100, 100}, {30, 30, 30}, false, {0, 0, 0}},
    {"and at alpha 255", {BLEND_AND, 0, 255, 0, 0, 0}, 3, 3, {60, 60, 60}, {240, 240, 240}, false, {48, 48, 48}},
    {"and at alpha 128", {BLEND_AND, 0, 128, 0, 0, 0}, 3, 3, {60, 60, 60}, {240, 240, 240}, false, {143, 143, 143}},
    {"xor floors up", {BLEND_XOR, 0, 1, 0, 0, 0}, 3, 3, {255, 255, 255}, {0, 0, 0}, false, {1, 1, 1}},
    {"xor floors down", {BLEND_XOR, 0, 1, 0, 0, 0}, 3, 3, {255, 255, 255}, {255, 255, 255}, false, {253, 253, 253}},
    {"darken floors down", {BLEND_DARKEN, 0, 1, 0, 0, 0}, 3, 3, {0, 0, 0}, {10, 10, 10}, false, {9, 9, 9}},
    {"lighten floors", {BLEND_LIGHTEN, 0, 1, 0, 0, 0}, 3, 3, {10, 10, 10}, {0, 0, 0}, false, {0, 0, 0}},
    {"mul by white", {BLEND_MUL, 0, 255, 0, 0, 0}, 3, 3, {255, 255, 255}, {12, 34, 56}, false, {12, 34, 56}},
    {"screen by black", {BLEND_SCREEN, 0, 255, 0, 0, 0}, 3, 3, {0, 0, 0}, {12, 34, 56}, false, {12, 34, 56}},
    {"add on index numbers", {BLEND_ADD, 0, 255, 0, 0, 0}, 1, 1, {10}, {250}, false, {255}},
    {"add 4->4 adds the alpha", {BLEND_ADD, 0, 255, 0, 0, 0}, 4, 4, {0, 0, 0, 100}, {0, 0, 0, 200}, false, {0, 0, 0, 255}},
    {"add 3->4 keeps the alpha", {BLEND_ADD, 0, 255, 0, 0, 0}, 3, 4, {1, 1, 1}, {0, 0, 0, 200}, false, {1, 1, 1, 200}},
    {"add 32 into 8 through the inverse palette", {BLEND_ADD, 0, 255, 0, 0, 0}, 4, 1, {1, 1, 1, 1}, {100}, false, {0}},
    {"add reads bit 15 as clear", {BLEND_ADD, 0, 255, 0, 0, 0}, 2, 2, {0x01, 0x80}, {0x00, 0x00}, false, {0x01, 0x00}},
    {"channel 4 replaces red", {BLEND_CHANNEL, 4, 0, 0, 0, 0}, 4, 4, {1, 2, 3, 4}, {9, 9, 9, 9}, false, {9, 9, 3, 9}},
    {"channel 8 from 24 bits", {BLEND_CHANNEL, 8, 0, 0, 0, 0}, 3, 4, {1, 2, 3}, {9, 9, 9, 9}, false, {9, 9, 9, 9}},
    {"channel 8 from 32 bits", {BLEND_CHANNEL, 8, 0, 0, 0, 0}, 4, 4, {1, 2, 3, 4}, {9, 9, 9, 9}, false, {9, 9, 9, 4}},
    {"channel 7 draws B, G, R", {BLEND_CHANNEL, 7, 0, 0, 0, 0}, 4, 4, {1, 2, 3, 4}, {9, 9, 9, 9}, false, {1, 2, 3, 9}},
    {"channel keeps bit 15", {BLEND_CHANNEL, 1, 0, 0, 0, 0}, 2, 2, {0x1F, 0x00}, {0x00, 0xFF}, false, {0x1F, 0xFF}},
    {"channel 8 still rewrites an 8-bit pixel", {BLEND_CHANNEL, 8, 0, 0, 0, 0}, 4, 1, {1, 2, 3, 4}, {100}, false, {0}},
    {"top byte 32 into 8", {BLEND_TOP_BYTE, 0, 0, 0, 0, 0}, 4, 1, {1, 2, 3, 200}, {9}, false, {200}},
    {"top byte 8 into 32", {BLEND_TOP_BYTE, 0, 0, 0, 0, 0}, 1, 4, {77}, {1, 2, 3, 4}, false, {1, 2, 3, 77}},
    {"top byte into 24 bits", {BLEND_TOP_BYTE, 0, 0, 0, 0, 0}, 2, 3, {5, 66}, {1, 2, 3}, false, {1, 2, 66}},
    {"coverage 255 paints", {BLEND_COVERAGE, 0, 255, 0, 0, 0x102030}, 1, 4, {255}, {9, 9, 9, 9}, false, {0x30, 0x20, 0x10, 255}},
    {"coverage 128 weighs 129", {BLEND_COVERAGE, 0, 255, 0, 0, 0xFFFFFF}, 1, 3, {128}, {0, 0, 0}, false, {128, 128, 128}},
    {"coverage 1 weighs 2", {BLEND_COVERAGE, 0, 255, 0, 0, 0xFFFFFF}, 1, 4, {1}, {0, 0, 0, 0}, false, {1, 1, 1, 1}},
    {"coverage 1 at alpha 254 draws nothing", {BLEND_COVERAGE, 0, 254, 0, 0, 0xFFFFFF}, 1, 4, {1}, {0, 0, 0, 0}, false, {0, 0, 0, 0}},
    {"coverage from 16 bits draws nothing", {BLEND_COVERAGE, 0, 255, 0, 0, 0xFFFFFF}, 2, 4, {255, 255}, {0, 0, 0, 0}, false, {0, 0, 0, 0}},
    {"over 128 white onto opaque black, 32 bits", {BLEND_OVER, 0, 255, 0, 0, 0}, 4, 4, {255, 255, 255, 128}, {0, 0, 0, 255}, false, {127, 127, 127, 255}},
    {"over 128 white onto black, 24 bits", {BLEND_OVER, 0, 255, 0, 0, 0}, 4, 3, {255, 255, 255, 128}, {0, 0, 0}, false, {128, 128, 128}},
    {"over 128 black onto white, 24 bits", {BLEND_OVER, 0, 255, 0, 0, 0}, 4, 3, {0, 0, 0, 128}, {255, 255, 255}, false, {126, 126, 126}},
    {"over onto alpha 0 gives the coverage", {BLEND_OVER, 0, 255, 0, 0, 0}, 4, 4, {65, 65, 65, 5}, {0, 0, 0, 0}, false, {64, 64, 64, 5}},
    {"over composites straight alpha", {BLEND_OVER, 0, 255, 0, 0, 0}, 4, 4, {200, 200, 200, 128}, {100, 100, 100, 128}, false, {166, 166, 166, 191}},
    {"over 255 at alpha 128 blends", {BLEND_OVER, 0, 128, 0, 0, 0}, 4, 3, {255, 255, 255, 255}, {0, 0, 0}, false, {128, 128, 128}},
    {"over of source alpha 0 draws nothing", {BLEND_OVER, 0, 255, 0, 0, 0}, 4, 4, {255, 255, 255, 0}, {1, 2, 3, 4}, false, {1, 2, 3, 4}},
    {"over tint of source alpha 0 draws nothing", {BLEND_OVER_TINT, 0, 255, 255, 0, 0xFFFFFF}, 4, 4, {255, 255, 255, 0}, {1, 2, 3, 4}, false, {1, 2, 3, 4}},
    {"over 3->4 keeps the alpha", {BLEND_OVER, 0, 255, 0, 0, 0}, 3, 4, {0xFF, 0x7F, 255}, {0, 0, 0, 9}, false, {255, 255, 255, 9}},
    {"over 3->4 reads 5:5:5 + alpha", {BLEND_OVER, 0, 255, 0, 0, 0}, 3, 4, {0x1F, 0x00, 128}, {0, 0, 0, 9}, false, {128, 0, 0, 9}},
    {"over 2->4 reads index + alpha", {BLEND_OVER, 0, 255, 0, 0, 0}, 2, 4, {0, 255}, {9, 9, 9, 9}, false, {0, 0, 0, 9}},
    {"over 3->2 copies the word with bit 15", {BLEND_OVER, 0, 255, 0, 0, 0}, 3, 2, {0x34, 0x92, 255}, {0, 0}, false, {0x34, 0x92}},
    {"over 4->2 writes bit 15 clear", {BLEND_OVER, 0, 255, 0, 0, 0}, 4, 2, {255, 255, 255, 255}, {0, 0x80}, false, {0xFF, 0x7F}},
    {"over tint 3->2 writes its colour", {BLEND_OVER_TINT, 0, 255, 1, 0, 0}, 3, 2, {0x00, 0x80, 255}, {1, 1}, false, {0x00, 0x00}},
    {"over tint level 127 halves", {BLEND_OVER_TINT, 0, 255, 127, 0, 0xC8C8C8}, 4, 3, {100, 100, 100, 255}, {0, 0, 0}, false, {150, 150, 150}},
    {"over tint level 255 paints the colour, A 255", {BLEND_OVER_TINT, 0, 255, 255, 0, 0x102030}, 4, 4, {1, 2, 3, 255}, {9, 9, 9, 9}, false, {0x30, 0x20, 0x10, 255}},
    {"over tint 2->1 on index numbers", {BLEND_OVER_TINT, 0, 255, 255, 0, COLOR_INDEX_FLAG | 200}, 2, 1, {100, 255}, {3}, false, {200}},
    {"over tint 2->1 on palette colours", {BLEND_OVER_TINT, 0, 255, 255, 0, COLOR_INDEX_FLAG | 200}, 2, 1, {100, 255}, {3}, true, {0}},
    {"over tint 2->1 blends index numbers", {BLEND_OVER_TINT, 0, 255, 255, 0, COLOR_INDEX_FLAG | 200}, 2, 1, {100, 127}, {100}, false, {150}},
    {"beneath a half-opaque white over black", {BLEND_BENEATH, 0, 255, 0, 0, 0}, 3, 4, {0, 0, 0}, {255, 255, 255, 128}, false, {128, 128, 128, 128}},
    {"beneath alpha 0 takes the source", {BLEND_BENEATH, 0, 1, 0, 0, 0}, 4, 4, {1, 2, 3, 4}, {9, 9, 9, 0}, false, {1, 2, 3, 0}},
    {"beneath an opaque destination stays", {BLEND_BENEATH, 0, 255, 0, 0, 0}, 4, 4, {1, 2, 3, 4}, {9, 9, 9, 255}, false, {9, 9, 9, 255}},
    {"beneath alpha 254 shows 1 of 256", {BLEND_BENEATH, 0, 254, 0, 0, 0}, 3, 4, {0, 0, 0}, {255, 255, 255, 255}, false, {254, 254, 254, 255}},
    {"beneath 2->3 copies the word", {BLEND_BENEATH, 0, 255, 0, 0, 0}, 2, 3, {0x34, 0x92}, {0, 0, 0}, false, {0x34, 0x92, 0}},
    {"beneath 4->3 keeps the alpha byte", {BLEND_BENEATH, 0, 255, 0, 0, 0}, 4, 3, {0xFF, 0xFF, 0xFF, 0}, {0, 0x80, 0}, false, {0xFF, 0x7F, 0}},
    {"beneath from 8 into 16 bits", {BLEND_BENEATH, 0, 255, 0, 0, 0}, 1, 2, {5}, {7, 0}, false, {0, 0}},
    {"beneath into 8 bits draws nothing", {BLEND_BENEATH, 0, 255, 0, 0, 0}, 4, 1, {1, 2, 3, 4}, {7}, false, {7}},
    {"atop leaves alpha 0", {BLEND_ATOP, 0, 1, 0, 0, 0}, 4, 4, {1, 2, 3, 255}, {9, 9, 9, 0}, false, {9, 9, 9, 0}},
    {"atop opaque over opaque", {BLEND_ATOP, 0, 1, 0, 0, 0}, 4, 4, {1, 2, 3, 255}, {9, 9, 9, 255}, false, {1, 2, 3, 255}},
    {"atop 127 over 128", {BLEND_ATOP, 0, 255, 0, 0, 0}, 4, 4, {0, 0, 0, 127}, {255, 255, 255, 128}, false, {170, 170, 170, 128}},
    {"atop 3->3 copies the word", {BLEND_ATOP, 0, 255, 0, 0, 0}, 3, 3, {0x34, 0x92, 255}, {0, 0, 255}, false, {0x34, 0x92, 255}},
    {"atop from 8 bits draws nothing", {BLEND_ATOP, 0, 255, 0, 0, 0}, 1, 4, {5}, {1, 2, 3, 255}, false, {1, 2, 3, 255}},
    {"band draws its alpha", {BLEND_BAND_MASK, 0, 100, 0, 0, 0}, 4, 4, {1, 2, 3, 100}, {9, 9, 9, 9}, false, {1, 2, 3, 9}},
    {"band leaves alpha 99", {BLEND_BAND_MASK, 0, 100, 0, 0, 0}, 4, 4, {1, 2, 3, 99}, {9, 9, 9, 9}, false, {9, 9, 9, 9}},
    {"band 200 to 300 draws 255", {BLEND_BAND_MASK, 0, 200, 100, 0, 0}, 4, 3, {1, 2, 3, 255}, {9, 9, 9}, false, {1, 2, 3}},
    {"band 3->2 copies the word", {BLEND_BAND_MASK, 0, 5, 0, 0, 0}, 3, 2, {0x34, 0x92, 5}, {0, 0}, false, {0x34, 0x92}},
    {"soft mask at 128 draws alpha 127 opaque", {BLEND_SOFT_MASK, 0, 128, 0, 0, 0}, 4, 4, {1, 2, 3, 127}, {9, 9, 9, 9}, false, {1, 2, 3, 9}},
    {"soft mask at 128 leaves alpha 128", {BLEND_SOFT_MASK, 0, 128, 0, 0, 0}, 4, 4, {1, 2, 3, 128}, {9, 9, 9, 9}, false, {9, 9, 9, 9}},
    {"soft mask halfway up the ramp", {BLEND_SOFT_MASK, 0, 100, 10, 0, 0}, 4, 3, {255, 255, 255, 105}, {0, 0, 0}, false, {128, 128, 128}},
    {"over table: multiply by white keeps the colour", {BLEND_OVER_TABLE, 1, 255, 255, 0, 0xFFFFFF}, 4, 3, {10, 20, 30, 255}, {0, 0, 0}, false, {10, 20, 30}},
    {"over table sub 7 is over", {BLEND_OVER_TABLE, 7, 255, 1, 0, 0}, 3, 2, {0x34, 0x92, 255}, {0, 0}, false, {0x34, 0x92}},
    {"overlay at alpha 255", {BLEND_OVERLAY, 0, 255, 0, 0, 0}, 3, 3, {100, 100, 100}, {50, 50, 50}, false, {39, 39, 39}},
    {"overlay at alpha 1 moves down by 1", {BLEND_OVERLAY, 0, 1, 0, 0, 0}, 3, 3, {100, 100, 100}, {50, 50, 50}, false, {49, 49, 49}},
    {"overlay keeps the alpha", {BLEND_OVERLAY, 0, 255, 0, 0, 0}, 4, 4, {100, 100, 100, 0}, {50, 50, 50, 7}, false, {39, 39, 39, 7}},
    {"overlay alpha, opaque, sets A", {BLEND_OVERLAY_ALPHA, 0, 255, 0, 0, 0}, 4, 4, {100, 100, 100, 255}, {50, 50, 50, 0}, false, {39, 39, 39, 255}},
    {"overlay alpha 127 moves A halfway", {BLEND_OVERLAY_ALPHA, 0, 255, 0, 0, 0}, 4, 4, {0, 0, 0, 127}, {0, 0, 0, 0}, false, {0, 0, 0, 127}},
    {"overlay alpha 127 at alpha 1 draws nothing", {BLEND_OVERLAY_ALPHA, 0, 1, 0, 0, 0}, 4, 4, {0, 0, 0, 127}, {5, 5, 5, 5}, false, {5, 5, 5, 5}},
    {"overlay alpha 3->3 reads 5:5:5 + alpha", {BLEND_OVERLAY_ALPHA, 0, 255, 0, 0, 0}, 3, 3, {0x00, 0x00, 255}, {50, 50, 50}, false, {0, 0, 0}},
    {"hard light alpha", {BLEND_HARD_LIGHT_ALPHA, 0, 255, 0, 0, 0}, 4, 3, {0, 0, 0, 255}, {200, 200, 200}, false, {0, 0, 0}},
    {"monotone: red is 76", {BLEND_MONOTONE, 0, 255, 0, 0, 0}, 4, 3, {0, 0, 255, 255}, {9, 9, 9}, false, {76, 76, 76}},
    {"monotone: green is 149", {BLEND_MONOTONE, 0, 255, 0, 0, 0}, 4, 3, {0, 255, 0, 255}, {9, 9, 9}, false, {149, 149, 149}},
    {"monotone: blue is 29", {BLEND_MONOTONE, 0, 255, 0, 0, 0}, 4, 3, {255, 0, 0, 255}, {9, 9, 9}, false, {29, 29, 29}},
    {"monotone: 100, 150, 200 is 140", {BLEND_MONOTONE, 0, 255, 0, 0, 0}, 4, 3, {200, 150, 100, 255}, {9, 9, 9}, false, {140, 140, 140}},
    {"monotone: level 128 toward red", {BLEND_MONOTONE, 0, 255, 128, 0, 0xFF0000}, 4, 4, {0, 0, 255, 255}, {9, 9, 9, 9}, false, {37, 37, 166, 255}},
    {"monotone 2->1 on index numbers", {BLEND_MONOTONE, 0, 255, 255, 0, COLOR_INDEX_FLAG | 200}, 2, 1, {100, 255}, {3}, false, {200}},
    {"monotone 2->1 level 0 keeps the index", {BLEND_MONOTONE, 0, 255, 0, 0, COLOR_INDEX_FLAG | 200}, 2, 1, {100, 255}, {3}, false, {100}},
    {"monotone 3->3 reads 5:5:5 + alpha", {BLEND_MONOTONE, 0, 255, 0, 0, 0}, 3, 3, {0x00, 0x7C, 255}, {9, 9, 9}, false, {76, 76, 76}},
};

// A 1 x 1 plane holding the bytes; 8-bit planes with a grey palette.
Plane* OnePixel(int bytes, const uint8_t* pixel) {
  // The fixed seed makes the generator handed to the plane helper start from the same state on
  // each call.
  TestRng rng(1);
  Plane* p = MakeTestPlane(rng, 1, 1, bytes);
  // Null is passed on rather than asserted here, because a fatal gtest assertion needs a function
  // returning void; the test checks both planes itself. A plane that is returned belongs to the
  // caller, who deletes it.
  if (!p) return nullptr;
  // Copies just the pixel's own bytes, since the array has four elements but the plane's single
  // pixel may have fewer.
  std::memcpy(GetPlanePixelAddress(p, 0, 0), pixel, static_cast<size_t>(bytes));
  if (bytes == 1) {
    // Index i maps to the colour i, i, i, for example 30 to 0x1E1E1E. A blended channel can then
    // be compared with an index directly, and the reference is given the same 256 colours.
    uint32_t grey[256];
    for (uint32_t i = 0; i < 256; ++i) grey[i] = i << 16 | i << 8 | i;
    SetPlanePalette(p, 0, 256, grey);
  }
  return p;
}

// Runs each row through both implementations and keeps going after a mismatch, so one run reports
// every row whose bytes differ.
TEST(StretchExamples, ReferenceAndBlitGiveTheWorkedExamples) {
  ASSERT_EQ(InitTables(), 1);
  // Comes after InitTables and clears all 32768 entries, one per 15-bit colour, so nothing from
  // the set-up or an earlier test in the process remains. Rows that convert a colour into an 8-bit
  // pixel rely on this when they expect 0.
  std::memset(g_inversePalette, 0, 0x8000);
  // The one entry that is not 0. The 2->1 copy row reads the word 0x8421, and without bit 15 that
  // is 0x0421, hence its expected 0x5A. The entry stands for 1 in each 5-bit channel, so a new row
  // whose 8-bit result comes from channels of 8 to 15 would also get 0x5A instead of 0.
  g_inversePalette[0x0421] = 0x5A;
  for (const Example& e : kExamples) {
    // Attaches the row's name to each failure in this pass of the loop, which is needed because
    // all rows share the same assertions.
    SCOPED_TRACE(e.what);
    // The blit has no parameter for this and takes it from the global, while the reference
    // receives it as an argument. It has to be set before the blit, or the two would work under
    // different rules.
    g_colorMapping = e.color_mapping;
    uint32_t grey[256];
    for (uint32_t i = 0; i < 256; ++i) grey[i] = i << 16 | i << 8 | i;
    uint8_t reference[4];
    // The reference blends in place, so it gets a copy. The row's own destination bytes stay as
    // they were for the plane built below.
    std::memcpy(reference, e.d, 4);
    // Grey serves as both the source and the destination palette, matching what OnePixel gives its
    // 8-bit planes.
    ReferencePixel(e.record, e.sb, e.db, e.s, reference, grey, grey, e.color_mapping);
    // Not fatal on purpose of diagnosis: if this fails and the blit check passes, the reference
    // disagrees with the example, and the other way round it is the blit.
    EXPECT_EQ(std::memcmp(reference, e.expected, static_cast<size_t>(e.db)), 0) << "reference";

    // Fresh planes for each row, as the widths change from row to row and the blit overwrites the
    // destination.
    Plane* src = OnePixel(e.sb, e.s);
    Plane* dst = OnePixel(e.db, e.d);
    // Fatal, since the lines below use both planes and would otherwise dereference null.
    ASSERT_TRUE(src && dst);
    // Taken before the call, so that the comparison further down can show whether the blit changed
    // the record it was handed.
    const BlendParams before = e.record;
    // Both planes are 1 x 1, so one source pixel meets one destination pixel and no scaling
    // affects the outcome. The return value 1 is expected even for rows that draw nothing, such as
    // coverage from a 16-bit source.
    EXPECT_EQ(StretchBlitPlane(dst, nullptr, src, nullptr, nullptr, &e.record), 1);
    // Reads the result straight from the plane's memory, so bit 15 and alpha bytes are compared
    // too, which a comparison of colours would miss.
    EXPECT_EQ(std::memcmp(GetPlanePixelAddress(dst, 0, 0), e.expected, static_cast<size_t>(e.db)), 0)
        << "blit";
    EXPECT_EQ(std::memcmp(&before, &e.record, sizeof before), 0) << "the caller's record";
    // The planes are released only now because the check above still reads the destination's
    // pixel.
    DeletePlane(src);
    DeletePlane(dst);
  }
  // The flag is global and some rows set it, so it is put back to 0 for tests that run later in
  // the same process.
  g_colorMapping = 0;
}

}  // namespace
