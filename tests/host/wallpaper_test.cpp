/*
 * Runs the wallpaper builtin against the real registry and the window search against real windows.
 * The first test reads the user's two desktop values, calls the builtin once for each style,
 * compares what it leaves behind and then puts the old values back. The second test builds a
 * parent with two children and looks one up by its class name.
 */
#include "host/wallpaper.h"

#include <string>

#include <gtest/gtest.h>

#include "script/builtins/builtin.h"

namespace {
// Failures come back as a text in parentheses; the restore step of the test below tells them from
// a stored value by that first character.
std::string ReadDesktopValue(const char* name) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\desktop", 0, KEY_READ, &key) != ERROR_SUCCESS)
    return "(no key)";
  char value[64] = {};
  // Registry text may be stored without a terminator, so the last zero byte of the buffer is held
  // back to end the string.
  DWORD size = sizeof value - 1;
  DWORD type = 0;
  const LONG result = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  if (result != ERROR_SUCCESS) return "(none)";
  return type == REG_SZ ? std::string(value) : "(not text)";
}

TEST(Wallpaper, StyleGoesToTheRegistry) {
  const std::string old_tile = ReadDesktopValue("TileWallpaper");
  const std::string old_style = ReadDesktopValue("WallpaperStyle");
  // Bit 0 of the style tiles and bit 1 stretches: -1 has both set and gives "1" and "2", 4 has
  // neither and gives "0" and "0".
  const struct {
    int style;
    const char* tile;
    const char* stretch;
  } cases[] = {{0, "0", "0"}, {1, "1", "0"}, {2, "0", "2"}, {3, "1", "2"}, {-1, "1", "2"}, {4, "0", "0"}};
  for (const auto& c : cases) {
    uint32_t args[2] = {reinterpret_cast<uintptr_t>(""), static_cast<uint32_t>(c.style)};
    EXPECT_EQ(Builtin_wallpaper(args), 1);
    EXPECT_EQ(ReadDesktopValue("TileWallpaper"), c.tile) << c.style;
    EXPECT_EQ(ReadDesktopValue("WallpaperStyle"), c.stretch) << c.style;
  }
  HKEY key;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\desktop", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
  for (const auto& [name, old] : {std::pair{"TileWallpaper", old_tile}, std::pair{"WallpaperStyle", old_style}}) {
    if (old[0] == '(')
      RegDeleteValueA(key, name);
    else
      RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(old.c_str()),
                     static_cast<DWORD>(old.size() + 1));
  }
  RegCloseKey(key);
}

TEST(Wallpaper, ChildWindowByClass) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "WallpaperTestParent";
  RegisterClassA(&wc);
  wc.lpszClassName = "Wallpaper_Test_Child";
  RegisterClassA(&wc);
  HWND parent = CreateWindowExA(0, "WallpaperTestParent", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr,
                                nullptr, wc.hInstance, nullptr);
  ASSERT_NE(parent, nullptr);
  HWND first = CreateWindowExA(0, "Static", "", WS_CHILD, 0, 0, 1, 1, parent, nullptr, wc.hInstance, nullptr);
  HWND child = CreateWindowExA(0, "Wallpaper_Test_Child", "", WS_CHILD, 0, 0, 1, 1, parent, nullptr,
                               wc.hInstance, nullptr);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(child, nullptr);
  // Letter case does not matter, but the whole name must match: the prefix tried next finds
  // nothing.
  EXPECT_EQ(FindChildWindowByClass(parent, "wallpaper_test_CHILD"), child);
  EXPECT_EQ(FindChildWindowByClass(parent, "Wallpaper_Test"), nullptr);
  EXPECT_NE(FindShellView(), nullptr);
  DestroyWindow(parent);
}
}  // namespace
