// The network is not built yet: nothing opens and no peer exists.
#include "net/network.h"

int InitWinSock(int) { return 0; }
void ShutdownWinSock() {}
int OpenNetwork(const char*, int) { return 0; }
int SendToPeer(int, const void*, int) { return -1; }
int ReceiveFromPeer(int, void*, int) { return -1; }
int GetNetworkState() { return 0; }
int CloseNetwork() { return 1; }
