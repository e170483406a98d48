// CWnd: a program object bound to a window. A dialog is bound through its dialog
// procedure; a control of a dialog is bound by subclassing, after which its messages pass
// through the object first and then, unless the object handled them, through the control's
// own procedure. The dialog hands the notifications that a bound control sends it (command
// codes, colour requests) back to that control's object first.
#pragma once

#include <windows.h>

#include "configure/layer/text_string.h"

class CWnd {
 public:
  CWnd() = default;
  virtual ~CWnd();
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  // Binds this object to an existing window of this program, running PreSubclassWindow
  // first. False when the window is missing or already bound.
  bool SubclassWindow(HWND window);
  // The object bound to a window, or null.
  static CWnd* FromHandle(HWND window);

  HWND GetSafeHwnd() const { return m_hWnd; }
  void SetText(const char* text) { SetWindowTextA(m_hWnd, text); }
  CString GetText() const;
  void EnableWindow(bool enable) { ::EnableWindow(m_hWnd, enable); }
  void ShowWindow(int command) { ::ShowWindow(m_hWnd, command); }

  HWND m_hWnd = nullptr;

 protected:
  friend class CDialog;
  // The object's own handling of a message, as a plain switch. True when handled, with
  // the message's result in *result; false passes the message on to the default handling.
  virtual bool OnMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) {
    return false;
  }
  // A notification of this control that its parent hands back (WM_COMMAND with this
  // control's handle, WM_CTLCOLORSTATIC). True when handled, with the result in *result.
  virtual bool OnChildNotify(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) {
    return false;
  }
  virtual void PreSubclassWindow() {}
  // The window's own procedure for a message (for bound controls).
  LRESULT DefaultProc(UINT message, WPARAM wparam, LPARAM lparam);

  // Records the binding of this object to m_hWnd, or removes it.
  void Bind(HWND window);
  void Unbind();

 private:
  static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  WNDPROC previous_proc_ = nullptr;
};
