// Owned GDI objects: a font that is deleted with its owner, and the brush of a system
// colour.
#pragma once

#include <windows.h>

class CFont {
 public:
  CFont() = default;
  ~CFont() { DeleteObject(); }
  CFont(const CFont&) = delete;
  CFont& operator=(const CFont&) = delete;

  bool Create(const LOGFONTA& font);
  void DeleteObject();
  operator HFONT() const { return font_; }  // NOLINT

 private:
  HFONT font_ = nullptr;
};

// The LOGFONTA of the font that a window draws its text in (the system font when it was
// given none).
LOGFONTA WindowFont(HWND window);

class CBrush {
 public:
  // The system's brush of a colour index (COLOR_BTNFACE ...). System brushes belong to
  // the system and are never deleted.
  void CreateSysColorBrush(int index) { brush_ = GetSysColorBrush(index); }
  operator HBRUSH() const { return brush_; }  // NOLINT

 private:
  HBRUSH brush_ = nullptr;
};
