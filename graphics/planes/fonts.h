// The 32 font slots.
#pragma once

#include <cstdint>

#include "script/vm/thread_slots.h"

int InitFonts();
int FreeFonts();

// The font slot of each script thread; a new thread starts with font slot 0.
extern SlotState<uint8_t> g_threadFont;
