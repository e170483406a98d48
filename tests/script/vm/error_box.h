// Runs code that may show error boxes ("ERROR : Error") on a thread of its own, answers
// each box, and returns the texts shown, in order.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace vmtest {

inline BOOL CALLBACK FindErrorBox(HWND window, LPARAM param) {
  char caption[64] = {};
  GetWindowTextA(window, caption, sizeof caption);
  if (std::string(caption) != "ERROR : Error" || !IsWindowVisible(window)) return TRUE;
  *reinterpret_cast<HWND*>(param) = window;
  return FALSE;
}

inline BOOL CALLBACK FindBoxText(HWND child, LPARAM param) {
  char name[32] = {};
  GetClassNameA(child, name, sizeof name);
  char buffer[512] = {};
  GetWindowTextA(child, buffer, sizeof buffer);
  if (lstrcmpiA(name, "Static") != 0 || !buffer[0]) return TRUE;
  *reinterpret_cast<std::string*>(param) = buffer;
  return FALSE;
}

// `on_box`, when given, runs on the calling thread while each box is up, before it is
// answered.
inline std::vector<std::string> AnswerErrorBoxes(const std::function<void()>& action,
                                                 const std::function<void()>& on_box = {}) {
  std::atomic<DWORD> thread_id{0};
  std::atomic<bool> finished{false};
  std::thread worker([&] {
    thread_id = GetCurrentThreadId();
    action();
    finished = true;
  });
  std::vector<std::string> texts;
  // Bounded only so that a broken build cannot hang the test run.
  for (int polls = 0; polls < 3000 && !finished; ++polls) {
    HWND box = nullptr;
    if (thread_id) EnumThreadWindows(thread_id, FindErrorBox, reinterpret_cast<LPARAM>(&box));
    if (!box) {
      Sleep(5);
      continue;
    }
    std::string text;
    EnumChildWindows(box, FindBoxText, reinterpret_cast<LPARAM>(&text));
    texts.push_back(text);
    if (on_box) on_box();
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    // Wait until the box is gone before looking for the next one.
    for (int i = 0; i < 1000 && IsWindow(box); ++i) Sleep(2);
  }
  worker.join();
  return texts;
}

}  // namespace vmtest
