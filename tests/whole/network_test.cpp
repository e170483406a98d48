// game.exe as a TCP server and client against Python peers on 127.0.0.1
// (tests/whole/network_peer.py): byte streams both ways, the sixth client, remote closes,
// a new session over a running one, a peer that stops reading, and the shutdown. Scripts
// report through result.ini; the peer writes its verdict to peer.result.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/game_runner.h"

namespace {
const char kReport[] =
    "int report(char *key, int value) { return ini_seti(\"R\", key, value, \".\\\\result.ini\"); }\n"
    "int setting(char *key) { return ini_geti(\"N\", key, 0, \".\\\\net.ini\"); }\n";

// A port that nothing listens on at the moment it is asked for.
int FreePort() {
  WSADATA data;
  WSAStartup(0x101, &data);
  const SOCKET probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
  int length = sizeof address;
  getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  closesocket(probe);
  WSACleanup();
  return ntohs(address.sin_port);
}

// The Unix path of a Z: path.
std::string UnixPath(const std::string& windows_path) {
  std::string path = windows_path.substr(2);
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

// A game folder with the network on, its main script, and a peer beside it.
class NetGame {
 public:
  explicit NetGame(const std::string& name)
      : folder_(name) {
    folder_.Write("configure.cfg", TestSettings("FileSystem=3\r\n", "[System]\r\nNet=1\r\n"));
    folder_.Write("game\\builtins.h", ReadWholeFile(HostPath(GAME_SCRIPT_HEADER)));
  }
  ~NetGame() {
    // The game first, so that a peer waiting for it ends by itself.
    if (process_.running()) process_.Kill();
    WaitForPeer(10000);
  }
  void Script(const std::string& text) {
    folder_.Write("game\\main.c", "#include \"builtins.h\"\n" + std::string(kReport) + text);
  }
  void Settings(const std::string& lines) { folder_.Write("net.ini", "[N]\r\n" + lines); }
  bool Start() { return process_.Start(folder_); }
  GameProcess& process() { return process_; }

  // Starts the Python peer in one of its modes (see network_peer.py).
  bool StartPeer(const std::string& arguments) {
    std::string command = std::string(GAME_PYTHON) + " " GAME_SOURCE_DIR
                          "/tests/whole/network_peer.py " + UnixPath(folder_.path()) + " " +
                          arguments;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    // A Unix program: Wine gives no handle to wait on, so the peer reports by file.
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info)) {
      return false;
    }
    if (info.hProcess) CloseHandle(info.hProcess);
    if (info.hThread) CloseHandle(info.hThread);
    peer_started_ = true;
    return true;
  }
  // The peer's verdict ("ok" or "fail: ..."), waiting up to timeout_ms for it.
  std::string WaitForPeer(DWORD timeout_ms = 30000) {
    if (!peer_started_) return "no peer";
    const DWORD start = GetTickCount();
    while (!folder_.Exists("peer.result") && GetTickCount() - start < timeout_ms) Sleep(20);
    const std::string verdict = folder_.Read("peer.result");
    return verdict.empty() ? "no verdict; see " + UnixPath(folder_.File("peer.log")) : verdict;
  }
  // A file the peer writes, waiting up to timeout_ms for it.
  std::string WaitForPeerFile(const std::string& name, DWORD timeout_ms = 10000) {
    const DWORD start = GetTickCount();
    while (!folder_.Exists(name) && GetTickCount() - start < timeout_ms) Sleep(20);
    return folder_.Read(name);
  }
  // A value the script reported, or -1 when it is missing.
  int Result(const std::string& key) const {
    return ::Result(folder_, key);
  }

 private:
  GameFolder folder_;
  GameProcess process_;
  bool peer_started_ = false;
};

// An echo server for five peers: each peer's bytes go back to it as they come. It ends
// when all five have been seen and closed again.
const char kEchoServer[] = R"(
char buffer[40960];
int held[5];
int offset[5];
int seen[5];
int closed[5];
int total[5];
int main()
{
	int p;
	int n;
	int done;
	int least;
	int most;
	report("open", net_open(0, setting("port")));
	report("state", net_state());
	setcount(0, 0);
	done = 0;
	while (done < 5 && getcount(0) < 40000) {
		for (p = 0; p < 5; p++) {
			if (held[p] == 0 && !closed[p]) {
				n = net_recv(p, buffer + p * 8192, 8192);
				if (n > 0) {
					held[p] = n;
					offset[p] = 0;
					seen[p] = 1;
					total[p] += n;
				} else if (n < 0 && seen[p]) {
					closed[p] = 1;
					done++;
				}
			}
			if (held[p] > 0) {
				n = net_send(p, buffer + p * 8192 + offset[p], held[p]);
				if (n > 0) {
					offset[p] += n;
					held[p] -= n;
				}
			}
		}
	}
	least = total[0];
	most = total[0];
	for (p = 1; p < 5; p++) {
		if (total[p] < least) least = total[p];
		if (total[p] > most) most = total[p];
	}
	report("closed", done);
	report("least", least);
	report("most", most);
	exit();
	return 0;
}
)";

TEST(Network, AServerEchoesFivePeersAndRefusesASixth) {
  NetGame game("Network.FivePeers");
  const int port = FreePort();
  const int bytes = 300000;
  game.Settings("port=" + std::to_string(port) + "\r\n");
  game.Script(kEchoServer);
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(game.StartPeer("five " + std::to_string(port) + " " + std::to_string(bytes)));
  EXPECT_EQ(game.WaitForPeer(), "ok");
  EXPECT_EQ(game.process().WaitForExit(), 0);
  EXPECT_EQ(game.Result("open"), 1);
  EXPECT_EQ(game.Result("state"), 1);
  // Every peer's stream was echoed whole (the first round trip is 100 bytes), and each one
  // was seen to close.
  EXPECT_EQ(game.Result("closed"), 5);
  EXPECT_EQ(game.Result("least"), bytes + 100);
  EXPECT_EQ(game.Result("most"), bytes + 100);
}

TEST(Network, BytesOfAClosedPeerStayReadableUntilTaken) {
  NetGame game("Network.SendAndClose");
  const int port = FreePort();
  // More than a ring holds: the rest waits in the socket after the close.
  const int bytes = 20000;
  game.Settings("port=" + std::to_string(port) + "\r\n");
  game.Script(R"(
char buffer[8192];
int main()
{
	int n;
	int i;
	int total;
	int wrong;
	report("open", net_open(0, setting("port")));
	setcount(0, 0);
	while (net_recv(0, buffer, 0) < 0 && getcount(0) < 20000) sleep(5);
	sleep(500);
	total = 0;
	wrong = 0;
	n = 0;
	while (n >= 0 && getcount(0) < 30000) {
		n = net_recv(0, buffer, 8192);
		for (i = 0; i < n; i++) {
			if ((buffer[i] & 255) != (total + i) % 251) wrong++;
		}
		if (n > 0) total += n;
		else sleep(5);
	}
	report("total", total);
	report("wrong", wrong);
	report("last", n);
	exit();
	return 0;
}
)");
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(game.StartPeer("sendclose " + std::to_string(port) + " " + std::to_string(bytes)));
  EXPECT_EQ(game.WaitForPeer(), "ok");
  EXPECT_EQ(game.process().WaitForExit(), 0);
  EXPECT_EQ(game.Result("open"), 1);
  EXPECT_EQ(game.Result("total"), bytes);
  EXPECT_EQ(game.Result("wrong"), 0);
  EXPECT_EQ(game.Result("last"), -1);
}

TEST(Network, ANewServerClosesThePeersOfTheOldAndTheExitClosesItsOwn) {
  NetGame game("Network.Reopen");
  const int first = FreePort();
  int second = FreePort();
  while (second == first) second = FreePort();
  game.Settings("first=" + std::to_string(first) + "\r\nsecond=" + std::to_string(second) +
                "\r\n");
  // The script ends with a peer still connected: the runtime's shutdown ends the worker.
  game.Script(R"(
char buffer[16];
int main()
{
	report("first", net_open(0, setting("first")));
	setcount(0, 0);
	while (net_recv(0, buffer, 0) < 0 && getcount(0) < 20000) sleep(5);
	report("second", net_open(0, setting("second")));
	while (net_recv(0, buffer, 0) < 0 && getcount(0) < 20000) sleep(5);
	report("connected", net_recv(0, buffer, 0));
	exit();
	return 0;
}
)");
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(game.StartPeer("reopen " + std::to_string(first) + " " + std::to_string(second)));
  EXPECT_EQ(game.WaitForPeer(), "ok");
  EXPECT_EQ(game.process().WaitForExit(), 0);
  EXPECT_EQ(game.Result("first"), 1);
  EXPECT_EQ(game.Result("second"), 1);
  EXPECT_EQ(game.Result("connected"), 0);
}

TEST(Network, AClientConnectsEchoesWithAnyPeerNumberAndEndsAfterTheLastByte) {
  NetGame game("Network.Client");
  const int bytes = 200000;
  const int tail = 1000;
  ASSERT_TRUE(game.StartPeer("server " + std::to_string(bytes) + " " + std::to_string(tail)));
  const std::string port = game.WaitForPeerFile("peer.port");
  ASSERT_FALSE(port.empty()) << game.WaitForPeer(0);
  game.Settings("port=" + port + "\r\nbytes=" + std::to_string(bytes) + "\r\n");
  // The peer keeps the connection pending until the script has seen state 2.
  game.Script(R"(
char buffer[8192];
int main()
{
	int state;
	int total;
	int n;
	int k;
	int offset;
	report("open", net_open("127.0.0.1", setting("port")));
	setcount(0, 0);
	state = net_state();
	if (state == 2) report("saw2", 1);
	while (state == 2 && getcount(0) < 20000) {
		sleep(5);
		state = net_state();
	}
	report("connected", state);
	total = 0;
	n = 0;
	while (total < setting("bytes") && n >= 0 && getcount(0) < 40000) {
		n = net_recv(3, buffer, 8192);
		offset = 0;
		while (offset < n) {
			k = net_send(-7, buffer + offset, n - offset);
			if (k < 0) break;
			offset += k;
		}
		if (n > 0) total += n;
	}
	report("echoed", total);
	while (net_recv(0, buffer, 1) == 0 && getcount(0) < 40000) sleep(1);
	sleep(300);
	report("pending_state", net_state());
	report("rest", net_recv(0, buffer, 8192));
	state = net_state();
	while (state != 0 && getcount(0) < 40000) {
		sleep(5);
		state = net_state();
	}
	report("final_state", state);
	report("after", net_recv(0, buffer, 1));
	exit();
	return 0;
}
)");
  ASSERT_TRUE(game.Start());
  EXPECT_EQ(game.WaitForPeer(), "ok");
  EXPECT_EQ(game.process().WaitForExit(), 0);
  EXPECT_EQ(game.Result("open"), 1);
  EXPECT_EQ(game.Result("saw2"), 1);
  EXPECT_EQ(game.Result("connected"), 1);
  EXPECT_EQ(game.Result("echoed"), bytes);
  // The server has closed, but bytes still wait: the connection holds until they are taken.
  EXPECT_EQ(game.Result("pending_state"), 1);
  EXPECT_EQ(game.Result("rest"), tail - 1);
  EXPECT_EQ(game.Result("final_state"), 0);
  EXPECT_EQ(game.Result("after"), -1);
}

TEST(Network, AClientOfNoServerOrAnUnknownHostEndsInStateZero) {
  NetGame game("Network.ClientFails");
  game.Settings("port=" + std::to_string(FreePort()) + "\r\n");
  game.Script(R"(
char buffer[16];
int wait_for_end()
{
	int state;
	setcount(0, 0);
	state = net_state();
	while (state != 0 && getcount(0) < 20000) {
		sleep(5);
		state = net_state();
	}
	return state;
}
int main()
{
	report("refused_open", net_open("127.0.0.1", setting("port")));
	report("refused_state", wait_for_end());
	report("refused_send", net_send(0, buffer, 1));
	report("unknown_open", net_open("no-such-host.invalid", setting("port")));
	report("unknown_state", wait_for_end());
	report("unknown_recv", net_recv(0, buffer, 1));
	exit();
	return 0;
}
)");
  ASSERT_TRUE(game.Start());
  EXPECT_EQ(game.process().WaitForExit(30000), 0);
  EXPECT_EQ(game.Result("refused_open"), 1);
  EXPECT_EQ(game.Result("refused_state"), 0);
  EXPECT_EQ(game.Result("refused_send"), -1);
  EXPECT_EQ(game.Result("unknown_open"), 1);
  EXPECT_EQ(game.Result("unknown_state"), 0);
  EXPECT_EQ(game.Result("unknown_recv"), -1);
}

TEST(Network, APeerThatStopsReadingStopsNeitherTheScriptNorTheClose) {
  NetGame game("Network.StalledPeer");
  const int port = FreePort();
  game.Settings("port=" + std::to_string(port) + "\r\n");
  // The script sends until its ring has stayed full for a second, then closes.
  game.Script(R"(
char buffer[8192];
int main()
{
	int k;
	int sent;
	int turns;
	int full_since;
	int stuck;
	int t;
	report("open", net_open(0, setting("port")));
	setcount(0, 0);
	while (net_recv(0, buffer, 0) < 0 && getcount(0) < 20000) sleep(5);
	sent = 0;
	turns = 0;
	stuck = 0;
	full_since = -1;
	while (!stuck && getcount(0) < 30000) {
		k = net_send(0, buffer, 8192);
		turns++;
		if (k > 0) {
			sent += k;
			full_since = -1;
		} else if (full_since < 0) {
			full_since = getcount(0);
		} else if (getcount(0) - full_since > 1000) {
			stuck = 1;
		}
	}
	report("stuck", stuck);
	report("sent", sent);
	report("turns", turns);
	t = getcount(0);
	net_close();
	report("close_ms", getcount(0) - t);
	report("done", 1);
	exit();
	return 0;
}
)");
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(game.StartPeer("stall " + std::to_string(port)));
  EXPECT_EQ(game.process().WaitForExit(20000), 0);
  EXPECT_EQ(game.WaitForPeer(), "ok");
  EXPECT_EQ(game.Result("open"), 1);
  EXPECT_EQ(game.Result("stuck"), 1);
  EXPECT_GT(game.Result("sent"), 8191);
  // The script went on calling builtins while the ring stayed full.
  EXPECT_GT(game.Result("turns"), 100);
  const int close_ms = game.Result("close_ms");
  EXPECT_GE(close_ms, 0);
  EXPECT_LT(close_ms, 1000);
}
}  // namespace
