/*
 * Exercises the adapter list and the local port probe against the running machine and against
 * hand-made input. The port tests occupy a port with a real socket, ask the probe, then release it
 * and ask again.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

#include "platform/Network.h"

namespace ost {
namespace {

TEST(NetworkAdapters, ListIsSortedAndFirstSkipsLoopback) {
  std::vector<NetworkAdapter> adapters;
  ASSERT_TRUE(ListNetworkAdapters(adapters));
  EXPECT_TRUE(std::is_sorted(adapters.begin(), adapters.end(),
                             [](const NetworkAdapter& a, const NetworkAdapter& b) { return a.name < b.name; }));
  const NetworkAdapter* first = FirstNetworkAdapter(adapters);
  // A machine with nothing but loopback gives null here, which is a valid result and not a
  // failure.
  if (first) {
    EXPECT_FALSE(first->loopback);
  }

  std::vector<NetworkAdapter> list(3);
  list[0] = {"lo", true, {}};
  list[1] = {"wlan0", false, {1, 2, 3, 4, 5, 6}};
  list[2] = {"zz", false, {}};
  // Both list[1] and list[2] qualify, so the first in list order must win, and the answer points
  // into the caller's vector.
  EXPECT_EQ(FirstNetworkAdapter(list), &list[1]);
  list.resize(1);
  EXPECT_EQ(FirstNetworkAdapter(list), nullptr);
  EXPECT_EQ(FirstNetworkAdapter({}), nullptr);
}

// Binds a socket of the type to 127.0.0.1 on a port the system picks; answers the port.
int Hold(int type, int& fd) {
  fd = socket(AF_INET, type, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port in the address is still zero, which asks the system to pick one. A failure answers 0,
  // which the caller's ASSERT_GT rejects.
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return 0;
  socklen_t len = sizeof a;
  // The picked port is known only after bind, so it is read back from the socket, in network byte
  // order.
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  return ntohs(a.sin_port);
}

TEST(PortProbe, BusyAndFreePorts) {
  for (int type : {kSocketStream, kSocketDatagram}) {
    int fd = -1;
    const int port = Hold(type, fd);
    ASSERT_GT(port, 0);
    EXPECT_FALSE(IsLocalPortFree(port, type)) << type;
    close(fd);
    EXPECT_TRUE(IsLocalPortFree(port, type)) << type;
  }
  // A port bound on every address is busy on the loopback address too.
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in any{};
  any.sin_family = AF_INET;
  any.sin_addr.s_addr = htonl(INADDR_ANY);
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&any), sizeof any), 0);
  socklen_t len = sizeof any;
  getsockname(fd, reinterpret_cast<sockaddr*>(&any), &len);
  EXPECT_FALSE(IsLocalPortFree(ntohs(any.sin_port), kSocketStream));
  close(fd);

  // Valid ports run from 1 to 65535; values just outside that range must count as not free.
  EXPECT_FALSE(IsLocalPortFree(0, kSocketStream));
  EXPECT_FALSE(IsLocalPortFree(65536, kSocketStream));
  EXPECT_FALSE(IsLocalPortFree(-1, kSocketDatagram));
}

}  // namespace
}  // namespace ost
