// The controls that the dialog reaches through objects of their own: a static text or
// picture, and a drop-down list.
#pragma once

#include <windows.h>

#include "configure/layer/text_string.h"
#include "configure/layer/window.h"

class CStatic : public CWnd {
 public:
  HBITMAP SetBitmap(HBITMAP bitmap) {
    return reinterpret_cast<HBITMAP>(SendMessageA(m_hWnd, STM_SETIMAGE, IMAGE_BITMAP,
                                                  reinterpret_cast<LPARAM>(bitmap)));
  }
};

class CComboBox : public CWnd {
 public:
  int AddString(const char* text) {
    return static_cast<int>(SendMessageA(m_hWnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
  }
  // The entry whose whole text equals text, letter case aside, searched from the start;
  // CB_ERR when none does.
  int FindStringExact(const char* text) const {
    return static_cast<int>(
        SendMessageA(m_hWnd, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text)));
  }
  int GetCurSel() const { return static_cast<int>(SendMessageA(m_hWnd, CB_GETCURSEL, 0, 0)); }
  void SetCurSel(int index) { SendMessageA(m_hWnd, CB_SETCURSEL, index, 0); }
  // The text of an entry; empty for an index without one.
  CString GetLBText(int index) const;
};
