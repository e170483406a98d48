#include "configure/profile_text.h"

#include <windows.h>

CString ReadProfileText(const char* section, const char* key, size_t max_bytes, const char* path) {
  // Read whole, then cut: the profile reader may cut a double-byte character in two.
  char value[4096] = {};
  GetPrivateProfileStringA(section, key, "", value, sizeof value, path);
  return CString::Cut(value, max_bytes);
}
