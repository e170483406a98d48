// The script's random generator.
#pragma once

#include <cstdint>

void SeedRandom(uint32_t seed);
