// The net_ builtins: thin entries into the network.
#include "net/network.h"
#include "script/builtins/builtin.h"

int32_t Builtin_net_open(uint32_t* args) { return OpenNetwork(ArgPtr(args, 0), ArgInt(args, 1)) ? 1 : 0; }

int32_t Builtin_net_close(uint32_t*) {
  CloseNetwork();
  return 1;
}

int32_t Builtin_net_send(uint32_t* args) {
  return SendToPeer(ArgInt(args, 0), ArgPtr<const void>(args, 1), ArgInt(args, 2));
}

int32_t Builtin_net_recv(uint32_t* args) {
  return ReceiveFromPeer(ArgInt(args, 0), ArgPtr<void>(args, 1), ArgInt(args, 2));
}

int32_t Builtin_net_state(uint32_t*) { return GetNetworkState(); }
