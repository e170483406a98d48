// The desktop wallpaper.
#include "host/wallpaper.h"

#include <cstring>

namespace {
// Case-insensitive comparison of ASCII class names.
bool SameClassName(const char* a, const char* b) {
  for (;; ++a, ++b) {
    char x = *a, y = *b;
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
    // Both characters are equal here, so one test finds the end of both strings.
    if (x == 0) return true;
  }
}

void SetRegistryText(HKEY key, const char* name, const char* text) {
  // The size of a REG_SZ value includes the terminator.
  RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                 static_cast<DWORD>(std::strlen(text) + 1));
}
}  // namespace

HWND FindChildWindowByClass(HWND parent, const char* class_name) {
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    char name[400] = {};
    GetClassNameA(child, name, sizeof name);
    if (SameClassName(name, class_name)) return child;
  }
  return nullptr;
}

HWND FindShellView() {
  HWND program_manager = FindWindowA("Progman", "Program Manager");
  HWND view = program_manager ? FindChildWindowByClass(program_manager, "SHELLDLL_DefView") : nullptr;
  // The fallback means callers always search under some window, even without the usual shell.
  return view ? view : GetDesktopWindow();
}

HWND FindActiveDesktop() { return FindChildWindowByClass(FindShellView(), "Internet Explorer_Server"); }

int SetWallpaper(const char* path, int style) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\desktop\\", 0, KEY_ALL_ACCESS, &key) !=
      ERROR_SUCCESS)
    return 1;
  // The style goes into the registry first, because the system reads it when the picture is set.
  // Style 1 writes "1" and "0", style 2 writes "0" and "2", and 0 centres the picture.
  SetRegistryText(key, "TileWallpaper", (style & 1) ? "1" : "0");
  SetRegistryText(key, "WallpaperStyle", (style & 2) ? "2" : "0");
  UINT flags = SPIF_UPDATEINIFILE;
  // The change is broadcast only when an active desktop window exists.
  if (FindActiveDesktop()) flags |= SPIF_SENDCHANGE;
  SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, const_cast<char*>(path), flags);
  RegCloseKey(key);
  return 1;
}
