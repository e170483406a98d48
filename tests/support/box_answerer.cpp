/*
 * Polls from a background thread, started by the constructor, until a visible dialog of this
 * process carries the caption or ten seconds have passed. The thread writes the text and the
 * answered flag without a lock, so read them after Join.
 */
#include "tests/support/box_answerer.h"

#include "tests/support/game_runner.h"

namespace {
struct Search {
  const char* caption;
  HWND found;
};

BOOL CALLBACK FindBox(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<Search*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  char text[256];
  if (pid != GetCurrentProcessId() || !IsWindowVisible(window)) return TRUE;
  GetClassNameA(window, text, sizeof text);
  // "#32770" is the window class of system dialogs, message boxes included.
  if (lstrcmpA(text, "#32770") != 0) return TRUE;
  GetWindowTextA(window, text, sizeof text);
  if (lstrcmpA(text, search->caption) != 0) return TRUE;
  search->found = window;
  return FALSE;
}
}  // namespace

BoxAnswerer::BoxAnswerer(const char* caption, int button, std::function<void()> while_open) {
  // The thread needs its own copy: the caller's caption pointer may be gone by the time it
  // searches.
  std::string wanted = caption;
  thread_ = std::thread([this, wanted, button, while_open] {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 10000) {
      Search search = {wanted.c_str(), nullptr};
      EnumWindows(FindBox, reinterpret_cast<LPARAM>(&search));
      if (search.found) {
        text_ = MessageBoxText(search.found);
        if (while_open) while_open();
        answered_ = true;
        PressButton(search.found, button);
        return;
      }
      Sleep(10);
    }
  });
}

void BoxAnswerer::Join() {
  if (thread_.joinable()) thread_.join();
}

BoxAnswerer::~BoxAnswerer() { Join(); }
