#include "configure/configure_app.h"

#include <windows.h>
#include <commctrl.h>

#include "configure/configure_dlg.h"
#include "configure/profile_text.h"
#include "configure/save_path.h"
#include "configure/user_folder.h"

CconfigureApp theApp;

namespace {
// A failed start: the text, a line break and the path it concerns.
void ShowStartFailure(const char* text, const char* path) {
  AppMessageBox(CString(text) + "\n" + path, MB_OK);
}
}  // namespace

// The whole run. Always FALSE: the program ends when the dialog has closed.
BOOL CconfigureApp::InitInstance() {
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  CWinAppEx::InitInstance();
  SetRegistryKey("TORVEL");

  // The game folder's settings: named after this program, beside it.
  char program[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, program, MAX_PATH);
  char game_settings[MAX_PATH];
  if (!SettingsPathOf(program, game_settings, sizeof game_settings)) {
    ShowStartFailure("保存フォルダが指定されていません", program);
    return FALSE;
  }
  // The Product name becomes a folder: one that would lead elsewhere counts as none.
  const CString product = ReadProfileText("General", "Product", 255, game_settings);
  if (!IsSafeProduct(product)) {
    ShowStartFailure("保存フォルダが指定されていません", game_settings);
    return FALSE;
  }
  const CString title = ReadProfileText("General", "Title", 255, game_settings);
  const CString face = ReadProfileText("Font", "Face", 31, game_settings);
  const int bold = static_cast<int>(GetPrivateProfileIntA("Font", "Bold", 0, game_settings));

  char documents[MAX_PATH];
  const bool have_documents = GetDocumentsFolder(documents);
  char user_settings[MAX_PATH];
  if (!PrepareUserSettingsPath(have_documents ? documents : nullptr, product, user_settings)) {
    ShowStartFailure("フォルダの作成に失敗しました", user_settings);
    return FALSE;
  }

  CconfigureDlg dialog;
  dialog.m_title = title;
  dialog.m_defaultFace = face;
  dialog.m_defaultBold = bold != 0;
  dialog.m_path = user_settings;
  m_pMainWnd = &dialog;
  dialog.DoModal();
  m_pMainWnd = nullptr;
  return FALSE;
}
