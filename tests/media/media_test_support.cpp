/*
 * Makes test media with ffmpeg, pumps the thread's messages and closes error boxes while a test
 * runs. MakeMedia starts ffmpeg through RunHostProgram and pumps until the finished file shows up.
 * ErrorBoxCatcher sets a thread timer whose callback runs when messages are dispatched, by
 * PumpUntil or by a box's own modal loop. The timer id and the caught texts are globals, so one
 * catcher may live at a time.
 */
#include "tests/media/media_test_support.h"

#include "tests/support/game_runner.h"

// Wine cannot wait for a process of the build machine: the command marks its end by
// renaming its output into place, and the caller waits for that.
void RunHostProgram(const std::string& command_line) {
  STARTUPINFOA startup = {sizeof startup};
  PROCESS_INFORMATION process = {};
  std::string line = command_line;
  // A failed start is silent: MakeMedia then waits out its 30 seconds and returns the path all the
  // same.
  if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
}

std::string MakeMedia(const std::string& name, const std::string& ffmpeg_arguments) {
  const std::string unix_folder = GAME_BINARY_DIR "/scratch/media_files";
  const std::string path = HostPath(unix_folder + "/" + name);
  // An existing file is returned whatever the arguments, so different media need different names.
  if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) return path;
  CreateFolderTree(HostPath(unix_folder));
  const std::string made = unix_folder + "/made_" + name;
  // The arguments sit inside a double-quoted shell command, so they cannot hold plain double
  // quotes. The && keeps the output of a failed ffmpeg from getting the final name.
  RunHostProgram("/bin/sh -c \"/usr/bin/ffmpeg -nostdin -hide_banner -loglevel error -y " + ffmpeg_arguments +
                 " " + made + " && mv " + made + " " + unix_folder + "/" + name + "\"");
  PumpUntil([&] { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }, 30000);
  return path;
}

bool PumpUntil(const std::function<bool()>& condition, DWORD timeout_ms) {
  const DWORD start = GetTickCount();
  for (;;) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    if (condition()) return true;
    // Tested after the condition, so a timeout of 0 still checks once. The unsigned difference
    // survives the wrap of the tick count: from 0xFFFFFFF0 to 0x10 is 32 ms.
    if (GetTickCount() - start >= timeout_ms) return false;
    Sleep(5);
  }
}

void Pump(DWORD ms) { PumpUntil([] { return false; }, ms); }

namespace {
UINT_PTR g_catchTimer;
std::string g_caughtTexts;

BOOL CALLBACK CloseErrorBox(HWND window, LPARAM) {
  char caption[64] = {};
  GetWindowTextA(window, caption, sizeof caption);
  if (std::string(caption) == "ERROR : Error" && IsWindowVisible(window)) {
    g_caughtTexts += MessageBoxText(window) + "\n";
    PressButton(window, IDOK);
  }
  return TRUE;
}

void CALLBACK LookForErrorBoxes(HWND, UINT, UINT_PTR, DWORD) {
  EnumThreadWindows(GetCurrentThreadId(), CloseErrorBox, 0);
}
}  // namespace

ErrorBoxCatcher::ErrorBoxCatcher() {
  g_caughtTexts.clear();
  // Without a window the id passed in is ignored; KillTimer needs the one returned.
  g_catchTimer = SetTimer(nullptr, 0, 20, LookForErrorBoxes);
}

ErrorBoxCatcher::~ErrorBoxCatcher() { KillTimer(nullptr, g_catchTimer); }

const std::string& ErrorBoxCatcher::texts() const { return g_caughtTexts; }
