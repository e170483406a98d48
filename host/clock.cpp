// The game clock, the stopwatch counters and the frames-per-second counter.
//
// The clock's words are written on the GUI thread (start, stop, pause on deactivation) and
// read on script threads (getcount, setcount). A resumption changes two words, the paused
// total and the pause count; read half-way, the clock would jump by the whole pause and
// snap back. So the words are kept behind a small lock of their own. It is never held
// while anything else is taken, so it cannot deadlock with the builtin lock.
#include "host/clock.h"

#include <windows.h>
#include <mmsystem.h>

#include <mutex>

#include "host/prepared_mutex.h"

uint32_t (*g_clockTickSource)();

namespace {
std::mutex g_clockLock;
const bool kClockLockReady = PrepareMutex(g_clockLock);
TIMECAPS g_timerCaps;
int32_t g_timerPeriodBegun;
int32_t g_clockPauseCount;
int32_t g_clockPausedTotal;
int32_t g_clockPauseStart;

int32_t g_counters[COUNTER_COUNT];

uint32_t g_fpsLastReport;
int32_t g_fpsFrames;
int32_t g_fpsLastCount;

uint32_t ReadTick() {
  if (g_clockTickSource) return g_clockTickSource();
  return g_timerPeriodBegun ? timeGetTime() : GetTickCount();
}
}  // namespace

int InitClock() {
  std::lock_guard<std::mutex> hold(g_clockLock);
  if (!g_timerPeriodBegun && timeGetDevCaps(&g_timerCaps, sizeof g_timerCaps) == TIMERR_NOERROR &&
      g_timerCaps.wPeriodMin < 10 && timeBeginPeriod(g_timerCaps.wPeriodMin) == TIMERR_NOERROR)
    g_timerPeriodBegun = 1;
  g_clockPausedTotal = 0;
  g_clockPauseCount = 0;
  return 1;
}

int ShutdownClock() {
  std::lock_guard<std::mutex> hold(g_clockLock);
  if (g_timerPeriodBegun) {
    timeEndPeriod(g_timerCaps.wPeriodMin);
    g_timerPeriodBegun = 0;
  }
  return 1;
}

int32_t GetClock() {
  std::lock_guard<std::mutex> hold(g_clockLock);
  const uint32_t now = g_clockPauseCount != 0 ? static_cast<uint32_t>(g_clockPauseStart) : ReadTick();
  return static_cast<int32_t>(now - static_cast<uint32_t>(g_clockPausedTotal));
}

int PauseClock(int pause) {
  std::lock_guard<std::mutex> hold(g_clockLock);
  const uint32_t tick = ReadTick();
  if (pause) {
    if (g_clockPauseCount++ == 0) g_clockPauseStart = static_cast<int32_t>(tick);
    return 1;
  }
  if (g_clockPauseCount <= 0) return 0;
  if (g_clockPauseCount == 1)
    g_clockPausedTotal = static_cast<int32_t>(static_cast<uint32_t>(g_clockPausedTotal) + tick -
                                              static_cast<uint32_t>(g_clockPauseStart));
  --g_clockPauseCount;
  return 1;
}

int32_t CountFps() {
  const uint32_t tick = ReadTick();
  // The distance since the last report, taken modulo 2^32, stays right across the wrap
  // of the tick count.
  if (tick - g_fpsLastReport < 1000) {
    ++g_fpsFrames;
    return g_fpsLastCount;
  }
  g_fpsLastReport = tick;
  g_fpsLastCount = g_fpsFrames;
  g_fpsFrames = 0;
  return g_fpsLastCount;
}

int32_t GetCounter(int32_t counter) {
  if (counter < 0 || counter >= COUNTER_COUNT) return 0;
  return static_cast<int32_t>(static_cast<uint32_t>(GetClock()) -
                              static_cast<uint32_t>(g_counters[counter]));
}

int SetCounter(int32_t counter, int32_t value) {
  if (counter < 0 || counter >= COUNTER_COUNT) return 0;
  g_counters[counter] =
      static_cast<int32_t>(static_cast<uint32_t>(GetClock()) - static_cast<uint32_t>(value));
  return 1;
}
