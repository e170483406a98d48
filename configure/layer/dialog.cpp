/*
 * Runs a modeless dialog window as if it were modal, and moves values between its controls and the
 * object. DoModal creates the window and pumps messages until EndDialog sets ended_. DialogProc
 * finds the object bound to the window and passes messages to OnMessage, which offers commands and
 * static colours to the bound child control first and sends remaining commands to OnCommand.
 * UpdateData builds the direction flag and calls DoDataExchange, so one list of DDX calls serves
 * both ways.
 */
#include "configure/layer/dialog.h"

#include "configure/layer/app.h"
#include "configure/layer/check_exchange.h"

#include <string>

void DDX_Check(CDataExchange* dx, int id, int& value) {
  HWND box = dx->dialog->GetDlgItem(id);
  if (dx->save) {
    value = static_cast<int>(SendMessageA(box, BM_GETCHECK, 0, 0));
  } else {
    value = CheckBoxState(value);
    SendMessageA(box, BM_SETCHECK, value, 0);
  }
}

void DDX_Text(CDataExchange* dx, int id, CString& value) {
  CWnd* dialog = dx->dialog;
  if (dx->save) {
    const int length = GetWindowTextLengthA(dx->dialog->GetDlgItem(id));
    // One more than the length, for the terminator that GetDlgItemTextA writes.
    std::string text(length + 1, '\0');
    GetDlgItemTextA(dialog->m_hWnd, id, &text[0], length + 1);
    value = CString(text.c_str());
  } else {
    SetDlgItemTextA(dialog->m_hWnd, id, value);
  }
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
  // The exchange runs many times in a dialog's life; the handle test keeps later runs from
  // subclassing the control again.
  if (!control.m_hWnd) control.SubclassWindow(dx->dialog->GetDlgItem(id));
}

INT_PTR CDialog::DoModal() {
  ended_ = false;
  result_ = -1;
  HWND window = CreateDialogParamA(AppInstance(), MAKEINTRESOURCEA(template_id_),
                                   nullptr, DialogProc, reinterpret_cast<LPARAM>(this));
  if (!window) return -1;
  // OnInitDialog runs inside the creation call and may already have ended the dialog, which then
  // must not appear.
  if (!ended_) ::ShowWindow(window, SW_SHOW);
  MSG msg;
  while (!ended_) {
    // The null window takes in messages for the child controls too, so PreTranslateMessage sees
    // those as well.
    const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got == -1) break;
    if (got == 0) {
      // WM_QUIT ends the run; the next loop up sees it again.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (!PreTranslateMessage(&msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  DestroyWindow(window);
  return result_;
}

void CDialog::EndDialog(int result) {
  // The result and the flag are set before the handle test, so the loop ends even when no window
  // is bound.
  result_ = result;
  ended_ = true;
  if (!m_hWnd) return;
  ::ShowWindow(m_hWnd, SW_HIDE);
  // The loop may be waiting for a posted message while a sent one ended the dialog.
  PostMessageA(m_hWnd, WM_NULL, 0, 0);
}

bool CDialog::UpdateData(bool save_and_validate) {
  CDataExchange dx = {this, save_and_validate};
  DoDataExchange(&dx);
  return true;
}

BOOL CDialog::PreTranslateMessage(MSG* msg) { return IsDialogMessageA(m_hWnd, msg); }

BOOL CDialog::OnInitDialog() {
  UpdateData(false);
  return TRUE;
}

void CDialog::OnOK() {
  if (UpdateData(true)) EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

bool CDialog::OnCommand(int id, int code, HWND control) {
  // Enter and Escape arrive from IsDialogMessage as IDOK and IDCANCEL with a zero code, which
  // equals BN_CLICKED, so they pass this test like real clicks.
  if (code != BN_CLICKED) return false;
  if (id == IDOK) {
    OnOK();
    return true;
  }
  if (id == IDCANCEL) {
    OnCancel();
    return true;
  }
  return false;
}

bool CDialog::OnMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) {
  switch (message) {
    case WM_COMMAND: {
      HWND control = reinterpret_cast<HWND>(lparam);
      if (CWnd* child = FromHandle(control))
        if (child->OnChildNotify(message, wparam, lparam, result)) return true;
      *result = 0;
      return OnCommand(LOWORD(wparam), HIWORD(wparam), control);
    }
    case WM_CTLCOLORSTATIC:
      if (CWnd* child = FromHandle(reinterpret_cast<HWND>(lparam)))
        return child->OnChildNotify(message, wparam, lparam, result);
      return false;
    case WM_CLOSE:
      OnCancel();
      *result = 0;
      return true;
  }
  return false;
}

INT_PTR CALLBACK CDialog::DialogProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  CDialog* self;
  if (message == WM_INITDIALOG) {
    self = reinterpret_cast<CDialog*>(lparam);
    // Binding comes first, since OnInitDialog reaches the controls through m_hWnd.
    self->Bind(window);
    return self->OnInitDialog();
  }
  self = static_cast<CDialog*>(FromHandle(window));
  // Some messages, such as WM_SETFONT, arrive before WM_INITDIALOG, when no object is bound yet;
  // they get the default handling.
  if (!self) return FALSE;
  if (message == WM_NCDESTROY) {
    self->Unbind();
    return FALSE;
  }
  LRESULT result = 0;
  // FALSE leaves the message to the dialog manager's default handling.
  if (!self->OnMessage(message, wparam, lparam, &result)) return FALSE;
  switch (message) {
    // These return their result directly; every other message through DWLP_MSGRESULT.
    case WM_CTLCOLORMSGBOX: case WM_CTLCOLOREDIT: case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN: case WM_CTLCOLORDLG: case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: case WM_COMPAREITEM: case WM_VKEYTOITEM:
    case WM_CHARTOITEM: case WM_QUERYDRAGICON:
      return static_cast<INT_PTR>(result);
  }
  SetWindowLongPtrA(window, DWLP_MSGRESULT, result);
  return TRUE;
}
