/*
 * Holds the one application object and runs the program around it. The object registers itself in
 * g_app when constructed, which for a static instance is before WinMain; WinMain then calls Start
 * and InitInstance in that order, so InitInstance can already use the instance handle and the
 * name.
 */
#include "configure/layer/app.h"

#include "configure/layer/window.h"
#include "host/text.h"

namespace {
CWinAppEx* g_app;
}  // namespace

CWinAppEx::CWinAppEx() { g_app = this; }

CWinAppEx::~CWinAppEx() {
  if (g_app == this) g_app = nullptr;
}

void CWinAppEx::Start(HINSTANCE instance) {
  m_hInstance = instance;
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  char* name = FindLastSeparator(path);
  name = name ? name + 1 : path;
  // The dot is sought in the file name alone, so one in a folder name cuts nothing.
  if (char* dot = FindLastChar(name, '.')) *dot = 0;
  m_appName = name;
}

CWinAppEx* TheApp() { return g_app; }

HINSTANCE AppInstance() {
  return g_app && g_app->m_hInstance ? g_app->m_hInstance : GetModuleHandleA(nullptr);
}

int AppMessageBox(const char* text, UINT type) {
  HWND owner = nullptr;
  const char* caption = "";
  if (g_app) {
    if (g_app->m_pMainWnd) owner = g_app->m_pMainWnd->m_hWnd;
    caption = g_app->m_appName;
  }
  return MessageBoxA(owner, text, caption, type);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  if (!g_app) return 1;
  g_app->Start(instance);
  g_app->InitInstance();
  return 0;
}
