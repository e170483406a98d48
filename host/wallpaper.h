// The desktop wallpaper and the shell's desktop windows.
#pragma once

#include <windows.h>

// Sets the desktop wallpaper to the picture at path: style bit 0 tiles it, bit 1
// stretches it. Returns 1 in every case.
int SetWallpaper(const char* path, int style);
// The direct child of parent whose class name equals class_name (case-insensitive),
// searched from the top of the children's order; null when there is none.
HWND FindChildWindowByClass(HWND parent, const char* class_name);
// The shell's desktop view, or the desktop window when the shell has none.
HWND FindShellView();
// The active desktop's HTML window inside the shell view; null when there is none.
HWND FindActiveDesktop();
