// CString: an owned text in code page 932, as the dialog and its start-up pass it around.
#pragma once

#include <cstddef>
#include <string>

class CString {
 public:
  CString() = default;
  CString(const char* text) : text_(text ? text : "") {}  // NOLINT: texts convert freely

  // The text cut to at most max_bytes bytes, never inside a double-byte character.
  static CString Cut(const char* text, size_t max_bytes);

  bool IsEmpty() const { return text_.empty(); }
  size_t GetLength() const { return text_.size(); }
  operator const char*() const { return text_.c_str(); }  // NOLINT
  const char* c_str() const { return text_.c_str(); }

  CString& operator+=(const char* text) {
    text_ += text;
    return *this;
  }
  friend CString operator+(const CString& a, const char* b) {
    CString joined = a;
    joined += b;
    return joined;
  }
  bool operator==(const char* text) const { return text_ == text; }
  bool operator!=(const char* text) const { return text_ != text; }

 private:
  std::string text_;
};
