/*
 * Fetches a list entry's text in two steps: first its length, then the characters with their
 * terminator.
 */
#include "configure/layer/controls.h"

#include <vector>

CString CComboBox::GetLBText(int index) const {
  const LRESULT length = SendMessageA(m_hWnd, CB_GETLBTEXTLEN, index, 0);
  if (length == CB_ERR) return CString();
  std::vector<char> text(length + 1);
  SendMessageA(m_hWnd, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  return CString(text.data());
}
