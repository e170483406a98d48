// CHrefText: a static text that works as a link. Its text is underlined, blue, red while
// the pointer is over it; the pointer becomes a hand over it, and a click opens its
// address in the user's browser.
#pragma once

#include "configure/layer/controls.h"
#include "configure/layer/gdi_objects.h"
#include "configure/layer/text_string.h"
#include "configure/layer/window.h"

class CHrefText : public CStatic {
 public:
  CHrefText();

  CFont m_font;      // the underlined copy of the label's own font
  CBrush m_brush;    // the background: the button-face colour
  HCURSOR m_hCursor;
  CString m_url;     // what a click opens; the label's text when empty
  COLORREF m_normalColor;
  COLORREF m_hoverColor;
  BOOL m_hover;

 protected:
  void PreSubclassWindow() override;
  bool OnMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) override;
  bool OnChildNotify(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) override;

 private:
  HBRUSH CtlColor(HDC dc, UINT control_type);
  void OnMouseMove(UINT flags, POINT point);
  void OnLinkClicked();
  void Redraw();
};
