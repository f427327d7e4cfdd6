// The machine's network adapters and a probe of local ports.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ost {

struct NetworkAdapter {
  std::string name;  // "eth0"
  bool loopback = false;
  std::vector<uint8_t> hardwareAddress;  // as long as the adapter's address is (6 for Ethernet)
};

// The adapters of the machine, sorted by name; false when the list cannot be read.
bool ListNetworkAdapters(std::vector<NetworkAdapter>& adapters);

// The first adapter of a list that is not a loopback adapter, or null.
const NetworkAdapter* FirstNetworkAdapter(const std::vector<NetworkAdapter>& adapters);

// Socket types, with their Windows (and Linux) values.
inline constexpr int kSocketStream = 1;
inline constexpr int kSocketDatagram = 2;

// True when a socket of the type (kSocketDatagram: UDP, any other type: TCP) can be bound to
// `port` on 127.0.0.1 with no other socket sharing it; the socket is closed at once. Ports
// outside 1-65535 give false.
bool IsLocalPortFree(int port, int socketType);

}  // namespace ost
