// The font slots: descriptions, realisation into GDI fonts with their ABC widths and
// kerning, and the font builtins.
#include "graphics/planes/fonts.h"

#include <cstring>

#include "graphics/blend/host_seam.h"
#include "graphics/planes/text_coverage.h"
#include "host/frame_window.h"
#include "script/builtins/builtin.h"

FontSlot g_fontSlots[FONT_SLOTS];
const KERNINGPAIR* g_fakeKerningPairs;
int32_t g_fakeKerningPairCount;

// The scratch plane of anti-aliased text lives in text_drawing.cpp.
void FreeTextScratch();

namespace {
void FreeKerning(FontSlot& slot) {
  FreeGlobalMemory(slot.kerning);
  slot.kerning = nullptr;
}

// The font's kerning pairs: the test's, or the font's own (empty when it has none).
int32_t ReadKerningPairs(HDC dc, KERNINGPAIR** pairs) {
  *pairs = nullptr;
  // Room for one pair more than the count is requested, so a test count of 0 still asks for a
  // block of non-zero size.
  if (g_fakeKerningPairs) {
    *pairs = static_cast<KERNINGPAIR*>(AllocGlobalMemory(sizeof(KERNINGPAIR) * (g_fakeKerningPairCount + 1)));
    if (!*pairs) return 0;
    std::memcpy(*pairs, g_fakeKerningPairs, sizeof(KERNINGPAIR) * g_fakeKerningPairCount);
    return g_fakeKerningPairCount;
  }
  // With a null buffer the call only returns the number of pairs; the second call fills the array.
  // The caller frees that array.
  const DWORD count = GetKerningPairsA(dc, 0, nullptr);
  if (count == 0) return 0;
  *pairs = static_cast<KERNINGPAIR*>(AllocGlobalMemory(sizeof(KERNINGPAIR) * count));
  if (!*pairs) return 0;
  return static_cast<int32_t>(GetKerningPairsA(dc, count, *pairs));
}

// Metrics, ABC widths and kerning of the slot's new font, scaled by 1 / its height.
void ReadFontMeasures(FontSlot& slot, int32_t font_height) {
  // Measures become fractions of the height, so they can be multiplied by any text size. A width
  // of 64 in an anti-aliased slot of height 16, realised at 128, gives 0.5, just as 8 does in a
  // plain slot realised at 16.
  const float scale = 1.0f / static_cast<float>(font_height);
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return;
  HGDIOBJ old_font = SelectObject(dc, slot.font);
  GetTextMetricsA(dc, &slot.metrics);
  // The range is cut to the 128 rows of abc: a font covering 32 to 255 is read from 32 to 127. A
  // font that starts at 128 or above skips the read, and its rows keep the zeros RealizeFont put
  // there.
  const uint32_t first = slot.metrics.tmFirstChar < 128 ? slot.metrics.tmFirstChar : 128;
  const uint32_t last = slot.metrics.tmLastChar < 127 ? slot.metrics.tmLastChar : 127;
  // ABCFLOAT is three floats, the layout of one abc row, so GDI fills the rows from first onwards
  // directly.
  if (first < 128 && first <= last &&
      GetCharABCWidthsFloatA(dc, first, last, reinterpret_cast<ABCFLOAT*>(slot.abc[first]))) {
    for (uint32_t c = first; c <= last; ++c)
      for (float& width : slot.abc[c]) width *= scale;
  }
  KERNINGPAIR* pairs;
  const int32_t count = ReadKerningPairs(dc, &pairs);
  // The table exists only for a font with pairs; a null kerning pointer is what makes font_kern
  // return 0.
  if (count > 0) slot.kerning = static_cast<float*>(AllocGlobalMemory(128 * 128 * sizeof(float)));
  // Pairs with a character above 127 have no place in the table and are dropped. The pair 65, 86
  // lands at 65 * 128 + 86 = 8406.
  if (slot.kerning)
    for (int32_t i = 0; i < count; ++i)
      if (pairs[i].wFirst < 128 && pairs[i].wSecond < 128)
        slot.kerning[pairs[i].wFirst * 128 + pairs[i].wSecond] =
            static_cast<float>(pairs[i].iKernAmount) * scale;
  FreeGlobalMemory(pairs);
  // The slot's font has to leave the DC here, because GDI does not delete a font that is still
  // selected into one.
  SelectObject(dc, old_font);
  DeleteDC(dc);
}

// The number is unsigned, so a negative one from a script arrives as a huge value and gives null.
FontSlot* SlotOf(uint32_t slot) { return slot < FONT_SLOTS ? &g_fontSlots[slot] : nullptr; }
}  // namespace

int InitFonts() {
  // Has to run before the slots are zeroed, or the fonts and kerning tables of an earlier start
  // would lose their only pointers.
  FreeFonts();
  BuildCoverageTables();
  for (FontSlot& slot : g_fontSlots) {
    std::memset(&slot, 0, sizeof slot);
    std::memcpy(slot.desc.face, kDefaultFontFace, sizeof kDefaultFontFace);
    slot.desc.height = kDefaultFontHeight;
  }
  return 1;
}

// Descriptions stay in place and the freed pointers become null, so a second call finds no font to
// delete and RealizeFont can build one again.
int FreeFonts() {
  FreeTextScratch();
  for (FontSlot& slot : g_fontSlots) {
    FreeKerning(slot);
    if (slot.font) DeleteObject(slot.font);
    slot.font = nullptr;
  }
  return 1;
}

int RealizeFont(uint32_t n) {
  FontSlot* slot = SlotOf(n);
  if (!slot) return 0;
  // A new slot has dirty 0 but no font, so both conditions are needed.
  if (slot->font && !slot->dirty) return 1;
  const FontDesc& desc = slot->desc;
  // Bold adds to the weight: 0 with FONT_BOLD gives 400 + 300 = 700, while 800 gives 1100 and is
  // cut to 900.
  int32_t weight = desc.weight <= 0 ? 400 : desc.weight;
  if (desc.flags & FONT_BOLD) weight += 300;
  if (weight > 900) weight = 900;
  LOGFONTA logical;
  std::memset(&logical, 0, sizeof logical);
  logical.lfHeight = desc.flags & FONT_ANTIALIAS ? desc.height * 8 : desc.height;
  logical.lfEscapement = logical.lfOrientation = desc.escapement;
  logical.lfWeight = weight;
  logical.lfItalic = (desc.flags & FONT_ITALIC) != 0;
  logical.lfUnderline = (desc.flags & FONT_UNDERLINE) != 0;
  logical.lfStrikeOut = (desc.flags & FONT_STRIKEOUT) != 0;
  logical.lfCharSet = SHIFTJIS_CHARSET;
  logical.lfOutPrecision = OUT_DEFAULT_PRECIS;
  logical.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  logical.lfQuality = NONANTIALIASED_QUALITY;
  logical.lfPitchAndFamily = FIXED_PITCH;
  // Only 31 bytes are copied; the last one stays 0 from the memset, so the name ends even if a
  // script filled all 32.
  std::memcpy(logical.lfFaceName, desc.face, 31);
  // The old handle is forgotten as soon as it is deleted, so that a failed creation never
  // leaves it to be deleted again.
  if (slot->font) DeleteObject(slot->font);
  slot->font = CreateFontIndirectA(&logical);
  if (!slot->font) return 0;
  // ReadFontMeasures sets kerning and widths only where the new font has them, so the old font's
  // values must go first.
  FreeKerning(*slot);
  std::memset(slot->abc, 0, sizeof slot->abc);
  ReadFontMeasures(*slot, logical.lfHeight);
  slot->dirty = 0;
  return 1;
}

bool IsListedFontFace(const LOGFONTA& font, DWORD font_type) {
  return font_type == TRUETYPE_FONTTYPE && (font.lfPitchAndFamily & FIXED_PITCH) &&
         font.lfCharSet == SHIFTJIS_CHARSET && font.lfFaceName[0] != '@';
}

namespace {
struct FontList {
  char* names;  // entries of 32 bytes
  int32_t count, max;
};

int CALLBACK FontListEnumProc(const LOGFONTA* font, const TEXTMETRICA*, DWORD font_type,
                              LPARAM context) {
  auto* list = reinterpret_cast<FontList*>(context);
  // Returning 0 ends the enumeration, so no entry is written past max; names must hold 32 * max
  // bytes.
  if (list->count >= list->max) return 0;
  if (IsListedFontFace(*font, font_type)) {
    char* entry = list->names + 32 * list->count++;
    std::memcpy(entry, font->lfFaceName, 31);
    entry[31] = 0;
  }
  return list->count < list->max;
}
}  // namespace

int32_t Builtin_font_list(uint32_t* args) {
  FontList list = {ArgPtr(args, 0), 0, ArgInt(args, 1)};
  if (list.max <= 0) return 0;
  HDC dc = GetDC(g_frameWindow);
  if (!dc) return 0;
  LOGFONTA all;
  std::memset(&all, 0, sizeof all);
  // DEFAULT_CHARSET enumerates the faces of every character set; the callback does the filtering.
  all.lfCharSet = DEFAULT_CHARSET;
  EnumFontFamiliesExA(dc, &all, FontListEnumProc, reinterpret_cast<LPARAM>(&list), 0);
  ReleaseDC(g_frameWindow, dc);
  return list.count;
}

int32_t Builtin_font_use(uint32_t* args) {
  // Only the low byte is kept, without a range check; RealizeFont refuses 32 to 255.
  g_threadFont.Current() = static_cast<uint8_t>(ArgWord(args, 0));
  return 1;
}

int32_t Builtin_font_set(uint32_t* args) {
  FontSlot* slot = SlotOf(ArgWord(args, 0));
  const FontDesc* desc = ArgPtr<const FontDesc>(args, 1);
  if (!slot || !desc) return 0;
  // All 48 bytes count, even those after the face's terminator. An equal description keeps the
  // existing font; a changed one is realised at the next RealizeFont.
  if (std::memcmp(&slot->desc, desc, sizeof *desc) != 0) {
    std::memcpy(&slot->desc, desc, sizeof *desc);
    slot->dirty = 1;
  }
  return 1;
}

int32_t Builtin_font_get(uint32_t* args) {
  const FontSlot* slot = SlotOf(ArgWord(args, 0));
  FontDesc* desc = ArgPtr<FontDesc>(args, 1);
  if (!slot || !desc) return 0;
  // Gives the description as it was set: a weight of 0 reads back as 0, not 400.
  std::memcpy(desc, &slot->desc, sizeof *desc);
  return 1;
}

int32_t Builtin_font_abc(uint32_t* args) {
  const uint32_t n = ArgWord(args, 0), c = ArgWord(args, 1) & 0xFFFF;
  float* out = ArgPtr<float>(args, 2);
  // Realising first makes the widths match the current description; out receives three floats.
  if (n >= FONT_SLOTS || !out || c >= 128 || !RealizeFont(n)) return 0;
  std::memcpy(out, g_fontSlots[n].abc[c], sizeof g_fontSlots[n].abc[c]);
  return 1;
}

int32_t Builtin_font_kern(uint32_t* args) {
  const uint32_t n = ArgWord(args, 0), pair = ArgWord(args, 1) & 0xFFFF;
  float* out = ArgPtr<float>(args, 2);
  // The pair is first * 128 + second, the index ReadFontMeasures uses. Nothing is written to out
  // when 0 is returned.
  if (n >= FONT_SLOTS || !out || pair >= 128 * 128 || !RealizeFont(n) || !g_fontSlots[n].kerning)
    return 0;
  *out = g_fontSlots[n].kerning[pair];
  return 1;
}
