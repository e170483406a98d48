// The 32 font slots and text drawing into planes. A slot holds a description that scripts
// fill (font_set); its GDI font is made when text is first drawn or measured with it.
// Anti-aliased slots draw eight times as large on a 1-bit scratch plane whose 8 x 8 blocks
// become coverage (text_coverage.h).
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "script/vm/thread_slots.h"

struct Plane;

constexpr int32_t FONT_SLOTS = 32;

constexpr int32_t FONT_BOLD = 0x01;
constexpr int32_t FONT_ITALIC = 0x02;
constexpr int32_t FONT_UNDERLINE = 0x04;
constexpr int32_t FONT_STRIKEOUT = 0x08;
constexpr int32_t FONT_ANTIALIAS = 0x10;

// The record font_set reads and font_get writes in script memory, 48 bytes little-endian.
struct FontDesc {
  char face[32];       // zero-terminated; at most 31 characters are used
  int32_t height;      // the character cell height in pixels
  int32_t escapement;  // text angle in tenths of a degree
  int32_t flags;       // FONT_BOLD ... FONT_ANTIALIAS
  int32_t weight;      // 0 or less means 400
};
static_assert(sizeof(FontDesc) == 48, "FontDesc is 48 bytes");
static_assert(offsetof(FontDesc, face) == 0 && offsetof(FontDesc, height) == 32 &&
                  offsetof(FontDesc, escapement) == 36 && offsetof(FontDesc, flags) == 40 &&
                  offsetof(FontDesc, weight) == 44,
              "FontDesc fields lie where scripts write them");

// The face every slot starts with; a face no installed font has is left to GDI's mapping.
inline constexpr char kDefaultFontFace[] = "Meiryo";
constexpr int32_t kDefaultFontHeight = 16;

struct FontSlot {
  HFONT font;           // null until realised
  TEXTMETRICA metrics;  // of the realised font
  FontDesc desc;
  float abc[128][3];    // A, B, C widths of characters 0-127 / the realised font height
  float* kerning;       // 128 x 128 amounts / the realised height (first x 128 + second), or null
  int32_t dirty;        // the description changed since the font was made
};
extern FontSlot g_fontSlots[FONT_SLOTS];

// The font slot of each script thread; a new thread starts with font slot 0.
extern SlotState<uint8_t> g_threadFont;

// Start: every slot described with the default face and height (no font made yet), the
// coverage tables built, the scratch plane forgotten. Stop: every font, kerning table and
// the scratch plane freed. Both 1.
int InitFonts();
int FreeFonts();

// Makes the slot's GDI font when it has none or its description changed, and reads its
// metrics, ABC widths and kerning pairs. 1, or 0 for a slot above 31 or a font GDI cannot
// make (the slot stays dirty).
int RealizeFont(uint32_t slot);

// Offsets of the text's box from its drawing origin, measured in dc (with the slot's font
// selected) at the slot's escapement.
struct TextBox;
TextBox MeasureRotatedText(HDC dc, const char* text, uint32_t slot);

// gtext: draws the text with the slot's font at (x, y) into the plane; colour is the text
// colour word (TEXT_OPAQUE, TEXT_WRITE_ALPHA, background and text index). 1, or 0 for a
// null plane or text, a slot above 31, a font that cannot be made, no device context or
// scratch plane, or anti-aliased text wholly outside the clip.
int DrawPlaneText(Plane* plane, int32_t x, int32_t y, const char* text, uint32_t slot,
                  uint32_t colour);

// font_list's filter, for tests: whether an enumerated face is listed (TrueType, fixed
// pitch, Shift_JIS, not a vertical "@" face).
bool IsListedFontFace(const LOGFONTA& font, DWORD font_type);

// Test hooks; nothing in the runtime sets them.
// When not null, RealizeFont takes these pairs in place of the font's own.
extern const KERNINGPAIR* g_fakeKerningPairs;
extern int32_t g_fakeKerningPairCount;
