#include "platform/Network.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>

namespace ost {

bool ListNetworkAdapters(std::vector<NetworkAdapter>& adapters) {
  adapters.clear();
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  std::map<std::string, NetworkAdapter> byName;  // one entry per adapter, sorted by name
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    if (!a->ifa_name) continue;
    NetworkAdapter& adapter = byName[a->ifa_name];
    adapter.name = a->ifa_name;
    if (a->ifa_flags & IFF_LOOPBACK) adapter.loopback = true;
    if (a->ifa_addr && a->ifa_addr->sa_family == AF_PACKET) {
      sockaddr_ll link{};
      std::memcpy(&link, a->ifa_addr, sizeof link);
      const size_t length = std::min<size_t>(link.sll_halen, sizeof link.sll_addr);
      adapter.hardwareAddress.assign(link.sll_addr, link.sll_addr + length);
    }
  }
  freeifaddrs(list);
  for (auto& [name, adapter] : byName) adapters.push_back(std::move(adapter));
  return true;
}

const NetworkAdapter* FirstNetworkAdapter(const std::vector<NetworkAdapter>& adapters) {
  for (const NetworkAdapter& a : adapters)
    if (!a.loopback) return &a;
  return nullptr;
}

bool IsLocalPortFree(int port, int socketType) {
  if (port < 1 || port > 65535) return false;
  const bool udp = socketType == kSocketDatagram;
  const int fd = socket(AF_INET, (udp ? SOCK_DGRAM : SOCK_STREAM) | SOCK_CLOEXEC, udp ? IPPROTO_UDP : IPPROTO_TCP);
  if (fd < 0) return false;
  // No SO_REUSEADDR: the bind must fail whenever another socket holds the port.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return bound;
}

}  // namespace ost
