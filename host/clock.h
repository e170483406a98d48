// The game clock, paused while the game is inactive, and keep-awake.
#pragma once

#include <cstdint>

int InitClock();
int ShutdownClock();
int32_t GetClock();
int PauseClock(int pause);
void KeepAwake(bool system, bool display);
