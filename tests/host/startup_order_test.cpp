// The fixed orders in which the host starts, stops, pauses and resumes its services.
#include <gtest/gtest.h>

#include "graphics/blend/host_seam.h"
#include "graphics/blend/tables.h"
#include "host/frame_window.h"
#include "host/settings.h"
#include "host/startup.h"
#include "tests/host/service_trace.h"

namespace {
using Names = std::vector<std::string>;

struct DeviceSettings {
  int net, direct3d, sound, music, input, cd;
  void Apply() const {
    g_useNet = net;
    g_useDirect3D = direct3d;
    g_useDirectSound = sound;
    g_useDirectMusic = music;
    g_useDirectInput = input;
    g_useCdAudio = cd;
  }
};

TEST(StartupOrder, DevicesStartAndStopInTheirFixedOrders) {
  struct Case {
    DeviceSettings settings;
    Names start, stop;
  };
  const Names tail = {"AllocExternHeap", "InitScript", "ClearScriptThreads",
                      "BuildColorDistanceTables", "SeedRandom"};
  auto start = [&](Names devices) {
    devices.insert(devices.begin(), "InitTables");
    devices.insert(devices.end(), tail.begin(), tail.end());
    return devices;
  };
  auto stop = [](Names devices) {
    devices.insert(devices.begin(), {"StopScriptThreads", "UninitScript", "FreeExternHeap"});
    devices.push_back("FreeTables");
    return devices;
  };
  const Case cases[] = {
      // The defaults: Direct3D and DirectSound on, winmm joysticks.
      {{0, 1, 1, 0, 0, 0},
       start({"InitDirect3D", "InitDirectSound", "InitWinmmJoysticks"}),
       stop({"ReleaseDirectSound", "ReleaseDirect3D"})},
      // Everything on.
      {{1, 1, 1, 1, 1, 1},
       start({"InitWinSock", "InitDirect3D", "InitDirectSound", "InitDirectMusic",
              "InitDirectInput", "InitCdAudio"}),
       stop({"ShutdownCdAudio", "ReleaseDirectInput", "ReleaseDirectMusic", "ReleaseDirectSound",
             "ReleaseDirect3D", "ShutdownWinSock"})},
      // Everything off: the GDI presenter; the winmm joysticks have no stop step.
      {{0, 0, 0, 0, 0, 0},
       start({"InitDirectDraw", "InitWinmmJoysticks"}),
       stop({"ReleaseDirectDraw"})},
  };
  // The devices really start here, without a frame window: their failures show no box.
  const int32_t error_level = g_errorLevel;
  g_errorLevel = 0;
  for (const Case& c : cases) {
    c.settings.Apply();
    ServiceTrace trace;
    InitDevices();
    EXPECT_EQ(trace.Take(), c.start);
    ShutdownDevices();
    EXPECT_EQ(trace.Take(), c.stop);
  }
  g_errorLevel = error_level;
  DeviceSettings{0, 1, 1, 0, 0, 0}.Apply();
}

// Without the lookup tables nothing that reads them starts; InitDevices reports it.
TEST(StartupOrder, AFailedTableBuildStartsNothingElse) {
  const int32_t error_level = g_errorLevel;
  g_errorLevel = 0;  // the message itself is the whole-program test's
  FreeTables();
  g_failGlobalAllocation = 1;
  ServiceTrace trace;
  EXPECT_EQ(InitDevices(), 0);
  EXPECT_EQ(trace.Take(), Names{"InitTables"});
  EXPECT_EQ(g_sineTable, nullptr);
  g_errorLevel = error_level;
  ShutdownDevices();
}

TEST(StartupOrder, ActivationPausesAndResumesInReverseOrders) {
  const Names pause = {"PauseMidi", "PauseMedia", "PauseCdAudio", "PauseClock",
                       "SuspendScriptThread"};
  const Names resume = {"ResumeScriptThread", "PauseClock", "PauseCdAudio", "PauseMedia",
                        "ResumeMidi"};
  struct Case {
    int global_focus, global_sound;
    Names on_deactivate, on_activate;
  };
  Names pause_sound = pause, resume_sound = resume;
  pause_sound.insert(pause_sound.begin(), "PauseSound");
  resume_sound.push_back("ResumeSound");
  const Case cases[] = {
      {0, 1, pause, resume},
      {0, 0, pause_sound, resume_sound},
      // With GlobalFocus the game keeps running in the background.
      {1, 0, {}, {}},
      {1, 1, {}, {}},
  };
  for (const Case& c : cases) {
    g_globalFocus = c.global_focus;
    g_globalSound = c.global_sound;
    g_gameActive = 1;
    g_devicesStopping = 0;
    ServiceTrace trace;
    FrameWndProc(nullptr, WM_ACTIVATEAPP, FALSE, 0);
    EXPECT_EQ(trace.Take(), c.on_deactivate) << c.global_focus << c.global_sound;
    EXPECT_EQ(g_windowActive, 0);
    // A second deactivation changes nothing.
    FrameWndProc(nullptr, WM_ACTIVATEAPP, FALSE, 0);
    EXPECT_EQ(trace.Take(), Names{});
    FrameWndProc(nullptr, WM_ACTIVATEAPP, TRUE, 0);
    EXPECT_EQ(trace.Take(), c.on_activate) << c.global_focus << c.global_sound;
    EXPECT_EQ(g_windowActive, 1);
    EXPECT_EQ(g_gameActive, 1);
  }
  g_globalFocus = 1;
  g_globalSound = 1;
}

TEST(StartupOrder, NoActivationWorkOnceTheDevicesAreStopping) {
  g_globalFocus = 0;
  g_gameActive = 1;
  g_devicesStopping = 1;
  ServiceTrace trace;
  FrameWndProc(nullptr, WM_ACTIVATEAPP, FALSE, 0);
  EXPECT_EQ(trace.Take(), Names{});
  EXPECT_EQ(g_windowActive, 0);
  g_devicesStopping = 0;
  g_globalFocus = 1;
  g_windowActive = 1;
}

TEST(StartupOrder, ScriptPathSplit) {
  struct Case {
    const char* load;
    const char* folder;
    const char* file;
  };
  const Case cases[] = {
      {"scenario\\main.c", "scenario\\", "main.c"},
      {"start.c", "", "start.c"},
      {"", "play\\", "main.c"},
      {"a\\b\\c.c", "a\\b\\", "c.c"},
      // A trail byte 0x5C is not a separator: the folder name ends in 表 (95 5C).
      {"\x95\x5c.c", "", "\x95\x5c.c"},
      {"x\\\x95\x5c\\y.c", "x\\\x95\x5c\\", "y.c"},
      // '/' is not a separator of Load.
      {"a/b.c", "", "a/b.c"},
  };
  for (const Case& c : cases) {
    lstrcpyA(g_scriptFile, c.load);
    SplitScriptPath("play");
    EXPECT_STREQ(g_scriptDir, c.folder) << c.load;
    EXPECT_STREQ(g_scriptFile, c.file) << c.load;
  }
}
}  // namespace
