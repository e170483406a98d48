// Fonts and sprites are not built yet: no font or sprite exists.
#include "graphics/planes/fonts.h"
#include "graphics/planes/sprites.h"

int InitFonts() { return 1; }
int FreeFonts() { return 1; }
int InitSprites(int32_t) { return 1; }
int FreeAllSprites() { return 1; }
int CountSprites() { return 0; }
