// The client: one connection to a server, made and served by one worker thread.
#include <algorithm>
#include <cstring>

#include "net/network_state.h"
#include "net/winsock_errors.h"

NetPeer g_netClient = {0, {}, {}, INVALID_SOCKET};
NetWorker g_netClientWorker;
std::string g_netClientHost;
int32_t g_netClientPort = 0;

namespace {
uint32_t ClientChunk(uint32_t count) { return std::max<uint32_t>(count / 50, 1024); }

void CloseClient() {
  SOCKET socket;
  {
    NetLockHold hold;
    socket = g_netClient.socket;
    ResetNetPeer(&g_netClient);
  }
  if (socket != INVALID_SOCKET) closesocket(socket);
  g_netClientHost = std::string();
}

// The host as a dotted address, else the first address its name has.
bool ResolveHost(in_addr* address) {
  const char* host = g_netClientHost.c_str();
  address->s_addr = inet_addr(host);
  if (address->s_addr != INADDR_NONE) return true;
  const hostent* entry = gethostbyname(host);
  if (!entry || entry->h_addrtype != AF_INET || entry->h_length != 4 || !entry->h_addr_list[0]) {
    return false;
  }
  std::memcpy(address, entry->h_addr_list[0], 4);
  return true;
}

int ConnectClient() {
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<u_short>(g_netClientPort));
  if (!ResolveHost(&address.sin_addr)) {
    ShowConnectionText(NET_TEXT_SOCKET_ERROR, "サーバーに接続できません");
    return 0;
  }
  const SOCKET socket = ::socket(AF_INET, SOCK_STREAM, 0);
  if (socket == INVALID_SOCKET) {
    ReportConnectionError();
    return 0;
  }
  u_long on = 1;
  if (connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == SOCKET_ERROR ||
      ioctlsocket(socket, FIONBIO, &on) == SOCKET_ERROR) {
    ReportConnectionError();
    closesocket(socket);
    return 0;
  }
  NetLockHold hold;
  g_netClient.socket = socket;
  g_netClient.active = 1;
  return 1;
}

DWORD WINAPI ClientThreadProc(void*) {
  uint8_t buffer[NET_RING_SIZE];
  if (ConnectClient()) {
    const SOCKET socket = g_netClient.socket;
    while (g_netClientWorker.run) {
      Sleep(5);
      ++g_netPasses;
      if (!FlushSendRing(&g_netClient, buffer, 512)) break;
      if (!g_netClientWorker.run) break;
      fd_set readable;
      FD_ZERO(&readable);
      FD_SET(socket, &readable);
      timeval now = {0, 0};
      if (select(0, &readable, nullptr, nullptr, &now) <= 0) continue;
      u_long ready = 0;
      if (ioctlsocket(socket, FIONREAD, &ready) == SOCKET_ERROR) {
        ReportConnectionError();
        break;
      }
      if (ready == 0) {
        // The server has closed: the connection ends once the script has taken every byte
        // that arrived before.
        NetLockHold hold;
        if (NetRingPending(&g_netClient.receive) == 0) break;
        continue;
      }
      if (!FillReceiveRing(&g_netClient, buffer, ready, ClientChunk)) break;
    }
  }
  CloseClient();
  g_netClientWorker.running = 0;
  return 0;
}
}  // namespace

int StartClient(const char* host, int port) {
  CloseClient();
  g_netClientPort = port;
  g_netClientHost = host;
  g_netClientWorker.run = 1;
  g_netClientWorker.running = 1;
  const HANDLE thread = CreateThread(nullptr, 0, ClientThreadProc, nullptr, 0, nullptr);
  if (!thread) {
    g_netClientWorker.running = 0;
    g_netClientWorker.run = 0;
    return 0;
  }
  CloseHandle(thread);
  return 1;
}
