// The input devices: DirectInput's keyboard, mouse and joysticks when DirectInput is on,
// otherwise the GUI thread's key state and the multimedia joysticks.
#define DIRECTINPUT_VERSION 0x0500
#include <dinput.h>

#include <cstring>

#include "host/error_message.h"
#include "host/frame_window.h"
#include "host/startup.h"
#include "media/devices.h"
#include "media/input.h"
#include "script/builtins/input_records.h"

namespace {
// Owns the devices below: they are created from it and released before it. The pointers stay null
// until InitDirectInput succeeds in creating them, and the functions here test for that.
IDirectInputA* g_directInput;
IDirectInputDevice2A* g_diKeyboard;
IDirectInputDevice2A* g_diMouse;
IDirectInputDevice2A* g_diJoysticks[MAX_JOYSTICKS];
int32_t g_diJoystickCount;

class SystemJoysticks final : public JoystickPort {
 public:
  UINT NumDevs() override { return joyGetNumDevs(); }
  MMRESULT GetDevCaps(UINT id, JOYCAPSA* caps) override { return joyGetDevCapsA(id, caps, sizeof *caps); }
  MMRESULT GetPosEx(UINT id, JOYINFOEX* info) override { return joyGetPosEx(id, info); }
};
SystemJoysticks g_systemJoysticks;

template <typename T>
void ReleaseInterface(T*& pointer) {
  if (pointer) pointer->Release();
  pointer = nullptr;
}

// Creates the keyboard or the mouse, nonexclusive in the foreground, and acquires it.
int OpenDirectInputDevice(REFGUID guid, LPCDIDATAFORMAT format, IDirectInputDevice2A** out) {
  // The device is created through the older interface and then queried for the version 2 one,
  // which adds Poll. Failures show a message, unlike those of the joystick callback.
  IDirectInputDeviceA* device = nullptr;
  if (FAILED(g_directInput->CreateDevice(guid, &device, nullptr))) {
    ShowErrorMessage(1, "DirectInput::CreateDevice に失敗しました。");
    return 0;
  }
  const char* failure = nullptr;
  if (FAILED(device->SetDataFormat(format)))
    failure = "DirectInputDevice::SetDataFormat に失敗しました。";
  else if (FAILED(device->SetCooperativeLevel(g_frameWindow, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND)))
    failure = "DirectInputDevice::SetCooperativeLevel に失敗しました。";
  else if (FAILED(device->QueryInterface(IID_IDirectInputDevice2A, reinterpret_cast<void**>(out))))
    failure = "DirectInputDevice::QueryInterface に失敗しました。";
  // QueryInterface gave the caller a reference of its own, so this one is dropped on success and
  // failure alike.
  device->Release();
  if (failure) {
    *out = nullptr;
    ShowErrorMessage(1, failure);
    return 0;
  }
  (*out)->Acquire();
  return 1;
}

// The header must be the first member of the property structure, because SetProperty gets only its
// address. The caller sets dwSize to the size of the whole structure; the header's own fields are
// filled here.
bool SetAxisProperty(IDirectInputDeviceA* device, REFGUID property, DIPROPHEADER* header, DWORD offset) {
  header->dwHeaderSize = sizeof(DIPROPHEADER);
  header->dwObj = offset;
  header->dwHow = DIPH_BYOFFSET;
  return SUCCEEDED(device->SetProperty(property, header));
}

// Enumeration callback: keeps up to four joysticks with axes of -1000..1000 and a dead
// zone of half the range. A joystick that cannot be set up is passed over in silence.
BOOL CALLBACK AddDirectInputJoystick(LPCDIDEVICEINSTANCEA instance, LPVOID) {
  IDirectInputDeviceA* device = nullptr;
  if (FAILED(g_directInput->CreateDevice(instance->guidInstance, &device, nullptr))) return DIENUM_CONTINUE;
  DIPROPRANGE range = {};
  range.diph.dwSize = sizeof range;
  range.lMin = -1000;
  range.lMax = 1000;
  DIPROPDWORD dead_zone = {};
  dead_zone.diph.dwSize = sizeof dead_zone;
  // DirectInput counts the dead zone in ten-thousandths of the way from the centre to the end, so
  // 5000 is half.
  dead_zone.dwData = 5000;
  // The data format comes first because the axis properties are addressed by their offsets in it.
  // The properties are set before the device is acquired, since DirectInput refuses to change them
  // afterwards.
  if (FAILED(device->SetDataFormat(&c_dfDIJoystick)) ||
      FAILED(device->SetCooperativeLevel(g_frameWindow, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND)) ||
      !SetAxisProperty(device, DIPROP_RANGE, &range.diph, DIJOFS_X) ||
      !SetAxisProperty(device, DIPROP_RANGE, &range.diph, DIJOFS_Y) ||
      !SetAxisProperty(device, DIPROP_DEADZONE, &dead_zone.diph, DIJOFS_X) ||
      !SetAxisProperty(device, DIPROP_DEADZONE, &dead_zone.diph, DIJOFS_Y)) {
    device->Release();
    return DIENUM_CONTINUE;
  }
  // The count is tested before the array slot is used, so a fifth joystick never writes past the
  // end. It falls through to the release below and ends the enumeration, which EnumDevices still
  // reports as a success.
  if (g_diJoystickCount < MAX_JOYSTICKS &&
      SUCCEEDED(device->QueryInterface(IID_IDirectInputDevice2A,
                                       reinterpret_cast<void**>(&g_diJoysticks[g_diJoystickCount])))) {
    device->Release();
    // The count grows only once the slot holds a valid interface, so the loops up to
    // g_diJoystickCount meet no empty slot. The result of Acquire is ignored: it can fail while
    // the window is in the background.
    g_diJoysticks[g_diJoystickCount++]->Acquire();
    return DIENUM_CONTINUE;
  }
  device->Release();
  return DIENUM_STOP;
}

// Reads a device's state, acquiring it once more when the input was lost.
bool ReadDeviceState(IDirectInputDevice2A* device, DWORD size, void* data) {
  // Only DIERR_INPUTLOST leads to a second try. A device that was never acquired, or was given up
  // through AcquireDirectInput, fails at once, and the reader returns 0.
  HRESULT result = device->GetDeviceState(size, data);
  if (result == DIERR_INPUTLOST) {
    device->Acquire();
    result = device->GetDeviceState(size, data);
  }
  return SUCCEEDED(result);
}

// DirectInput marks a pressed button by the high bit of its byte. With buttons 0 and 2 down the
// result is 1 + 4 = 5. The count must not exceed 32, the width of the result.
uint32_t ButtonBits(const BYTE* buttons, int count) {
  uint32_t bits = 0;
  for (int n = 0; n < count; ++n)
    if (buttons[n] & 0x80) bits |= 1u << n;
  return bits;
}
}  // namespace

JoystickPort* g_joystickPort = &g_systemJoysticks;
WinmmJoystick g_winmmJoysticks[MAX_JOYSTICKS];
int32_t g_winmmJoystickCount;

// The steps run in order and the first failure skips the rest. COM must already be initialised on
// this thread. Initialize is needed because the object comes from CoCreateInstance and not from
// DirectInputCreate. Having no joystick attached is no failure.
int InitDirectInput() {
  if (FAILED(CoCreateInstance(CLSID_DirectInput, nullptr, CLSCTX_INPROC_SERVER, IID_IDirectInputA,
                              reinterpret_cast<void**>(&g_directInput))) ||
      FAILED(g_directInput->Initialize(g_instance, 0x0500)) ||
      !OpenDirectInputDevice(GUID_SysKeyboard, &c_dfDIKeyboard, &g_diKeyboard) ||
      !OpenDirectInputDevice(GUID_SysMouse, &c_dfDIMouse, &g_diMouse) ||
      FAILED(g_directInput->EnumDevices(DIDEVTYPE_JOYSTICK, AddDirectInputJoystick, nullptr,
                                        DIEDFL_ATTACHEDONLY))) {
    ReleaseDirectInput();
    return 0;
  }
  return 1;
}

// Null pointers are skipped, so this also cleans up after a start that failed halfway, and a
// second call does nothing. Devices are unacquired before their release, and the DirectInput
// object goes last.
int ReleaseDirectInput() {
  auto release = [](IDirectInputDevice2A*& device) {
    if (!device) return;
    device->Unacquire();
    ReleaseInterface(device);
  };
  release(g_diKeyboard);
  release(g_diMouse);
  for (int n = 0; n < g_diJoystickCount; ++n) release(g_diJoysticks[n]);
  g_diJoystickCount = 0;
  ReleaseInterface(g_directInput);
  return 1;
}

// Foreground devices lose their acquisition when the window goes to the background and do not
// regain it by themselves, so they have to be acquired again on activation.
int AcquireDirectInput(int acquire) {
  auto apply = [acquire](IDirectInputDevice2A* device) {
    if (!device) return;
    if (acquire)
      device->Acquire();
    else
      device->Unacquire();
  };
  apply(g_diKeyboard);
  apply(g_diMouse);
  for (int n = 0; n < g_diJoystickCount; ++n) apply(g_diJoysticks[n]);
  return 1;
}

// The size must equal that of the keyboard data format, 256 bytes, or GetDeviceState fails. The
// keys are indexed by DIK scan codes here, but by virtual key codes in ReadWin32Keyboard.
int ReadDirectInputKeyboard(uint8_t* keys, int size) {
  if (!g_diKeyboard || !keys) return 0;
  return ReadDeviceState(g_diKeyboard, static_cast<DWORD>(size), keys) ? 1 : 0;
}

int ReadDirectInputMouse(void* record) {
  auto* state = static_cast<MouseState*>(record);
  if (!g_diMouse || !state) return 0;
  DIMOUSESTATE mouse;
  if (!ReadDeviceState(g_diMouse, sizeof mouse, &mouse)) return 0;
  // The mouse axes are relative: they hold the movement since the previous read, so a second read
  // straight afterwards gives about 0.
  state->dx = mouse.lX;
  state->dy = mouse.lY;
  state->dz = mouse.lZ;
  state->buttons = ButtonBits(mouse.rgbButtons, 4);
  return 1;
}

int ReadDirectInputJoystick(int joystick, void* record) {
  auto* state = static_cast<JoystickState*>(record);
  // The unsigned comparison also rejects negative numbers: -1 becomes 4294967295, which is above
  // any count.
  if (static_cast<uint32_t>(joystick) >= static_cast<uint32_t>(g_diJoystickCount) || !state) return 0;
  IDirectInputDevice2A* device = g_diJoysticks[joystick];
  DIJOYSTATE joy;
  static_assert(sizeof joy == 80, "DIJOYSTATE is 80 bytes");
  // Some joysticks update their state only when polled. The result is ignored because the read
  // below reports a failure itself.
  device->Poll();
  if (!ReadDeviceState(device, sizeof joy, &joy)) return 0;
  state->x = joy.lX;
  state->y = joy.lY;
  state->buttons = ButtonBits(joy.rgbButtons, 32);
  return 1;
}

int ReadWin32Keyboard(uint8_t* keys) {
  if (!keys) return 0;
  // Fills 256 bytes with the calling thread's key state, which advances as that thread takes
  // keyboard messages from its queue. Called on another thread it would miss the window's keys.
  GetKeyboardState(keys);
  return 1;
}

int InitWinmmJoysticks() {
  // This is the number of joysticks the driver supports, not of those plugged in; a missing one
  // shows up only when GetPosEx fails.
  UINT count = g_joystickPort->NumDevs();
  if (count > MAX_JOYSTICKS) count = MAX_JOYSTICKS;
  g_winmmJoystickCount = static_cast<int32_t>(count);
  for (UINT id = 0; id < count; ++id) {
    // A failed call leaves the capabilities zero: such a joystick never reads.
    JOYCAPSA caps = {};
    static_assert(sizeof caps == 404, "JOYCAPSA is 404 bytes");
    g_joystickPort->GetDevCaps(id, &caps);
    // A range of 0 to 65535 gives half 32767 and centre 32767. A range of zero width gets half 1,
    // which keeps the mapping from dividing by zero.
    g_winmmJoysticks[id] = {MakeWinmmAxis(caps.wXmin, caps.wXmax), MakeWinmmAxis(caps.wYmin, caps.wYmax)};
  }
  return count ? 1 : 0;
}

int ReadWinmmJoystick(int joystick, void* record) {
  auto* state = static_cast<JoystickState*>(record);
  if (static_cast<uint32_t>(joystick) >= static_cast<uint32_t>(g_winmmJoystickCount) || !state) return 0;
  JOYINFOEX info = {};
  static_assert(sizeof info == 52, "JOYINFOEX is 52 bytes");
  // joyGetPosEx checks the size and reads the flags to see which values to return, so both are set
  // before the call.
  info.dwSize = sizeof info;
  info.dwFlags = JOY_RETURNALL;
  if (g_joystickPort->GetPosEx(static_cast<UINT>(joystick), &info) != JOYERR_NOERROR) return 0;
  const WinmmJoystick& stick = g_winmmJoysticks[joystick];
  // For an axis of 0 to 65535, position 40000 lies in the dead zone and reads 0, while 0 reads
  // -1000 and 65535 reads 1000.
  state->x = MapWinmmAxis(stick.x, info.dwXpos);
  state->y = MapWinmmAxis(stick.y, info.dwYpos);
  state->buttons = info.dwButtons;
  return 1;
}
