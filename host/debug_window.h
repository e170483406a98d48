// The "Debug Output" window that collects the lines scripts write with log_out.
#pragma once

#include <windows.h>

// Creates the hidden modeless dialog owned by the frame; null when it cannot be created.
HWND CreateDebugOutputWindow(HWND owner);
