/*
 * Turns a static label into a link through its own mouse messages and those its parent passes back
 * to it. A move that changes m_hover repaints the label at once; the paint asks the parent for
 * colours, and that request returns through OnChildNotify to CtlColor, where m_hover picks the
 * text colour. A click returns by the same path and opens m_url.
 */
#include "configure/href_text.h"

#include <shellapi.h>
#include <windowsx.h>

#include "configure/layer/app.h"
#include "configure/resource_ids.h"

CHrefText::CHrefText()
    : m_hCursor(LoadCursorA(AppInstance(), MAKEINTRESOURCEA(IDC_HAND_CURSOR))),
      m_normalColor(RGB(0, 0, 224)),
      m_hoverColor(RGB(224, 0, 0)),
      m_hover(FALSE) {
  m_brush.CreateSysColorBrush(COLOR_BTNFACE);
}

void CHrefText::PreSubclassWindow() {
  // Clicks on a static text reach the parent only with SS_NOTIFY.
  SetWindowLongPtrA(m_hWnd, GWL_STYLE, GetWindowLongPtrA(m_hWnd, GWL_STYLE) | SS_NOTIFY);
  LOGFONTA font = WindowFont(m_hWnd);
  font.lfUnderline = TRUE;
  m_font.Create(font);
}

bool CHrefText::OnMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) {
  switch (message) {
    case WM_MOUSEMOVE:
      // The coordinates must keep their sign: under capture, a pointer just left of the label
      // gives -1, not 65535.
      OnMouseMove(static_cast<UINT>(wparam), POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
      return false;  // the control's own handling follows
    case WM_SETCURSOR:
      SetCursor(m_hCursor);
      *result = TRUE;
      return true;
  }
  return false;
}

bool CHrefText::OnChildNotify(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) {
  if (message == WM_CTLCOLORSTATIC) {
    *result = reinterpret_cast<LRESULT>(CtlColor(reinterpret_cast<HDC>(wparam), CTLCOLOR_STATIC));
    return true;
  }
  if (message == WM_COMMAND && HIWORD(wparam) == STN_CLICKED) {
    OnLinkClicked();
    *result = 0;
    return true;
  }
  return false;
}

HBRUSH CHrefText::CtlColor(HDC dc, UINT) {
  SelectObject(dc, m_font);
  SetTextColor(dc, m_hover ? m_hoverColor : m_normalColor);
  SetBkMode(dc, TRANSPARENT);
  // The control paints with this brush after the call has returned, so it has to be a member and
  // not a local.
  return m_brush;
}

// The first move over the label captures the pointer; the first move that the capture
// reports outside the label lets it go.
void CHrefText::OnMouseMove(UINT, POINT point) {
  if (!m_hover) {
    m_hover = TRUE;
    SetCapture(m_hWnd);
    Redraw();
    return;
  }
  SetCapture(m_hWnd);
  RECT client;
  GetClientRect(m_hWnd, &client);
  if (PtInRect(&client, point)) return;
  m_hover = FALSE;
  ReleaseCapture();
  Redraw();
}

void CHrefText::Redraw() {
  RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CHrefText::OnLinkClicked() {
  // An empty address is filled from the label at the click and kept for later clicks.
  if (m_url.IsEmpty()) m_url = GetText();
  ShellExecuteA(nullptr, nullptr, m_url, nullptr, nullptr, SW_SHOWNORMAL);
}
