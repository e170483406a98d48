// The script side of the network (opening, closing, the state, and the copies into and
// out of the rings), and the socket transfers that both workers share.
#include "net/network.h"

#include <algorithm>

#include "net/network_state.h"
#include "net/winsock_errors.h"
#include "host/error_message.h"

int32_t g_netMode = NET_MODE_NONE;
CRITICAL_SECTION g_netLock;
bool g_netLockMade = false;
std::atomic<uint32_t> g_netPasses{0};

namespace {
bool g_connectionTextShown[NET_TEXT_COUNT];

// The connection a script's peer number names in the current mode, or null. The client
// has one connection and ignores the number.
NetPeer* ScriptPeer(int peer) {
  if (g_netMode == NET_MODE_SERVER) {
    return peer >= 0 && peer < NET_MAX_PEERS ? &g_netPeers[peer] : nullptr;
  }
  if (g_netMode == NET_MODE_CLIENT) return &g_netClient;
  return nullptr;
}

// Waits for a worker to end. Messages sent to this thread are delivered meanwhile: a worker
// showing a message box owned by the frame window waits for the window's thread.
void WaitForWorker(NetWorker* worker) {
  worker->run = 0;
  while (worker->running) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_SENDMESSAGE);
    MSG message;
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
}
}  // namespace

void ResetConnectionTexts() {
  for (bool& shown : g_connectionTextShown) shown = false;
}

void ShowConnectionText(NetConnectionText which, const char* text) {
  if (g_connectionTextShown[which]) return;
  g_connectionTextShown[which] = true;
  ShowErrorMessage(1, "%s", text);
}

void ReportConnectionError() {
  const char* text = WinSockErrorMessage(WSAGetLastError());
  ShowConnectionText(NET_TEXT_SOCKET_ERROR, text);
}

void ResetNetPeer(NetPeer* peer) {
  peer->active = 0;
  peer->socket = INVALID_SOCKET;
  ClearNetRing(&peer->send);
  ClearNetRing(&peer->receive);
}

int OpenNetwork(const char* host, int port) {
  CloseNetwork();
  if (!g_netLockMade) {
    InitializeCriticalSection(&g_netLock);
    g_netLockMade = true;
  }
  ResetConnectionTexts();
  if (host) {
    if (!StartClient(host, port)) return 0;
    g_netMode = NET_MODE_CLIENT;
    return 1;
  }
  if (!StartServer(port)) return 0;
  g_netMode = NET_MODE_SERVER;
  return 1;
}

int CloseNetwork() {
  if (g_netMode == NET_MODE_SERVER) WaitForWorker(&g_netServer);
  if (g_netMode == NET_MODE_CLIENT) WaitForWorker(&g_netClientWorker);
  g_netMode = NET_MODE_NONE;
  if (g_netLockMade) {
    DeleteCriticalSection(&g_netLock);
    g_netLockMade = false;
  }
  return 1;
}

int SendToPeer(int peer, const void* data, int count) {
  NetPeer* connection = ScriptPeer(peer);
  if (!connection) return -1;
  NetLockHold hold;
  if (!connection->active) return -1;
  if (count <= 0) return 0;
  return static_cast<int>(PutNetRing(&connection->send, data, static_cast<uint32_t>(count)));
}

int ReceiveFromPeer(int peer, void* buffer, int count) {
  NetPeer* connection = ScriptPeer(peer);
  if (!connection) return -1;
  NetLockHold hold;
  if (!connection->active) return -1;
  if (count <= 0) return 0;
  return static_cast<int>(TakeNetRing(&connection->receive, buffer, static_cast<uint32_t>(count)));
}

int GetNetworkState() {
  if (g_netMode == NET_MODE_SERVER) return g_netServer.running ? 1 : 0;
  if (g_netMode == NET_MODE_CLIENT) {
    if (!g_netClientWorker.running) return 0;
    NetLockHold hold;
    return g_netClient.active ? 1 : 2;
  }
  return 0;
}

int SendAvailable(SOCKET socket, const uint8_t* data, uint32_t count, uint32_t chunk) {
  uint32_t sent = 0;
  while (sent < count) {
    const uint32_t offer = chunk ? std::min(count - sent, chunk) : count - sent;
    const int result = send(socket, reinterpret_cast<const char*>(data + sent),
                            static_cast<int>(offer), 0);
    if (result == SOCKET_ERROR) {
      const int error = WSAGetLastError();
      if (error == WSAEINTR) continue;
      if (error == WSAEWOULDBLOCK) break;
      return -1;
    }
    if (result == 0) return -1;
    sent += static_cast<uint32_t>(result);
  }
  return static_cast<int>(sent);
}

int ReceiveAvailable(SOCKET socket, uint8_t* buffer, uint32_t count, uint32_t chunk) {
  uint32_t received = 0;
  while (received < count) {
    const uint32_t ask = std::min(count - received, chunk);
    const int result = recv(socket, reinterpret_cast<char*>(buffer + received),
                            static_cast<int>(ask), 0);
    if (result == SOCKET_ERROR) {
      const int error = WSAGetLastError();
      if (error == WSAEINTR) continue;
      if (error == WSAEWOULDBLOCK) break;
      // A message cut to the buffer filled the whole call.
      if (error == WSAEMSGSIZE) {
        received += ask;
        continue;
      }
      return -1;
    }
    if (result == 0) return -1;
    received += static_cast<uint32_t>(result);
  }
  return static_cast<int>(received);
}

bool FlushSendRing(NetPeer* peer, uint8_t* buffer, uint32_t chunk) {
  uint32_t pending;
  {
    NetLockHold hold;
    pending = PeekNetRing(&peer->send, buffer, NET_RING_SIZE);
  }
  if (pending == 0) return true;
  const int sent = SendAvailable(peer->socket, buffer, pending, chunk);
  if (sent < 0) return false;
  NetLockHold hold;
  DropNetRing(&peer->send, static_cast<uint32_t>(sent));
  return true;
}

bool FillReceiveRing(NetPeer* peer, uint8_t* buffer, uint32_t ready,
                     uint32_t (*chunk_of)(uint32_t count)) {
  uint32_t count;
  {
    NetLockHold hold;
    count = std::min(ready, NetRingFree(&peer->receive));
  }
  if (count == 0) return true;
  const int received = ReceiveAvailable(peer->socket, buffer, count, chunk_of(count));
  if (received < 0) return false;
  NetLockHold hold;
  PutNetRing(&peer->receive, buffer, static_cast<uint32_t>(received));
  return true;
}
