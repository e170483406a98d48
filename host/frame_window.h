// The frame window and the child view window.
#pragma once

#include <windows.h>

#include <cstdint>

constexpr int32_t MOUSE_LEFT = 1;
constexpr int32_t MOUSE_RIGHT = 2;
constexpr int32_t MOUSE_MIDDLE = 4;

extern HWND g_frameWindow;
extern HWND g_viewWindow;
extern HWND g_debugWindow;
extern uint32_t g_windowStyle;
extern int32_t g_clientWidth;
extern int32_t g_clientHeight;
extern int32_t g_closing;
// Set once the close path has begun to stop the devices: from then on activation changes
// touch nothing (destroying the frame deactivates the application).
extern int32_t g_devicesStopping;
extern HCURSOR g_cursor;
extern UINT g_wheelMessage;
extern volatile int32_t g_windowActive;

// Mouse state written by the GUI thread, read by the input builtins without a lock.
extern volatile int32_t g_mouseButtons;
extern int32_t g_mouseCaptured;
extern volatile int32_t g_mousePresses[3];
extern volatile int32_t g_mouseDoubleClicks[3];
extern volatile int32_t g_mouseWheel;

// Typed characters: a single-producer, single-consumer ring. The GUI thread only advances
// the write counter g_charRingWrite; the reader (key_get, under the builtin lock) keeps the
// read counter g_charRingRead and, when it has fallen more than 511 characters behind,
// skips to the newest 511. Both counters run freely and are taken modulo 512.
constexpr uint32_t CHAR_RING_SIZE = 512;
extern volatile uint8_t g_charRing[CHAR_RING_SIZE];
extern volatile uint32_t g_charRingWrite;
extern uint32_t g_charRingRead;
// Takes the next typed character into *c; false when none is waiting.
bool ReadCharRing(uint8_t* c);
// Drops every waiting character.
void ClearCharRing();

int CreateFrameWindow(HINSTANCE instance, int show_command);
int CreateViewWindow(HWND parent, HINSTANCE instance, int show_command);
LRESULT CALLBACK FrameWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT CALLBACK ViewWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
