// Records that scripts pass by address to the input builtins and that plug-ins ask the
// frame window for. Their layouts are seen by scripts and plug-ins byte for byte.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

// getkey: one byte per key, bit 7 set while the key is down.
constexpr int KEYBOARD_STATE_SIZE = 256;

// getjoy.
struct JoystickState {
  int32_t x;         // -1000 to 1000, 0 in the centre dead zone
  int32_t y;
  uint32_t buttons;  // bit n = button n
};
static_assert(sizeof(JoystickState) == 12, "JoystickState is 12 bytes");
static_assert(offsetof(JoystickState, buttons) == 8, "JoystickState layout");

// getmouse.
struct MouseState {
  int32_t dx;
  int32_t dy;
  int32_t dz;        // wheel
  uint32_t buttons;  // bit 0 left, 1 right, 2 middle, 3 fourth
};
static_assert(sizeof(MouseState) == 16, "MouseState is 16 bytes");
static_assert(offsetof(MouseState, dz) == 8 && offsetof(MouseState, buttons) == 12,
              "MouseState layout");

// getpoint.
constexpr uint32_t CURSOR_PRESS_SHIFT = 16;
constexpr uint32_t CURSOR_DOUBLE_CLICK_SHIFT = 24;
struct CursorState {
  int32_t x;  // screen-plane coordinates, -1 while inactive
  int32_t y;
  int32_t wheel;  // wheel delta since this thread's previous getpoint
  // Bits 0 to 2 the buttons held; bits 16 + k a press and bits 24 + k a double click of
  // button k (0 left, 1 right, 2 middle) since this thread's previous getpoint.
  uint32_t bits;
};
static_assert(sizeof(CursorState) == 16, "CursorState is 16 bytes");
static_assert(offsetof(CursorState, wheel) == 8 && offsetof(CursorState, bits) == 12,
              "CursorState layout");

// The record that WM_GET_RUNTIME_INFO fills for plug-in modules.
struct RuntimeInfo {
  volatile int32_t* stop_scripts;
  int32_t* game_active;
  HINSTANCE instance;
  HWND frame_window;
  int32_t screen_width;
  int32_t screen_height;
  int32_t screen_depth;
};
static_assert(sizeof(RuntimeInfo) == 28, "RuntimeInfo is 28 bytes");
static_assert(offsetof(RuntimeInfo, instance) == 8 && offsetof(RuntimeInfo, frame_window) == 12 &&
                  offsetof(RuntimeInfo, screen_width) == 16 && offsetof(RuntimeInfo, screen_depth) == 24,
              "RuntimeInfo layout");
