// The network's state, shared by the script side (network.cpp) and the two workers
// (network_server.cpp, network_client.cpp). The rings, the connections' flags and sockets
// are read and written holding g_netLock, except by the worker that owns them, which alone
// changes a connection's flag and socket and so may read them without it.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <string>

#include "net/net_ring.h"

constexpr int NET_MAX_PEERS = 5;

enum NetMode { NET_MODE_NONE = 0, NET_MODE_SERVER = 1, NET_MODE_CLIENT = 2 };

// One connection: a server peer, whose flag means active, or the client's connection,
// whose flag means connected.
struct NetPeer {
  int32_t active;
  NetRing send;
  NetRing receive;
  SOCKET socket;
};

// A worker thread: run is cleared by CloseNetwork to ask it to stop; running is set when it
// has been started and cleared by the worker as its last act.
struct NetWorker {
  std::atomic<int32_t> run;
  std::atomic<int32_t> running;
};

extern int32_t g_netMode;
extern CRITICAL_SECTION g_netLock;
extern bool g_netLockMade;
extern bool g_winSockStarted;

extern NetPeer g_netPeers[NET_MAX_PEERS];
extern NetWorker g_netServer;
extern SOCKET g_netListenSocket;

extern NetPeer g_netClient;
extern NetWorker g_netClientWorker;
extern std::string g_netClientHost;
extern int32_t g_netClientPort;

// Worker passes since the program started (both workers count), for the benchmark.
extern std::atomic<uint32_t> g_netPasses;

// Texts that a worker shows about one connection. Each is shown at most once per session
// (from one OpenNetwork to the next), so that a remote party cannot raise one modal box
// after another.
enum NetConnectionText { NET_TEXT_TOO_MANY_PEERS, NET_TEXT_SOCKET_ERROR, NET_TEXT_COUNT };
void ResetConnectionTexts();
void ShowConnectionText(NetConnectionText which, const char* text);
// The text of WSAGetLastError, as NET_TEXT_SOCKET_ERROR.
void ReportConnectionError();

struct NetLockHold {
  NetLockHold() { EnterCriticalSection(&g_netLock); }
  ~NetLockHold() { LeaveCriticalSection(&g_netLock); }
  NetLockHold(const NetLockHold&) = delete;
  NetLockHold& operator=(const NetLockHold&) = delete;
};

// Empties a connection's rings and marks it inactive with no socket.
void ResetNetPeer(NetPeer* peer);

// The worker's socket transfers on non-blocking sockets. Both offer at most chunk bytes a
// call (0: everything left), repeat a call that was interrupted, and stop early when the
// socket would block. They return the bytes moved, or -1 when the socket failed or the
// connection was closed.
int SendAvailable(SOCKET socket, const uint8_t* data, uint32_t count, uint32_t chunk);
int ReceiveAvailable(SOCKET socket, uint8_t* buffer, uint32_t count, uint32_t chunk);

// Sends what a connection's send ring holds: the bytes are copied out holding the lock,
// sent outside it, and only what the socket took is then dropped from the ring. False when
// the socket failed. buffer holds NET_RING_SIZE bytes of the worker's own.
bool FlushSendRing(NetPeer* peer, uint8_t* buffer, uint32_t chunk);

// Receives up to ready bytes into a connection's receive ring, as many as fit: the socket
// is read outside the lock into the worker's buffer, in calls of at most chunk_of(n) bytes
// for the n bytes taken, and the bytes are then put into the ring holding it. False when
// the socket failed.
bool FillReceiveRing(NetPeer* peer, uint8_t* buffer, uint32_t ready,
                     uint32_t (*chunk_of)(uint32_t count));

int StartServer(int port);
int StartClient(const char* host, int port);
