#include "dataserver/Exchange.h"

#include <algorithm>
#include <chrono>

#include "dataserver/MessageConversion.h"
#include "foundation/ByteOrder.h"
#include "foundation/MessageFrame.h"

namespace ost {
namespace {

bool DataServerRequestToNetwork(uint8_t* message, size_t capacity) {
  return ConvertRequestToNetwork(message, capacity) != ConvertResult::kRefused;
}

bool DataServerReplyToHost(uint8_t* message, size_t length) {
  return ConvertResponseToHost(message, length) != ConvertResult::kRefused;
}

constexpr ExchangeCodec kDataServerCodec{DataServerRequestToNetwork, DataServerReplyToHost};

ExchangeStatus Broken(CTcpClient& socket, ExchangeStatus status) {
  socket.Close();
  return status;
}

using Clock = std::chrono::steady_clock;

// The milliseconds left until `deadline`, rounded up; 0 once it has passed.
uint32_t RemainingMs(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
  if (left <= 0) return 0;
  return static_cast<uint32_t>(std::min<int64_t>(left, UINT32_MAX));
}

}  // namespace

uint64_t ReplyDeadlineMs(uint32_t waitMs, uint64_t length) {
  // The length is bounded by the caller's buffer before this is asked, so the product fits.
  return uint64_t{waitMs} + (length * 1000 + kDataServerFloorBytesPerSecond - 1) / kDataServerFloorBytesPerSecond;
}

const ExchangeCodec& DataServerCodec() { return kDataServerCodec; }

ExchangeStatus ExchangeMessage(CTcpClient& socket, uint8_t* request, size_t requestLength, size_t requestCapacity,
                               uint8_t* reply, size_t replyCapacity, bool maySend, uint32_t waitMs, size_t* replyLength,
                               const ExchangeCodec& codec) {
  if (!maySend) return ExchangeStatus::kNotAllowed;
  if (!request || requestLength < kRequestHeaderSize || requestLength > requestCapacity || !reply ||
      replyCapacity < kReplyHeaderSize)
    return ExchangeStatus::kBadRequest;
  if (!codec.requestToNetwork(request, requestCapacity)) return ExchangeStatus::kBadRequest;
  if (!socket.IsConnected()) return ExchangeStatus::kSendFailed;

  if (socket.SendAll(request, requestLength, waitMs) != TcpResult::kOk)
    return Broken(socket, ExchangeStatus::kSendFailed);

  const Clock::time_point sent = Clock::now();
  uint8_t lengthField[kMessageLengthSize];
  if (socket.ReceiveAll(lengthField, sizeof lengthField, waitMs) != TcpResult::kOk)
    return Broken(socket, ExchangeStatus::kNoReply);
  const uint64_t length = ReadMessageLength(lengthField);
  // A reply shorter than its header would leave the result word to stale bytes.
  if (length < kReplyHeaderSize) return Broken(socket, ExchangeStatus::kBadLength);
  if (length > replyCapacity) return Broken(socket, ExchangeStatus::kTooLong);

  const Clock::time_point deadline = sent + std::chrono::milliseconds(ReplyDeadlineMs(waitMs, length));
  StoreLE64(reply, LoadLE64(lengthField));
  size_t received = sizeof lengthField;
  while (received < length) {
    const uint32_t left = RemainingMs(deadline);
    if (left == 0) return Broken(socket, ExchangeStatus::kCutShort);
    size_t got = 0;
    const TcpResult r = socket.ReceiveSome(reply + received, length - received, left, &got);
    if (r != TcpResult::kOk || got == 0) return Broken(socket, ExchangeStatus::kCutShort);
    received += got;
  }

  const int32_t result = static_cast<int32_t>(LoadBE32(reply + 24));
  if (result != 0) {
    StoreLE32(reply + 24, static_cast<uint32_t>(result));
  } else if (!codec.replyToHost(reply, length)) {
    return Broken(socket, ExchangeStatus::kMalformed);
  }
  StoreLE64(reply, length);
  if (replyLength) *replyLength = length;
  return ExchangeStatus::kOk;
}

int MapServerResult(int32_t serverResult) {
  switch (serverResult) {
    case 0: return kDSResultOk;
    case 6: return -2;
    case 8: return -4;
    case 10: return kDSResultNotAvailable;
    case 12: return -8;
    case 14: return -10;
    case 16: return -12;
    case 18: return -14;
    case 20: return -16;
    case 23: return -19;
    case 24: return -20;
    case 25: return -21;
    default: return kDSResultFailed;
  }
}

}  // namespace ost
