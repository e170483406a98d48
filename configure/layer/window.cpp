/*
 * Ties a CWnd to a window through a window property, so that static code can get from a handle to
 * its object. SubclassWindow sets the property and then swaps the window procedure; from then on
 * SubclassProc looks the object up, offers it each message and falls back to the saved procedure.
 * The tie ends with WM_NCDESTROY or with the object, whichever comes first.
 */
#include "configure/layer/window.h"

#include <vector>

namespace {
// The window property that holds the bound object.
const char kObjectProperty[] = "ConfigureWindowObject";
}  // namespace

CWnd::~CWnd() {
  // previous_proc_ is null for an object bound without subclassing, whose window procedure must
  // stay as it is.
  if (previous_proc_ && IsWindow(m_hWnd))
    SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_proc_));
  Unbind();
}

void CWnd::Bind(HWND window) {
  m_hWnd = window;
  SetPropA(window, kObjectProperty, this);
}

void CWnd::Unbind() {
  // The property is removed only while it still names this object, so another object's binding
  // survives.
  if (m_hWnd && FromHandle(m_hWnd) == this) RemovePropA(m_hWnd, kObjectProperty);
  m_hWnd = nullptr;
}

CWnd* CWnd::FromHandle(HWND window) {
  return window ? static_cast<CWnd*>(GetPropA(window, kObjectProperty)) : nullptr;
}

bool CWnd::SubclassWindow(HWND window) {
  if (!window || m_hWnd || FromHandle(window)) return false;
  m_hWnd = window;
  PreSubclassWindow();
  // Must come before the procedure is swapped: SubclassProc finds the object through this
  // property.
  Bind(window);
  previous_proc_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProc)));
  return true;
}

LRESULT CWnd::DefaultProc(UINT message, WPARAM wparam, LPARAM lparam) {
  return CallWindowProcA(previous_proc_, m_hWnd, message, wparam, lparam);
}

LRESULT CALLBACK CWnd::SubclassProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  CWnd* self = FromHandle(window);
  if (!self) return DefWindowProcA(window, message, wparam, lparam);
  if (message == WM_NCDESTROY) {
    // The window goes: give it back its own procedure and forget it.
    const WNDPROC previous = self->previous_proc_;
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    self->previous_proc_ = nullptr;
    self->Unbind();
    // DefaultProc can't be used here, as Unbind has cleared m_hWnd and previous_proc_ is null.
    return CallWindowProcA(previous, window, message, wparam, lparam);
  }
  LRESULT result = 0;
  if (self->OnMessage(message, wparam, lparam, &result)) return result;
  return self->DefaultProc(message, wparam, lparam);
}

CString CWnd::GetText() const {
  std::vector<char> text(GetWindowTextLengthA(m_hWnd) + 1);
  GetWindowTextA(m_hWnd, text.data(), static_cast<int>(text.size()));
  return CString(text.data());
}
