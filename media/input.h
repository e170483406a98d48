// Keyboard, mouse and joystick input: DirectInput, or the Win32 and winmm fallbacks.
// The readers run on the GUI thread and fill the script's records (input_records.h).
#pragma once

#include <windows.h>

#include <mmsystem.h>

#include <cstdint>

#include "media/joystick_axis.h"

int ReadDirectInputKeyboard(uint8_t* keys, int size);
int ReadWin32Keyboard(uint8_t* keys);
int ReadDirectInputJoystick(int joystick, void* state);
int ReadWinmmJoystick(int joystick, void* state);
int ReadDirectInputMouse(void* state);

// The multimedia joystick calls, so that tests can stand in for a joystick.
class JoystickPort {
 public:
  virtual UINT NumDevs() = 0;
  virtual MMRESULT GetDevCaps(UINT id, JOYCAPSA* caps) = 0;
  virtual MMRESULT GetPosEx(UINT id, JOYINFOEX* info) = 0;

 protected:
  ~JoystickPort() = default;
};
// The system's joysticks unless a test put its own port here.
extern JoystickPort* g_joystickPort;

// The joysticks of the winmm fallback: their X and Y axes.
constexpr int MAX_JOYSTICKS = 4;
struct WinmmJoystick {
  WinmmAxis x, y;
};
extern WinmmJoystick g_winmmJoysticks[MAX_JOYSTICKS];
extern int32_t g_winmmJoystickCount;
