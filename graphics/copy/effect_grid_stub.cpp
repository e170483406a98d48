// Effect grids are not built yet: no slot ever holds one.
#include "graphics/copy/effect_grid.h"

EffectGrid* g_effectGrids[EFFECT_GRID_SLOTS];

void DeleteEffectGrid(EffectGrid*) {}
