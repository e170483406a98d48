// The frame window, the child view window and the close path.
#include "host/frame_window.h"

#include <cstring>

#include "graphics/planes/gdi_palette.h"
#include "graphics/planes/plane_table.h"
#include "graphics/planes/presenter.h"
#include "host/clock.h"
#include "host/debug_window.h"
#include "host/frame_geometry.h"
#include "host/messages.h"
#include "host/settings.h"
#include "host/startup.h"
#include "media/devices.h"
#include "script/vm/program.h"
#include "script/vm/script_host.h"

namespace {
const char kFrameClass[] = "TORVEL_GAMES_FRAME";
const char kViewClass[] = "TORVEL_GAMES_VIEW";
// Without CS_DBLCLKS Windows would send no double-click messages, and HandleMouse counts those.
constexpr UINT kClassStyle = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_OWNDC;

bool RegisterWindowClass(HINSTANCE instance, const char* name, WNDPROC procedure) {
  // hCursor stays null, so the class brings no cursor of its own; the frame sets g_cursor in
  // WM_SETCURSOR.
  WNDCLASSA wc = {};
  wc.style = kClassStyle;
  wc.lpfnWndProc = procedure;
  wc.hInstance = instance;
  wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_GAME));
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszClassName = name;
  return RegisterClassA(&wc) != 0;
}

// The border of a window as it is now: outer size less client size.
void MeasureBorder(HWND window, int* bw, int* bh) {
  RECT outer, client;
  GetWindowRect(window, &outer);
  GetClientRect(window, &client);
  *bw = (outer.right - outer.left) - (client.right - client.left);
  *bh = (outer.bottom - outer.top) - (client.bottom - client.top);
}

LRESULT RealizeGdiPalette(HWND window) {
  if (!g_gdiPalette) return 0;
  HDC dc = GetDC(window);
  if (!dc) return 0;
  HPALETTE old = SelectPalette(dc, g_gdiPalette, FALSE);
  const UINT changed = RealizePalette(dc);
  SelectPalette(dc, old, FALSE);
  ReleaseDC(window, dc);
  // GDI_ERROR is the largest UINT, so changed > 0 alone would take a failure for a change. The
  // repaint is needed because pixels already drawn may now show other colours.
  if (changed > 0 && changed != GDI_ERROR) InvalidateRect(window, nullptr, TRUE);
  return changed == GDI_ERROR ? 0 : changed;
}

// The first button down takes the capture, so that its release arrives even when the pointer has
// left the window. ReleaseButton gives it up with the last button: after left down, right down and
// left up it is still held, and right up ends it.
void PressButton(HWND window, int index, int32_t bit) {
  g_mousePresses[index] = g_mousePresses[index] + 1;
  g_mouseButtons = g_mouseButtons | bit;
  if (!g_mouseCaptured) {
    SetCapture(window);
    g_mouseCaptured = 1;
  }
}

void ReleaseButton(int32_t bit) {
  g_mouseButtons = g_mouseButtons & ~bit;
  if (g_mouseCaptured && (g_mouseButtons & (MOUSE_LEFT | MOUSE_RIGHT | MOUSE_MIDDLE)) == 0) {
    // ReleaseCapture sends WM_CAPTURECHANGED before it returns, so the flag is already 0 when that
    // handler runs.
    g_mouseCaptured = 0;
    ReleaseCapture();
  }
}

void ClosePath(HWND window) {
  // The message box below dispatches messages while it is open, so another WM_CLOSE can get here
  // before the first is done; g_closing drops it. The flag returns to 0 only when the user
  // cancels.
  if (g_closing) return;
  g_closing = 1;
  if (g_confirmation) {
    g_windowActive = 0;
    const int answer = MessageBoxA(window, "終了しますか？", "終了確認", MB_OKCANCEL | MB_ICONQUESTION);
    g_windowActive = 1;
    // A script's exit while the box was open cleared Confirmation and asked to close;
    // its close was ignored while the box was open, so it is carried out now.
    if (answer == IDCANCEL && g_confirmation) {
      g_closing = 0;
      return;
    }
  }
  // Set before the shutdown so that a WM_ACTIVATEAPP arriving during it, or while the window is
  // destroyed, does not call OnAppActivate.
  g_devicesStopping = 1;
  ShutdownDevices();
  ShutdownClock();
  DestroyWindow(window);
}

void LoadMainScript(const char* name) {
  if (!name || !name[0]) return;
  ScriptContext* context = LoadScript(name, g_programSize, g_stackSize);
  // If no thread could be made for the context, it is deleted here; a failed load leaves nothing
  // to delete.
  if (context && CreateScriptThread(context, 0) < 0) DeleteContext(context);
}

LRESULT HandleMouse(HWND window, UINT message) {
  switch (message) {
    // Windows sends the double-click message in place of the second button-down, so it falls
    // through to count as a press too: one double click adds 2 presses and 1 double click.
    case WM_LBUTTONDBLCLK: g_mouseDoubleClicks[0] = g_mouseDoubleClicks[0] + 1; [[fallthrough]];
    case WM_LBUTTONDOWN: PressButton(window, 0, MOUSE_LEFT); break;
    case WM_RBUTTONDBLCLK: g_mouseDoubleClicks[1] = g_mouseDoubleClicks[1] + 1; [[fallthrough]];
    case WM_RBUTTONDOWN: PressButton(window, 1, MOUSE_RIGHT); break;
    case WM_MBUTTONDBLCLK: g_mouseDoubleClicks[2] = g_mouseDoubleClicks[2] + 1; [[fallthrough]];
    case WM_MBUTTONDOWN: PressButton(window, 2, MOUSE_MIDDLE); break;
    case WM_LBUTTONUP: ReleaseButton(MOUSE_LEFT); break;
    case WM_RBUTTONUP: ReleaseButton(MOUSE_RIGHT); break;
    case WM_MBUTTONUP: ReleaseButton(MOUSE_MIDDLE); break;
  }
  return 0;
}
}  // namespace

int CreateFrameWindow(HINSTANCE instance, int show_command) {
  if (!RegisterWindowClass(instance, kFrameClass, FrameWndProc)) return 0;
  g_windowStyle = WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  if (g_useDirect3D && g_resize) g_windowStyle = WS_CLIPCHILDREN | WS_OVERLAPPEDWINDOW;

  const int screen_width = GetSystemMetrics(SM_CXSCREEN);
  const int screen_height = GetSystemMetrics(SM_CYSCREEN);
  // Copied because g_windowWidth and g_windowHeight are overwritten just below, while
  // ChooseFramePosition must still know whether a size had been saved.
  const int saved_width = g_windowWidth;
  const int saved_height = g_windowHeight;
  const SIZE client = ChooseClientSize(screen_width, screen_height);
  g_windowWidth = client.cx;
  g_windowHeight = client.cy;

  RECT rect = {0, 0, client.cx, client.cy};
  AdjustWindowRectEx(&rect, g_windowStyle, FALSE, WS_EX_APPWINDOW);
  // AdjustWindowRectEx moves left and top below 0, so the outer size is the difference of the
  // edges, not right and bottom alone.
  const int window_width = rect.right - rect.left;
  const int window_height = rect.bottom - rect.top;
  const POINT position = ChooseFramePosition(window_width, window_height, saved_width,
                                             saved_height, screen_width, screen_height);
  g_windowLeft = position.x;
  g_windowTop = position.y;

  HWND window = CreateWindowExA(WS_EX_APPWINDOW, kFrameClass, g_title, g_windowStyle, position.x,
                                position.y, window_width, window_height, nullptr, nullptr,
                                instance, nullptr);
  if (!window) return 0;
  g_frameWindow = window;
  ShowWindow(window, show_command);
  SetFocus(window);
  return 1;
}

// Called from the frame's WM_CREATE when Direct3D is off; with Direct3D the frame paints itself
// and there is no view.
int CreateViewWindow(HWND parent, HINSTANCE instance, int show_command) {
  if (!RegisterWindowClass(instance, kViewClass, ViewWndProc)) return 0;
  HWND window = CreateWindowExA(0, kViewClass, "", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, g_screenWidth,
                                g_screenHeight, parent, nullptr, instance, nullptr);
  if (!window) return 0;
  g_viewWindow = window;
  ShowWindow(window, show_command);
  return 1;
}

// A case that returns has dealt with the message; one that breaks also hands it to DefWindowProcA.
LRESULT CALLBACK FrameWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // A wheel message may also arrive under the number in g_wheelMessage (0 for none); it then takes
  // the WM_MOUSEWHEEL path.
  if (g_wheelMessage && message == g_wheelMessage) message = WM_MOUSEWHEEL;
  switch (message) {
    case WM_CREATE:
      // WM_CREATE arrives before CreateWindowExA returns, so the handle is stored here for the
      // work below; CreateFrameWindow stores it again afterwards.
      g_frameWindow = window;
      if (!g_useDirect3D) CreateViewWindow(window, g_instance, SW_SHOW);
      if (g_debugMode) g_debugWindow = CreateDebugOutputWindow(window);
      InitClock();
      KeepAwake(true, false);
      return 0;
    case WM_DESTROY:
      // The view and the debug output window go with the frame.
      g_viewWindow = nullptr;
      g_debugWindow = nullptr;
      PostQuitMessage(0);
      break;
    case WM_MOVE:
      // Full screen is left out here and in WM_SIZE, so that the windowed bounds survive it.
      if (!g_fullScreen) {
        RECT rect;
        GetWindowRect(window, &rect);
        g_windowLeft = rect.left;
        g_windowTop = rect.top;
      }
      return 0;
    case WM_SIZE:
      // A minimised window reports a client size of 0 x 0; leaving early keeps the last real size
      // and spares Direct3D a reset to nothing.
      if (wparam == SIZE_MINIMIZED) return 0;
      g_clientWidth = LOWORD(lparam);
      g_clientHeight = HIWORD(lparam);
      if (!g_fullScreen) {
        g_windowWidth = g_clientWidth;
        g_windowHeight = g_clientHeight;
      }
      ResetDirect3D();
      PlaceVideoWindow();
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wparam) != WA_INACTIVE) AcquireDirectInput(1);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // BeginPaint is needed even when Direct3D draws: it marks the area as painted, and without
      // it Windows would keep sending WM_PAINT.
      HDC dc = BeginPaint(window, &ps);
      if (g_useDirect3D)
        PresentDirect3D();
      else
        FillRect(dc, &ps.rcPaint, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      EndPaint(window, &ps);
      return 0;
    }
    case WM_CLOSE:
      ClosePath(window);
      return 0;
    case WM_ERASEBKGND:
      return 0;
    case WM_ACTIVATEAPP: {
      const int active = wparam != 0;
      // OnAppActivate runs only on a change of state, while g_windowActive below follows every
      // message.
      if (!g_globalFocus && active != g_gameActive && !g_devicesStopping) {
        OnAppActivate(active);
        g_gameActive = active;
      }
      g_windowActive = active;
      return 0;
    }
    case WM_SETCURSOR:
      // Over the borders the default procedure keeps its resize cursors.
      if (LOWORD(lparam) == HTCLIENT) {
        SetCursor(g_cursor);
        return 0;
      }
      break;
    case WM_GETMINMAXINFO:
      if (lparam) {
        auto* info = reinterpret_cast<MINMAXINFO*>(lparam);
        int bw, bh;
        MeasureBorder(window, &bw, &bh);
        bool has_max;
        POINT max_track;
        ComputeTrackSizes(bw, bh, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                          &info->ptMinTrackSize, &max_track, &has_max);
        // Without a fixed ratio the maximum that Windows filled in stands.
        if (has_max) info->ptMaxTrackSize = max_track;
      }
      return 0;
    case WM_DISPLAYCHANGE:
      ReleaseDirectMedia();
      break;
    case WM_NCLBUTTONDBLCLK:
      // Swallowed because the default action would maximise the window.
      if (wparam == HTCAPTION) return 0;
      break;
    case WM_KEYDOWN:
      if (g_debugWindow && wparam == VK_F8)
        ShowWindow(g_debugWindow, IsWindowVisible(g_debugWindow) ? SW_HIDE : SW_SHOW);
      return 1;
    case WM_CHAR: {
      const uint32_t write = g_charRingWrite;
      // The counter is not wrapped to the ring size; the modulo picks the slot. The byte is stored
      // before the counter moves, so a reader that goes by the counter finds it in place. Nothing
      // checks for unread characters: after CHAR_RING_SIZE more, a slot is overwritten.
      g_charRing[write % CHAR_RING_SIZE] = static_cast<uint8_t>(wparam);
      g_charRingWrite = write + 1;
      return 0;
    }
    case WM_SYSKEYUP:
      // Alt+Enter acts on the release of Enter, so holding the keys down does not toggle
      // repeatedly.
      if (wparam == VK_RETURN) {
        SetFullScreen(g_fullScreen ? 0 : 1);
        return 0;
      }
      break;
    case WM_SYSCOMMAND:
      if (wparam == SC_MAXIMIZE) {
        // Full screen takes the place of maximising. SendMessageA returns only after the restore
        // is done, so SetFullScreen does not start from a minimised window.
        if (IsIconic(window)) SendMessageA(window, WM_SYSCOMMAND, SC_RESTORE, 0);
        SetFullScreen(1);
        return 0;
      }
      if (wparam == SC_SCREENSAVE) return 0;
      break;
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK: case WM_RBUTTONDBLCLK: case WM_MBUTTONDBLCLK:
    case WM_LBUTTONUP: case WM_RBUTTONUP: case WM_MBUTTONUP:
      return HandleMouse(window, message);
    case WM_CAPTURECHANGED:
      // The capture was taken away while buttons were held (a message box, Alt+Tab):
      // their releases go elsewhere, so no button stays down.
      if (reinterpret_cast<HWND>(lparam) != window) {
        g_mouseButtons = 0;
        g_mouseCaptured = 0;
      }
      return 0;
    case WM_MOUSEWHEEL:
      // The high word is signed: one notch towards the user is 0xFF88, which the cast turns into
      // -120 instead of 65416.
      g_mouseWheel = g_mouseWheel + static_cast<int16_t>(HIWORD(wparam));
      return 0;
    case WM_SIZING:
      if (g_fixedAspectRatio) {
        int bw, bh;
        MeasureBorder(window, &bw, &bh);
        // lparam points to the proposed rectangle, which is changed in place; TRUE tells Windows
        // that the message was handled.
        ApplyAspectRule(wparam, bw, bh, reinterpret_cast<RECT*>(lparam));
      }
      return TRUE;
    case WM_PALETTECHANGED:
      // The window that caused the change gets this message as well; realizing the palette again
      // in answer to it could go on without end.
      if (reinterpret_cast<HWND>(wparam) == window) break;
      [[fallthrough]];
    case WM_QUERYNEWPALETTE:
      return RealizeGdiPalette(window);
    case WM_LOAD_SCRIPT:
      // lparam is used as a pointer to the name, so the sender must keep the string alive until
      // this message has been handled.
      LoadMainScript(reinterpret_cast<const char*>(lparam));
      return 0;
    case WM_MEDIA_EVENT:
      HandleMediaEvents(window, message, wparam, lparam);
      return 0;
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

LRESULT CALLBACK ViewWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_DESTROY:
      PostQuitMessage(0);
      break;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window, &ps);
      PaintPlaneGdi(dc, GetViewPage(), &ps.rcPaint);
      EndPaint(window, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 0;
    case WM_PALETTECHANGED:
      if (reinterpret_cast<HWND>(wparam) == window) break;
      [[fallthrough]];
    case WM_QUERYNEWPALETTE:
      return RealizeGdiPalette(window);
  }
  // The nine button messages have consecutive numbers, so this range holds exactly them; mouse
  // moves and the wheel lie outside it. The frame then counts the press and takes the capture for
  // itself, so presses on the view and on the frame share one state.
  if (message >= WM_LBUTTONDOWN && message <= WM_MBUTTONDBLCLK) {
    SendMessageA(g_frameWindow, message, wparam, lparam);
    return 0;
  }
  return DefWindowProcA(window, message, wparam, lparam);
}
