// Sprites in 32 layers with hit areas.
#pragma once

#include <cstdint>

int InitSprites(int32_t mask);
int FreeAllSprites();
// The number of sprites in use.
int CountSprites();
