// The three palettes of the runtime and the operations scripts use on them:
// - g_paletteTable, 256 words 0x00RRGGBB, is what scripts edit (pal_set, pal_sets,
//   pal_load, gsetpal with plane -1); editing it changes nothing shown until pal_change;
// - g_activePalette, the palette in force: index colour values, 8-bit view pages and
//   text take their colours from it;
// - the GDI palette (dib_seam.h), entries 0 to 235 reserved for animation, 236 to 255 not.
// Graphics start writes the 3:3:2 default palette into all three.
#pragma once

#include <cstdint>

#include "graphics/planes/plane.h"

extern uint32_t g_paletteTable[256];
extern RgbQuad g_activePalette[256];

// Entry i of the 3:3:2 default palette: red and green levels i x 255 / 7 of their three
// bits, blue i x 85 of its two, divisions truncating.
RgbQuad DefaultPaletteEntry(uint32_t i);

// Writes the default palette into the three palettes, creating the GDI palette: 1, or 0
// when the GDI palette cannot be had. FreePalettes deletes the GDI palette.
int InitPalettes();
void FreePalettes();

// pal_set and pal_get: 1 or the entry, 0 for an index above 255.
int32_t StorePaletteEntry(uint32_t index, uint32_t color);
uint32_t FetchPaletteEntry(uint32_t index);
// pal_sets and pal_gets: n entries from first, cut at the end of the table; 1, or 0 when
// first > 255 or n <= 0.
int32_t StorePaletteRange(uint32_t first, int32_t n, const uint32_t* colors);
int32_t FetchPaletteRange(uint32_t first, int32_t n, uint32_t* out);
// pal_load: n entries of plane's palette from plane_first into the table from first; the
// count copied, 0 for a first table entry above 255, n <= 0, or no such plane.
int32_t LoadPaletteFromPlane(uint32_t plane, uint32_t first, int32_t plane_first, int32_t n);
// gsetpal and ggetpal: the count copied into or out of the table (plane -1) or a plane's
// palette; 0 when first > 255 or n <= 0, or for an empty slot.
int32_t SetPaletteColors(uint32_t plane, uint32_t first, int32_t n, const uint32_t* colors);
int32_t GetPaletteColors(uint32_t plane, uint32_t first, int32_t n, uint32_t* out);
// pal_change: the table becomes the palette in force and the GDI palette's colours (their
// flags and reserved bytes kept); an 8-bit view page is painted again. 1.
int32_t ApplyPaletteTable();
