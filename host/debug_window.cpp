#include "host/debug_window.h"

#include "host/crt_format.h"
#include "host/frame_window.h"
#include "host/messages.h"
#include "script/builtins/builtin.h"

int32_t g_debugLineCount;
int32_t g_debugWidestLine;

namespace {
HWND g_debugList;

// The line's width in the list box's font; -1 when no device context can be had.
int MeasureLine(const char* line) {
  HDC dc = GetDC(g_debugList);
  if (!dc) return -1;
  HFONT font = reinterpret_cast<HFONT>(SendMessageA(g_debugList, WM_GETFONT, 0, 0));
  HGDIOBJ old_font = font ? SelectObject(dc, font) : nullptr;
  SIZE size = {};
  GetTextExtentPoint32A(dc, line, lstrlenA(line), &size);
  if (font) SelectObject(dc, old_font);
  ReleaseDC(g_debugList, dc);
  return size.cx;
}

void AppendLine(const char* line) {
  const int width = MeasureLine(line);
  if (width > g_debugWidestLine) {
    g_debugWidestLine = width;
    // The horizontal scroll bar reaches the end of the widest line.
    SendMessageA(g_debugList, LB_SETHORIZONTALEXTENT, width + 5, 0);
  }
  SendMessageA(g_debugList, LB_INSERTSTRING, g_debugLineCount, reinterpret_cast<LPARAM>(line));
  SendMessageA(g_debugList, LB_SETTOPINDEX, g_debugLineCount, 0);
  ++g_debugLineCount;
}

void ClearLines() {
  SendMessageA(g_debugList, LB_RESETCONTENT, 0, 0);
  SendMessageA(g_debugList, LB_SETHORIZONTALEXTENT, 0, 0);
  g_debugLineCount = 0;
  g_debugWidestLine = 0;
}
}  // namespace

HWND CreateDebugOutputWindow(HWND owner) {
  return CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_DEBUG_OUTPUT), owner,
                            DebugOutputProc, 0);
}

// Closing only hides the window: it lives, with its lines, as long as its owner.
INT_PTR CALLBACK DebugOutputProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG:
      g_debugList = GetDlgItem(dialog, IDC_DEBUG_LIST);
      g_debugLineCount = 0;
      g_debugWidestLine = 0;
      return TRUE;
    case WM_DEBUG_OUTPUT:
      AppendLine(reinterpret_cast<const char*>(lparam));
      SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 1);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wparam)) {
        case IDC_DEBUG_CLEAR:
          ClearLines();
          return TRUE;
        case IDC_DEBUG_CLOSE:
          ShowWindow(dialog, SW_HIDE);
          return TRUE;
      }
      return FALSE;
    case WM_CLOSE:
      ShowWindow(dialog, SW_HIDE);
      return TRUE;
  }
  return FALSE;
}

int32_t Builtin_log_clear(uint32_t*) {
  if (!g_debugWindow) return 0;
  SendMessageA(g_debugWindow, WM_COMMAND, IDC_DEBUG_CLEAR, 0);
  return 1;
}

int32_t Builtin_log_out(uint32_t* args) {
  if (!g_debugWindow) return 0;
  char line[4096];
  const int32_t values = CallerArgumentWords(args) - 1;
  FormatScriptText(line, sizeof line, ArgPtr(args, 0), args + 1, values > 0 ? values : 0);
  SendMessageA(g_debugWindow, WM_DEBUG_OUTPUT, 0, reinterpret_cast<LPARAM>(line));
  return 1;
}
