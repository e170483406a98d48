// The 8 effect grid slots of the ef_ builtins.
#pragma once

struct EffectGrid;

constexpr int EFFECT_GRID_SLOTS = 8;
extern EffectGrid* g_effectGrids[EFFECT_GRID_SLOTS];

void DeleteEffectGrid(EffectGrid* grid);
