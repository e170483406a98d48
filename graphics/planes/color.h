// Colour values, the nearest-colour search with its distance tables, the inverse palette
// flood and the integer HSV conversions.
//
// A colour value is a 32-bit word: with COLOR_INDEX_FLAG set its low byte indexes the
// palette in force, otherwise its low 24 bits are 0x00RRGGBB. Operations that draw with
// alpha take it from the top byte.
#pragma once

#include <cstdint>

struct RgbQuad;

constexpr uint32_t COLOR_INDEX_FLAG = 0x01000000;

// With COLOR_INDEX_FLAG the value itself (callers use its low byte), else the entry of the
// palette in force nearest to its colour.
uint32_t ConvertColorToIndex(uint32_t color);
// With COLOR_INDEX_FLAG the palette-in-force entry of its low byte as a word (reserved
// byte on top), else the low 24 bits.
uint32_t ConvertColorToRgb(uint32_t color);

// Squared channel differences weighted 900 (red), 3481 (green) and 121 (blue), indexed by
// the difference of two 6-bit levels modulo 128. Built once at start-up.
enum ColorChannel { CHANNEL_RED, CHANNEL_GREEN, CHANNEL_BLUE };
extern int32_t g_colorDistanceTables[3][128];
int BuildColorDistanceTables();

// The index 0 to 255 of the entry nearest to (red, green, blue) in 6-bit levels; ties
// keep the lower index, and entry 0 may be chosen.
uint32_t FindNearestPaletteIndex(const RgbQuad* palette, uint32_t red, uint32_t green,
                                 uint32_t blue);

// Fills the 32768 cells of a 5:5:5 table (red << 10 | green << 5 | blue) with the nearest
// palette entry by a flood from the entries' own cells; never entry 0. 1, or 0 when either
// address is null.
int BuildInversePalette(uint8_t* table, const RgbQuad* palette);

// 0x00RRGGBB to hue << 16 | saturation << 8 | value, with a hue of 2048 steps per turn,
// and back (only bits 16 to 26 of the hue are read).
uint32_t ConvertRgbToHsv(uint32_t rgb);
uint32_t ConvertHsvToRgb(uint32_t hsv);
