// The network in-process: refused calls, a full send ring, the refusal of a sixth peer
// shown once, a close while the worker waits on the window thread, and the WinSock texts.
// The peers are blocking sockets of the test itself.
#include "net/network.h"

#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "host/frame_window.h"
#include "host/settings.h"
#include "net/winsock_errors.h"
#include "tests/support/game_runner.h"

namespace {
class NetworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(InitWinSock(0x101), 1);
    g_errorLevel = 0;
  }
  void TearDown() override {
    CloseNetwork();
    for (SOCKET s : clients_) closesocket(s);
    g_errorLevel = 0;
  }

  // A port that nothing listens on at the moment it is asked for.
  static int FreePort() {
    const SOCKET probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    int length = sizeof address;
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    closesocket(probe);
    return ntohs(address.sin_port);
  }

  // A server on a free port.
  void OpenServer() {
    port_ = FreePort();
    ASSERT_EQ(OpenNetwork(nullptr, port_), 1);
  }

  // A blocking client of the server.
  SOCKET Connect() {
    const SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<u_short>(port_));
    EXPECT_EQ(connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    clients_.push_back(s);
    return s;
  }

  // Waits until the server has taken peer into its table.
  static bool WaitForPeer(int peer) {
    char byte;
    for (int i = 0; i < 1000; ++i) {
      if (ReceiveFromPeer(peer, &byte, 0) == 0) return true;
      Sleep(5);
    }
    return false;
  }

  // Reads exactly count bytes from a blocking client.
  static std::string ReceiveExactly(SOCKET s, int count) {
    std::string out(count, 0);
    int have = 0;
    while (have < count) {
      const int n = recv(s, &out[have], count - have, 0);
      if (n <= 0) break;
      have += n;
    }
    return out.substr(0, have);
  }

  int port_ = 0;
  std::vector<SOCKET> clients_;
};

// Answers every error box of this process while it lives, keeping their texts.
class ErrorBoxes {
 public:
  ErrorBoxes() {
    thread_ = std::thread([this] {
      while (!stop_) {
        HWND box = nullptr;
        EnumWindows(FindBox, reinterpret_cast<LPARAM>(&box));
        if (box) {
          texts_.push_back(MessageBoxText(box));
          PressButton(box, IDOK);
          while (IsWindow(box)) Sleep(5);
        }
        Sleep(5);
      }
    });
  }
  ~ErrorBoxes() { Stop(); }
  const std::vector<std::string>& Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    return texts_;
  }

 private:
  static BOOL CALLBACK FindBox(HWND window, LPARAM found) {
    // Only the boxes' own threads are asked for a caption: a window of a thread that is
    // not pumping messages would not answer.
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    char name[16] = {}, caption[32] = {};
    GetClassNameA(window, name, sizeof name);
    if (pid != GetCurrentProcessId() || std::string(name) != "#32770") return TRUE;
    GetWindowTextA(window, caption, sizeof caption);
    if (std::string(caption) != "ERROR : Error" || !IsWindowVisible(window)) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }

  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::vector<std::string> texts_;
};

TEST_F(NetworkTest, CallsWithoutSuchAConnectionAreRefused) {
  char buffer[16] = {};
  // Before any session, and with no lock made yet.
  EXPECT_EQ(SendToPeer(0, buffer, 1), -1);
  EXPECT_EQ(ReceiveFromPeer(0, buffer, 1), -1);
  EXPECT_EQ(GetNetworkState(), 0);

  OpenServer();
  Connect();
  ASSERT_TRUE(WaitForPeer(0));
  EXPECT_EQ(GetNetworkState(), 1);
  struct Case {
    int peer, count, sent, received;
  };
  const Case cases[] = {
      {5, 1, -1, -1},       // past the last peer
      {-1, 1, -1, -1},      // before the first
      {1, 1, -1, -1},       // not connected
      {0, 0, 0, 0},         // nothing asked
      {0, -1, 0, 0},        // a negative count moves nothing
      {0, INT_MIN, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SendToPeer(c.peer, buffer, c.count), c.sent) << c.peer << " " << c.count;
    EXPECT_EQ(ReceiveFromPeer(c.peer, buffer, c.count), c.received) << c.peer << " " << c.count;
  }
  // Nothing is pending yet.
  EXPECT_EQ(ReceiveFromPeer(0, buffer, sizeof buffer), 0);

  EXPECT_EQ(CloseNetwork(), 1);
  EXPECT_EQ(GetNetworkState(), 0);
  EXPECT_EQ(SendToPeer(0, buffer, 1), -1);
  EXPECT_EQ(ReceiveFromPeer(0, buffer, 1), -1);
  EXPECT_EQ(CloseNetwork(), 1);
}

TEST_F(NetworkTest, AServerThatCannotListenShowsWhyAndOpensNothing) {
  g_errorLevel = 1;
  ErrorBoxes boxes;
  // The port is taken.
  const SOCKET holder = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  bind(holder, reinterpret_cast<sockaddr*>(&address), sizeof address);
  listen(holder, 1);
  int length = sizeof address;
  getsockname(holder, reinterpret_cast<sockaddr*>(&address), &length);
  clients_.push_back(holder);
  EXPECT_EQ(OpenNetwork(nullptr, ntohs(address.sin_port)), 0);
  EXPECT_EQ(GetNetworkState(), 0);
  EXPECT_EQ(SendToPeer(0, "x", 1), -1);
  // Without Windows Sockets a server fails silently.
  ShutdownWinSock();
  EXPECT_EQ(OpenNetwork(nullptr, FreePort()), 0);
  EXPECT_EQ(InitWinSock(0x101), 1);
  const std::vector<std::string> texts = boxes.Stop();
  EXPECT_EQ(texts, std::vector<std::string>{"WSAEADDRINUSE アドレスがすでに使用中です"});
}

TEST_F(NetworkTest, AFullRingQueuesWhatFitsAndThePeerGetsExactlyThat) {
  OpenServer();
  const SOCKET client = Connect();
  ASSERT_TRUE(WaitForPeer(0));
  std::vector<char> data(10000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7 + i / 256);
  // An empty ring holds one byte less than its size.
  ASSERT_EQ(SendToPeer(0, data.data(), 10000), 8191);
  EXPECT_EQ(ReceiveExactly(client, 8191), std::string(data.begin(), data.begin() + 8191));
  // Nothing more follows.
  u_long on = 1;
  ioctlsocket(client, FIONBIO, &on);
  Sleep(50);
  char extra;
  EXPECT_EQ(recv(client, &extra, 1, 0), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
}

TEST_F(NetworkTest, TheRefusalOfExtraPeersIsShownOncePerSession) {
  g_errorLevel = 1;
  ErrorBoxes boxes;
  OpenServer();
  for (int peer = 0; peer < 5; ++peer) {
    Connect();
    ASSERT_TRUE(WaitForPeer(peer));
  }
  // Two more: both are accepted and closed at once.
  for (int extra = 0; extra < 2; ++extra) {
    const SOCKET s = Connect();
    char byte;
    EXPECT_LE(recv(s, &byte, 1, 0), 0);
  }
  // The five are unaffected.
  for (int peer = 0; peer < 5; ++peer) EXPECT_EQ(SendToPeer(peer, "ping", 4), 4);
  for (int peer = 0; peer < 5; ++peer) EXPECT_EQ(ReceiveExactly(clients_[peer], 4), "ping");
  EXPECT_EQ(CloseNetwork(), 1);
  const std::vector<std::string>& texts = boxes.Stop();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], "クライアントの接続数が最大数を超えました");
}

// The worker's message box is owned by the frame window, whose thread must answer it: a
// close on that thread waits for the worker without blocking the box.
TEST_F(NetworkTest, ACloseOnTheWindowThreadWaitsOutTheWorkersBox) {
  g_errorLevel = 1;
  HWND frame = CreateWindowA("STATIC", "frame", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                             nullptr, nullptr);
  ASSERT_NE(frame, nullptr);
  const HWND saved = g_frameWindow;
  g_frameWindow = frame;
  ErrorBoxes boxes;
  OpenServer();
  for (int peer = 0; peer < 5; ++peer) {
    Connect();
    ASSERT_TRUE(WaitForPeer(peer));
  }
  const SOCKET sixth = Connect();
  char byte;
  EXPECT_LE(recv(sixth, &byte, 1, 0), 0);
  // The refusal's box is up (or about to be) while this thread closes.
  std::atomic<bool> closed{false};
  std::thread watchdog([&] {
    for (int i = 0; i < 1000 && !closed; ++i) Sleep(10);
    if (!closed) {
      ADD_FAILURE() << "CloseNetwork did not return";
      fflush(stdout);
      TerminateProcess(GetCurrentProcess(), 1);
    }
  });
  EXPECT_EQ(CloseNetwork(), 1);
  closed = true;
  watchdog.join();
  EXPECT_EQ(boxes.Stop().size(), 1u);
  g_frameWindow = saved;
  DestroyWindow(frame);
}

// The texts, checked as Unicode after conversion from code page 932.
std::wstring FromCp932(const char* text) {
  wchar_t wide[256];
  const int n = MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, text, -1, wide, 256);
  return n > 0 ? std::wstring(wide, n - 1) : L"<invalid>";
}

TEST(WinSockErrors, FiftyCodesEachWithItsNameAndTheGivenTexts) {
#define NET_ERROR_NAME(code, description) #code,
  const std::string names[] = {WINSOCK_ERROR_LIST(NET_ERROR_NAME)};
#undef NET_ERROR_NAME
  ASSERT_EQ(g_winSockErrorTextCount, 50);
  std::set<int> codes;
  for (int i = 0; i < g_winSockErrorTextCount; ++i) {
    const WinSockErrorText& row = g_winSockErrorTexts[i];
    codes.insert(row.code);
    EXPECT_EQ(WinSockErrorMessage(row.code), row.text);
    // The name, a blank and a description that is valid code page 932.
    const std::string text = row.text;
    EXPECT_EQ(text.substr(0, names[i].size() + 1), names[i] + " ");
    EXPECT_GT(text.size(), names[i].size() + 1) << names[i];
    EXPECT_NE(FromCp932(row.text), L"<invalid>") << names[i];
  }
  EXPECT_EQ(codes.size(), 50u);
  EXPECT_EQ(g_winSockErrorTexts[0].code, WSAEINTR);
  EXPECT_EQ(g_winSockErrorTexts[49].code, WSANO_DATA);
  const struct {
    int code;
    const wchar_t* text;
  } given[] = {
      {WSAEADDRINUSE, L"WSAEADDRINUSE アドレスがすでに使用中です"},
      {WSAECONNREFUSED, L"WSAECONNREFUSED 接続が拒否されました"},
      {WSAECONNRESET, L"WSAECONNRESET ピア側での接続がリセットされました"},
      {WSAETIMEDOUT, L"WSAETIMEDOUT 接続タイムアウトが発生しました"},
      {WSAENOTCONN, L"WSAENOTCONN ソケットが接続されていません"},
      {WSAEHOSTUNREACH, L"WSAEHOSTUNREACH ホストへの到達経路が見つかりません"},
      {WSAENETUNREACH, L"WSAENETUNREACH ネットワークが到達できません"},
      {WSANOTINITIALISED, L"WSANOTINITIALISED Winsockが初期化されていません"},
      {WSAHOST_NOT_FOUND, L"WSAHOST_NOT_FOUND ホストが見つかりません"},
      {WSAEWOULDBLOCK, L"WSAEWOULDBLOCK 操作がブロックされます"},
      {WSAEINTR, L"WSAEINTR 中止命令により中断しました"},
  };
  for (const auto& g : given) EXPECT_EQ(FromCp932(WinSockErrorMessage(g.code)), g.text);
  EXPECT_EQ(FromCp932(WinSockErrorMessage(0)), L"未定義エラー");
  EXPECT_EQ(FromCp932(WinSockErrorMessage(WSAEDISCON)), L"未定義エラー");
}
}  // namespace
