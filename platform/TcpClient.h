// A blocking TCP client connection whose every wait is bounded: the transport of the program's
// clients (the Kerberos KDC, the data server, the print service).
//
// Connecting is non-blocking underneath, so an unreachable host fails after the given time and
// not after the kernel's minutes of SYN retries. Sending and receiving wait on a deadline that
// covers the whole call: a peer that trickles one byte at a time cannot stretch a call beyond its
// time-out. Nothing raises SIGPIPE.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ost {

enum class TcpResult {
  kOk,
  kTimeout,  // the deadline passed
  kClosed,   // the peer closed the connection (or it was never opened)
  kRefused,  // nobody listens at that port
  kNoHost,   // the host name did not resolve to an IPv4 address
  kFailed,   // any other socket error
};

class CTcpClient {
 public:
  CTcpClient() = default;
  ~CTcpClient();
  CTcpClient(const CTcpClient&) = delete;
  CTcpClient& operator=(const CTcpClient&) = delete;
  CTcpClient(CTcpClient&& other) noexcept;
  CTcpClient& operator=(CTcpClient&& other) noexcept;

  // Connects to `host` (a name or a dotted IPv4 address) at `port` within `timeoutMs`, trying
  // each address the name resolves to. An open connection is closed first.
  TcpResult Connect(const std::string& host, uint16_t port, uint32_t timeoutMs);

  // Sends all `size` bytes within `timeoutMs`.
  TcpResult SendAll(const void* data, size_t size, uint32_t timeoutMs);

  // Receives exactly `size` bytes within `timeoutMs`. `received`, when given, tells how many
  // arrived, also on failure.
  TcpResult ReceiveAll(void* data, size_t size, uint32_t timeoutMs, size_t* received = nullptr);

  // Receives what is there, at least one byte and at most `capacity`, waiting at most
  // `timeoutMs` for the first.
  TcpResult ReceiveSome(void* data, size_t capacity, uint32_t timeoutMs, size_t* received);

  // TCP keep-alive probes after `idleMs` of silence, then every `intervalMs` (whole seconds,
  // at least one).
  bool SetKeepAlive(uint32_t idleMs, uint32_t intervalMs);

  void Close();
  bool IsConnected() const { return fd_ >= 0; }
  // The descriptor, for callers that wait on several connections at once; -1 when closed.
  int Handle() const { return fd_; }

 private:
  int fd_ = -1;
};

}  // namespace ost
