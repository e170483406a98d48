/*
 * Creates and frees an owned font handle, and reads the description of a window's font.
 */
#include "configure/layer/gdi_objects.h"

bool CFont::Create(const LOGFONTA& font) {
  DeleteObject();
  font_ = CreateFontIndirectA(&font);
  return font_ != nullptr;
}

void CFont::DeleteObject() {
  if (font_) ::DeleteObject(font_);
  font_ = nullptr;
}

LOGFONTA WindowFont(HWND window) {
  LOGFONTA font = {};
  // WM_GETFONT answers null for a window that uses the system font.
  HGDIOBJ own = reinterpret_cast<HGDIOBJ>(SendMessageA(window, WM_GETFONT, 0, 0));
  GetObjectA(own ? own : GetStockObject(SYSTEM_FONT), sizeof font, &font);
  return font;
}
