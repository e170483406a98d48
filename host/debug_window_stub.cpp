// Placeholder until the debug output window lands.
#include "host/debug_window.h"

HWND CreateDebugOutputWindow(HWND) { return nullptr; }
