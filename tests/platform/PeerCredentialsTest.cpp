/*
 * Connects a TCP client to a listening socket in the same process, then checks that the user found
 * for the accepted end is the test's own effective user. A socket without a peer must be refused.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/PeerCredentials.h"

namespace ost {
namespace {

TEST(PeerCredentials, TheUserOfALoopbackPeer) {
  const int server = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof a;
  ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(::listen(server, 1), 0);
  ASSERT_EQ(::getsockname(server, reinterpret_cast<sockaddr*>(&a), &length), 0);
  const int client = ::socket(AF_INET, SOCK_STREAM, 0);
  // The kernel completes the connection into the listen queue, so one thread can connect first and
  // accept afterwards without blocking.
  ASSERT_EQ(::connect(client, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  const int accepted = ::accept(server, nullptr, nullptr);
  ASSERT_GE(accepted, 0);
  uint32_t uid = 12345;
  ASSERT_TRUE(GetLoopbackPeerUid(accepted, uid));
  EXPECT_EQ(uid, ::geteuid());
  // The listening socket has no peer.
  EXPECT_FALSE(GetLoopbackPeerUid(server, uid));
  ::close(accepted);
  ::close(client);
  ::close(server);
}

}  // namespace
}  // namespace ost
