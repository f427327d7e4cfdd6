#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "foundation/ByteOrder.h"
#include "platform/TcpClient.h"
#include "signature/kerberos/KrbCodes.h"
#include "signature/kerberos/KrbContext.h"

namespace ost {
namespace {

// The port text as a number 1 to 65535; 0 when it is empty or not a decimal number.
uint16_t PortOf(const char* text) {
  if (text[0] == '\0') return 0;
  uint32_t port = 0;
  for (const char* p = text; *p; ++p) {
    if (*p < '0' || *p > '9') return 0;
    port = port * 10 + static_cast<uint32_t>(*p - '0');
    if (port > 65535) return 0;
  }
  return static_cast<uint16_t>(port);
}

int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

int KrbSendToKdc(KrbContext& context, const uint8_t* request, uint16_t length, uint16_t* replyLength) {
  *replyLength = 0;
  const uint16_t port = PortOf(context.kdcPort);
  if (port == 0) return kKrbConnectFailed;
  // One deadline for everything said to this KDC, counted from its first request: a KDC that
  // trickles its replies a byte at a time cannot hold the check longer than that.
  const int64_t now = SteadyMs();
  if (context.kdcDeadline == 0) context.kdcDeadline = now + kKrbTransportTimeoutMs;
  const int64_t deadline = context.kdcDeadline;
  auto left = [deadline] { return static_cast<uint32_t>(std::max<int64_t>(0, deadline - SteadyMs())); };

  CTcpClient tcp;
  // Connecting is bounded too: a dropped SYN fails at the deadline, not after minutes.
  const TcpResult connected = deadline > now ? tcp.Connect(context.kdcHost, port, left()) : TcpResult::kTimeout;
  if (connected == TcpResult::kNoHost) return kKrbHostNotFound;
  if (connected != TcpResult::kOk) return kKrbConnectFailed;

  uint8_t prefix[4];
  StoreBE32(prefix, length);
  if (tcp.SendAll(prefix, sizeof prefix, left()) != TcpResult::kOk ||
      tcp.SendAll(request, length, left()) != TcpResult::kOk)
    return kKrbSendFailed;

  if (tcp.ReceiveAll(prefix, sizeof prefix, left()) != TcpResult::kOk) return kKrbReceiveFailed;
  const uint32_t announced = LoadBE32(prefix);
  // Decided before a byte of the body is read.
  if (announced > kKrbMessageSize) return kKrbReplyTooLong;
  if (tcp.ReceiveAll(context.request, announced, left()) != TcpResult::kOk) return kKrbReceiveFailed;
  *replyLength = static_cast<uint16_t>(announced);
  return kKrbOk;
}

}  // namespace ost
