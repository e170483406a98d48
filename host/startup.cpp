// The start order of the program, the devices' start and stop orders, activation and
// the full-screen switch. Everything here runs on the GUI thread.
#include "host/startup.h"

#include <objbase.h>

#include <clocale>
#include <cstring>

#include "graphics/blend/random.h"
#include "graphics/blend/tables.h"
#include "graphics/copy/dx_blt.h"
#include "graphics/planes/color.h"
#include "graphics/planes/presenter.h"
#include "host/clock.h"
#include "host/dll_table.h"
#include "host/error_message.h"
#include "host/frame_window.h"
#include "host/messages.h"
#include "host/settings.h"
#include "host/text.h"
#include "media/cd_audio.h"
#include "media/devices.h"
#include "media/midi.h"
#include "media/movie.h"
#include "media/sound.h"
#include "net/network.h"
#include "script/vm/program.h"
#include "script/vm/script_host.h"

namespace {
// Mutex names are shared across processes, so a second instance asking for this name gets the
// existing object.
const char kMutexName[] = "TORVEL_GAMES_MUTEX";

// Splits the program's own path into its folder (with the separator) and base name.
void FindProgramFolder() {
  // The spare zeroed byte keeps the path terminated even when the call fills all MAX_PATH
  // characters.
  char path[MAX_PATH + 1] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  char* name = FindLastSeparator(path);
  name = name ? name + 1 : path;
  char* dot = FindLastChar(name, '.');
  // The base name has to be copied out before the terminator is written at name, which leaves only
  // the folder in path. For C:\Games\demo.exe the results are "demo" and "C:\Games\".
  CopyText(g_programBaseName, sizeof g_programBaseName, name);
  // dot points into path, but its offset from name is also its index in the copy. Only the last
  // dot counts, so "a.b.exe" gives "a.b".
  if (dot) g_programBaseName[dot - name] = 0;
  *name = 0;
  CopyText(g_programFolder, sizeof g_programFolder, path);
}

// True when another instance holds the mutex; that instance's frame is brought forward.
bool AnotherInstanceRuns() {
  // Reads a setting, so the settings chain has to run first.
  if (g_multiInstance) return false;
  CreateMutexA(nullptr, TRUE, kMutexName);  // held until the process ends
  // CreateMutexA succeeds in both cases; only the last error tells a new mutex from an existing
  // one, so no other call may come between.
  if (GetLastError() != ERROR_ALREADY_EXISTS) return false;
  if (HWND other = FindWindowA("TORVEL_GAMES_FRAME", nullptr)) {
    if (IsIconic(other)) ShowWindow(other, SW_RESTORE);
    SetForegroundWindow(other);
  }
  // The other instance may not have created its frame yet; this one still gives way.
  return true;
}

int RunMessageLoop() {
  MSG msg;
  for (;;) {
    // Peeking without removal lets the thread sleep in WaitMessage while the queue is empty.
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      WaitMessage();
      continue;
    }
    // A failing retrieval (-1) ends the loop as WM_QUIT does, rather than spinning.
    const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got == 0 || got == -1) break;
    if (g_debugWindow && IsDialogMessageA(g_debugWindow, &msg)) {
      // The dialog handling has already consumed this message, so F8 is passed on by hand to reach
      // the frame while the debug window has the focus.
      if (msg.message == WM_KEYDOWN && msg.wParam == VK_F8)
        SendMessageA(g_frameWindow, WM_KEYDOWN, msg.wParam, msg.lParam);
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  // For WM_QUIT, wParam carries the exit code given to PostQuitMessage.
  return static_cast<int>(msg.wParam);
}
}  // namespace

// The folder part keeps its trailing backslash: "data\start.c" becomes "data\" and "start.c". An
// empty setting with base name "demo" gives "demo\" and "main.c". A name without a backslash
// leaves the folder empty.
void SplitScriptPath(const char* base_name) {
  g_scriptDir[0] = 0;
  if (g_scriptFile[0] == 0) {
    CopyText(g_scriptDir, sizeof g_scriptDir, base_name);
    AppendText(g_scriptDir, sizeof g_scriptDir, "\\");
    CopyText(g_scriptFile, sizeof g_scriptFile, "main.c");
    return;
  }
  char* sep = FindLastChar(g_scriptFile, '\\');
  if (!sep) return;
  const size_t folder_length = static_cast<size_t>(sep - g_scriptFile) + 1;
  std::memcpy(g_scriptDir, g_scriptFile, folder_length);
  g_scriptDir[folder_length] = 0;
  // Source and destination overlap in the same buffer, hence memmove; the added 1 moves the
  // terminator too.
  std::memmove(g_scriptFile, sep + 1, std::strlen(sep + 1) + 1);
}

// The order matters: the folder locates the settings, and the settings decide the instance check,
// the script path and the devices. The early returns skip WriteSettings, so a second instance
// leaves the settings file alone.
int RunGame(HINSTANCE instance, int show_command) {
  g_instance = instance;
  std::setlocale(LC_ALL, "Japanese_Japan.932");
  FindProgramFolder();
  RemoveCurrentDirectoryFromDllSearch();
  ReadSettingsChain(g_programFolder, g_programBaseName);
  // The processor can only switch the setting off; a 0 from the file stays 0.
  if (!CDxBlt0::IsMMX()) g_mmx = 0;
  SplitScriptPath(g_programBaseName);
  if (AnotherInstanceRuns()) return 0;
  SetCurrentDirectoryA(g_programFolder);
  if (CoInitialize(nullptr) != S_OK) return 0;
  if (!CreateFrameWindow(instance, show_command)) {
    CoUninitialize();
    return 0;
  }
  if (InitDevices()) {
    if (g_startFullScreen) SetFullScreen(1);
    // Posted rather than sent, so loading begins inside the message loop, after any switch to full
    // screen.
    PostMessageA(g_frameWindow, WM_LOAD_SCRIPT, 0, reinterpret_cast<LPARAM>(g_scriptFile));
  } else {
    // The devices did not start: close at once, without asking, through the usual close
    // path, so that whatever did start stops in the usual order.
    g_confirmation = 0;
    PostMessageA(g_frameWindow, WM_CLOSE, 0, 0);
  }
  const int exit_code = RunMessageLoop();
  CoUninitialize();
  WriteSettings(g_settingsPath);
  return exit_code;
}

// Only the table step can make this return 0; the results of the later device starts are not
// looked at here.
int InitDevices() {
  TraceService("InitTables");
  // Every blit, the presenters and the text read the tables: without them nothing else
  // starts, and the caller closes the program.
  if (!InitTables()) {
    ShowErrorMessage(1, "InitTables : ルックアップテーブルの作成に失敗しました。");
    return 0;
  }
  if (g_useNet) {
    TraceService("InitWinSock");
    InitWinSock(0x101);
  }
  // Exactly one of the two drawing back ends starts, and ShutdownDevices picks its release by the
  // same flag.
  if (g_useDirect3D) {
    TraceService("InitDirect3D");
    InitDirect3D();
  } else {
    TraceService("InitDirectDraw");
    InitDirectDraw();
  }
  if (g_useDirectSound) {
    TraceService("InitDirectSound");
    InitDirectSound();
  }
  if (g_useDirectMusic) {
    TraceService("InitDirectMusic");
    InitDirectMusic();
  }
  if (g_useDirectInput) {
    TraceService("InitDirectInput");
    InitDirectInput();
  } else {
    TraceService("InitWinmmJoysticks");
    InitWinmmJoysticks();
  }
  if (g_useCdAudio) {
    TraceService("InitCdAudio");
    InitCdAudio();
  }
  TraceService("AllocExternHeap");
  AllocExternHeap(static_cast<uint32_t>(g_heapSize));
  TraceService("InitScript");
  InitScript();
  TraceService("ClearScriptThreads");
  ClearScriptThreads();
  TraceService("BuildColorDistanceTables");
  BuildColorDistanceTables();
  TraceService("SeedRandom");
  SeedRandom(GetTickCount());
  g_cursor = LoadCursorA(nullptr, IDC_ARROW);
  // GetVersionExA requires the structure size to be filled in before the call.
  g_osVersion.dwOSVersionInfoSize = sizeof g_osVersion;
  GetVersionExA(&g_osVersion);
  // The oldest systems send the wheel as a registered message.
  const DWORD version = GetVersion();
  // The low byte is the major version and the top bit marks the 9x line: 0x80000004 gives major 4
  // with nine_x true.
  const DWORD major = version & 0xFF;
  const bool nine_x = (version & 0x80000000) != 0;
  if ((major == 4 && nine_x) || (major == 3 && !nine_x))
    g_wheelMessage = RegisterWindowMessageA("MSWHEEL_ROLLMSG");
  return 1;
}

// Stops in the reverse of the order in InitDevices: scripts first, since they may use every
// device, and the tables last. The g_use flags must still hold the values the start saw, or a
// different set is released.
int ShutdownDevices() {
  TraceService("StopScriptThreads");
  StopScriptThreads();
  TraceService("UninitScript");
  UninitScript();
  TraceService("FreeExternHeap");
  FreeExternHeap();
  if (g_useCdAudio) {
    TraceService("ShutdownCdAudio");
    ShutdownCdAudio();
  }
  if (g_useDirectInput) {
    TraceService("ReleaseDirectInput");
    ReleaseDirectInput();
  }
  if (g_useDirectMusic) {
    TraceService("ReleaseDirectMusic");
    ReleaseDirectMusic();
  }
  if (g_useDirectSound) {
    TraceService("ReleaseDirectSound");
    ReleaseDirectSound();
  }
  if (g_useDirect3D) {
    TraceService("ReleaseDirect3D");
    ReleaseDirect3D();
  } else {
    TraceService("ReleaseDirectDraw");
    ReleaseDirectDraw();
  }
  if (g_useNet) {
    TraceService("ShutdownWinSock");
    ShutdownWinSock();
  }
  TraceService("FreeTables");
  FreeTables();
  return 1;
}

// Resuming mirrors pausing in reverse: script threads are suspended last and resumed first. CD
// pauses nest, so each deactivation needs its matching activation.
void OnAppActivate(int active) {
  if (!active) {
    if (!g_globalSound) {
      TraceService("PauseSound");
      PauseSound(-1);
    }
    TraceService("PauseMidi");
    PauseMidi();
    TraceService("PauseMedia");
    PauseMedia(1);
    // Needs no g_useCdAudio test: PauseCdAudio returns at once when CD audio was not started.
    TraceService("PauseCdAudio");
    PauseCdAudio(1);
    TraceService("PauseClock");
    PauseClock(1);
    TraceService("SuspendScriptThread");
    for (int slot = 0; slot < kScriptThreadSlots; ++slot) SuspendScriptThread(slot);
  } else {
    TraceService("ResumeScriptThread");
    for (int slot = 0; slot < kScriptThreadSlots; ++slot) ResumeScriptThread(slot);
    TraceService("PauseClock");
    PauseClock(0);
    TraceService("PauseCdAudio");
    PauseCdAudio(0);
    TraceService("PauseMedia");
    PauseMedia(0);
    TraceService("ResumeMidi");
    ResumeMidi();
    if (!g_globalSound) {
      TraceService("ResumeSound");
      ResumeSound(-1);
    }
  }
}

int SetFullScreen(int on) {
  // Direct3D takes its own path, without the pauses and waits below.
  if (g_useDirect3D) return SetDirect3DFullScreen(on);
  // Everything is paused as if the program had lost activation, and resumed below whether or not
  // the switch succeeded. The two waits hold the GUI thread for about a second in total.
  OnAppActivate(0);
  SuspendMedia(0);
  Sleep(500);
  const int result = SetDirectDrawFullScreen(on);
  Sleep(500);
  SuspendMedia(1);
  OnAppActivate(1);
  return result;
}
