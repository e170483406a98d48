// The 32 font slots.
#pragma once

#include <cstdint>

int InitFonts();
int FreeFonts();

// The font slot of each script thread.
extern uint8_t g_threadFont[32];
