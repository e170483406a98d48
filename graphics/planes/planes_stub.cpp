// Sprites are not built yet: no sprite exists.
#include "graphics/planes/sprites.h"

int InitSprites(int32_t) { return 1; }
int FreeAllSprites() { return 1; }
int CountSprites() { return 0; }
