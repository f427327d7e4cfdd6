/*
 * Exercises the local channel between viewers: its private folder, its named locks, and the
 * messages that pass over a Unix socket. In the exchange tests the server runs on the test's own
 * thread and handles peers only inside ServePending, so a sender that waits for its answer needs a
 * second thread. Raw sockets stand in for bad peers, because they can write bytes that break the
 * wire format. Each test works in its own temporary folder, so a name locked or bound in one is
 * free in the next.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>

#include "app/startup/ViewerChannel.h"
#include "foundation/ByteView.h"
#include "tests/support/TempFolder.h"

namespace ost {
namespace {

using namespace std::chrono_literals;

constexpr const char* kName = "Ostrevan R9.99.99";

// Connects without SendChannelMessage, so that a test chooses every byte sent. Returns -1 when
// nothing listens; otherwise the caller closes the descriptor.
int ConnectRaw(const std::string& folder) {
  sockaddr_un a{};
  // The structure starts zeroed, which leaves the copied path terminated.
  a.sun_family = AF_UNIX;
  std::string path = folder + "/" + kName + ".sock";
  std::memcpy(a.sun_path, path.c_str(), path.size());
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// The 16 bytes that precede a body, as four little-endian words. The count is only a promise: no
// body is added here, so a caller can announce more than it sends.
std::vector<uint8_t> Header(uint32_t msg, uint32_t count) {
  ByteWriter w(Endian::kLittle);
  w.u32(msg).u32(7).u32(9).u32(count);
  return w.take();
}

TEST(ViewerChannel, TheFolderIsUsedOnlyWhenItIsOurOwnPrivateFolder) {
  test::TempFolder dir("channel");
  ASSERT_TRUE(dir.ok());
  std::string why;
  const std::string made = OpenChannelFolder(dir.path(), why);
  EXPECT_EQ(made, dir.path() + "/Ostrevan") << why;
  struct stat st {};
  ASSERT_EQ(lstat(made.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // The folder now exists with wider rights, and the same call that made it must refuse it and
  // give a reason.
  chmod(made.c_str(), 0755);
  EXPECT_EQ(OpenChannelFolder(dir.path(), why), "");
  EXPECT_FALSE(why.empty());

  test::TempFolder other("channel_link");
  const std::string target = other.path() + "/real";
  // The link's target is itself private and our own, so the link alone is the ground for refusal.
  ASSERT_EQ(mkdir(target.c_str(), 0700), 0);
  ASSERT_EQ(symlink(target.c_str(), (other.path() + "/Ostrevan").c_str()), 0);
  EXPECT_EQ(OpenChannelFolder(other.path(), why), "") << "a link is never followed";
}

TEST(ViewerChannel, OneLockHolderPerNameAndTwoNamesSideBySide) {
  test::TempFolder dir("lock");
  // Held by pointer so that reset() can end the holder in the middle of the test.
  auto first = std::make_unique<CInstanceLock>();
  CInstanceLock second, otherVersion;
  EXPECT_TRUE(first->TryAcquire(dir.path(), kName));
  EXPECT_FALSE(second.TryAcquire(dir.path(), kName));
  EXPECT_TRUE(otherVersion.TryAcquire(dir.path(), "Ostrevan R9.99.98"));
  first.reset();
  EXPECT_TRUE(second.TryAcquire(dir.path(), kName)) << "free again once the holder ends";
}

TEST(ViewerChannel, PrintConvertViewersTakeTheirTurns) {
  test::TempFolder dir("turns");
  auto first = std::make_unique<CInstanceLock>();
  ASSERT_TRUE(first->TryAcquire(dir.path(), "LoadFrame"));
  std::atomic<bool> got{false};
  std::thread second([&] {
    CInstanceLock lock;
    // The last argument makes the call wait for the holder, where the test above gets false while
    // the lock is held.
    got = lock.TryAcquire(dir.path(), "LoadFrame", true);
  });
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(got.load()) << "the second waits while the first holds it";
  // Must come before the join: the second thread waits for this lock, and joining first would
  // never return.
  first.reset();
  second.join();
  EXPECT_TRUE(got.load());
}

TEST(ViewerChannel, MessagesRoundTripAndBadPeersAreRefusedWithoutBlocking) {
  test::TempFolder dir("serve");
  CChannelServer server;
  ASSERT_TRUE(server.Bind(dir.path(), kName));
  std::vector<SChannelMessage> seen;
  // The answer depends on the body's size, so 1056 bytes must bring 1156 back to the sender.
  auto handler = [&](const SChannelMessage& m) {
    seen.push_back(m);
    return int32_t(m.bytes.size()) + 100;
  };
  CChannelServer::Limits limits{50ms, 200ms};

  // A whole message from a sender.
  std::atomic<int32_t> answer{-1};
  std::thread sender([&] {
    int32_t a = 0;
    SChannelMessage m{1060, 1, 2, std::vector<uint8_t>(1056, 0x5A)};
    if (SendChannelMessage(dir.path(), kName, m, a, SSendLimits{5, 10ms, 2000ms, 1000ms})) answer = a;
  });
  // Serves in short rounds, since the sender's thread may not have connected yet; at most 200
  // rounds keep a lost message from hanging the test.
  for (int i = 0; i < 200 && seen.empty(); ++i) {
    server.ServePending(handler, limits);
    std::this_thread::sleep_for(5ms);
  }
  sender.join();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].message, 1060u);
  EXPECT_EQ(seen[0].wParam, 1u);
  EXPECT_EQ(seen[0].lParam, 2u);
  EXPECT_EQ(seen[0].bytes, std::vector<uint8_t>(1056, 0x5A));
  EXPECT_EQ(seen[0].peerUid, static_cast<uint32_t>(::getuid()));  // the connection's, not the wire's
  EXPECT_EQ(answer.load(), 1156);

  // Raw peers: too large (refused unread), half a header, a header without its bytes.
  struct Bad {
    std::vector<uint8_t> wire;
    const char* refusal;
  };
  std::vector<uint8_t> large = Header(1060, kMaxMessageBytes + 1);
  // Only 80 bytes go out, although the header announces one byte more than the limit: the count
  // alone must bring the refusal.
  large.resize(large.size() + 64, 0);
  std::vector<uint8_t> halfHeader = Header(1060, 0);
  halfHeader.resize(7);
  std::vector<uint8_t> stalledBody = Header(1067, 520);
  // 100 of the 520 promised bytes follow the header, so the server has to give up on time.
  stalledBody.resize(stalledBody.size() + 100, 0);
  const Bad bad[] = {
      {large, "a message too large"},
      {halfHeader, "a message not whole in time"},
      {stalledBody, "a message not whole in time"},
  };
  for (const Bad& b : bad) {
    seen.clear();
    int fd = ConnectRaw(dir.path());
    ASSERT_GE(fd, 0);
    // Connecting and sending both finish before the server runs: the system queues the connection
    // and buffers these few bytes.
    ASSERT_EQ(send(fd, b.wire.data(), b.wire.size(), MSG_NOSIGNAL), ssize_t(b.wire.size()));
    const auto start = std::chrono::steady_clock::now();
    server.ServePending(handler, limits);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s) << b.refusal;
    EXPECT_TRUE(seen.empty()) << b.refusal;
    EXPECT_EQ(server.LastRefusal(), b.refusal);
    char c;
    // Zero is an orderly close and -1 a reset, which closing with unread bytes can cause; either
    // means that no answer came.
    EXPECT_LE(recv(fd, &c, 1, 0), 0) << "no answer to " << b.refusal;
    close(fd);
  }
  // A peer of another user is closed unread.
  {
    seen.clear();
    int fd = ConnectRaw(dir.path());
    ASSERT_GE(fd, 0);
    const std::vector<uint8_t> wire = Header(0x416, 0);
    send(fd, wire.data(), wire.size(), MSG_NOSIGNAL);
    CChannelServer::Limits stranger = limits;
    // Serving the next user id makes the test's own connection a stranger's, without a second
    // account; the 64-bit sum cannot wrap.
    stranger.servedUid = int64_t(getuid()) + 1;
    server.ServePending(handler, stranger);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(server.LastRefusal(), "a peer of another user");
    close(fd);
  }
  // No one waiting: serving returns at once.
  EXPECT_EQ(server.ServePending(handler, limits), 0);
}

TEST(ViewerChannel, ASenderGivesUpSilentlyWhenNoViewerAnswers) {
  test::TempFolder dir("nobody");
  int32_t answer = 0;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(SendChannelMessage(dir.path(), kName, {0x416, 0, 0, {}}, answer, SSendLimits{3, 10ms, 50ms, 50ms}));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);

  // Bound but never served: the sender's wait for its answer ends it.
  CChannelServer server;
  ASSERT_TRUE(server.Bind(dir.path(), kName));
  EXPECT_FALSE(SendChannelMessage(dir.path(), kName, {0x416, 0, 0, {}}, answer, SSendLimits{3, 10ms, 50ms, 50ms}));
}

}  // namespace
}  // namespace ost
