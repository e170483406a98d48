// The TCP network: a server for up to five peers, or a client.
#pragma once

int InitWinSock(int version);
void ShutdownWinSock();
int OpenNetwork(const char* host, int port);
int SendToPeer(int peer, const void* data, int count);
int ReceiveFromPeer(int peer, void* buffer, int count);
int GetNetworkState();
int CloseNetwork();
