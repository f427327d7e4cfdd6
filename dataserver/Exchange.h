// One request and its reply over a TCP connection: the exchange under every data-server call
// (and, with a codec of its own, under the print service's protocol, which frames its messages
// the same way).
//
//  1. Nothing is sent when the caller may not send (a connection known to be broken).
//  2. The request (built in host order, `requestLength` bytes of a buffer of `requestCapacity`)
//     is converted in place to network order and sent whole. It stays in network order.
//  3. The reply's 8-byte length is received, then the rest of the reply into `reply` from byte 8.
//     The whole reply has one deadline, set once the request is out: its length must arrive
//     within `waitMs` (30,000 ms unless a caller says otherwise), and all of it within `waitMs`
//     plus the time its announced length takes at kDataServerFloorBytesPerSecond. A peer that
//     trickles bytes cannot hold the caller longer than that.
//  4. A reply whose result word (at 24) is not 0 keeps every byte as received but its length and
//     result, which are stored in host order. A reply with result 0 is converted to host order
//     whole. The length at 0 is left in host order in both cases.
//
// The exchange fails, and closes the connection because the stream is no longer in step, when a
// send or receive fails or times out (also after part of a message went through: a cut reply is
// never handed on as if complete), when the peer closes, when the reply announces fewer than the
// 32 bytes of its header or more than the caller's buffer holds, and when a reply's counts,
// offsets or sizes reach past its received length. The reply buffer is never written past its
// capacity, and nothing is allocated from a length the peer sent.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/TcpClient.h"

namespace ost {

// Each wait of the exchange, and the sockets' own send and receive time-outs.
inline constexpr uint32_t kDataServerWaitMs = 30000;
// The slowest rate a reply is allowed to arrive at once its length is known: a full chunk of
// 1 MiB adds 32 s to the wait.
inline constexpr uint32_t kDataServerFloorBytesPerSecond = 32768;

// The time a reply of `length` bytes may take after the request went out.
uint64_t ReplyDeadlineMs(uint32_t waitMs, uint64_t length);

enum class ExchangeStatus {
  kOk,
  kNotAllowed,  // the caller may not send; nothing was sent
  kBadRequest,  // the request does not fit its buffer or its layout; nothing was sent
  kSendFailed,  // the request did not go out whole
  kNoReply,     // no reply length arrived (time-out, closed connection, socket error)
  kBadLength,   // the reply announced fewer bytes than a reply header
  kTooLong,     // the reply announced more bytes than the caller's buffer holds
  kCutShort,    // the reply ended before its announced length
  kMalformed,   // the reply's layout reaches past its received length
};

// How one protocol converts its messages in place.
struct ExchangeCodec {
  // Converts a request to network order; `capacity` bytes may be touched. False: not sent.
  bool (*requestToNetwork)(uint8_t* message, size_t capacity);
  // Converts a received reply with result 0 to host order. False: the reply is refused.
  bool (*replyToHost)(uint8_t* message, size_t length);
};

// The data server's tables (a message without a row travels unconverted).
const ExchangeCodec& DataServerCodec();

// Sends one request and receives its reply; kOk on success. `replyLength`, when given, receives
// the reply's length on success.
ExchangeStatus ExchangeMessage(CTcpClient& socket, uint8_t* request, size_t requestLength, size_t requestCapacity,
                               uint8_t* reply, size_t replyCapacity, bool maySend, uint32_t waitMs = kDataServerWaitMs,
                               size_t* replyLength = nullptr, const ExchangeCodec& codec = DataServerCodec());

// The client's results of data-server operations.
enum DataServerResult : int {
  kDSResultOk = 0,
  kDSResultNotAvailable = -6,  // the server's 10: settings files that are missing are tolerated
  kDSResultNoSocket = -19,     // no socket could be made
  kDSResultFailed = -999,      // any transport or connection failure, and unknown server codes
};

// The client's result for a server's result code: 0 gives 0; 6, 8, 10, 12, 14, 16, 18, 20 give
// -2 to -16; 23, 24, 25 give -19, -20, -21; 999 and every other value give -999.
int MapServerResult(int32_t serverResult);

}  // namespace ost
