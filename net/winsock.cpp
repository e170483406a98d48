// Windows Sockets, started once at program start when the network is on.
#include "host/error_message.h"
#include "net/network.h"
#include "net/network_state.h"

bool g_winSockStarted = false;

int InitWinSock(int version) {
  if (g_winSockStarted) return 1;
  WSADATA data;
  if (WSAStartup(static_cast<WORD>(version), &data) != 0) {
    ShowErrorMessage(1, "WinSock の初期化に失敗しました");
    return 0;
  }
  if (data.wVersion != version) {
    ShowErrorMessage(1, "WinSock のバージョンが違います");
    WSACleanup();
    return 0;
  }
  g_winSockStarted = true;
  return 1;
}

void ShutdownWinSock() {
  if (!g_winSockStarted) return;
  WSACleanup();
  g_winSockStarted = false;
}
