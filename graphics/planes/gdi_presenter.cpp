// The GDI presenter: the view page is copied 1:1 into the view window when it paints.
// DirectDraw only lists the display modes and switches the mode for full screen.
#include <objbase.h>
#include <ddraw.h>

#include "graphics/planes/gdi_palette.h"
#include "graphics/planes/palette.h"
#include "graphics/planes/plane.h"
#include "graphics/planes/plane_table.h"
#include "graphics/planes/presenter.h"
#include "host/frame_window.h"
#include "host/settings.h"
#include "host/startup.h"

int32_t g_displayModeWidth;
int32_t g_displayModeHeight;

namespace {
CRITICAL_SECTION g_gdiLock;
bool g_gdiLockReady;
IDirectDraw* g_directDraw;
RECT g_savedWindowRect;

HRESULT WINAPI PickDisplayMode(DDSURFACEDESC* mode, void*) {
  DisplayModeChoice choice = {g_displayModeWidth, g_displayModeHeight};
  ConsiderDisplayMode(&choice, static_cast<int32_t>(mode->dwWidth),
                      static_cast<int32_t>(mode->dwHeight), g_screenWidth, g_screenHeight);
  g_displayModeWidth = choice.width;
  g_displayModeHeight = choice.height;
  return DDENUMRET_OK;
}

// Full screen: exclusive mode and the chosen display mode, the frame over the whole mode
// and the view window centred in it. True when all of it succeeded.
bool EnterDisplayMode() {
  if (!g_displayModeWidth) return false;
  SetWindowLongA(g_frameWindow, GWL_STYLE, WS_POPUP | WS_CLIPCHILDREN);
  if (FAILED(g_directDraw->SetCooperativeLevel(g_frameWindow, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN)))
    return false;
  HDC screen = GetDC(nullptr);
  const int bits = screen ? GetDeviceCaps(screen, BITSPIXEL) : 0;
  if (screen) ReleaseDC(nullptr, screen);
  if (FAILED(g_directDraw->SetDisplayMode(g_displayModeWidth, g_displayModeHeight, bits)))
    return false;
  g_fullScreen = 1;
  SetWindowPos(g_frameWindow, nullptr, 0, 0, g_displayModeWidth, g_displayModeHeight,
               SWP_NOZORDER | SWP_FRAMECHANGED);
  MoveWindow(g_viewWindow, (g_displayModeWidth - g_screenWidth) / 2,
             (g_displayModeHeight - g_screenHeight) / 2, g_screenWidth, g_screenHeight, TRUE);
  return true;
}

// Windowed: normal cooperation, the desktop's mode, the frame's own style with a client
// area of the screen's size at the saved corner, the view window at its origin.
void LeaveDisplayMode() {
  g_directDraw->SetCooperativeLevel(g_frameWindow, DDSCL_NORMAL);
  g_directDraw->RestoreDisplayMode();
  SetWindowLongA(g_frameWindow, GWL_STYLE, static_cast<LONG>(g_windowStyle));
  RECT frame = {0, 0, g_screenWidth, g_screenHeight};
  AdjustWindowRectEx(&frame, g_windowStyle, GetMenu(g_frameWindow) != nullptr,
                     static_cast<DWORD>(GetWindowLongA(g_frameWindow, GWL_EXSTYLE)));
  SetWindowPos(g_frameWindow, nullptr, g_savedWindowRect.left, g_savedWindowRect.top,
               frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOZORDER | SWP_FRAMECHANGED);
  MoveWindow(g_viewWindow, 0, 0, g_screenWidth, g_screenHeight, TRUE);
  g_fullScreen = 0;
}
}  // namespace

void LockGdiScreen() {
  if (g_gdiLockReady) EnterCriticalSection(&g_gdiLock);
}

void UnlockGdiScreen() {
  if (g_gdiLockReady) LeaveCriticalSection(&g_gdiLock);
}

int InitDirectDraw() {
  if (!g_gdiLockReady) {
    InitializeCriticalSection(&g_gdiLock);
    g_gdiLockReady = true;
  }
  if (FAILED(CoCreateInstance(CLSID_DirectDraw, nullptr, CLSCTX_INPROC_SERVER, IID_IDirectDraw,
                              reinterpret_cast<void**>(&g_directDraw))) ||
      !g_directDraw) {
    g_directDraw = nullptr;
    return 0;
  }
  if (FAILED(g_directDraw->Initialize(nullptr))) {
    g_directDraw->Release();
    g_directDraw = nullptr;
    return 0;
  }
  g_displayModeWidth = g_displayModeHeight = 0;
  g_directDraw->EnumDisplayModes(0, nullptr, nullptr, PickDisplayMode);
  return 1;
}

int ReleaseDirectDraw() {
  if (g_directDraw) g_directDraw->Release();
  g_directDraw = nullptr;
  if (g_gdiLockReady) {
    g_gdiLockReady = false;
    DeleteCriticalSection(&g_gdiLock);
  }
  return 1;
}

int SetDirectDrawFullScreen(int on) {
  if (!g_directDraw) return 0;
  on = on != 0;
  if (on == (g_fullScreen != 0)) return 1;
  ShowWindow(g_frameWindow, SW_HIDE);
  // The corner to come back to is kept whenever entering is asked, so that a failed
  // attempt leaves the window where it was.
  if (on) GetWindowRect(g_frameWindow, &g_savedWindowRect);
  const bool entered = on && EnterDisplayMode();
  if (!entered) LeaveDisplayMode();
  ShowWindow(g_frameWindow, SW_SHOW);
  SetForegroundWindow(g_frameWindow);
  return on && !entered ? 0 : 1;
}

int PaintPlaneGdi(HDC dc, uint32_t page, const RECT* rect) {
  LockGdiScreen();
  if (Plane* plane = GetPlane(page)) {
    HPALETTE old_palette = nullptr;
    if (g_gdiPalette) {
      old_palette = SelectPalette(dc, g_gdiPalette, FALSE);
      RealizePalette(dc);
    }
    if (HDC memory = CreateCompatibleDC(dc)) {
      HGDIOBJ old_bitmap = SelectObject(memory, static_cast<HBITMAP>(plane->dib));
      if (GetPlaneBitCount(plane) == 8)
        SetDIBColorTable(memory, 0, 256, reinterpret_cast<const RGBQUAD*>(g_activePalette));
      BitBlt(dc, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, memory,
             rect->left, rect->top, SRCCOPY);
      SelectObject(memory, old_bitmap);
      DeleteDC(memory);
    }
    if (old_palette) SelectPalette(dc, old_palette, FALSE);
  } else {
    FillRect(dc, rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
  UnlockGdiScreen();
  return 1;
}
