// Loopback throughput of the network, each way, with one Python peer
// (bench/net_bench_peer.py), beside the worker's cap measured in the same run: a pass moves
// at most one ring of 8191 bytes per connection and direction, so the cap is 8191 bytes
// divided by the mean time of a worker pass while the transfer runs.
#include <winsock2.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench.h"
#include "net/network.h"
#include "net/network_state.h"

namespace {
constexpr int kBytes = 4 << 20;

double Now() {
  LARGE_INTEGER frequency, now;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / frequency.QuadPart;
}

int FreePort() {
  const SOCKET probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
  int length = sizeof address;
  getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  closesocket(probe);
  return ntohs(address.sin_port);
}

std::string UnixPath(std::string path) {
  if (path.size() > 1 && path[1] == ':') path = path.substr(2);
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

// Starts the peer; it writes its seconds (or "fail: ...") to the result file.
bool StartPeer(const std::string& result, const char* mode, int port) {
  std::string command = std::string(GAME_PYTHON) + " " GAME_SOURCE_DIR "/bench/net_bench_peer.py " +
                        UnixPath(result) + " " + mode + " " + std::to_string(port) + " " +
                        std::to_string(kBytes);
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info = {};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &info)) {
    return false;
  }
  if (info.hProcess) CloseHandle(info.hProcess);
  if (info.hThread) CloseHandle(info.hThread);
  return true;
}

std::string WaitForFile(const std::string& path, DWORD timeout_ms) {
  const DWORD start = GetTickCount();
  for (;;) {
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
      char text[256] = {};
      std::fread(text, 1, sizeof text - 1, f);
      std::fclose(f);
      return text;
    }
    if (GetTickCount() - start > timeout_ms) return "fail: no result";
    Sleep(10);
  }
}

struct Run {
  double seconds;     // first byte to last
  double pass_ms;     // mean worker pass while it ran
  bool ok;
};

// The server sends kBytes to the peer, refilling the ring as fast as it empties.
Run Send(const std::string& result, int port) {
  std::vector<char> data(8192, 'x');
  if (!OpenNetwork(nullptr, port) || !StartPeer(result, "sink", port)) return {0, 0, false};
  char probe;
  while (ReceiveFromPeer(0, &probe, 0) < 0) Sleep(1);
  const uint32_t passes = g_netPasses;
  const double start = Now();
  int queued = 0;
  while (queued < kBytes) {
    const int n = SendToPeer(0, data.data(), std::min(8192, kBytes - queued));
    if (n < 0) break;
    queued += n;
    if (n == 0) Sleep(0);
  }
  const std::string text = WaitForFile(result, 60000);
  const double elapsed = Now() - start;
  const uint32_t count = g_netPasses - passes;
  CloseNetwork();
  if (text.rfind("fail", 0) == 0) {
    std::printf("send: %s\n", text.c_str());
    return {0, 0, false};
  }
  return {std::atof(text.c_str()), elapsed * 1000 / count, true};
}

// The peer sends kBytes to the server, which takes them out of the ring as they come.
Run Receive(const std::string& result, int port) {
  std::vector<char> data(8192);
  if (!OpenNetwork(nullptr, port) || !StartPeer(result, "source", port)) return {0, 0, false};
  while (ReceiveFromPeer(0, data.data(), 0) < 0) Sleep(1);
  int taken = 0;
  double start = 0;
  uint32_t passes = 0;
  while (taken < kBytes) {
    const int n = ReceiveFromPeer(0, data.data(), 8192);
    if (n < 0) break;
    if (n > 0 && taken == 0) {
      start = Now();
      passes = g_netPasses;
    }
    taken += n;
    if (n == 0) Sleep(0);
  }
  const double elapsed = Now() - start;
  const uint32_t count = g_netPasses - passes;
  SendToPeer(0, "!", 1);
  const std::string text = WaitForFile(result, 60000);
  CloseNetwork();
  if (taken < kBytes || text.rfind("fail", 0) == 0) {
    std::printf("receive: %d bytes, %s\n", taken, text.c_str());
    return {0, 0, false};
  }
  return {elapsed, elapsed * 1000 / count, true};
}
}  // namespace

int main() {
  InitWinSock(0x101);
  std::string base = "Z:" GAME_BINARY_DIR "/bench/net_bench_";
  for (char& c : base)
    if (c == '/') c = '\\';
  const std::string names[2] = {base + "send.txt", base + "receive.txt"};
  for (const std::string& name : names) DeleteFileA(name.c_str());
  const Run send = Send(names[0], FreePort());
  const Run receive = Receive(names[1], FreePort());
  if (!send.ok || !receive.ok) return 1;
  const double mb = kBytes / 1e6;
  std::printf("4 MiB each way over 127.0.0.1; mean worker pass %.2f ms sending, %.2f ms receiving\n",
              send.pass_ms, receive.pass_ms);
  bench::Report("server to peer", mb / send.seconds, "8191 bytes per pass", 8191e-3 / send.pass_ms,
                "MB/s");
  bench::Report("peer to server", mb / receive.seconds, "8191 bytes per pass",
                8191e-3 / receive.pass_ms, "MB/s");
  ShutdownWinSock();
  return 0;
}
