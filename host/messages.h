// Private window messages of the runtime.
#pragma once

#include <windows.h>

// Posted once to the frame window: compile the main script named at lParam and start it.
constexpr UINT WM_LOAD_SCRIPT = WM_USER + 1;
// Sent to the debug output window: append the line at lParam.
constexpr UINT WM_DEBUG_OUTPUT = WM_USER + 2;
// The movie player's event notification, delivered to the frame window.
constexpr UINT WM_MEDIA_EVENT = WM_USER + 50;

// Resource ids.
constexpr int IDI_GAME = 103;
constexpr int IDD_DEBUG_OUTPUT = 105;

// Controls of the debug output window.
constexpr int IDC_DEBUG_LIST = 1000;
constexpr int IDC_DEBUG_CLEAR = 1001;
constexpr int IDC_DEBUG_CLOSE = 1002;
