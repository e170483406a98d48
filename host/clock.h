// The game clock in milliseconds, which stands still while the game is paused, the
// script's stopwatch counters and the frames-per-second counter; and keep-awake.
#pragma once

#include <cstdint>

// Begins a timer period of the system's minimum when that is below 10 ms and resets the
// pause state (frame WM_CREATE). Returns 1.
int InitClock();
// Ends the timer period begun by InitClock. Returns 1.
int ShutdownClock();
// The game clock: the tick source less the time spent paused; frozen while paused.
int32_t GetClock();
// 1 pauses (nested), 0 resumes; 1, or 0 for a resumption without a pause.
int PauseClock(int pause);
// The number of calls in the last full second; a call that closes a second is not counted.
int32_t CountFps();

// The stopwatch counters 0 to 255 of getcount and setcount.
constexpr int COUNTER_COUNT = 256;
// Game-clock milliseconds since the counter read 0; 0 for a counter outside 0..255.
int32_t GetCounter(int32_t counter);
// Makes the counter read value now; 1, or 0 for a counter outside 0..255.
int SetCounter(int32_t counter, int32_t value);

// The millisecond tick under the clock: timeGetTime while a timer period is begun, else
// GetTickCount. Tests put a function of their own here; null means the system's.
extern uint32_t (*g_clockTickSource)();

// Asks the system to stay awake (system) and to keep the display on (display) while the
// game runs.
void KeepAwake(bool system, bool display);
