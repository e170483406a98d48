// Keep-awake: the system (and, when asked, the display) stays on while the game runs.
#include <windows.h>

#include "host/clock.h"

namespace {
// Newer than the headers' target version.
constexpr EXECUTION_STATE kAwayModeRequired = 0x00000040;
}  // namespace

void KeepAwake(bool system, bool display) {
  if (display) {
    // Windows 7 and its siblings forget a screen saver that was kept off by the execution
    // state alone; setting its active flag again with a broadcast keeps them in step.
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof version;
    if (GetVersionExA(&version) && version.dwMajorVersion == 6 && version.dwMinorVersion >= 1) {
      BOOL active = FALSE;
      if (SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &active, 0))
        SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, active, nullptr, SPIF_SENDCHANGE);
    }
  }
  EXECUTION_STATE state = ES_CONTINUOUS | kAwayModeRequired;
  if (system) state |= ES_SYSTEM_REQUIRED;
  if (display) state |= ES_DISPLAY_REQUIRED;
  SetThreadExecutionState(state);
}
