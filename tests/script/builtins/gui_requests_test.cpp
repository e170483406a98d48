/*
 * Checks how script builtins hand work to the window's thread. A fixture puts the script window
 * procedure in front of a recording frame procedure and swaps g_performGuiRequest for a recorder.
 * OnScriptThread then runs a builtin on a second thread while the test thread dispatches messages,
 * so a request travels from builtin to window procedure to recorder and its answer travels back.
 * Two lists keep apart the messages performed as requests and those that fell through to the
 * frame. Some tests put the real PerformGuiRequest back to see what callers get when no device is
 * started.
 */
#include "script/builtins/gui_requests.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/planes/presenter.h"
#include "host/frame_window.h"
#include "host/settings.h"
#include "host/startup.h"
#include "script/builtins/builtin.h"
#include "script/builtins/cursor_builtins.h"
#include "script/builtins/input_records.h"
#include "script/vm/interpreter.h"

namespace {
struct Request {
  UINT message;
  WPARAM wparam;
  LPARAM lparam;
};
// Cleared in SetUp and again by tests that count per step. The tests read it after OnScriptThread
// has waited for the script thread to end, so it needs no lock.
std::vector<Request> g_performed;   // what reached the GUI thread's calls
std::vector<Request> g_passedOn;    // what went on to the frame procedure
DWORD g_guiThread;
// Holds the verdict for the latest request only and is not reset between calls, so it means
// something only once g_performed shows that a request arrived.
bool g_performedOnGuiThread;

// Gives each message its own nonzero answer, so a result can be traced to the request that
// produced it: WM_USER + 143 answers 0x508F. None of these equals the 77 of the frame procedure or
// the 1 of a flattened result.
int32_t AnswerOf(UINT message) { return 0x5000 + static_cast<int32_t>(message - WM_USER); }

// Installed as g_performGuiRequest. It touches no device and does not follow the pointers in its
// words, so addresses are compared as plain numbers.
int32_t RecordRequest(UINT message, WPARAM wparam, LPARAM lparam) {
  g_performed.push_back({message, wparam, lparam});
  g_performedOnGuiThread = GetCurrentThreadId() == g_guiThread;
  return AnswerOf(message);
}

// Messages below WM_USER must still get default handling, or creating the window would fail:
// WM_NCCREATE has to answer TRUE. From WM_USER up, the 77 tells a sender that its message came all
// the way through.
LRESULT CALLBACK RecordingFrameProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message >= WM_USER) {
    g_passedOn.push_back({message, wparam, lparam});
    return 77;
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

// Runs a builtin on a thread of its own, as a script thread does, while this (GUI) thread
// keeps dispatching messages.
struct ScriptCall {
  // Borrowed from the caller of OnScriptThread, which does not return before the thread has ended.
  const std::function<int32_t()>* call;
  int32_t result;
};

DWORD WINAPI RunScriptCall(void* param) {
  auto* script = static_cast<ScriptCall*>(param);
  script->result = (*script->call)();
  return 0;
}

// A message sent from another thread blocks its sender until the window's own thread handles it.
// Simply waiting for the script thread here would therefore deadlock on the first request, so the
// wait alternates with dispatching.
int32_t OnScriptThread(const std::function<int32_t()>& call) {
  ScriptCall script = {&call, 0};
  HANDLE thread = CreateThread(nullptr, 0, RunScriptCall, &script, 0, nullptr);
  // WAIT_OBJECT_0 + 1 means that messages arrived; WAIT_OBJECT_0 means that the thread ended. Ten
  // seconds with neither also leaves the loop. The queue is drained completely each time, since
  // the wait wakes for new input and not for messages already seen. PeekMessageA also delivers
  // messages sent by other threads while it looks.
  while (MsgWaitForMultipleObjects(1, &thread, FALSE, 10000, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  // Returns at once when the thread has ended. After a timeout it keeps this frame alive, because
  // the thread still writes its result into the local script.
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  return script.result;
}

// A frame window whose own procedure records what reaches it, with ScriptWndProc in front.
class GuiRequests : public testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = RecordingFrameProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "GuiRequestsFrame";
    // The class is not unregistered, so for later tests in the same process this call fails and
    // the window is created from the earlier registration, which names the same procedure.
    RegisterClassA(&wc);
    g_frameWindow = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 320, 240, nullptr, nullptr,
                                    wc.hInstance, nullptr);
    ASSERT_NE(g_frameWindow, nullptr);
    // Comes after the window exists, since the script procedure is placed in front of the one the
    // window already has.
    InstallScriptWndProc();
    g_guiThread = GetCurrentThreadId();
    g_performGuiRequest = RecordRequest;
    g_performed.clear();
    g_passedOn.clear();
    // The input builtins answer 0 without sending a request while this is 0, so the message table
    // needs an active window.
    g_windowActive = 1;
    g_fullScreen = 0;
  }
  // Takes the script procedure off while the window still exists, then restores the globals the
  // tests change. g_viewWindow is not among them; the test that sets it clears it itself.
  void TearDown() override {
    RemoveScriptWndProc();
    DestroyWindow(g_frameWindow);
    g_frameWindow = nullptr;
    g_performGuiRequest = PerformGuiRequest;
    g_windowActive = 1;
    g_useDirectInput = 0;
  }
};

int32_t (*const kNoHandler)(uint32_t*) = nullptr;

TEST_F(GuiRequests, EachBuiltinSendsItsMessage) {
  char path[] = "sound.ogg";
  // Script arguments are 32-bit words, so the addresses here and below survive only where a
  // pointer fits in 32 bits.
  const uint32_t p = reinterpret_cast<uintptr_t>(path);
  uint8_t keys[256];
  JoystickState joystick;
  MouseState mouse;
  const uint32_t k = reinterpret_cast<uintptr_t>(keys);
  const uint32_t j = reinterpret_cast<uintptr_t>(&joystick);
  const uint32_t m = reinterpret_cast<uintptr_t>(&mouse);
  const uint32_t fullscreen = reinterpret_cast<uintptr_t>("FullScreen");
  struct Case {
    const char* name;
    int32_t (*handler)(uint32_t*);
    std::vector<uint32_t> args;
    int n;  // WM_USER + n
    uint32_t wparam, lparam;
    bool passes_result;  // false: the builtin answers 1 for any nonzero result
  };
  // The position of a lone argument differs by builtin: cd_stop puts 250 in lparam, cd_getlen puts
  // 9 in wparam. For volume and pan, slot 0xFFFFFFFF selects messages 147 to 150 with wparam 0,
  // and other slots use 151 to 154 with the slot in wparam. Only that one value is special:
  // 0xFFFFFFFE goes out as an ordinary slot. Builtins such as snd_free and snd_setfreq pass
  // 0xFFFFFFFF on unchanged.
  const Case cases[] = {
      {"cd_play", Builtin_cd_play, {5, 300}, 100, 5, 300, true},
      {"cd_stop", Builtin_cd_stop, {250}, 101, 0, 250, true},
      {"cd_pause", Builtin_cd_pause, {}, 102, 0, 0, true},
      {"cd_replay", Builtin_cd_replay, {}, 103, 0, 0, true},
      {"cd_setvol", Builtin_cd_setvol, {70}, 104, 0, 70, true},
      {"cd_getvol", Builtin_cd_getvol, {}, 105, 0, 0, true},
      {"cd_isplay", Builtin_cd_isplay, {}, 106, 0, 0, true},
      {"cd_getpos", Builtin_cd_getpos, {3}, 107, 0, 3, true},
      {"cd_getlen", Builtin_cd_getlen, {9}, 108, 9, 0, true},
      {"cd_repeat", Builtin_cd_repeat, {2}, 109, 2, 0, true},
      {"cd_eject", Builtin_cd_eject, {}, 110, 0, 0, true},
      {"midi_load", Builtin_midi_load, {p}, 120, 0, p, true},
      {"midi_free", Builtin_midi_free, {}, 121, 0, 0, true},
      {"midi_play", Builtin_midi_play, {8}, 122, 0, 8, true},
      {"midi_stop", Builtin_midi_stop, {6}, 123, 0, 6, true},
      {"midi_pause", Builtin_midi_pause, {}, 124, 0, 0, true},
      {"midi_replay", Builtin_midi_replay, {}, 125, 0, 0, true},
      {"midi_setvol", Builtin_midi_setvol, {40}, 126, 0, 40, true},
      {"midi_getvol", Builtin_midi_getvol, {}, 127, 0, 0, true},
      {"midi_isplay", Builtin_midi_isplay, {}, 128, 0, 0, true},
      {"midi_getpos", Builtin_midi_getpos, {}, 129, 0, 0, true},
      {"midi_repeat", Builtin_midi_repeat, {1}, 130, 1, 0, true},
      {"snd_load", Builtin_snd_load, {4, p}, 140, 4, p, true},
      {"snd_loads", Builtin_snd_loads, {63, p}, 141, 63, p, true},
      {"snd_free", Builtin_snd_free, {0xFFFFFFFF}, 142, 0xFFFFFFFF, 0, true},
      {"snd_play", Builtin_snd_play, {2, 1}, 143, 2, 1, true},
      {"snd_stop", Builtin_snd_stop, {2}, 144, 2, 0, true},
      {"snd_pause", Builtin_snd_pause, {0xFFFFFFFF}, 145, 0xFFFFFFFF, 0, true},
      {"snd_replay", Builtin_snd_replay, {7}, 146, 7, 0, true},
      {"snd_setvol primary", Builtin_snd_setvol, {0xFFFFFFFF, 50}, 147, 0, 50, true},
      {"snd_getvol primary", Builtin_snd_getvol, {0xFFFFFFFF}, 148, 0, 0, true},
      {"snd_setpan primary", Builtin_snd_setpan, {0xFFFFFFFF, 0xFFFFFF9C}, 149, 0, 0xFFFFFF9C, true},
      {"snd_getpan primary", Builtin_snd_getpan, {0xFFFFFFFF}, 150, 0, 0, true},
      {"snd_setvol slot", Builtin_snd_setvol, {3, 50}, 151, 3, 50, true},
      {"snd_getvol slot", Builtin_snd_getvol, {3}, 152, 3, 0, true},
      {"snd_setpan slot", Builtin_snd_setpan, {0, 30}, 153, 0, 30, true},
      {"snd_getpan slot", Builtin_snd_getpan, {64}, 154, 64, 0, true},
      {"snd_setvol slot -2", Builtin_snd_setvol, {0xFFFFFFFE, 10}, 151, 0xFFFFFFFE, 10, true},
      {"snd_setfreq", Builtin_snd_setfreq, {0xFFFFFFFF, 22050}, 155, 0xFFFFFFFF, 22050, true},
      {"snd_getfreq", Builtin_snd_getfreq, {5}, 156, 5, 0, true},
      {"snd_isplay", Builtin_snd_isplay, {5}, 157, 5, 0, true},
      {"snd_setloop", Builtin_snd_setloop, {5, 1200}, 158, 5, 1200, true},
      {"snd_setpos", Builtin_snd_setpos, {5, 900}, 159, 5, 900, true},
      {"snd_getpos", Builtin_snd_getpos, {5}, 160, 5, 0, true},
      {"snd_getlen", Builtin_snd_getlen, {5}, 161, 5, 0, true},
      {"snd_gettext", Builtin_snd_gettext, {5, k}, 162, 5, k, true},
      {"snd_setmargin", Builtin_snd_setmargin, {30}, 163, 30, 0, true},
      {"snd_setchorus", Builtin_snd_setchorus, {1, p}, 164, 1, p, true},
      {"snd_setcompressor", Builtin_snd_setcompressor, {1, 0}, 165, 1, 0, true},
      {"snd_setdistortion", Builtin_snd_setdistortion, {1, p}, 166, 1, p, true},
      {"snd_setecho", Builtin_snd_setecho, {1, p}, 167, 1, p, true},
      {"snd_setflanger", Builtin_snd_setflanger, {1, p}, 168, 1, p, true},
      {"snd_setgargle", Builtin_snd_setgargle, {1, p}, 169, 1, p, true},
      {"snd_setparameq", Builtin_snd_setparameq, {1, p}, 170, 1, p, true},
      {"snd_setreverb", Builtin_snd_setreverb, {1, p}, 171, 1, p, true},
      {"media_open", Builtin_media_open, {p}, 180, p, 0, true},
      {"media_close", Builtin_media_close, {}, 181, 0, 0, true},
      {"media_play", Builtin_media_play, {}, 182, 0, 0, true},
      {"media_stop", Builtin_media_stop, {}, 183, 0, 0, true},
      {"media_pause", Builtin_media_pause, {}, 184, 0, 0, true},
      {"media_replay", Builtin_media_replay, {}, 185, 0, 0, true},
      {"media_isplay", Builtin_media_isplay, {}, 186, 0, 0, true},
      {"media_repeat", Builtin_media_repeat, {1}, 187, 1, 0, true},
      {"media_size", Builtin_media_size, {p}, 188, p, 0, true},
      {"media_setvol", Builtin_media_setvol, {120}, 189, 0, 120, true},
      {"getkey", Builtin_getkey, {k}, 190, k, 256, false},
      {"getjoy", Builtin_getjoy, {2, j}, 191, 2, j, false},
      {"getmouse", Builtin_getmouse, {m}, 192, 0, m, false},
      {"setsystem fullscreen", Builtin_setsystem, {fullscreen, 1}, 200, 1, 0, true},
  };
  for (const Case& c : cases) {
    g_performed.clear();
    std::vector<uint32_t> args = c.args;
    // A builtin that read one argument too many would send this word where the table expects 0, as
    // in the lparam of cd_getlen. It also gives builtins without arguments a real array to point
    // at.
    args.push_back(0xDEAD);  // a word beyond the builtin's arguments
    const int32_t result = OnScriptThread([&] { return c.handler(args.data()); });
    // An ASSERT, because the checks below index the first element.
    ASSERT_EQ(g_performed.size(), 1u) << c.name;
    EXPECT_EQ(g_performed[0].message, WM_USER + c.n) << c.name;
    EXPECT_EQ(g_performed[0].wparam, c.wparam) << c.name;
    // LPARAM is signed, so a pan of -100 is compared as the word 0xFFFFFF9C.
    EXPECT_EQ(static_cast<uint32_t>(g_performed[0].lparam), c.lparam) << c.name;
    EXPECT_TRUE(g_performedOnGuiThread) << c.name;
    // getkey shows the second kind: the recorder answers 0x50BE and the script sees 1.
    EXPECT_EQ(result, c.passes_result ? AnswerOf(WM_USER + c.n) : 1) << c.name;
  }
  EXPECT_TRUE(g_passedOn.empty()) << "no request reaches the frame procedure";
}

// The raw sends also come from a script thread, so neither the number nor the sending thread is
// enough to make a message a request.
TEST_F(GuiRequests, OtherSendersAreIgnored) {
  // The same numbers sent by anyone but a builtin go on to the frame procedure untouched.
  const Request foreign[] = {
      {WM_USER + 143, 3, 1}, {WM_USER + 190, 0x1000, 256}, {WM_USER + 200, 1, 0}, {WM_USER + 111, 0, 0},
      {WM_USER + 101, 0, 0}, {WM_USER + 205, 0, 0},
  };
  for (const Request& r : foreign) {
    g_passedOn.clear();
    const LRESULT answer = OnScriptThread(
        [&] { return static_cast<int32_t>(SendMessageA(g_frameWindow, r.message, r.wparam, r.lparam)); });
    EXPECT_EQ(answer, 77) << r.message - WM_USER;
    ASSERT_EQ(g_passedOn.size(), 1u) << r.message - WM_USER;
    EXPECT_EQ(g_passedOn[0].wparam, r.wparam);
  }
  // Posted messages have no waiting sender and arrive through the queue, so this path is checked
  // separately by draining the queue here.
  PostMessageA(g_frameWindow, WM_USER + 144, 0xFFFFFFFF, 0);
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  EXPECT_TRUE(g_performed.empty());
  // The loop clears the list before each send, which leaves its last message, WM_USER + 205; the
  // posted one makes two.
  EXPECT_EQ(g_passedOn.size(), 2u);

  // A request is taken once: the same message sent again after the builtin's answer is
  // not performed again.
  uint32_t args[2] = {2, 1};
  OnScriptThread([&] { return Builtin_snd_play(args); });
  // Repeats the words the builtin has just sent, 2 and 1. The count staying at 1 shows that the
  // match was used up by the first delivery.
  SendMessageA(g_frameWindow, WM_USER + 143, 2, 1);
  EXPECT_EQ(g_performed.size(), 1u);
}

TEST_F(GuiRequests, RuntimeInfoIsOpenToPlugIns) {
  g_performGuiRequest = PerformGuiRequest;
  RuntimeInfo info;
  // The fill makes a field that is not written differ from the global it is compared with.
  std::memset(&info, 0xAA, sizeof info);
  // A null record is answered with 0 like a real one, so the answer does not tell a plug-in
  // whether anything was filled in.
  EXPECT_EQ(SendMessageA(g_frameWindow, WM_GET_RUNTIME_INFO, 0, 0), 0);
  EXPECT_EQ(SendMessageA(g_frameWindow, WM_GET_RUNTIME_INFO, reinterpret_cast<WPARAM>(&info), 0), 0);
  EXPECT_EQ(info.stop_scripts, &g_stopScripts);
  EXPECT_EQ(info.game_active, &g_gameActive);
  EXPECT_EQ(info.instance, g_instance);
  EXPECT_EQ(info.frame_window, g_frameWindow);
  EXPECT_EQ(info.screen_width, g_screenWidth);
  EXPECT_EQ(info.screen_height, g_screenHeight);
  EXPECT_EQ(info.screen_depth, g_screenDepth);
  EXPECT_TRUE(g_passedOn.empty());
}

TEST_F(GuiRequests, DeviceResultsPassThrough) {
  // With the devices themselves behind the requests (none started here).
  g_performGuiRequest = PerformGuiRequest;
  uint32_t primary[2] = {0xFFFFFFFF, 50};
  uint32_t slot[2] = {3, 50};
  // Without DirectSound there is no primary buffer and no slot buffer: nothing to set, 0.
  EXPECT_EQ(OnScriptThread([&] { return Builtin_snd_setvol(primary); }), 0);
  EXPECT_EQ(OnScriptThread([&] { return Builtin_snd_setvol(slot); }), 0);
  uint32_t load[2] = {3, reinterpret_cast<uintptr_t>("none.wav")};
  EXPECT_EQ(OnScriptThread([&] { return Builtin_snd_load(load); }), 0);

  // The mouse without DirectInput: three button bits and no motion.
  MouseState mouse;
  std::memset(&mouse, 0xAA, sizeof mouse);
  uint32_t m[1] = {reinterpret_cast<uintptr_t>(&mouse)};
  EXPECT_EQ(OnScriptThread([&] { return Builtin_getmouse(m); }), 1);
  EXPECT_EQ(mouse.dx, 0);
  EXPECT_EQ(mouse.dy, 0);
  EXPECT_EQ(mouse.dz, 0);
  // The buttons held during the run are unknown, so only the bits above the low three are checked.
  // A field left at its 0xAA fill would fail here.
  EXPECT_EQ(mouse.buttons & ~7u, 0u);
  uint32_t null_record[1] = {0};
  EXPECT_EQ(OnScriptThread([&] { return Builtin_getmouse(null_record); }), 0);
}

// The builtins are called directly on the test thread. While the window is inactive they clear the
// caller's record and send nothing, which the empty g_performed confirms.
TEST_F(GuiRequests, InputReadsNothingWhileInactive) {
  g_windowActive = 0;
  uint8_t keys[256];
  JoystickState joystick;
  MouseState mouse;
  CursorState cursor;
  std::memset(keys, 0xAA, sizeof keys);
  std::memset(&joystick, 0xAA, sizeof joystick);
  std::memset(&mouse, 0xAA, sizeof mouse);
  std::memset(&cursor, 0xAA, sizeof cursor);
  uint32_t key_args[1] = {reinterpret_cast<uintptr_t>(keys)};
  uint32_t joy_args[2] = {0, reinterpret_cast<uintptr_t>(&joystick)};
  uint32_t mouse_args[1] = {reinterpret_cast<uintptr_t>(&mouse)};
  uint32_t point_args[1] = {reinterpret_cast<uintptr_t>(&cursor)};
  // Leaves one press and one wheel step pending, as if input had arrived before the first
  // getpoint.
  g_mousePresses[0] = g_mousePresses[0] + 1;
  g_mouseWheel = g_mouseWheel + 120;
  EXPECT_EQ(Builtin_getkey(key_args), 0);
  EXPECT_EQ(Builtin_getjoy(joy_args), 0);
  EXPECT_EQ(Builtin_getmouse(mouse_args), 0);
  // Unlike the three calls above, getpoint answers 1 while inactive and marks the position as -1,
  // -1.
  EXPECT_EQ(Builtin_getpoint(point_args), 1);
  EXPECT_TRUE(g_performed.empty());
  for (uint8_t b : keys) ASSERT_EQ(b, 0);
  // The OR is 0 only if each field is 0, so one comparison covers the record.
  EXPECT_EQ(joystick.x | joystick.y | static_cast<int32_t>(joystick.buttons), 0);
  EXPECT_EQ(mouse.dx | mouse.dy | mouse.dz | static_cast<int32_t>(mouse.buttons), 0);
  EXPECT_EQ(cursor.x, -1);
  EXPECT_EQ(cursor.y, -1);
  EXPECT_EQ(cursor.wheel, 0);
  EXPECT_EQ(cursor.bits, 0u);
  uint32_t nulls[2] = {0, 0};
  EXPECT_EQ(Builtin_getkey(nulls), 0);
  EXPECT_EQ(Builtin_getjoy(nulls), 0);

  // The press and the wheel seen while inactive are not reported later.
  g_windowActive = 1;
  // Set for this one call and cleared before the checks on its results.
  g_viewWindow = g_frameWindow;
  EXPECT_EQ(Builtin_getpoint(point_args), 1);
  g_viewWindow = nullptr;
  EXPECT_EQ(cursor.wheel, 0);
  EXPECT_EQ(cursor.bits & 0xFFFF0000u, 0u);

  // A device that reports failure while active reads as no input as well.
  g_performGuiRequest = [](UINT, WPARAM, LPARAM) { return 0; };
  // The buffer is already zero from the inactive call, so it is filled again to show that the
  // failed request clears it. The window is active now and a message is really sent, hence the
  // script thread.
  std::memset(keys, 0xAA, sizeof keys);
  EXPECT_EQ(OnScriptThread([&] { return Builtin_getkey(key_args); }), 0);
  for (uint8_t b : keys) ASSERT_EQ(b, 0);
}
}  // namespace
