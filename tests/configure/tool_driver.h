// Driving configure.exe from outside, as a user would: a scratch game folder with a copy of
// the tool, the running tool with its dialog and message boxes, the user's folders under
// My Documents, and the X pointer and screen of the test display.
//
// Texts of the tool's windows are read with the wide messages and converted to code page
// 932: read through the narrow ones from another process, list texts arrive as UTF-16.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "tests/support/game_runner.h"

std::string ToCp932(const std::wstring& text);
// The text of a window of another process (WM_GETTEXT).
std::string TextOf(HWND window);
std::string ItemText(HWND dialog, int id);
std::vector<std::string> ComboEntries(HWND combo);
int CheckState(HWND dialog, int id);
bool ItemEnabled(HWND dialog, int id);
bool ItemVisible(HWND dialog, int id);
// A click of a button (BM_CLICK); a choice in a drop-down list as a user makes it.
void Click(HWND dialog, int id);
void SelectEntry(HWND dialog, int id, int index);

// My Documents of the test prefix (without a final separator) and its TORVEL folder.
std::string DocumentsFolder();
std::string TorvelFolder();
bool IsFolder(const std::string& path);
bool IsFile(const std::string& path);
// The user's settings of a Product: Documents\TORVEL\<product>\configure.cfg.
std::string UserSettingsPath(const std::string& product);
// The lines of a settings text that hold something, without their line ends.
std::vector<std::string> Lines(const std::string& text);

// A fresh folder under build/scratch/configure holding a copy of the tool (configure.exe of
// the build, or the given program) under the given name.
class ToolFolder {
 public:
  explicit ToolFolder(const std::string& name, const std::string& exe_name = "configure.exe",
                      const std::string& program = "");
  const std::string& path() const { return path_; }
  const std::string& exe() const { return exe_; }
  std::string File(const std::string& relative) const { return path_ + "\\" + relative; }
  void Write(const std::string& relative, const std::string& text) const;

 private:
  std::string path_, exe_;
};

class ToolRun {
 public:
  bool Start(const ToolFolder& folder) { return process_.Start(folder.exe(), folder.path()); }
  // The settings dialog once it is shown (its contents are complete then); null when none
  // appears.
  HWND WaitForDialog(DWORD timeout_ms = 10000) const;
  // A message box with the caption; null when none appears.
  HWND WaitForBox(const char* caption, DWORD timeout_ms = 10000) const;
  int WaitForExit(DWORD timeout_ms = 15000) { return process_.WaitForExit(timeout_ms); }
  bool running() const { return process_.running(); }

 private:
  GameProcess process_;
};

// The X pointer of the test display (xdotool), moved in screen coordinates; waits until
// the tool has had time to see the move.
void MovePointer(int x, int y);
void ClickPointer();
// The centre of a control on the screen.
POINT CentreOf(HWND dialog, int id);
// The pixels of a control's rectangle on the screen, as 0x00RRGGBB.
std::vector<COLORREF> ScreenPixels(HWND window);
