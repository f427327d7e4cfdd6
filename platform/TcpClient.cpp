#include "platform/TcpClient.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <utility>

namespace ost {
namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds left until `deadline`, 0 once it passed.
int RemainingMs(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left <= 0 ? 0 : static_cast<int>(std::min<int64_t>(left, 0x7FFFFFFF));
}

Clock::time_point DeadlineAfter(uint32_t timeoutMs) { return Clock::now() + std::chrono::milliseconds(timeoutMs); }

// Waits until `fd` is ready for `events` or the deadline passes.
TcpResult WaitFor(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    pollfd p{fd, events, 0};
    const int n = poll(&p, 1, RemainingMs(deadline));
    if (n > 0) return TcpResult::kOk;  // errors and hang-ups show in the following call
    if (n == 0) return TcpResult::kTimeout;
    if (errno != EINTR) return TcpResult::kFailed;
  }
}

TcpResult ConnectOne(int fd, const sockaddr* address, socklen_t length, Clock::time_point deadline) {
  if (connect(fd, address, length) == 0) return TcpResult::kOk;
  if (errno == ECONNREFUSED) return TcpResult::kRefused;
  if (errno != EINPROGRESS && errno != EINTR) return TcpResult::kFailed;
  const TcpResult waited = WaitFor(fd, POLLOUT, deadline);
  if (waited != TcpResult::kOk) return waited;
  int error = 0;
  socklen_t size = sizeof error;
  if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) return TcpResult::kFailed;
  if (error == 0) return TcpResult::kOk;
  return error == ECONNREFUSED ? TcpResult::kRefused : TcpResult::kFailed;
}

}  // namespace

CTcpClient::~CTcpClient() { Close(); }

CTcpClient::CTcpClient(CTcpClient&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

CTcpClient& CTcpClient::operator=(CTcpClient&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

void CTcpClient::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

TcpResult CTcpClient::Connect(const std::string& host, uint16_t port, uint32_t timeoutMs) {
  Close();
  const Clock::time_point deadline = DeadlineAfter(timeoutMs);
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  if (getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0 || found == nullptr) return TcpResult::kNoHost;
  TcpResult result = TcpResult::kFailed;
  for (addrinfo* a = found; a != nullptr; a = a->ai_next) {
    const int fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    result = ConnectOne(fd, a->ai_addr, a->ai_addrlen, deadline);
    if (result == TcpResult::kOk) {
      const int one = 1;
      setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      fd_ = fd;
      break;
    }
    close(fd);
    if (result == TcpResult::kTimeout) break;
  }
  freeaddrinfo(found);
  return result;
}

TcpResult CTcpClient::SendAll(const void* data, size_t size, uint32_t timeoutMs) {
  if (fd_ < 0) return TcpResult::kClosed;
  const Clock::time_point deadline = DeadlineAfter(timeoutMs);
  const auto* bytes = static_cast<const uint8_t*>(data);
  size_t sent = 0;
  while (sent < size) {
    const ssize_t n = send(fd_, bytes + sent, size - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      const TcpResult waited = WaitFor(fd_, POLLOUT, deadline);
      if (waited != TcpResult::kOk) return waited;
      continue;
    }
    return (n < 0 && (errno == EPIPE || errno == ECONNRESET)) ? TcpResult::kClosed : TcpResult::kFailed;
  }
  return TcpResult::kOk;
}

TcpResult CTcpClient::ReceiveAll(void* data, size_t size, uint32_t timeoutMs, size_t* received) {
  const Clock::time_point deadline = DeadlineAfter(timeoutMs);
  auto* bytes = static_cast<uint8_t*>(data);
  size_t got = 0;
  TcpResult result = fd_ < 0 ? TcpResult::kClosed : TcpResult::kOk;
  while (result == TcpResult::kOk && got < size) {
    const ssize_t n = recv(fd_, bytes + got, size - got, 0);
    if (n > 0) {
      got += static_cast<size_t>(n);
    } else if (n == 0) {
      result = TcpResult::kClosed;
    } else if (errno == EINTR) {
      continue;
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      result = WaitFor(fd_, POLLIN, deadline);
    } else {
      result = errno == ECONNRESET ? TcpResult::kClosed : TcpResult::kFailed;
    }
  }
  if (received != nullptr) *received = got;
  return result;
}

TcpResult CTcpClient::ReceiveSome(void* data, size_t capacity, uint32_t timeoutMs, size_t* received) {
  *received = 0;
  if (fd_ < 0) return TcpResult::kClosed;
  if (capacity == 0) return TcpResult::kOk;
  const Clock::time_point deadline = DeadlineAfter(timeoutMs);
  for (;;) {
    const ssize_t n = recv(fd_, data, capacity, 0);
    if (n > 0) {
      *received = static_cast<size_t>(n);
      return TcpResult::kOk;
    }
    if (n == 0) return TcpResult::kClosed;
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return errno == ECONNRESET ? TcpResult::kClosed : TcpResult::kFailed;
    const TcpResult waited = WaitFor(fd_, POLLIN, deadline);
    if (waited != TcpResult::kOk) return waited;
  }
}

bool CTcpClient::SetKeepAlive(uint32_t idleMs, uint32_t intervalMs) {
  if (fd_ < 0) return false;
  const int on = 1;
  const int idle = static_cast<int>(std::max<uint32_t>(1, idleMs / 1000));
  const int interval = static_cast<int>(std::max<uint32_t>(1, intervalMs / 1000));
  return setsockopt(fd_, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on) == 0 &&
         setsockopt(fd_, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle) == 0 &&
         setsockopt(fd_, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval) == 0;
}

}  // namespace ost
