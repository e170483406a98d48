// Placeholder until the host services land: the clock is the tick count.
#include "host/clock.h"

#include <windows.h>

int InitClock() { return 1; }
int ShutdownClock() { return 1; }
int32_t GetClock() { return static_cast<int32_t>(GetTickCount()); }
int PauseClock(int) { return 1; }
void KeepAwake(bool, bool) {}
