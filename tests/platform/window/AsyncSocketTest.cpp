/*
 * Runs CAsyncSocket over real loopback connections and socket pairs and checks which notices reach
 * its handlers and in what order. Each Recorder appends its prefix and the notice's name to the
 * fixture's log and then runs the callback the test has set. Pump clears that log, lets the host
 * deliver messages and returns what has come since. The peers are plain descriptors driven by
 * system calls, so the test decides when bytes, a close or a reset happen.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/window/AsyncSocket.h"
#include "platform/window/HeadlessHost.h"
#include "platform/window/MessageQueue.h"

namespace ost {
namespace {

// A socket that logs what it is told and lets a test act inside each notice.
class Recorder : public CAsyncSocket {
 public:
  explicit Recorder(std::vector<std::string>& log, std::string name = "") : log_(log), name_(std::move(name)) {}
  std::function<void()> onAccept, onReceive, onClose;

 protected:
  void OnAccept(int) override { Note("accept", onAccept); }
  void OnReceive(int) override { Note("receive", onReceive); }
  void OnSend(int) override { Note("send", nullptr); }
  void OnClose(int) override { Note("close", onClose); }

 private:
  void Note(const char* what, const std::function<void()>& act) {
    // The entry is written before the callback because the callback may delete this object; no
    // member is read after it returns.
    log_.push_back(name_ + what);
    if (act) act();
  }
  std::vector<std::string>& log_;
  std::string name_;
};

// Binds to port 0, so the system picks a free port and getsockname reports which. The socket does
// not listen yet: a connect can succeed only after the caller starts listening. The caller owns
// the descriptor.
int BoundListener(uint16_t& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof a;
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
  port = ntohs(a.sin_port);
  return fd;
}

// The blocking connect completes in the listener's backlog, before anyone accepts, which is how a
// test gets two connections pending at once.
int Connect(uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 ? fd : -1;
}

// Makes a single Receive of at most `most` bytes; an error and the end of the stream both give an
// empty string.
std::string Drain(CAsyncSocket& s, size_t most) {
  std::string bytes(most, '\0');
  const ssize_t n = s.Receive(bytes.data(), most);
  bytes.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return bytes;
}

class AsyncSocketTest : public ::testing::Test {
 protected:
  // The notices of the thread until at least `expected` have come (a loopback peer's bytes may
  // take a moment to arrive; the wait is bounded), then whatever else is there.
  std::vector<std::string> Pump(size_t expected = 0) {
    // The recorders write to this same vector by reference, so clearing it makes each Pump report
    // only the notices since the last one.
    log.clear();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    host.PumpUntilIdle();
    while (log.size() < expected && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      host.PumpUntilIdle();
    }
    host.PumpUntilIdle();
    return log;
  }
  HeadlessHost host;
  std::vector<std::string> log;
};

TEST_F(AsyncSocketTest, EachEventOnceUntilItsCallAndTheCloseAfterTheBytes) {
  uint16_t port = 0;
  Recorder listener(log, "L:");
  ASSERT_TRUE(listener.Attach(BoundListener(port), FD_ACCEPT | FD_CLOSE));
  ASSERT_TRUE(listener.Listen(5));
  EXPECT_EQ(Pump(), std::vector<std::string>{});

  const int first = Connect(port);
  const int second = Connect(port);
  ASSERT_GE(first, 0);
  ASSERT_GE(second, 0);
  EXPECT_EQ(Pump(1), std::vector<std::string>{"L:accept"}) << "two pending, one notice until Accept";
  Recorder accepted(log, "S:");
  sockaddr_in peer{};
  ASSERT_TRUE(listener.Accept(accepted, &peer));
  EXPECT_EQ(peer.sin_addr.s_addr, htonl(INADDR_LOOPBACK));
  // The two notices belong to different sockets and their order is not part of the contract, so
  // they are sorted before the comparison.
  std::vector<std::string> both = Pump(2);
  std::sort(both.begin(), both.end());
  EXPECT_EQ(both, (std::vector<std::string>{"L:accept", "S:send"}))
      << "the second connection, and the accepted socket's first room to send";
  Recorder other(log, "T:");
  ASSERT_TRUE(listener.Accept(other));
  // Closed before the next pump, so the "T:" socket's own send notice must not show up in the
  // lists expected below.
  other.Close();

  ASSERT_EQ(::send(first, "0123456789", 10, 0), 10);
  EXPECT_EQ(Pump(1), std::vector<std::string>{"S:receive"});
  EXPECT_EQ(Pump(), std::vector<std::string>{}) << "unread bytes wait for Receive, they do not flood the queue";
  EXPECT_EQ(Drain(accepted, 4), "0123");
  EXPECT_EQ(Pump(1), std::vector<std::string>{"S:receive"}) << "what is left is announced again";
  // No Receive has come since the last receive notice, so these two bytes are not announced. The
  // drain then gets the 6 bytes left of the first 10 and these 2.
  ASSERT_EQ(::send(first, "ab", 2, 0), 2);
  ::close(first);
  EXPECT_EQ(Pump(1), std::vector<std::string>{"S:close"}) << "the peer's end, with reading not re-enabled";
  EXPECT_EQ(Drain(accepted, 100), "456789ab") << "the bytes stay readable";
  EXPECT_EQ(Pump(), std::vector<std::string>{}) << "nothing after the close";
  ::close(second);
}

TEST_F(AsyncSocketTest, BytesWaitingAtThePeersEndComeBeforeTheClose) {
  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
  Recorder s(log);
  // Reading three bytes per notice splits the seven into 3, 3 and 1, hence three receive notices
  // before the close.
  s.onReceive = [&] { Drain(s, 3); };
  ASSERT_TRUE(s.Attach(pair[0], FD_READ | FD_CLOSE));
  ASSERT_EQ(::send(pair[1], "abcdefg", 7, 0), 7);
  ::close(pair[1]);
  EXPECT_EQ(Pump(4), (std::vector<std::string>{"receive", "receive", "receive", "close"}));
}

TEST_F(AsyncSocketTest, ASocketClosedUnderAPendingReadHearsNothingMore) {
  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
  auto closing = std::make_unique<Recorder>(log, "old:");
  ASSERT_TRUE(closing->Attach(pair[0], FD_READ | FD_CLOSE));
  const int number = pair[0];
  ASSERT_EQ(::send(pair[1], "x", 1, 0), 1);
  MSG m;
  // PM_NOREMOVE makes the notice exist but leaves it in the queue, so the Close below runs while
  // it is still pending.
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE)) << "the read notice is queued";
  closing->Close();
  closing.reset();  // a notice that still reached it would touch freed memory
  // A new socket very likely gets the same descriptor number; it hears only its own events.
  int next[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, next), 0);
  Recorder fresh(log, "new:");
  ASSERT_TRUE(fresh.Attach(next[0], FD_READ | FD_CLOSE));
  if (next[0] != number) GTEST_LOG_(INFO) << "the descriptor number was not reused";
  EXPECT_EQ(Pump(), std::vector<std::string>{});
  ::close(pair[1]);
  ::close(next[1]);
  EXPECT_EQ(Pump(1), std::vector<std::string>{"new:close"});
}

TEST_F(AsyncSocketTest, ASocketDeletedInItsOwnNoticeAndABrokenOneStopCleanly) {
  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
  auto self = std::make_unique<Recorder>(log);
  self->onReceive = [&] { self.reset(); };  // as a connection removes itself
  ASSERT_TRUE(self->Attach(pair[0], FD_ALL_EVENTS));
  ASSERT_EQ(::send(pair[1], "x", 1, 0), 1);
  EXPECT_EQ(Pump(2), (std::vector<std::string>{"send", "receive"}));
  EXPECT_FALSE(self);
  ::close(pair[1]);

  // A reset connection with no close selected is reported ready forever: its watch must end.
  uint16_t port = 0;
  const int listening = BoundListener(port);
  ASSERT_EQ(::listen(listening, 1), 0);
  const int client = Connect(port);
  Recorder broken(log);
  ASSERT_TRUE(broken.Attach(::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC), FD_READ));
  // Lingering switched on with a time of zero makes close() send a reset instead of an orderly
  // end.
  linger reset{1, 0};
  ::setsockopt(client, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
  ::close(client);
  EXPECT_LT(host.PumpUntilIdle(), 10);
  ::close(listening);
}

}  // namespace
}  // namespace ost
