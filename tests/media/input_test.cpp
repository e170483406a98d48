// The multimedia joystick fallback through a stand-in for the joystick calls: the count,
// the capabilities, the buttons and the failures. The readers without devices.
#include <gtest/gtest.h>

#include <windows.h>

#include "media/devices.h"
#include "media/input.h"
#include "script/builtins/input_records.h"

namespace {
struct FakeStick {
  UINT min, max;   // both axes
  MMRESULT caps_result;
};

// Capabilities are kept per stick, but one position and one set of buttons serve whichever id is
// read.
class FakeJoysticks final : public JoystickPort {
 public:
  UINT devices = 1;
  FakeStick sticks[6] = {};
  MMRESULT pos_result = JOYERR_NOERROR;
  DWORD x = 0, y = 0, buttons = 0;

  UINT NumDevs() override { return devices; }
  MMRESULT GetDevCaps(UINT id, JOYCAPSA* caps) override {
    // There are six slots, so ids up to 5 are valid here.
    if (sticks[id].caps_result != JOYERR_NOERROR) return sticks[id].caps_result;
    caps->wXmin = caps->wYmin = sticks[id].min;
    caps->wXmax = caps->wYmax = sticks[id].max;
    return JOYERR_NOERROR;
  }
  MMRESULT GetPosEx(UINT, JOYINFOEX* info) override {
    // The caller must fill in the size and the flags before the call, so they are checked on
    // entry.
    EXPECT_EQ(info->dwSize, sizeof(JOYINFOEX));
    EXPECT_EQ(info->dwFlags, static_cast<DWORD>(JOY_RETURNALL));
    info->dwXpos = x;
    info->dwYpos = y;
    info->dwButtons = buttons;
    return pos_result;
  }
};

class WinmmJoystick : public ::testing::Test {
 protected:
  void SetUp() override { g_joystickPort = &fake_; }
  // The port and the count are globals, so both are put back for the tests that follow.
  void TearDown() override {
    g_joystickPort = saved_;
    g_winmmJoystickCount = 0;
  }
  // Reads joystick 0 at (x, y); INT32_MIN when the read fails.
  JoystickState Read(DWORD x, DWORD y) {
    fake_.x = x;
    fake_.y = y;
    JoystickState state = {-7, -7, 7};
    // INT32_MIN lies outside -1000..1000, so a failed read cannot pass for a position.
    if (!ReadWinmmJoystick(0, &state)) state.x = state.y = INT32_MIN;
    return state;
  }
  FakeJoysticks fake_;
  JoystickPort* saved_ = g_joystickPort;
};

TEST_F(WinmmJoystick, EachAxisIsMappedByItsOwnCapabilities) {
  fake_.sticks[0] = {0, 1023, JOYERR_NOERROR};
  ASSERT_EQ(InitWinmmJoysticks(), 1);
  EXPECT_EQ(Read(0, 1023).x, -1000);
  EXPECT_EQ(Read(0, 1023).y, 1000);
  EXPECT_EQ(Read(511, 767).x, 0);
  // The centre is 511 with a dead zone of 255 on either side. 767 is 256 above the centre, one
  // step past the zone, and 1000 / 255 truncates to 3.
  EXPECT_EQ(Read(511, 767).y, 3);
}

TEST_F(WinmmJoystick, ButtonsPassThroughAndFailuresReadNothing) {
  fake_.devices = 6;
  for (FakeStick& stick : fake_.sticks) stick = {0, 65535, JOYERR_NOERROR};
  fake_.sticks[1].caps_result = JOYERR_PARMS;
  // One stick with failing capabilities does not fail the start, and six devices are cut to four,
  // so ids 0 to 3 can be read.
  ASSERT_EQ(InitWinmmJoysticks(), 1);
  EXPECT_EQ(g_winmmJoystickCount, 4);

  fake_.buttons = 0x80000005;
  JoystickState state = {};
  ASSERT_EQ(ReadWinmmJoystick(3, &state), 1);
  EXPECT_EQ(state.buttons, 0x80000005u);
  // Failed capabilities leave a range of zero: positions then read as the far ends.
  fake_.x = 5;
  // With min and max both 0, the centre and the dead zone are 1: position 5 is 4 above the centre,
  // 3 past the zone, and 3000 is clamped to 1000.
  ASSERT_EQ(ReadWinmmJoystick(1, &state), 1);
  EXPECT_EQ(state.x, 1000);

  EXPECT_EQ(ReadWinmmJoystick(4, &state), 0);
  EXPECT_EQ(ReadWinmmJoystick(-1, &state), 0);
  EXPECT_EQ(ReadWinmmJoystick(0, nullptr), 0);
  fake_.pos_result = JOYERR_UNPLUGGED;
  EXPECT_EQ(ReadWinmmJoystick(0, &state), 0);

  fake_.devices = 0;
  EXPECT_EQ(InitWinmmJoysticks(), 0);
  EXPECT_EQ(ReadWinmmJoystick(0, &state), 0);
}

TEST(Win32Keyboard, ANullRecordReadsNothing) {
  EXPECT_EQ(ReadWin32Keyboard(nullptr), 0);
  uint8_t keys[256];
  // The contents are not checked, as they depend on the keys held at that moment.
  EXPECT_EQ(ReadWin32Keyboard(keys), 1);
}

TEST(DirectInputReaders, WithoutDevicesEveryReaderFails) {
  uint8_t keys[256];
  MouseState mouse;
  JoystickState joystick;
  EXPECT_EQ(ReadDirectInputKeyboard(keys, 256), 0);
  EXPECT_EQ(ReadDirectInputMouse(&mouse), 0);
  EXPECT_EQ(ReadDirectInputJoystick(0, &joystick), 0);
  // Acquiring and releasing still answer 1 with no device to act on.
  EXPECT_EQ(AcquireDirectInput(1), 1);
  EXPECT_EQ(ReleaseDirectInput(), 1);
}
}  // namespace
