// The TCP network: a server for up to five peers, or a client of one server. One worker
// thread does all socket I/O; the script side only copies bytes into and out of the
// connections' rings, so no call here waits on the network.
#pragma once

// Starts Windows Sockets once (later calls return 1); 0 with a message when it fails or
// reports another version. ShutdownWinSock cleans up after a successful start.
int InitWinSock(int version);
void ShutdownWinSock();

// Closes any session, then starts a client of host:port, or with a null host a server on
// the port. 1 when started, 0 when not.
int OpenNetwork(const char* host, int port);
// Queues up to count bytes for peer 0 to 4 (a client's one connection whatever the
// number): the count queued, limited by the free room, or -1 without such a connection.
int SendToPeer(int peer, const void* data, int count);
// Takes up to count received bytes: the count taken (0 when none wait), or -1 without such
// a connection.
int ReceiveFromPeer(int peer, void* buffer, int count);
// Server: 1 while its worker runs. Client: 1 connected, 2 still connecting. Otherwise 0.
int GetNetworkState();
// Ends the worker, closes every connection and frees the network lock. Returns 1.
int CloseNetwork();
