#include "tests/configure/tool_driver.h"

#include <shlobj.h>

#include <fstream>

#include <gtest/gtest.h>

#include "host/text.h"

std::string ToCp932(const std::wstring& text) {
  if (text.empty()) return "";
  const int n = WideCharToMultiByte(932, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string out(n, '\0');
  WideCharToMultiByte(932, 0, text.c_str(), -1, &out[0], n, nullptr, nullptr);
  out.resize(n - 1);
  return out;
}

namespace {
LRESULT Send(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  DWORD_PTR result = 0;
  SendMessageTimeoutW(window, message, wparam, lparam, SMTO_ABORTIFHUNG, 5000, &result);
  return static_cast<LRESULT>(result);
}
}  // namespace

std::string TextOf(HWND window) {
  wchar_t text[2048] = {};
  Send(window, WM_GETTEXT, 2048, reinterpret_cast<LPARAM>(text));
  return ToCp932(text);
}

std::string ItemText(HWND dialog, int id) { return TextOf(GetDlgItem(dialog, id)); }

std::vector<std::string> ComboEntries(HWND combo) {
  std::vector<std::string> entries;
  const LRESULT count = Send(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    wchar_t text[256] = {};
    Send(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
    entries.push_back(ToCp932(text));
  }
  return entries;
}

int CheckState(HWND dialog, int id) {
  return static_cast<int>(Send(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0));
}
bool ItemEnabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != 0; }
bool ItemVisible(HWND dialog, int id) { return IsWindowVisible(GetDlgItem(dialog, id)) != 0; }

void Click(HWND dialog, int id) { Send(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

void SelectEntry(HWND dialog, int id, int index) {
  HWND list = GetDlgItem(dialog, id);
  Send(list, CB_SETCURSEL, index, 0);
  Send(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

std::string DocumentsFolder() {
  char path[MAX_PATH] = {};
  SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, 0, path);
  std::string folder = path;
  if (EndsWithSeparator(path)) folder.pop_back();
  return folder;
}

std::string TorvelFolder() { return DocumentsFolder() + "\\TORVEL"; }

bool IsFolder(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFile(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string UserSettingsPath(const std::string& product) {
  return TorvelFolder() + "\\" + product + "\\configure.cfg";
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

ToolFolder::ToolFolder(const std::string& name, const std::string& exe_name,
                       const std::string& program) {
  path_ = HostPath(GAME_BINARY_DIR "/scratch/configure/") + name;
  DeleteFolderTree(path_);
  CreateFolderTree(path_);
  exe_ = File(exe_name);
  const std::string source = program.empty() ? BinDir() + "\\configure.exe" : program;
  CopyFileA(source.c_str(), exe_.c_str(), FALSE);
}

void ToolFolder::Write(const std::string& relative, const std::string& text) const {
  std::ofstream out(File(relative), std::ios::binary);
  out << text;
}

namespace {
struct Found {
  DWORD pid;
  const char* class_name;
  std::string caption_prefix;
  HWND window;
};

BOOL CALLBACK FindTopLevel(HWND window, LPARAM param) {
  auto* found = reinterpret_cast<Found*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  char name[64];
  if (pid != found->pid || !IsWindowVisible(window)) return TRUE;
  GetClassNameA(window, name, sizeof name);
  if (lstrcmpA(name, found->class_name) != 0) return TRUE;
  if (TextOf(window).compare(0, found->caption_prefix.size(), found->caption_prefix) != 0) return TRUE;
  found->window = window;
  return FALSE;
}

HWND WaitForTopLevel(const ToolRun& run, DWORD pid, const std::string& caption_prefix,
                     DWORD timeout_ms) {
  const DWORD start = GetTickCount();
  for (;;) {
    Found found = {pid, "#32770", caption_prefix, nullptr};
    EnumWindows(FindTopLevel, reinterpret_cast<LPARAM>(&found));
    if (found.window) return found.window;
    if (GetTickCount() - start > timeout_ms || !run.running()) return nullptr;
    Sleep(20);
  }
}
}  // namespace

HWND ToolRun::WaitForDialog(DWORD timeout_ms) const {
  return WaitForTopLevel(*this, process_.pid(), "環境設定", timeout_ms);
}

HWND ToolRun::WaitForBox(const char* caption, DWORD timeout_ms) const {
  HWND box = WaitForTopLevel(*this, process_.pid(), caption, timeout_ms);
  return box && TextOf(box) == caption ? box : nullptr;
}

namespace {
// Runs a program of the build machine (Wine starts Linux programs too) and waits for it.
void RunHostProgram(const std::string& command_line) {
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info = {};
  std::string command = command_line;
  if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &info)) {
    ADD_FAILURE() << "cannot run " << command_line;
    return;
  }
  WaitForSingleObject(info.hProcess, 10000);
  CloseHandle(info.hProcess);
  CloseHandle(info.hThread);
}
}  // namespace

void MovePointer(int x, int y) {
  RunHostProgram("Z:\\usr\\bin\\xdotool mousemove " + std::to_string(x) + " " + std::to_string(y));
  Sleep(300);
}

void ClickPointer() {
  RunHostProgram("Z:\\usr\\bin\\xdotool click 1");
  Sleep(300);
}

POINT CentreOf(HWND dialog, int id) {
  RECT rect;
  GetWindowRect(GetDlgItem(dialog, id), &rect);
  return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

std::vector<COLORREF> ScreenPixels(HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  std::vector<COLORREF> pixels;
  HDC screen = GetDC(nullptr);
  for (int y = rect.top; y < rect.bottom; ++y)
    for (int x = rect.left; x < rect.right; ++x) {
      const COLORREF c = GetPixel(screen, x, y);
      pixels.push_back(GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c));
    }
  ReleaseDC(nullptr, screen);
  return pixels;
}
