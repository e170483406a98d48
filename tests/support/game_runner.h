// Whole-program test support: a scratch game folder with a copy of game.exe, the running
// game process, and ways to look at it from outside (its windows, message boxes, exit).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Converts a path of the build machine to the path Wine sees it under (Z:\...).
std::string HostPath(const std::string& unix_path);

// Makes every folder of a Windows path (splitting only at real separators, not at trail
// bytes), and deletes a folder with everything in it.
void CreateFolderTree(const std::string& path);
void DeleteFolderTree(const std::string& path);

// The build's bin folder (game.exe and the tools) as a Windows path.
std::string BinDir();

// A fresh folder under build/scratch named after the test, holding a copy of game.exe.
class GameFolder {
 public:
  explicit GameFolder(const std::string& name, const std::string& exe_name = "game.exe");
  const std::string& path() const { return path_; }
  std::string File(const std::string& relative) const { return path_ + "\\" + relative; }
  // Writes a file (folders are created); text is taken as bytes.
  void Write(const std::string& relative, const std::string& text) const;
  std::string Read(const std::string& relative) const;
  bool Exists(const std::string& relative) const;
  const std::string& exe() const { return exe_; }

 private:
  std::string path_;
  std::string exe_;
};

// A settings text with the values that keep a run from blocking, followed by extra lines.
// The extra text may hold further sections.
std::string TestSettings(const std::string& general_extra = "", const std::string& rest = "");

// What a script reported with ini_seti into result.ini, read from the file each time: the
// value's text (empty when the key is missing), or its number (-1 when it is missing).
std::string ResultText(const GameFolder& folder, const std::string& key);
int Result(const GameFolder& folder, const std::string& key);

class GameProcess {
 public:
  GameProcess() = default;
  ~GameProcess();
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  bool Start(const GameFolder& folder);
  bool Start(const std::string& exe_path, const std::string& working_dir);
  DWORD pid() const { return info_.dwProcessId; }
  bool running() const;

  // A top-level window of this process with the class (or any class when null) and, when
  // given, the caption; waits up to timeout_ms. Null when none appears.
  HWND WaitForWindow(const char* window_class, const char* caption = nullptr,
                     DWORD timeout_ms = 10000) const;
  std::vector<HWND> Windows(const char* window_class = nullptr) const;

  // Waits for the process to end: its exit code, or -1 after the timeout.
  int WaitForExit(DWORD timeout_ms = 15000);
  void Kill();

 private:
  PROCESS_INFORMATION info_ = {};
};

// A child window of the class under parent; waits up to timeout_ms (a window is found
// by its class as soon as it exists, before its own WM_CREATE has made its children).
HWND WaitForChildWindow(HWND parent, const char* window_class, DWORD timeout_ms = 5000);

// The text of a message box's message (its static control).
std::string MessageBoxText(HWND box);
// Presses a button of a message box or dialog by its id (IDOK, IDCANCEL ...).
void PressButton(HWND box, int id);

// Reads a Windows file whole; empty when it does not exist.
std::string ReadWholeFile(const std::string& path);
