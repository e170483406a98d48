// Three-dimensional value noise with cosine interpolation over the Perlin table, summed
// over octaves. The table is the same on every run, so the noise is too.
#pragma once

#include <cstdint>

extern int32_t g_perlinOctaves;     // initially 4
extern float g_perlinPersistence;   // initially 0.5: each octave's weight relative to the last

// An octave count of 1 or more and a persistence above 0 replace the settings; other
// values leave them as they are.
void SetPerlinParams(int32_t octaves, float persistence);

// The noise at (|x|, |y|, |z|). Every input is valid, infinities and not-a-number included.
float PerlinNoise3(float x, float y, float z);
