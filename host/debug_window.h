// The "Debug Output" window that collects the lines scripts write with log_out. It exists
// only with DebugMode, starts hidden, and F8 (handled by the frame) shows and hides it.
#pragma once

#include <windows.h>

#include <cstdint>

// Lines appended and the widest line's width in pixels since the last clear.
extern int32_t g_debugLineCount;
extern int32_t g_debugWidestLine;

// Creates the hidden modeless dialog owned by owner; null when it cannot be created.
HWND CreateDebugOutputWindow(HWND owner);
INT_PTR CALLBACK DebugOutputProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

// log_clear(): empties the window as its clear button does; 0 without the window, else 1.
int32_t Builtin_log_clear(uint32_t* args);
// log_out(format, ...): formats one line (up to 4095 bytes) with the run-time library's
// formatter and appends it; 0 without the window (nothing is formatted), else 1.
int32_t Builtin_log_out(uint32_t* args);
