// CDialog: a dialog from a template of the program's resources, run modally with a message
// loop of its own, and the data exchange between its controls and the object's members.
//
// The loop hands every message to PreTranslateMessage before anything else looks at it;
// the base PreTranslateMessage runs the dialog manager's keyboard handling
// (IsDialogMessage). A modal dialog has no owner: it is the program's main window.
// OK ends it with IDOK (1); Cancel, the Escape key and the close box with IDCANCEL (2).
#pragma once

#include <windows.h>

#include "configure/layer/text_string.h"
#include "configure/layer/window.h"

class CDialog;

// One direction of the data exchange: from the controls into the members (save), or from
// the members to the controls.
struct CDataExchange {
  CDialog* dialog;
  bool save;
};

// A check box and an int member (see CheckBoxState for the values a box cannot show).
void DDX_Check(CDataExchange* dx, int id, int& value);
// A control's text and a string member.
void DDX_Text(CDataExchange* dx, int id, CString& value);
// Binds a control of the dialog to its object, once.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);

class CDialog : public CWnd {
 public:
  explicit CDialog(int template_id) : template_id_(template_id) {}

  // Creates the dialog, shows it and runs its loop until it ends. The result that ended
  // it, or -1 when it could not be created.
  INT_PTR DoModal();
  // Ends the run with result; the dialog is hidden now and destroyed when its loop stops.
  void EndDialog(int result);

  // Runs the data exchange in one direction. Always true.
  bool UpdateData(bool save_and_validate = true);
  HWND GetDlgItem(int id) const { return ::GetDlgItem(m_hWnd, id); }

  virtual BOOL PreTranslateMessage(MSG* msg);

 protected:
  virtual void DoDataExchange(CDataExchange* dx) {}
  // Runs when the dialog's controls exist, before it is shown: the exchange towards the
  // controls. TRUE puts the focus on the first control with a tab stop.
  virtual BOOL OnInitDialog();
  // The exchange into the members, then the end with IDOK.
  virtual void OnOK();
  virtual void OnCancel();
  // A command of the dialog's own (a click, a selection change) that no bound control
  // took. True when handled.
  virtual bool OnCommand(int id, int code, HWND control);
  bool OnMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) override;

 private:
  static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

  int template_id_;
  bool ended_ = false;
  int result_ = -1;
};
