/*
 * Expands WINSOCK_ERROR_LIST into a table and searches it row by row to turn an error code into
 * its text.
 */
#include "net/winsock_errors.h"

#include <winsock2.h>

#include "host/error_message.h"

// The # operator takes the code's name unexpanded, so the text shows WSAEINTR, not its number.
const WinSockErrorText g_winSockErrorTexts[] = {
#define NET_ERROR_ROW(code, description) {code, #code " " description},
    WINSOCK_ERROR_LIST(NET_ERROR_ROW)
#undef NET_ERROR_ROW
};
const int g_winSockErrorTextCount = sizeof g_winSockErrorTexts / sizeof g_winSockErrorTexts[0];

const char* WinSockErrorMessage(int code) {
  for (const WinSockErrorText& row : g_winSockErrorTexts) {
    if (row.code == code) return row.text;
  }
  return "未定義エラー";
}

void ReportWinSockError() { ShowErrorMessage(1, "%s", WinSockErrorMessage(WSAGetLastError())); }
