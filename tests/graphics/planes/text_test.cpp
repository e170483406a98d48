// Fonts and text in the test process, with the IPA fonts: plain and anti-aliased text in
// planes of every depth, checked by structure (which colours, where), never by glyph.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "graphics/blend/tables.h"
#include "graphics/planes/color.h"
#include "graphics/planes/fonts.h"
#include "graphics/planes/palette.h"
#include "graphics/planes/plane.h"
#include "graphics/planes/plane_table.h"
#include "graphics/planes/text_coverage.h"
#include "graphics/planes/text_layout.h"
#include "host/settings.h"
#include "host/startup.h"
#include "tests/script/builtins/builtin_call.h"

namespace {
// Calls the font and text builtins and checks the results, mostly as pixels that reach the planes.
// The fixture brings up tables, graphics and fonts for each test and takes them down again. A
// drawing test puts a description in a font slot with Describe and a plane in a plane slot with
// Filled, draws with Gtext or Gtextf, and reads pixels back with Raw. Drawing uses the font slot
// held in g_threadFont, which SetUp makes 0. Box repeats the measuring, so that a test knows where
// ink may lie.
constexpr uint32_t kSentinel = 0x123456;
const char kText[] = "あいAg";  // in code page 932

// The palette colour in the form Raw returns from a 24-bit plane; the mask clears the top byte.
uint32_t Entry(uint32_t i) { return RgbQuadWord(g_activePalette[i]) & 0xFFFFFF; }

class Text : public testing::Test {
 protected:
  void SetUp() override {
    g_errorLevel = 0;
    g_screenWidth = 64;
    g_screenHeight = 48;
    g_screenDepth = 24;
    g_multiThreading = 1;
    ASSERT_EQ(InitTables(), 1);
    BuildColorDistanceTables();
    ASSERT_EQ(InitGraphics(), 1);
    ASSERT_EQ(InitFonts(), 1);
    // The ordinary tests expect upright text, so the platform is set back here after a test that
    // changes it to the non-NT family.
    g_osVersion.dwPlatformId = VER_PLATFORM_WIN32_NT;
    g_threadFont.Current() = 0;
  }
  void TearDown() override {
    FreeFonts();
    ShutdownGraphics();
    // The fakes can point at an array local to a test, so they are cleared before another test
    // runs.
    g_fakeKerningPairs = nullptr;
    g_fakeKerningPairCount = 0;
  }
  // Slot n with the face of the system's fonts, a height and flags.
  static FontDesc Describe(uint32_t n, int32_t height, int32_t flags, int32_t escapement = 0) {
    // Every byte starts at zero because whole descriptions are compared: leftovers after the face
    // name would make equal fonts differ.
    FontDesc desc = {};
    std::strcpy(desc.face, "IPAゴシック");
    desc.height = height;
    desc.flags = flags;
    desc.escapement = escapement;
    EXPECT_EQ(Call(Builtin_font_set, n, &desc), 1);
    return desc;
  }
  // A plane in slot n filled with a value: a colour above 8 bits, else an index.
  static Plane* Filled(uint32_t n, int32_t w, int32_t h, int32_t bits, uint32_t value) {
    Plane* plane = CreateDibPlane(w, h, bits);
    ReplaceSlotPlane(n, plane);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) Put(plane, x, y, value);
    return plane;
  }
  static void Put(Plane* plane, int32_t x, int32_t y, uint32_t value) {
    uint8_t* p = GetPlanePixelAddress(plane, x, y);
    // Low byte first: 0x123456 on 24 bits is stored as 56, 34, 12, and on 8 bits only the low byte
    // is kept.
    for (int i = 0; i < GetPlaneBitCount(plane) / 8; ++i) p[i] = static_cast<uint8_t>(value >> (8 * i));
  }
  static uint32_t Raw(const Plane* plane, int32_t x, int32_t y) {
    const uint8_t* p = GetPlanePixelAddress(plane, x, y);
    uint32_t v = 0;
    for (int i = 0; i < GetPlaneBitCount(plane) / 8; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
    return v;
  }
  // The text's box in the slot's font, relative to its origin.
  static TextBox Box(uint32_t slot, const char* text) {
    // The font handle is taken from the slot below, so the slot must be realized before
    // SelectObject.
    EXPECT_EQ(RealizeFont(slot), 1);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, g_fontSlots[slot].font);
    const TextBox box = MeasureRotatedText(dc, text, slot);
    SelectObject(dc, old);
    DeleteDC(dc);
    return box;
  }
  static int Gtext(uint32_t plane, int32_t x, int32_t y, uint32_t colour, const char* text) {
    return Call(Builtin_gtext, plane, x, y, colour, text);
  }
  // gtextf as a script calls it: the caller's clean-up tells how many words it pushed.
  static int Gtextf(std::vector<uint32_t> words) { return ScriptCall(std::move(words)).Run(Builtin_gtextf); }
  static uint32_t Word(const char* text) { return ArgumentWord(text); }
};

// Opaque plain text writes only its two colours inside its box and nothing outside.
TEST_F(Text, PlainOpaqueTextWritesTwoColoursInsideItsBox) {
  Describe(0, 16, 0);
  // The low byte is the text index and the next byte the background index: 5 is the ink, 3 the
  // background.
  const uint32_t colour = TEXT_OPAQUE | 3 << 8 | 5;
  for (int32_t bits : {24, 8}) {
    SCOPED_TRACE(bits);
    const uint32_t back = bits == 8 ? 3 : Entry(3), ink = bits == 8 ? 5 : Entry(5);
    const uint32_t sentinel = bits == 8 ? 77 : kSentinel;
    Plane* plane = Filled(1, 120, 40, bits, sentinel);
    ASSERT_EQ(Gtext(1, 10, 5, colour, kText), 1);
    const TextBox box = Box(0, kText);
    ASSERT_GT(box.right, 40);
    ASSERT_GE(box.bottom, 14);
    std::set<uint32_t> seen;
    for (int32_t y = 0; y < 40; ++y)
      for (int32_t x = 0; x < 120; ++x) {
        const uint32_t v = Raw(plane, x, y);
        const bool inside = x >= 10 && x < 10 + box.right && y >= 5 && y < 5 + box.bottom;
        if (inside) {
          // The starting value is not accepted here, so opaque text must cover every pixel of its
          // box.
          ASSERT_TRUE(v == back || v == ink) << x << "," << y << ": " << std::hex << v;
          seen.insert(v);
        } else {
          ASSERT_EQ(v, sentinel) << x << "," << y;
        }
      }
    // Both colours must appear; a box filled with background alone would pass the loop.
    EXPECT_EQ(seen.size(), 2u);
    if (bits == 8) {
      // The plane's own colour table is back as it was.
      HDC dc = CreateCompatibleDC(nullptr);
      HGDIOBJ old = SelectObject(dc, static_cast<HBITMAP>(plane->dib));
      RGBQUAD table[256];
      // GetDIBColorTable reads the DIB section selected into the DC, so this is the bitmap's own
      // table, which is then compared with the entries the plane reports.
      ASSERT_EQ(GetDIBColorTable(dc, 0, 256, table), 256u);
      SelectObject(dc, old);
      DeleteDC(dc);
      EXPECT_EQ(std::memcmp(table, GetPlanePaletteEntries(plane), sizeof table), 0);
    }
  }
}

TEST_F(Text, TransparentTextAndOneIndexForTextAndBackground) {
  Describe(0, 16, 0);
  Plane* plane = Filled(1, 100, 30, 8, 77);
  // Without TEXT_OPAQUE the background index 9 must have no effect: only ink 5 and the old 77 may
  // remain.
  ASSERT_EQ(Gtext(1, 2, 2, 9 << 8 | 5, kText), 1);
  std::set<uint32_t> seen;
  for (int32_t y = 0; y < 30; ++y)
    for (int32_t x = 0; x < 100; ++x) seen.insert(Raw(plane, x, y));
  EXPECT_EQ(seen, (std::set<uint32_t>{5, 77}));
  // The same index for text and background: the whole box is that index.
  plane = Filled(1, 100, 30, 8, 77);
  ASSERT_EQ(Gtext(1, 0, 0, TEXT_OPAQUE | 6 << 8 | 6, kText), 1);
  const TextBox box = Box(0, kText);
  for (int32_t y = 0; y < box.bottom; ++y)
    for (int32_t x = 0; x < box.right; ++x) ASSERT_EQ(Raw(plane, x, y), 6u) << x << "," << y;
}

// Coverage on 8 bits lies in 1..255, with 255 inside thick strokes, and only inside the
// destination; the other depths blend or store colour and coverage.
TEST_F(Text, AntialiasedTextAtEveryDepth) {
  // Bold at this size gives strokes wide enough to cover whole pixels, which the check for 255
  // below needs.
  Describe(0, 24, FONT_ANTIALIAS | FONT_BOLD);
  const TextBox box = Box(0, kText);
  // The anti-aliased font is measured at eight times its size, so eight scratch bits make a pixel,
  // and one block each way is spare. A scratch width of 24 gives 24 / 8 - 1 = 2 pixels.
  const int32_t w = ScratchWidth(box) / 8 - 1, h = ScratchHeight(box) / 8 - 1;
  const uint32_t text = Entry(5);
  const uint32_t text555 = (text >> 19 & 31) << 10 | (text >> 11 & 31) << 5 | (text >> 3 & 31);
  struct Case {
    int32_t bits;
    uint32_t flags;
  };
  for (const Case c : {Case{8, 0}, Case{32, TEXT_WRITE_ALPHA}, Case{24, TEXT_WRITE_ALPHA},
                       Case{24, 0}, Case{32, 0}, Case{16, 0}}) {
    SCOPED_TRACE(testing::Message() << c.bits << (c.flags ? " with alpha" : ""));
    // Over zero a blend can only scale the ink down, which is why each channel below may be at
    // most that of the ink.
    const uint32_t background = c.bits == 16 ? 0 : 0;
    Plane* plane = Filled(1, 150, 50, c.bits, background);
    ASSERT_EQ(Gtext(1, 4, 3, c.flags | 5, kText), 1);
    std::set<uint32_t> coverage;
    for (int32_t y = 0; y < 50; ++y)
      for (int32_t x = 0; x < 150; ++x) {
        const uint32_t v = Raw(plane, x, y);
        // Very low coverage in a blended plane can be skipped here too: coverage 4 on a channel of
        // 20 is (80 + 128) / 255 = 0.
        if (v == background) continue;
        ASSERT_TRUE(x >= 4 && x < 4 + w && y >= 3 && y < 3 + h) << x << "," << y;
        switch (c.bits) {
          case 8: coverage.insert(v); break;
          case 32:
            if (c.flags) {
              ASSERT_EQ(v & 0xFFFFFF, text);
              coverage.insert(v >> 24);
            } else {
              ASSERT_EQ(v >> 24, 0u);  // the fourth byte is left alone
              for (int s = 0; s < 24; s += 8) ASSERT_LE(v >> s & 0xFF, text >> s & 0xFF);
              // A blended plane does not keep the coverage, so a pixel equal to the ink stands for
              // 255.
              if ((v & 0xFFFFFF) == text) coverage.insert(255);
            }
            break;
          case 24:
            if (c.flags) {
              ASSERT_EQ(v & 0xFFFF, text555);
              coverage.insert(v >> 16);
            } else {
              for (int s = 0; s < 24; s += 8) ASSERT_LE(v >> s & 0xFF, text >> s & 0xFF);
              if (v == text) coverage.insert(255);
            }
            break;
          case 16:
            for (int s = 0; s < 15; s += 5) ASSERT_LE(v >> s & 31, text555 >> s & 31);
            if (v == text555) coverage.insert(255);
            break;
        }
      }
    ASSERT_FALSE(coverage.empty());
    EXPECT_EQ(*coverage.rbegin(), 255u);
    if (c.bits == 8 || c.flags) {
      EXPECT_GE(*coverage.begin(), 1u);
      EXPECT_GT(coverage.size(), 10u);  // edges in between
    }
  }
}

TEST_F(Text, OpaqueAntialiasedTextFillsItsRectangleFirst) {
  struct FillCall {
    Plane* plane;
    int32_t x, y, w, h;
    uint32_t value;
  };
  // Static, so that the lambda can reach it without a capture; it outlives the test body and is
  // therefore cleared first.
  static std::vector<FillCall> calls;
  calls.clear();
  // Records the request and paints nothing, so the checks are about the rectangle and value passed
  // on, not about pixels.
  SetPlaneFill([](Plane* plane, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t value) {
    calls.push_back({plane, x, y, w, h, value});
    return 1;
  });
  Describe(0, 16, FONT_ANTIALIAS);
  const TextBox box = Box(0, kText);
  Plane* plane = Filled(1, 40, 30, 24, 0);
  // Text from (0, 0) reaches past this clip on the right, so the rectangle must run from column 3
  // up to 35 and start at row 2.
  plane->clip = {3, 2, 35, 30};
  ASSERT_EQ(Gtext(1, 0, 0, TEXT_OPAQUE | 3 << 8 | 5, kText), 1);
  Plane* indexed = Filled(2, 200, 60, 8, 0);
  ASSERT_EQ(Gtext(2, 10, 20, TEXT_OPAQUE | 3 << 8 | 5, kText), 1);
  SetPlaneFill(nullptr);
  ASSERT_EQ(calls.size(), 2u);
  // Cut by the clip: the rectangle starts at the clip's corner.
  EXPECT_EQ(calls[0].plane, plane);
  EXPECT_EQ(calls[0].x, 3);
  EXPECT_EQ(calls[0].y, 2);
  EXPECT_EQ(calls[0].x + calls[0].w, 35);
  EXPECT_EQ(calls[0].value, Entry(3));
  EXPECT_EQ(calls[1].plane, indexed);
  EXPECT_EQ(calls[1].x, 10);
  EXPECT_EQ(calls[1].y, 20);
  EXPECT_EQ(calls[1].w, ScratchWidth(box) / 8 - 1);
  EXPECT_EQ(calls[1].h, ScratchHeight(box) / 8 - 1);
  EXPECT_EQ(calls[1].value, 3u);
  // Wholly outside the clip: nothing drawn, result 0.
  EXPECT_EQ(Gtext(1, 50, 0, 5, kText), 0);
}

// A text cut by a clip at a positive left edge keeps its place: the pixels inside the clip
// are those of the uncut text.
TEST_F(Text, AntialiasedTextCutByTheClipKeepsItsPlace) {
  Describe(0, 20, FONT_ANTIALIAS);
  Plane* whole = Filled(1, 120, 40, 8, 0);
  ASSERT_EQ(Gtext(1, 5, 4, 5, kText), 1);
  Plane* cut = Filled(2, 120, 40, 8, 0);
  // The text starts at column 5, so the first visible column, 20, has to show column 15 of the
  // text and not its beginning.
  cut->clip = {20, 10, 120, 40};
  ASSERT_EQ(Gtext(2, 5, 4, 5, kText), 1);
  int drawn = 0;
  for (int32_t y = 0; y < 40; ++y)
    for (int32_t x = 0; x < 120; ++x) {
      const bool in_clip = x >= 20 && y >= 10;
      ASSERT_EQ(Raw(cut, x, y), in_clip ? Raw(whole, x, y) : 0u) << x << "," << y;
      // Counts ink inside the clip, since two blank planes would also be equal.
      drawn += in_clip && Raw(cut, x, y) != 0;
    }
  EXPECT_GT(drawn, 0);
}

TEST_F(Text, AbcWidthsAreFractionsOfTheHeightWithAndWithoutAntialiasing) {
  // At 40 pixels one pixel of hinting is 0.025 of the height.
  Describe(0, 40, 0);
  Describe(1, 40, FONT_ANTIALIAS);
  for (char ch : {'A', 'g', 'W', ' '}) {
    float plain[3], smooth[3];
    ASSERT_EQ(Call(Builtin_font_abc, 0, ch, plain), 1);
    ASSERT_EQ(Call(Builtin_font_abc, 1, ch, smooth), 1);
    const float sum = plain[0] + plain[1] + plain[2];
    EXPECT_GT(sum, 0.2f) << ch;
    EXPECT_LT(sum, 1.2f) << ch;
    EXPECT_NEAR(sum, smooth[0] + smooth[1] + smooth[2], 0.03f) << ch;
    // A single part may shift more than the sum does: 0.06 is 2.4 pixels at height 40, against 1.2
    // pixels for the sum.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(plain[i], smooth[i], 0.06f) << ch << " " << i;
  }
  float abc[3];
  EXPECT_EQ(Call(Builtin_font_abc, 0, 128, abc), 0);
  EXPECT_EQ(Call(Builtin_font_abc, 0, 0x10041, abc), 1);  // the low 16 bits: 'A'
  EXPECT_EQ(Call(Builtin_font_abc, 32, 'A', abc), 0);
  EXPECT_EQ(Call(Builtin_font_abc, 0, 'A', nullptr), 0);
}

TEST_F(Text, KerningFromTheFontsPairs) {
  Describe(0, 16, 0);
  float kern = 5;
  // The installed fonts have no pairs.
  EXPECT_EQ(Call(Builtin_font_kern, 0, 'A' * 128 + 'V', &kern), 0);
  // Two ASCII pairs that the packed code can name, and one whose double-byte first character does
  // not fit in it.
  const KERNINGPAIR pairs[] = {{'A', 'V', -4}, {'T', 'o', -2}, {0x8142, 'A', -9}};
  g_fakeKerningPairs = pairs;
  g_fakeKerningPairCount = 3;
  Describe(1, 16, FONT_ANTIALIAS);  // LOGFONT height 128
  // The pair is packed as first * 128 + second: 'A' and 'V' give 65 * 128 + 86 = 8406.
  ASSERT_EQ(Call(Builtin_font_kern, 1, 'A' * 128 + 'V', &kern), 1);
  // The amount is a fraction of the font height, here 16 * 8 = 128 because of anti-aliasing.
  EXPECT_FLOAT_EQ(kern, -4.0f / 128);
  ASSERT_EQ(Call(Builtin_font_kern, 1, 'T' * 128 + 'o', &kern), 1);
  EXPECT_FLOAT_EQ(kern, -2.0f / 128);
  // A pair missing from the font's list still succeeds and gives 0, while the font with no pairs
  // at all made the call itself return 0.
  ASSERT_EQ(Call(Builtin_font_kern, 1, 'A' * 128 + 'B', &kern), 1);
  EXPECT_EQ(kern, 0.0f);
  // 16384 is 128 * 128, one past the last code. The next call has a bit set above the low 16, and
  // that bit is ignored.
  EXPECT_EQ(Call(Builtin_font_kern, 1, 16384, &kern), 0);
  EXPECT_EQ(Call(Builtin_font_kern, 1, 0x10000 + 'A' * 128 + 'V', &kern), 1);
  EXPECT_EQ(Call(Builtin_font_kern, 1, 'A', nullptr), 0);
}

TEST_F(Text, FontSetMarksTheSlotDirtyOnlyWhenTheDescriptionChanges) {
  FontDesc desc = Describe(3, 16, 0);
  ASSERT_EQ(RealizeFont(3), 1);
  EXPECT_EQ(g_fontSlots[3].dirty, 0);
  EXPECT_EQ(Call(Builtin_font_set, 3, &desc), 1);
  EXPECT_EQ(g_fontSlots[3].dirty, 0);  // the same 48 bytes
  const int32_t height = g_fontSlots[3].metrics.tmHeight;
  desc.height = 32;
  EXPECT_EQ(Call(Builtin_font_set, 3, &desc), 1);
  // Setting a description only marks the slot; the new font is made when text is next drawn, and
  // that clears the mark.
  EXPECT_EQ(g_fontSlots[3].dirty, 1);
  g_threadFont.Current() = 3;
  Filled(1, 40, 40, 24, 0);
  EXPECT_EQ(Gtext(1, 0, 0, 5, "A"), 1);
  EXPECT_EQ(g_fontSlots[3].dirty, 0);
  EXPECT_GT(g_fontSlots[3].metrics.tmHeight, height);
  FontDesc out;
  EXPECT_EQ(Call(Builtin_font_get, 3, &out), 1);
  EXPECT_EQ(std::memcmp(&out, &desc, sizeof out), 0);
  // Slot and address checks; a new slot starts with the default face.
  EXPECT_EQ(Call(Builtin_font_set, 32, &desc), 0);
  EXPECT_EQ(Call(Builtin_font_set, 3, nullptr), 0);
  EXPECT_EQ(Call(Builtin_font_get, 32, &out), 0);
  EXPECT_EQ(Call(Builtin_font_get, 9, &out), 1);
  EXPECT_STREQ(out.face, "Meiryo");
  EXPECT_EQ(out.height, 16);
  // Selecting a slot outside the range succeeds, and the failure shows only when text is drawn.
  EXPECT_EQ(Call(Builtin_font_use, 40), 1);
  EXPECT_EQ(Gtext(1, 0, 0, 5, "A"), 0);
  EXPECT_EQ(Call(Builtin_font_use, 0x103), 1);  // the low byte
  EXPECT_EQ(Gtext(1, 0, 0, 5, "A"), 1);
  EXPECT_EQ(Gtext(999, 0, 0, 5, "A"), 0);
  EXPECT_EQ(Call(Builtin_gtext, 1, 0, 0, 5, nullptr), 0);
}

TEST_F(Text, GtextfFormatsWithTheRuntimeFormatterAndCutsAt1023) {
  Describe(0, 8, 0);
  // The size comes from a alone, so both planes must have the same width, height and depth.
  auto same = [](const Plane* a, const Plane* b) {
    return std::memcmp(a->bits, b->bits, static_cast<size_t>(a->stride) * GetPlaneHeight(a)) == 0;
  };
  Plane* formatted = Filled(1, 200, 12, 24, 0);
  // A double is two argument words, low word first.
  const double half = 2.5;
  uint32_t words[2];
  std::memcpy(words, &half, sizeof words);
  ASSERT_EQ(Gtextf({1, 0, 0, 5, Word("%d-%s %.2f"), 12, Word("ab"), words[0], words[1]}), 1);
  Plane* plain = Filled(2, 200, 12, 24, 0);
  ASSERT_EQ(Gtext(2, 0, 0, 5, "12-ab 2.50"), 1);
  EXPECT_TRUE(same(formatted, plain));
  // Only the pushed words are read: a conversion past them sees 0.
  Plane* short_of_words = Filled(1, 200, 12, 24, 0);
  ASSERT_EQ(Gtextf({1, 0, 0, 5, Word("%d-%d"), 12}), 1);
  Plane* zero = Filled(2, 200, 12, 24, 0);
  ASSERT_EQ(Gtext(2, 0, 0, 5, "12-0"), 1);
  EXPECT_TRUE(same(short_of_words, zero));
  // 1020 spaces and six letters: the output keeps three of them.
  const std::string spaces(1020, ' ');
  // Wide enough for all six letters, so that a missing letter was cut by the formatter and not by
  // the plane's edge.
  const int32_t width = Box(0, (spaces + "WWWWWW").c_str()).right + 8;
  Plane* cut = Filled(1, width, 12, 24, 0);
  ASSERT_EQ(Gtextf({1, 0, 0, 5, Word("%sWWWWWW"), Word(spaces.c_str())}), 1);
  Plane* three = Filled(2, width, 12, 24, 0);
  ASSERT_EQ(Gtext(2, 0, 0, 5, (spaces + "WWW").c_str()), 1);
  EXPECT_TRUE(same(cut, three));
  Plane* four = Filled(3, width, 12, 24, 0);
  ASSERT_EQ(Gtext(3, 0, 0, 5, (spaces + "WWWW").c_str()), 1);
  // A fourth letter must make a visible difference; otherwise the match with three would prove
  // nothing.
  EXPECT_FALSE(same(cut, four));
}

TEST_F(Text, ItalicsWidenTheMeasuredBox) {
  Describe(0, 16, 0);
  Describe(1, 16, FONT_ITALIC);
  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_EQ(RealizeFont(1), 1);
  HGDIOBJ old = SelectObject(dc, g_fontSlots[1].font);
  SIZE extent;
  GetTextExtentPoint32A(dc, "Ag", 2, &extent);
  const TextBox box = MeasureRotatedText(dc, "Ag", 1);
  SelectObject(dc, old);
  DeleteDC(dc);
  // The slant adds a quarter of the height plus one pixel: a height of 16 widens the box by 5.
  EXPECT_EQ(box.right, extent.cx + extent.cy / 4 + 1);
  EXPECT_EQ(box.bottom, extent.cy);
}

// Outside the NT family, large anti-aliased text is drawn turned by half a turn and written
// back to front: it lands where upright text would, and the slot keeps escapement 0.
TEST_F(Text, NonNtSystemsDrawLargeAntialiasedTextTurned) {
  Describe(0, 24, FONT_ANTIALIAS);
  Plane* upright = Filled(1, 150, 40, 8, 0);
  ASSERT_EQ(Gtext(1, 4, 4, 5, kText), 1);
  g_osVersion.dwPlatformId = VER_PLATFORM_WIN32_WINDOWS;
  Describe(1, 24, FONT_ANTIALIAS);
  g_threadFont.Current() = 1;
  Plane* turned = Filled(2, 150, 40, 8, 0);
  ASSERT_EQ(Gtext(2, 4, 4, 5, kText), 1);
  EXPECT_EQ(g_fontSlots[1].desc.escapement, 0);
  EXPECT_EQ(g_fontSlots[1].dirty, 0);
  EXPECT_EQ(g_fontSlots[1].metrics.tmHeight, g_fontSlots[0].metrics.tmHeight);
  // The ink of both lies in nearly the same columns and rows.
  auto bounds = [](const Plane* p) {
    // Starts inside out: a blank plane keeps left 1000 and right -1. The order check on a catches
    // that for the upright text, and the distance checks catch it for the turned one.
    RECT r = {1000, 1000, -1, -1};
    for (int32_t y = 0; y < 40; ++y)
      for (int32_t x = 0; x < 150; ++x)
        if (Raw(p, x, y)) {
          r.left = std::min<LONG>(r.left, x), r.top = std::min<LONG>(r.top, y);
          r.right = std::max<LONG>(r.right, x), r.bottom = std::max<LONG>(r.bottom, y);
        }
    return r;
  };
  const RECT a = bounds(upright), b = bounds(turned);
  ASSERT_GE(a.right, a.left);
  EXPECT_NEAR(a.left, b.left, 3);
  EXPECT_NEAR(a.right, b.right, 3);
  EXPECT_NEAR(a.top, b.top, 3);
  EXPECT_NEAR(a.bottom, b.bottom, 3);
  // Small text is drawn upright.
  Describe(2, 16, FONT_ANTIALIAS);
  // The platform is still the non-NT one: height 16 is small enough to stay upright, while 24
  // above was turned.
  g_threadFont.Current() = 2;
  ASSERT_EQ(Gtext(2, 4, 4, 5, kText), 1);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, g_fontSlots[2].font);
  LOGFONTA logical;
  // Reads the escapement the font was created with; the slot's description would say 0 for turned
  // text too.
  GetObjectA(g_fontSlots[2].font, sizeof logical, &logical);
  SelectObject(dc, old);
  DeleteDC(dc);
  EXPECT_EQ(logical.lfEscapement, 0);
}

TEST_F(Text, FontListKeepsFixedPitchShiftJisTrueTypeFaces) {
  LOGFONTA font = {};
  std::strcpy(font.lfFaceName, "Face");
  // This face passes every rule, and each variation below breaks just one of them.
  font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
  font.lfCharSet = SHIFTJIS_CHARSET;
  EXPECT_TRUE(IsListedFontFace(font, TRUETYPE_FONTTYPE));
  EXPECT_FALSE(IsListedFontFace(font, TRUETYPE_FONTTYPE | DEVICE_FONTTYPE));
  EXPECT_FALSE(IsListedFontFace(font, RASTER_FONTTYPE));
  LOGFONTA vertical = font;
  vertical.lfFaceName[0] = '@';
  EXPECT_FALSE(IsListedFontFace(vertical, TRUETYPE_FONTTYPE));
  LOGFONTA western = font;
  western.lfCharSet = ANSI_CHARSET;
  EXPECT_FALSE(IsListedFontFace(western, TRUETYPE_FONTTYPE));
  LOGFONTA variable = font;
  variable.lfPitchAndFamily = VARIABLE_PITCH | FF_ROMAN;
  EXPECT_FALSE(IsListedFontFace(variable, TRUETYPE_FONTTYPE));

  char names[8][32];
  // 0x7E marks entries not yet written: a capacity of 0 must leave even the first one alone.
  std::memset(names, 0x7E, sizeof names);
  EXPECT_EQ(Call(Builtin_font_list, names, 0), 0);
  EXPECT_EQ(names[0][0], 0x7E);
  const int32_t n = Call(Builtin_font_list, names, 8);
  ASSERT_GE(n, 1);  // the IPA Gothic faces
  for (int32_t i = 0; i < n; ++i) {
    EXPECT_NE(names[i][0], '@');
    EXPECT_LT(std::strlen(names[i]), 32u);
  }
  // With room left, the entry after the last name must be untouched. With all eight used there is
  // no such entry, so entry 7 is compared with itself to stay inside the array.
  EXPECT_EQ(names[n < 8 ? n : 7][0], n < 8 ? 0x7E : names[7][0]);
  EXPECT_EQ(Call(Builtin_font_list, names, 1), 1);
}
}  // namespace
