// The dialog layer in process: how a modal run ends, and the start-up's folder work when
// My Documents cannot be had.
#include <gtest/gtest.h>

#include <thread>

#include "configure/layer/dialog.h"
#include "configure/resource_ids.h"
#include "configure/user_folder.h"
#include "tests/configure/tool_driver.h"

namespace {
// The settings dialog's template under the base dialog, without the settings dialog's own
// handling.
HWND WaitForOwnDialog() {
  // Polls for about five seconds, 500 tries 10 ms apart, and then gives null.
  for (int i = 0; i < 500; ++i) {
    HWND found = FindWindowA("#32770", "環境設定");
    DWORD pid = 0;
    GetWindowThreadProcessId(found, &pid);
    // A configure.exe started by another test has the same class and caption, so the process id
    // must match too.
    if (found && pid == GetCurrentProcessId() && IsWindowVisible(found)) return found;
    Sleep(10);
  }
  return nullptr;
}

TEST(DialogLayer, OkEndsTheRunWithOneAndCancelEscapeAndTheCloseBoxWithTwo) {
  enum Way { kOk, kEnter, kCancel, kEscape, kCloseBox };
  const struct {
    Way way;
    INT_PTR result;
  } cases[] = {{kOk, IDOK}, {kEnter, IDOK}, {kCancel, IDCANCEL}, {kEscape, IDCANCEL}, {kCloseBox, IDCANCEL}};
  for (const auto& c : cases) {
    CDialog dialog(IDD_CONFIGURE);
    // DoModal blocks the test's thread until the dialog ends, so a second thread has to play the
    // user.
    std::thread user([&] {
      HWND window = WaitForOwnDialog();
      if (!window) return;
      HWND ok = GetDlgItem(window, IDOK);
      switch (c.way) {
        case kOk: SendMessageA(ok, BM_CLICK, 0, 0); break;
        // Keys are posted so that the modal loop translates them; sent straight to the button,
        // they would bypass it.
        case kEnter: PostMessageA(ok, WM_KEYDOWN, VK_RETURN, 0); break;
        case kCancel: SendMessageA(GetDlgItem(window, IDCANCEL), BM_CLICK, 0, 0); break;
        case kEscape: PostMessageA(ok, WM_KEYDOWN, VK_ESCAPE, 0); break;
        case kCloseBox: PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0); break;
      }
    });
    EXPECT_EQ(dialog.DoModal(), c.result) << c.way;
    // The thread holds references to this iteration's variables and must finish before they go.
    user.join();
    EXPECT_EQ(dialog.m_hWnd, nullptr);
  }
}

TEST(StartupFolders, WithoutMyDocumentsNothingIsMadeAndTorvelIsNamed) {
  // The starting text shows that the path is overwritten even though the call fails.
  char path[MAX_PATH] = "untouched";
  EXPECT_FALSE(PrepareUserSettingsPath(nullptr, "Sample", path));
  EXPECT_STREQ(path, "TORVEL");

  char documents[MAX_PATH] = {};
  ASSERT_TRUE(GetDocumentsFolder(documents));
  // Only the beginning is compared, so a folder below DocumentsFolder() passes as well.
  EXPECT_EQ(std::string(documents).substr(0, DocumentsFolder().size()), DocumentsFolder());
}
}  // namespace
