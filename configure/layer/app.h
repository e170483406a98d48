// CWinAppEx: the application object. The program defines one static instance of a class
// derived from it; the program's entry point (in app.cpp) runs its InitInstance, and the
// program ends when InitInstance returns.
#pragma once

#include <windows.h>

#include "configure/layer/text_string.h"

class CWnd;

class CWinAppEx {
 public:
  CWinAppEx();
  virtual ~CWinAppEx();
  CWinAppEx(const CWinAppEx&) = delete;
  CWinAppEx& operator=(const CWinAppEx&) = delete;

  // The whole run of the program. FALSE: nothing more to do (the settings tool's dialog
  // runs inside it); the result is not otherwise looked at.
  virtual BOOL InitInstance() { return TRUE; }

  // Names the per-application profile location of the current user. It is only
  // remembered: the layer writes nothing to the registry.
  void SetRegistryKey(const char* key) { m_registryKey = key; }

  HINSTANCE m_hInstance = nullptr;
  // The program's file name without its folder and extension: the caption of its message
  // boxes.
  CString m_appName;
  CString m_registryKey;
  // The window that owns the program's message boxes while it exists.
  CWnd* m_pMainWnd = nullptr;

 private:
  friend int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int);
  void Start(HINSTANCE instance);
};

CWinAppEx* TheApp();
HINSTANCE AppInstance();

// A message box captioned with the application's name, owned by its main window when
// there is one. Returns the button pressed.
int AppMessageBox(const char* text, UINT type = MB_OK);
