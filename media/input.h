// Keyboard, mouse and joystick input: DirectInput, or the Win32 and winmm fallbacks.
#pragma once

#include <cstdint>

int ReadDirectInputKeyboard(uint8_t* keys, int size);
int ReadWin32Keyboard(uint8_t* keys);
int ReadDirectInputJoystick(int joystick, void* state);
int ReadWinmmJoystick(int joystick, void* state);
int ReadDirectInputMouse(void* state);
