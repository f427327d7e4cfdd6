#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/TcpClient.h"

namespace ost {
namespace {

// A listening socket on a free loopback port.
struct Listener {
  int fd = -1;
  uint16_t port = 0;
  Listener() {
    fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(fd, 4);
    socklen_t n = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    port = ntohs(a.sin_port);
  }
  ~Listener() { close(fd); }
};

TEST(TcpClient, ExchangesBytesWithAPeerThatTricklesThem) {
  Listener listener;
  std::thread peer([&] {
    const int c = accept(listener.fd, nullptr, nullptr);
    uint8_t request[4];
    ASSERT_EQ(recv(c, request, 4, MSG_WAITALL), 4);
    for (uint8_t b : request) {
      const uint8_t answer = static_cast<uint8_t>(b + 1);
      send(c, &answer, 1, 0);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    close(c);
  });
  CTcpClient client;
  ASSERT_EQ(client.Connect("127.0.0.1", listener.port, 2000), TcpResult::kOk);
  const uint8_t request[4] = {1, 2, 3, 4};
  ASSERT_EQ(client.SendAll(request, 4, 2000), TcpResult::kOk);
  uint8_t reply[4] = {};
  size_t got = 0;
  EXPECT_EQ(client.ReceiveAll(reply, 4, 2000, &got), TcpResult::kOk);
  EXPECT_EQ(got, 4u);
  EXPECT_EQ(std::vector<uint8_t>(reply, reply + 4), (std::vector<uint8_t>{2, 3, 4, 5}));
  // The peer closed: a further read says so with what arrived.
  EXPECT_EQ(client.ReceiveAll(reply, 4, 2000, &got), TcpResult::kClosed);
  EXPECT_EQ(got, 0u);
  peer.join();
}

TEST(TcpClient, ASilentPeerTimesOutWithinTheBound) {
  Listener listener;  // accepted by the kernel's backlog, never answered
  CTcpClient client;
  ASSERT_EQ(client.Connect("localhost", listener.port, 2000), TcpResult::kOk);
  uint8_t buffer[8];
  size_t got = 99;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(client.ReceiveAll(buffer, sizeof buffer, 200, &got), TcpResult::kTimeout);
  EXPECT_EQ(client.ReceiveSome(buffer, sizeof buffer, 100, &got), TcpResult::kTimeout);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(got, 0u);
  EXPECT_LT(elapsed, std::chrono::seconds(5));
}

TEST(TcpClient, FailuresAreTold) {
  uint16_t closedPort;
  {
    Listener gone;
    closedPort = gone.port;
  }
  CTcpClient client;
  EXPECT_EQ(client.Connect("127.0.0.1", closedPort, 2000), TcpResult::kRefused);
  EXPECT_FALSE(client.IsConnected());
  EXPECT_EQ(client.Connect("no-such-host.invalid", 88, 2000), TcpResult::kNoHost);
  uint8_t b = 0;
  size_t got = 0;
  EXPECT_EQ(client.SendAll(&b, 1, 100), TcpResult::kClosed);
  EXPECT_EQ(client.ReceiveSome(&b, 1, 100, &got), TcpResult::kClosed);
  EXPECT_FALSE(client.SetKeepAlive(30000, 1000));
}

}  // namespace
}  // namespace ost
