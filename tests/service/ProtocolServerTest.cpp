/*
 * Drives the protocol server over real loopback sockets. Server runs acceptor, connections and
 * packet handler on a loop thread of its own, and FakeSource supplies the answers; Client sends
 * raw 24-byte requests built by Request() and reads what comes back. Time for the idle check and
 * the refusal log comes from TestClock, which the tests move through Server::Advance(). The source
 * is declared before the server that uses it, so it outlives the handler that refers to it.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <filesystem>
#include <future>
#include <mutex>
#include <thread>

#include "foundation/ByteOrder.h"
#include "platform/ThreadTimers.h"
#include "service/ProtocolServer.h"
#include "service/ServiceLoop.h"
#include "tests/service/ServiceTestSupport.h"
#include "tests/support/TempFolder.h"
#include "zezadurar/APSrvProxy.h"

namespace ost {
namespace {

using Bytes = std::vector<uint8_t>;

class FakeSource : public IServiceStatusSource {
 public:
  SAPStatusBody Status() override { return {busy ? kServiceStateBusy : kServiceStateIdle, 1, 8, 3}; }
  std::vector<SAPTaskErrorLog> ErrorRecords() override {
    // While hold is set the call blocks here until Release(), which keeps a request unfinished for
    // as long as a test needs. With hold false, the default, the wait returns at once.
    std::unique_lock lock(m);
    cv.wait(lock, [&] { return !hold; });
    std::vector<SAPTaskErrorLog> records(recordCount);
    for (size_t i = 0; i < records.size(); ++i) records[i].taskNo = static_cast<uint32_t>(i % 50);
    return records;
  }
  bool ResetCaches() override { return true; }
  void Release() {
    std::lock_guard lock(m);
    hold = false;
    cv.notify_all();
  }
  std::atomic<bool> busy{false};
  size_t recordCount = 0;
  std::mutex m;
  std::condition_variable cv;
  bool hold = false;
};

// A clock that only the test moves: the loop thread waits for its messages in real time, and
// its timers fire when the test has moved the clock past their time.
class TestClock final : public IClock {
 public:
  uint64_t NowMs() const override { return now_.load(); }
  void SleepMs(uint64_t) override {}
  bool SleepMovesTime() const override { return false; }
  void Advance(uint64_t ms) { now_.fetch_add(ms); }

 private:
  std::atomic<uint64_t> now_{0};
};

// The server on a loop thread of its own, with a test clock for the idle check.
class Server {
 public:
  explicit Server(
      FakeSource& source, PeerCheck check = [](uint32_t) { return true; })
      : handler_(source) {
    registry_[kServiceProtocolVersion] = &handler_;
    std::promise<void> ready;
    thread_ = std::thread([&] {
      // Set on the loop thread before manager and acceptor exist, so that timers they start run on
      // the test clock.
      SetThreadTimerClock(&clock_);
      loop_.Bind();
      manager_ = std::make_unique<CZRConnectionHandlerMgr>(std::make_unique<CPSReqHandlerFactory>(registry_));
      acceptor_ = std::make_unique<CZRAcceptor>(*manager_, check);
      acceptor_->Listen(test::BindLoopback(port_));
      ready.set_value();
      loop_.Run();
      // The acceptor was given a reference to the manager, so it goes first. Both are destroyed on
      // the thread that made them, after the loop has ended and before the clock is taken away.
      acceptor_.reset();
      manager_.reset();
      SetThreadTimerClock(nullptr);
    });
    // The thread's lambda captures check and ready by reference, and both are gone when the
    // constructor returns. The wait keeps them alive until the acceptor is built and listening,
    // and makes port() usable right after construction.
    ready.get_future().wait();
  }
  ~Server() {
    loop_.Quit();
    thread_.join();
  }
  uint16_t port() const { return port_; }
  void Advance(uint64_t ms) {
    loop_.Send([&] { clock_.Advance(ms); });
    loop_.Send([] {});  // a round in which the due timer runs
  }
  // The manager is used on the loop thread, so the count is taken there. Send() returns after the
  // closure has run, which is what makes the reference to the local n valid.
  size_t Connections() {
    size_t n = 0;
    loop_.Send([&] { n = manager_->Count(); });
    return n;
  }

 private:
  CPSPacketHandlerR010000 handler_;
  PacketHandlerRegistry registry_;
  TestClock clock_;
  CServiceLoop loop_;
  std::unique_ptr<CZRConnectionHandlerMgr> manager_;
  std::unique_ptr<CZRAcceptor> acceptor_;
  uint16_t port_ = 0;
  std::thread thread_;
};

class Client {
 public:
  explicit Client(uint16_t port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    timeval wait{10, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  }
  ~Client() { ::close(fd_); }
  bool connected() const { return connected_; }
  // MSG_NOSIGNAL turns a send on a connection the server has already closed into an error; without
  // it SIGPIPE would end the test program.
  void Send(const Bytes& b) { ::send(fd_, b.data(), b.size(), MSG_NOSIGNAL); }
  // Exactly n bytes, or what came before the connection ended.
  Bytes Receive(size_t n) {
    Bytes b(n);
    size_t got = 0;
    // TCP may hand over a reply in pieces, so recv() is repeated. The ten-second receive timeout
    // ends the loop as a closed connection does, and callers notice either by the short result.
    while (got < n) {
      const ssize_t r = ::recv(fd_, b.data() + got, n - got, 0);
      if (r <= 0) break;
      got += static_cast<size_t>(r);
    }
    b.resize(got);
    return b;
  }
  // True when the service closed the connection without sending anything more (a close with
  // unread request bytes arrives as a reset).
  bool ClosedByPeer() {
    uint8_t byte;
    // A timeout also gives -1, but with a different errno, so a connection that merely stays
    // silent is not taken for a closed one.
    const ssize_t n = ::recv(fd_, &byte, 1, 0);
    return n == 0 || (n < 0 && errno == ECONNRESET);
  }

 private:
  int fd_;
  bool connected_;
};

// Layout, big-endian: length in bytes 0 to 7, version at 8, sequence at 12, command at 16; the
// last four bytes stay zero. The length is only what the header claims, since 24 bytes are built
// whatever it says.
Bytes Request(uint32_t command, uint32_t sequence = 0, uint64_t length = 24,
              uint32_t version = kServiceProtocolVersion) {
  Bytes b(24, 0);
  StoreBE64(&b[0], length);
  StoreBE32(&b[8], version);
  StoreBE32(&b[12], sequence);
  StoreBE32(&b[16], command);
  return b;
}

TEST(ProtocolServer, KeepAliveAndStatus) {
  FakeSource source;
  Server server(source);
  Client client(server.port());
  ASSERT_TRUE(client.connected());
  client.Send(Request(kServiceKeepAlive, 41));
  EXPECT_EQ(client.Receive(24), ComposeKeepAliveReply(41));
  client.Send(Request(kServiceStatus));
  EXPECT_EQ(client.Receive(48), ComposeStatusReply(0, {2, 1, 8, 3}));
  source.busy = true;
  client.Send(Request(kServiceStatus));
  EXPECT_EQ(LoadBE32(&client.Receive(48)[32]), 1u);
}

// The source offers 1200 records; the reply's count at offset 32 has to be the cap of 1000, and
// the reply must arrive in full.
TEST(ProtocolServer, ErrorLogIsAlwaysWholeAndAtMostAThousand) {
  FakeSource source;
  source.recordCount = 1200;
  Server server(source);
  Client client(server.port());
  client.Send(Request(kServiceErrorLog));
  const Bytes reply = client.Receive(608040);
  ASSERT_EQ(reply.size(), 608040u);
  EXPECT_EQ(LoadBE32(&reply[32]), 1000u);
}

TEST(ProtocolServer, RefusedRequestsCloseWithoutAReply) {
  // Each case is wrong in one field, so a close can be traced to that field. The loop opens a new
  // client for each case because a refusal ends the connection.
  const std::pair<const char*, Bytes> cases[] = {
      {"length 25", Request(kServiceKeepAlive, 0, 25)},
      {"version 2", Request(kServiceKeepAlive, 0, 24, 0x02000000)},
      {"command 5", Request(5)},
  };
  FakeSource source;
  Server server(source);
  for (const auto& [what, request] : cases) {
    Client client(server.port());
    client.Send(request);
    EXPECT_TRUE(client.ClosedByPeer()) << what;
  }
}

TEST(ProtocolServer, PiecesAndRequestsBackToBack) {
  FakeSource source;
  Server server(source);
  Client client(server.port());
  const Bytes request = Request(kServiceKeepAlive, 7);
  // The cuts fall after byte 3, inside the length, and after byte 13, inside the sequence number.
  // The pauses let the pieces reach the server one by one; without them TCP could join them.
  client.Send(Bytes(request.begin(), request.begin() + 3));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  client.Send(Bytes(request.begin() + 3, request.begin() + 13));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  client.Send(Bytes(request.begin() + 13, request.end()));
  EXPECT_EQ(client.Receive(24), ComposeKeepAliveReply(7));
  // Two requests in one send of 48 bytes: the second must not be lost with the first, and the
  // replies come in the order of the requests.
  Bytes two = Request(kServiceStatus, 1);
  const Bytes second = Request(kServiceKeepAlive, 2);
  two.insert(two.end(), second.begin(), second.end());
  client.Send(two);
  EXPECT_EQ(client.Receive(48), ComposeStatusReply(1, {2, 1, 8, 3}));
  EXPECT_EQ(client.Receive(24), ComposeKeepAliveReply(2));
}

TEST(ProtocolServer, IdleConnectionsCloseAtTheCheckAfterSixtySeconds) {
  FakeSource source;
  Server server(source);
  Client idle(server.port());
  Client busy(server.port());
  idle.Send(Request(kServiceKeepAlive));
  ASSERT_EQ(idle.Receive(24).size(), 24u);
  server.Advance(150000);
  busy.Send(Request(kServiceKeepAlive));
  ASSERT_EQ(busy.Receive(24).size(), 24u);
  server.Advance(30000);  // the check at 180 s: idle for 180 s, busy for 30 s
  EXPECT_TRUE(idle.ClosedByPeer());
  busy.Send(Request(kServiceKeepAlive, 3));
  EXPECT_EQ(busy.Receive(24), ComposeKeepAliveReply(3)) << "a request 30 s before the check keeps it";
  // The next check is at 360 s. The last request of busy was at 180 s, so it has been idle for 180
  // s and goes as well.
  server.Advance(180000);
  EXPECT_TRUE(busy.ClosedByPeer());
  EXPECT_EQ(server.Connections(), 0u);
}

TEST(ProtocolServer, ConnectionsAreCapped) {
  FakeSource source;
  Server server(source);
  std::vector<std::unique_ptr<Client>> clients;
  for (size_t i = 0; i < kMaxConnections; ++i) {
    clients.push_back(std::make_unique<Client>(server.port()));
    clients.back()->Send(Request(kServiceKeepAlive));
    // connect() can succeed before the server has accepted, so the reply is awaited to be sure
    // that this connection holds one of the places.
    ASSERT_EQ(clients.back()->Receive(24).size(), 24u) << i;
  }
  Client refused(server.port());
  EXPECT_TRUE(refused.ClosedByPeer());
  clients.pop_back();
  // The place is free once the server has noticed the close, which can be later than the client's
  // close().
  ASSERT_TRUE(test::WaitFor([&] { return server.Connections() < kMaxConnections; }));
  Client later(server.port());
  later.Send(Request(kServiceKeepAlive));
  EXPECT_EQ(later.Receive(24).size(), 24u);
}

TEST(ProtocolServer, StrangersAreClosedUnanswered) {
  FakeSource source;
  Server server(source, [](uint32_t) { return false; });
  Client client(server.port());
  client.Send(Request(kServiceKeepAlive));
  EXPECT_TRUE(client.ClosedByPeer());
  EXPECT_TRUE(IsPeerAllowedByDefault(0));
  EXPECT_TRUE(IsPeerAllowedByDefault(::geteuid()));
  // Group membership counts by the user's groups, primary or not.
  EXPECT_TRUE(UserIsInGroup(0, 0));
  EXPECT_FALSE(UserIsInGroup(65534, 0));
  EXPECT_FALSE(UserIsInGroup(4000000000u, 0)) << "no such user";
}

TEST(RefusalLog, OneLineAUserAMinuteWithTheCountOfTheOthers) {
  struct Step {
    uint32_t uid;
    uint64_t atMs;
    bool logged;
    uint32_t others;
  };
  // Traced for user 1000: the line at 0 opens a minute, 10 and 59999 are held back, and 60000 is
  // exactly a minute on, so it logs with 2 others. 60001 is held back and reported as 1 at 200000.
  // User 1001 has a minute of its own, and so has the unknown user.
  const Step steps[] = {
      {1000, 0, true, 0},      {1000, 10, false, 0},           {1000, 59999, false, 0},         {1001, 59999, true, 0},
      {1000, 60000, true, 2},  {1000, 60001, false, 0},        {1001, 200000, true, 0},         {1000, 200000, true, 1},
      {1000, 260000, true, 0}, {kUnknownPeerUser, 0, true, 0}, {kUnknownPeerUser, 1, false, 0},
  };
  CRefusalLog log;
  for (const Step& step : steps) {
    // Preset to a value no step expects, so a call that leaves it untouched is caught; a held-back
    // call has to set it to 0.
    uint32_t others = 99;
    EXPECT_EQ(log.ShouldLog(step.uid, step.atMs, others), step.logged) << step.uid << " at " << step.atMs;
    EXPECT_EQ(others, step.others) << step.uid << " at " << step.atMs;
  }
  // Many users at once: the table stays bounded, and each new user still gets its line.
  CRefusalLog many;
  uint32_t others = 0;
  // The time stays at 5, so no user's minute has run out; the table can keep within its limit only
  // by forgetting users whose minute is still running.
  for (uint32_t uid = 0; uid < 3 * kMaxRefusalUsers; ++uid) EXPECT_TRUE(many.ShouldLog(uid, 5, others));
  EXPECT_LE(many.UserCount(), kMaxRefusalUsers);
}

// Eight clients of a refused user churn for a minute and more: a line when they start, and one
// with the count when the minute has passed.
TEST(ProtocolServer, RefusalsAreLoggedOnceAMinutePerUser) {
  test::TempFolder shared("refusals");
  ASSERT_TRUE(shared.ok());
  std::filesystem::create_directories(shared.path() + "/Log");
  test::ScopedLog log(shared.path());
  FakeSource source;
  Server server(source, [](uint32_t) { return false; });
  int refused = 0;
  // 62 rounds of 8 make 496 refusals. The first is logged at 0 s and the next line falls due at 60
  // s, covering the other 479 of the first 480. The 15 after it bring no further line.
  for (int second = 0; second <= 61; ++second) {
    for (int client = 0; client < 8; ++client) {
      Client c(server.port());
      EXPECT_TRUE(c.ClosedByPeer());
      ++refused;
    }
    server.Advance(1000);
  }
  CLSLogSystem::Instance().Close();
  const std::string text = test::ReadLogText(shared.path() + "/Log");
  size_t lines = 0;
  for (size_t at = text.find("has been refused"); at != std::string::npos; at = text.find("has been refused", at + 1))
    ++lines;
  EXPECT_EQ(lines, 2u) << text;
  const std::string user =
      "(user " + std::to_string(::geteuid()) + ") has been refused: its user may not use the service.";
  EXPECT_NE(text.find(user + "\r\n"), std::string::npos) << text;
  // The second line, a minute after the first, counts every refusal in between.
  EXPECT_NE(text.find(user + " " + std::to_string(60 * 8 - 1) + " more connections of that user were refused"),
            std::string::npos)
      << text;
  EXPECT_EQ(refused, 62 * 8);
}

TEST(ProtocolServer, APeerThatLeavesDuringItsRequestIsDropped) {
  FakeSource source;
  source.hold = true;
  source.recordCount = 3;
  Server server(source);
  {
    Client client(server.port());
    client.Send(Request(kServiceErrorLog));
    ASSERT_TRUE(test::WaitFor([&] { return server.Connections() == 1; }));
  }
  // Gives the client's close time to arrive before the held request is released, so that the reply
  // meets a peer that is gone.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  source.Release();
  EXPECT_TRUE(test::WaitFor([&] { return server.Connections() == 0; }));
}

// The fake's values have to come out at the far end: 8 is the interval in its status, and answer 1
// is the true from its ResetCaches().
TEST(ProtocolServer, TheViewersClientAgainstTheServer) {
  test::TempFolder root("protocol");
  FakeSource source;
  source.recordCount = 2;
  Server server(source);
  CAPSrvProxy proxy;
  proxy.SetPort(server.port());
  ASSERT_EQ(proxy.Connect(), kProxyConnected);
  EXPECT_TRUE(proxy.KeepAlive());
  SAPStatusBody status;
  ASSERT_TRUE(proxy.GetStatus(status));
  EXPECT_EQ(status.interval, 8u);
  std::vector<SAPTaskErrorLog> records;
  ASSERT_TRUE(proxy.GetErrorLog(records));
  EXPECT_EQ(records.size(), 2u);
  int answer = 0;
  ASSERT_TRUE(proxy.ResetCaches(answer));
  EXPECT_EQ(answer, 1);
}

}  // namespace
}  // namespace ost
