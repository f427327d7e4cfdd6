/*
 * Drives CAPSrvProxy over a real loopback TCP connection against a peer that runs on its own
 * thread and answers from a script. A test starts the peer, hands its port to the proxy, connects
 * and then issues commands. The peer records each whole request before it answers, so the test can
 * check the sent bytes afterwards; that record is shared between the two threads under a mutex.
 * The port the proxy picks by itself comes from a file below a temporary special-folder root.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "foundation/ByteOrder.h"
#include "platform/SpecialFolders.h"
#include "tests/support/TempFolder.h"
#include "zezadurar/APSrvProxy.h"

namespace ost {
namespace {

using Bytes = std::vector<uint8_t>;

// A peer that answers each request with what the script returns for it (nothing: it closes).
class ScriptedPeer {
 public:
  using Script = std::function<Bytes(const Bytes& request)>;
  // sin_port stays 0, so the kernel picks a free port and getsockname reads it back. The socket
  // already listens when the constructor returns, so a connect made before Serve reaches accept
  // waits in the backlog instead of failing.
  explicit ScriptedPeer(Script script) : script_(std::move(script)) {
    listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listen_, 1);
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &length);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  // Shutting the listening socket down wakes a Serve still blocked in accept; without that, join
  // would not return when no client came. With a client connected, Serve ends when the connection
  // does, so tests declare the proxy after the peer and it is destroyed first.
  ~ScriptedPeer() {
    ::shutdown(listen_, SHUT_RDWR);
    ::close(listen_);
    thread_.join();
  }
  uint16_t port() const { return port_; }
  std::vector<Bytes> Requests() {
    std::lock_guard lock(lock_);
    return requests_;
  }

 private:
  void Serve() {
    const int fd = ::accept(listen_, nullptr, nullptr);
    if (fd < 0) return;
    for (;;) {
      Bytes request(24);
      size_t got = 0;
      // TCP may deliver the 24 bytes in pieces, so they are gathered until complete; a close or
      // error midway leaves got below 24 and ends the connection with nothing recorded.
      while (got < 24) {
        const ssize_t n = ::recv(fd, request.data() + got, 24 - got, 0);
        if (n <= 0) break;
        got += static_cast<size_t>(n);
      }
      if (got < 24) break;
      {
        std::lock_guard lock(lock_);
        requests_.push_back(request);
      }
      const Bytes reply = script_(request);
      if (reply.empty()) break;
      // MSG_NOSIGNAL turns a send to a closed connection into an error return; otherwise SIGPIPE
      // would end the test process.
      if (::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL) < 0) break;
      // A reply cut short is the last: the peer goes away in the middle of it.
      if (reply.size() >= 8 && reply.size() < LoadBE64(reply.data())) break;
    }
    ::close(fd);
  }

  Script script_;
  int listen_;
  uint16_t port_ = 0;
  std::thread thread_;
  std::mutex lock_;
  std::vector<Bytes> requests_;
};

// The reply the service gives to a request.
Bytes ServiceReply(const Bytes& request) {
  const uint32_t command = LoadBE32(&request[16]);
  const uint32_t sequence = LoadBE32(&request[12]);
  switch (command) {
    case kServiceKeepAlive: return ComposeKeepAliveReply(sequence);
    case kServiceStatus: return ComposeStatusReply(sequence, {2, 0, 1, 3});
    case kServiceErrorLog: return ComposeErrorLogReply(sequence, std::vector<SAPTaskErrorLog>(2));
    case kServiceResetCaches: return ComposeResetReply(sequence, true);
    default: return {};
  }
}

class ProxyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root_.ok());
    SetSpecialFolderRoot(root_.path());
  }
  void TearDown() override { SetSpecialFolderRoot(""); }
  void WritePortFile(const std::string& text) {
    const std::string folder = root_.path() + "/common/Tarvesko/Ostrevan/Config";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/OstPrintServer.ini") << text;
  }
  test::TempFolder root_{"proxy"};
};

TEST_F(ProxyTest, PortFromThePortFile) {
  struct Case {
    const char* file;
    uint16_t port;
  };
  // 99999 does not fit 16 bits and is expected to wrap: 99999 - 65536 = 34463. The case without a
  // file must stay first, because each later case leaves its file in the same folder.
  const Case cases[] = {
      {nullptr, 34652},
      {"[Config]\r\nPortNo=34654\r\n", 34654},
      {"[config]\nportno = 34655\n", 34655},
      {"[Config]\r\nPortNo=99999\r\n", 34463},
      {"[Other]\r\nPortNo=34654\r\n", 34652},
  };
  for (const auto& c : cases) {
    if (c.file) WritePortFile(c.file);
    CAPSrvProxy proxy;
    EXPECT_EQ(proxy.Port(), c.port) << (c.file ? c.file : "no file");
  }
}

TEST_F(ProxyTest, EveryCommandAgainstAPeer) {
  ScriptedPeer peer(ServiceReply);
  CAPSrvProxy proxy;
  proxy.SetPort(peer.port());
  SAPStatusBody status;
  EXPECT_FALSE(proxy.GetStatus(status)) << "not connected: nothing is sent";
  ASSERT_EQ(proxy.Connect(), kProxyConnected);
  EXPECT_EQ(proxy.Connect(), kProxyConnectFailed) << "already connected";
  EXPECT_TRUE(proxy.IsConnected());
  EXPECT_TRUE(proxy.KeepAlive());
  EXPECT_TRUE(proxy.KeepAlive());
  ASSERT_TRUE(proxy.GetStatus(status));
  EXPECT_EQ(status.state, 2u);
  EXPECT_EQ(status.enabledCount, 3u);
  std::vector<SAPTaskErrorLog> records;
  ASSERT_TRUE(proxy.GetErrorLog(records));
  EXPECT_EQ(records.size(), 2u);
  int answer = 0;
  ASSERT_TRUE(proxy.ResetCaches(answer));
  EXPECT_EQ(answer, 1);
  const std::vector<Bytes> requests = peer.Requests();
  ASSERT_EQ(requests.size(), 5u);
  // Keep-alives count 0, 1 in a sequence of their own, while the other commands go out with 0.
  const uint32_t sequences[] = {0, 1, 0, 0, 0};
  const uint32_t commands[] = {1, 1, 2, 3, 4};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(LoadBE64(&requests[i][0]), 24u);
    EXPECT_EQ(LoadBE32(&requests[i][8]), 0x01000000u);
    EXPECT_EQ(LoadBE32(&requests[i][12]), sequences[i]);
    EXPECT_EQ(LoadBE32(&requests[i][16]), commands[i]);
  }
}

TEST_F(ProxyTest, BadRepliesFailTheExchangeAndDisconnect) {
  struct Case {
    const char* what;
    ScriptedPeer::Script script;
  };
  const Case cases[] = {
      {"length 8",
       [](const Bytes&) {
         Bytes b(24, 0);
         StoreBE64(b.data(), 8);
         return b;
       }},
      {"longer than the command's reply",
       [](const Bytes& r) {
         Bytes b = ServiceReply(r);
         // The status reply has 48 bytes; here the declared length and the bytes sent agree at 49,
         // so it is the size expected for the command that refuses it.
         StoreBE64(b.data(), 49);
         b.push_back(0);
         return b;
       }},
      {"the service stops inside the reply",
       [](const Bytes& r) {
         Bytes b = ServiceReply(r);
         // 30 of the declared 48 bytes arrive and the peer then closes, so the proxy meets the end
         // of the stream inside the body.
         b.resize(30);
         return b;
       }},
      {"another reply id",
       [](const Bytes& r) {
         Bytes b = ServiceReply(r);
         StoreBE32(&b[20], 0x10004);
         return b;
       }},
  };
  for (const auto& c : cases) {
    ScriptedPeer peer([&](const Bytes& r) {
      Bytes b = c.script(r);
      return b;
    });
    CAPSrvProxy proxy;
    proxy.SetPort(peer.port());
    ASSERT_EQ(proxy.Connect(), kProxyConnected) << c.what;
    SAPStatusBody status;
    EXPECT_FALSE(proxy.GetStatus(status)) << c.what;
    EXPECT_FALSE(proxy.IsConnected()) << c.what;
    proxy.Disconnect();
  }
}

TEST_F(ProxyTest, NobodyListening) {
  uint16_t port = 0;
  {
    // The peer lives just long enough to get a port number from the kernel; once it is destroyed,
    // nothing listens there.
    ScriptedPeer peer(ServiceReply);
    port = peer.port();
  }
  CAPSrvProxy proxy;
  proxy.SetPort(port);
  EXPECT_EQ(proxy.Connect(), kProxyConnectFailed);
  EXPECT_FALSE(proxy.IsConnected());
  EXPECT_FALSE(proxy.EnsureConnected());
}

}  // namespace
}  // namespace ost
