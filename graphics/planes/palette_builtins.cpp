// The builtins of the palettes, colour conversion and pixel reading.
#include "graphics/blend/tables.h"
#include "graphics/planes/color.h"
#include "graphics/planes/palette.h"
#include "graphics/planes/plane_table.h"
#include "script/builtins/builtin.h"

// Hands each script call on to the function that does the work: arguments are taken by position
// from the word array, and the result becomes the script's value. Range checks are left to the
// called functions. The pal_ builtins other than pal_map work on g_paletteTable, whose edits take
// effect only once pal_change runs.
int32_t Builtin_pal_map(uint32_t* args) {
  return BuildInversePalette(g_inversePalette, ArgPtr<const RgbQuad>(args, 0));
}

// The table index is passed as a word, so a negative one becomes a huge value and is refused; the
// plane's own first index stays signed.
int32_t Builtin_pal_load(uint32_t* args) {
  return LoadPaletteFromPlane(ArgWord(args, 0), ArgWord(args, 1), ArgInt(args, 2),
                              ArgInt(args, 3));
}

int32_t Builtin_pal_set(uint32_t* args) { return StorePaletteEntry(ArgWord(args, 0), ArgWord(args, 1)); }
// An index above 255 gives 0, which a script cannot tell from a black entry.
int32_t Builtin_pal_get(uint32_t* args) { return FetchPaletteEntry(ArgWord(args, 0)); }

int32_t Builtin_pal_sets(uint32_t* args) {
  return StorePaletteRange(ArgWord(args, 0), ArgInt(args, 1), ArgPtr<const uint32_t>(args, 2));
}

int32_t Builtin_pal_gets(uint32_t* args) {
  return FetchPaletteRange(ArgWord(args, 0), ArgInt(args, 1), ArgPtr<uint32_t>(args, 2));
}

int32_t Builtin_pal_change(uint32_t*) { return ApplyPaletteTable(); }

int32_t Builtin_getpixel(uint32_t* args) {
  return GetPlanePixel(GetPlane(ArgWord(args, 0)), ArgInt(args, 1), ArgInt(args, 2));
}

int32_t Builtin_rgbtohsv(uint32_t* args) { return ConvertRgbToHsv(ArgWord(args, 0)); }
int32_t Builtin_hsvtorgb(uint32_t* args) { return ConvertHsvToRgb(ArgWord(args, 0)); }

int32_t Builtin_ggetpal(uint32_t* args) {
  return GetPaletteColors(ArgWord(args, 0), ArgWord(args, 1), ArgInt(args, 2),
                          ArgPtr<uint32_t>(args, 3));
}

// Plane -1 arrives as the word 0xFFFFFFFF, which selects the palette table instead of a plane.
int32_t Builtin_gsetpal(uint32_t* args) {
  return SetPaletteColors(ArgWord(args, 0), ArgWord(args, 1), ArgInt(args, 2),
                          ArgPtr<const uint32_t>(args, 3));
}
