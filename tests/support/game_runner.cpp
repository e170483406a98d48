/*
 * Prepares a scratch folder on disk, runs the program in it as a separate process, and observes it
 * through window enumeration, exit codes and the result.ini it leaves. Waiting is done by polling
 * against GetTickCount; the unsigned subtraction stays right when the counter wraps. A GameProcess
 * kills what it started when it is destroyed, so a failed test leaves no process behind.
 */
#include "tests/support/game_runner.h"

#include <shlobj.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "host/text.h"

std::string HostPath(const std::string& unix_path) {
  std::string path = "Z:" + unix_path;
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

std::string BinDir() { return HostPath(GAME_BINARY_DIR "/bin"); }

void CreateFolderTree(const std::string& path) {
  const char* s = path.c_str();
  // Steps by whole characters, because in code page 932 a trail byte can equal a backslash. The
  // test i > 2 skips the root: for "Z:\a\b" the loop creates "Z:\a" at i = 4, and the call after
  // it creates the full path. Failure for a folder that already exists is ignored.
  for (size_t i = 0, n; (n = CharLength(s + i)) != 0; i += n)
    if (n == 1 && (s[i] == '\\' || s[i] == '/') && i > 2)
      CreateDirectoryA(path.substr(0, i).c_str(), nullptr);
  CreateDirectoryA(path.c_str(), nullptr);
}

void DeleteFolderTree(const std::string& path) {
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA((path + "\\*").c_str(), &data);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = data.cFileName;
      // Following these two entries would recurse into the folder itself or climb to its parent.
      if (name == "." || name == "..") continue;
      const std::string child = path + "\\" + name;
      if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        DeleteFolderTree(child);
      } else {
        // DeleteFileA refuses read-only files, so the attribute is cleared first.
        SetFileAttributesA(child.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(child.c_str());
      }
    } while (FindNextFileA(find, &data));
    FindClose(find);
  }
  // Removes only an empty folder, hence last, after the search handle is closed.
  RemoveDirectoryA(path.c_str());
}

namespace {
// Filter and result of one enumeration; a null class or caption matches any window.
struct FindData {
  DWORD pid;
  const char* window_class;
  const char* caption;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectWindow(HWND window, LPARAM param) {
  auto* data = reinterpret_cast<FindData*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid != data->pid) return TRUE;
  char text[512];
  if (data->window_class) {
    GetClassNameA(window, text, sizeof text);
    if (lstrcmpiA(text, data->window_class) != 0) return TRUE;
  }
  if (data->caption) {
    GetWindowTextA(window, text, sizeof text);
    if (lstrcmpA(text, data->caption) != 0) return TRUE;
  }
  data->found.push_back(window);
  return TRUE;
}
}  // namespace

// Separators and colons in the name become underscores, so "A/b" gives the single folder "A_b".
// Deleting before creating keeps files of an earlier run out of this one.
GameFolder::GameFolder(const std::string& name, const std::string& exe_name) {
  std::string clean = name;
  for (char& c : clean)
    if (c == '/' || c == '\\' || c == ':') c = '_';
  path_ = HostPath(GAME_BINARY_DIR "/scratch/") + clean;
  DeleteFolderTree(path_);
  CreateFolderTree(path_);
  exe_ = File(exe_name);
  CopyFileA((BinDir() + "\\game.exe").c_str(), exe_.c_str(), FALSE);
}

void GameFolder::Write(const std::string& relative, const std::string& text) const {
  const std::string path = File(relative);
  // Only backslashes count here, so relative paths must use them: "game\main.c" creates "game"
  // first.
  CreateFolderTree(path.substr(0, path.rfind('\\')));
  std::ofstream out(path, std::ios::binary);
  out << text;
}

std::string GameFolder::Read(const std::string& relative) const { return ReadWholeFile(File(relative)); }

bool GameFolder::Exists(const std::string& relative) const {
  return GetFileAttributesA(File(relative).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string TestSettings(const std::string& general_extra, const std::string& rest) {
  return "[General]\r\nError=0\r\nMultiInstance=1\r\nInheritance=0\r\n" + general_extra +
         "[Option]\r\nConfirmation=0\r\n" + rest;
}

std::string ResultText(const GameFolder& folder, const std::string& key) {
  // The added newline lets a key on the first line match like the others, while the newline in the
  // search stops "b" from matching inside "ab=".
  const std::string text = "\n" + folder.Read("result.ini");
  const size_t at = text.find("\n" + key + "=");
  if (at == std::string::npos) return "";
  // Skips the newline, the key and "=". For "\nab=12\r\n" and key "ab", at is 0, begin is 4 and
  // the value "12" ends before the carriage return.
  const size_t begin = at + key.size() + 2;
  return text.substr(begin, text.find_first_of("\r\n", begin) - begin);
}

int Result(const GameFolder& folder, const std::string& key) {
  const std::string text = "\n" + folder.Read("result.ini");
  const size_t at = text.find("\n" + key + "=");
  // A value that is not a number gives 0, and a stored -1 looks the same as a missing key.
  return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + key.size() + 2);
}

// Kill needs the process handle, so it comes before the handles are closed.
GameProcess::~GameProcess() {
  if (info_.hProcess) {
    Kill();
    CloseHandle(info_.hProcess);
    CloseHandle(info_.hThread);
  }
}

bool GameProcess::Start(const GameFolder& folder) { return Start(folder.exe(), folder.path()); }

bool GameProcess::Start(const std::string& exe_path, const std::string& working_dir) {
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  // The quotes keep a path with spaces together as the first argument.
  std::string command = "\"" + exe_path + "\"";
  return CreateProcessA(exe_path.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        working_dir.c_str(), &startup, &info_) != 0;
}

bool GameProcess::running() const {
  // A zero timeout only queries the state, without waiting.
  return info_.hProcess && WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT;
}

std::vector<HWND> GameProcess::Windows(const char* window_class) const {
  FindData data = {info_.dwProcessId, window_class, nullptr, {}};
  EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&data));
  return data.found;
}

HWND GameProcess::WaitForWindow(const char* window_class, const char* caption,
                                DWORD timeout_ms) const {
  const DWORD start = GetTickCount();
  for (;;) {
    FindData data = {info_.dwProcessId, window_class, caption, {}};
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&data));
    if (!data.found.empty()) return data.found.front();
    // Gives up early once the process has ended, since no window can appear any more.
    if (GetTickCount() - start > timeout_ms || !running()) return nullptr;
    Sleep(20);
  }
}

int GameProcess::WaitForExit(DWORD timeout_ms) {
  if (!info_.hProcess) return -1;
  if (WaitForSingleObject(info_.hProcess, timeout_ms) != WAIT_OBJECT_0) return -1;
  DWORD code = 0;
  GetExitCodeProcess(info_.hProcess, &code);
  return static_cast<int>(code);
}

void GameProcess::Kill() {
  if (running()) {
    TerminateProcess(info_.hProcess, 99);
    // TerminateProcess returns before the process is really gone; the wait lets its files be
    // released.
    WaitForSingleObject(info_.hProcess, 5000);
  }
}

HWND WaitForChildWindow(HWND parent, const char* window_class, DWORD timeout_ms) {
  const DWORD start = GetTickCount();
  for (;;) {
    if (HWND child = FindWindowExA(parent, nullptr, window_class, nullptr)) return child;
    if (GetTickCount() - start > timeout_ms || !IsWindow(parent)) return nullptr;
    Sleep(10);
  }
}

std::string MessageBoxText(HWND box) {
  char text[4096] = {};
  // 0xFFFF is the id that a message box gives its text control.
  GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
  return text;
}

void PressButton(HWND box, int id) {
  // Posts the same notification a click would send, so the caller does not block while the box
  // closes.
  PostMessageA(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, id)));
}

std::string ReadWholeFile(const std::string& path) {
  // Binary mode keeps carriage returns as they are in the file.
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
