// The server: a listening socket and up to five peers, served by one worker thread.
#include "net/network_state.h"
#include "net/winsock_errors.h"

NetPeer g_netPeers[NET_MAX_PEERS];
NetWorker g_netServer;
SOCKET g_netListenSocket = INVALID_SOCKET;

namespace {
// Gives FillReceiveRing the same limit for any count: 1300 bytes taken are read in calls of at
// most 512.
uint32_t ServerChunk(uint32_t) { return 512; }

// One worker serves every peer, so a send or receive that blocked on one socket would stall all
// the others.
bool MakeNonBlocking(SOCKET socket) {
  u_long on = 1;
  return ioctlsocket(socket, FIONBIO, &on) != SOCKET_ERROR;
}

// A failed step of the listening socket's set-up: its text, and the socket closed.
int FailListen(SOCKET socket) {
  // Reported before closing, because closesocket may replace the error that WSAGetLastError
  // returns.
  ReportWinSockError();
  if (socket != INVALID_SOCKET) closesocket(socket);
  return 0;
}

int ListenServer(int port) {
  if (!g_winSockStarted) return 0;
  for (NetPeer& peer : g_netPeers) ResetNetPeer(&peer);
  const SOCKET listener = socket(AF_INET, SOCK_STREAM, 0);
  if (listener == INVALID_SOCKET) return FailListen(listener);
  // The port is the game's alone, so that no other local program can take it over; where
  // that cannot be had, the address may be reused.
  BOOL on = TRUE;
  const char* value = reinterpret_cast<const char*>(&on);
  if (setsockopt(listener, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, value, sizeof on) == SOCKET_ERROR &&
      setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, value, sizeof on) == SOCKET_ERROR) {
    return FailListen(listener);
  }
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  address.sin_port = htons(static_cast<u_short>(port));
  if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == SOCKET_ERROR ||
      listen(listener, 5) == SOCKET_ERROR) {
    return FailListen(listener);
  }
  // Stored once bind and listen have both succeeded, so a failed set-up never leaves a closed
  // handle here.
  g_netListenSocket = listener;
  return 1;
}

// Does nothing for an inactive slot, so CloseServer can call it for every index. The handle is
// copied out first because ResetNetPeer wipes it, and it is closed after the lock is released, so
// the script side does not wait for closesocket.
void ClosePeer(int peer) {
  SOCKET socket;
  {
    NetLockHold hold;
    NetPeer& record = g_netPeers[peer];
    if (!record.active) return;
    socket = record.socket;
    ResetNetPeer(&record);
  }
  closesocket(socket);
}

void AcceptPeer() {
  const SOCKET socket = accept(g_netListenSocket, nullptr, nullptr);
  if (socket == INVALID_SOCKET) {
    ReportConnectionError();
    return;
  }
  // Closing resets the connection at once.
  linger off = {1, 0};
  if (setsockopt(socket, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&off),
                 sizeof off) == SOCKET_ERROR ||
      !MakeNonBlocking(socket)) {
    ReportConnectionError();
    closesocket(socket);
    return;
  }
  // The flag is tested without the lock, as the worker alone changes it. The lock covers the
  // filling of the slot, so that a holder of it never sees an active peer without its socket. With
  // all slots taken, the new connection is closed below.
  for (NetPeer& peer : g_netPeers) {
    if (peer.active) continue;
    NetLockHold hold;
    ResetNetPeer(&peer);
    peer.socket = socket;
    peer.active = 1;
    return;
  }
  closesocket(socket);
  ShowConnectionText(NET_TEXT_TOO_MANY_PEERS, "クライアントの接続数が最大数を超えました");
}

void ReadPeer(int peer, uint8_t* buffer) {
  NetPeer& record = g_netPeers[peer];
  u_long ready = 0;
  if (ioctlsocket(record.socket, FIONREAD, &ready) == SOCKET_ERROR) {
    ReportConnectionError();
    return;
  }
  if (ready == 0) {
    // Readable with nothing to read: the remote side has closed. The peer stays open until
    // the script has taken every byte that arrived before.
    bool drained;
    {
      NetLockHold hold;
      drained = NetRingPending(&record.receive) == 0;
    }
    if (drained) ClosePeer(peer);
    return;
  }
  if (!FillReceiveRing(&record, buffer, ready, ServerChunk)) ClosePeer(peer);
}

void FlushPeerSends(uint8_t* buffer) {
  for (int peer = 0; peer < NET_MAX_PEERS; ++peer) {
    if (g_netPeers[peer].active && !FlushSendRing(&g_netPeers[peer], buffer, 0)) ClosePeer(peer);
  }
}

void CloseServer() {
  g_netServer.run = 0;
  closesocket(g_netListenSocket);
  g_netListenSocket = INVALID_SOCKET;
  for (int peer = 0; peer < NET_MAX_PEERS; ++peer) ClosePeer(peer);
}

DWORD WINAPI ServerThreadProc(void*) {
  uint8_t buffer[NET_RING_SIZE];
  while (g_netServer.run) {
    Sleep(5);
    ++g_netPasses;
    // Sends come before the set is built: a failed one closes its peer, and a closed socket in the
    // set would make select fail.
    FlushPeerSends(buffer);
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(g_netListenSocket, &readable);
    for (const NetPeer& peer : g_netPeers) {
      if (peer.active) FD_SET(peer.socket, &readable);
    }
    timeval wait = {0, 1000};
    // Zero means that 1000 microseconds passed with nothing readable, a negative result a failure;
    // either way there is nothing to serve in this pass.
    if (select(0, &readable, nullptr, nullptr, &wait) <= 0) continue;
    // A peer accepted here is not in the set yet, so its first read waits for the next pass.
    if (FD_ISSET(g_netListenSocket, &readable)) AcceptPeer();
    for (int peer = 0; peer < NET_MAX_PEERS; ++peer) {
      if (g_netPeers[peer].active && FD_ISSET(g_netPeers[peer].socket, &readable)) {
        ReadPeer(peer, buffer);
      }
    }
  }
  CloseServer();
  g_netServer.running = 0;
  return 0;
}
}  // namespace

int StartServer(int port) {
  g_netServer.run = 1;
  if (!ListenServer(port)) {
    g_netServer.run = 0;
    return 0;
  }
  // Set before the thread exists; set afterwards, it could overwrite the 0 of a worker that had
  // already finished.
  g_netServer.running = 1;
  const HANDLE thread = CreateThread(nullptr, 0, ServerThreadProc, nullptr, 0, nullptr);
  if (!thread) {
    g_netServer.running = 0;
    g_netServer.run = 0;
    closesocket(g_netListenSocket);
    g_netListenSocket = INVALID_SOCKET;
    return 0;
  }
  // This does not end the thread, whose end is seen through running instead.
  CloseHandle(thread);
  return 1;
}
