#include "zezadurar/ServiceProtocol.h"

#include <algorithm>

#include "foundation/ByteOrder.h"
#include "platform/CString.h"

namespace ost {
namespace {

SReplyHeader ReplyHeader(uint32_t command, uint32_t sequence, size_t length) {
  SReplyHeader h;
  h.length = length;
  h.fixedWord = kReplyFixedWord;
  h.version = kServiceProtocolVersion;
  h.sequence = sequence;
  h.replyId = kReplyIdBit + command;
  h.result = 0;
  h.continuation = kReplyTrailerWord;
  return h;
}

std::vector<uint8_t> ReplyOf(uint32_t command, uint32_t sequence) {
  const size_t size = ServiceReplySize(command);
  std::vector<uint8_t> reply(size, 0);
  PutReplyHeader(reply, ReplyHeader(command, sequence, size), true, kCutReplyHeaderSize);
  return reply;
}

// A reply of the command's own size and id, with result 0.
bool IsReplyOf(std::span<const uint8_t> reply, uint32_t command) {
  SReplyHeader h;
  return reply.size() == ServiceReplySize(command) && ReadReplyHeader(reply, true, h, kCutReplyHeaderSize) &&
         h.length == reply.size() && h.replyId == kReplyIdBit + command && h.result == 0;
}

}  // namespace

size_t ServiceReplySize(uint32_t command) {
  switch (command) {
    case kServiceKeepAlive: return kKeepAliveReplySize;
    case kServiceStatus: return kStatusReplySize;
    case kServiceErrorLog: return kErrorLogReplySize;
    case kServiceResetCaches: return kResetReplySize;
    default: return 0;
  }
}

void ComposeServiceRequest(uint32_t command, uint32_t sequence, std::span<uint8_t, kServiceRequestSize> out) {
  SRequestHeader h;
  h.length = kServiceRequestSize;
  h.version = kServiceProtocolVersion;
  h.sequence = sequence;
  h.command = command;
  std::fill(out.begin(), out.end(), 0);  // the padding
  PutRequestHeader(out, h, true);
}

void EncodeTaskErrorRecord(const SAPTaskErrorLog& r, std::span<uint8_t, kTaskErrorRecordSize> out) {
  uint8_t* p = out.data();
  StoreBE32(p, r.taskNo);
  StoreBE32(p + 4, r.result);
  const uint16_t time[8] = {r.time.wYear, r.time.wMonth,  r.time.wDayOfWeek, r.time.wDay,
                            r.time.wHour, r.time.wMinute, r.time.wSecond,    r.time.wMilliseconds};
  for (int i = 0; i < 8; ++i) StoreBE16(p + 8 + 2 * i, time[i]);
  // Texts end at their NUL; what follows it in the array goes out as zeros.
  const size_t nameLength = WideLength(r.taskName, 32);
  for (size_t i = 0; i < 32; ++i) StoreBE16(p + 24 + 2 * i, i < nameLength ? r.taskName[i] : 0);
  const size_t pathLength = WideLength(r.filePath, 260);
  for (size_t i = 0; i < 260; ++i) StoreBE16(p + 88 + 2 * i, i < pathLength ? r.filePath[i] : 0);
}

void DecodeTaskErrorRecord(std::span<const uint8_t, kTaskErrorRecordSize> bytes, SAPTaskErrorLog& r) {
  const uint8_t* p = bytes.data();
  r.taskNo = LoadBE32(p);
  r.result = LoadBE32(p + 4);
  uint16_t time[8];
  for (int i = 0; i < 8; ++i) time[i] = LoadBE16(p + 8 + 2 * i);
  r.time = {time[0], time[1], time[2], time[3], time[4], time[5], time[6], time[7]};
  for (size_t i = 0; i < 32; ++i) r.taskName[i] = LoadBE16(p + 24 + 2 * i);
  for (size_t i = 0; i < 260; ++i) r.filePath[i] = LoadBE16(p + 88 + 2 * i);
}

std::vector<uint8_t> ComposeKeepAliveReply(uint32_t sequence) { return ReplyOf(kServiceKeepAlive, sequence); }

std::vector<uint8_t> ComposeStatusReply(uint32_t sequence, const SAPStatusBody& body) {
  std::vector<uint8_t> reply = ReplyOf(kServiceStatus, sequence);
  StoreBE32(&reply[32], body.state);
  StoreBE32(&reply[36], body.executeMode);
  StoreBE32(&reply[40], body.interval);
  StoreBE32(&reply[44], body.enabledCount);
  return reply;
}

std::vector<uint8_t> ComposeErrorLogReply(uint32_t sequence, std::span<const SAPTaskErrorLog> records) {
  std::vector<uint8_t> reply = ReplyOf(kServiceErrorLog, sequence);
  const size_t count = records.size() < kMaxErrorRecords ? records.size() : kMaxErrorRecords;
  StoreBE32(&reply[32], static_cast<uint32_t>(count));
  for (size_t i = 0; i < count; ++i)
    EncodeTaskErrorRecord(records[i],
                          std::span<uint8_t, kTaskErrorRecordSize>(
                              reply.data() + kErrorTableOffset + i * kTaskErrorRecordSize, kTaskErrorRecordSize));
  return reply;
}

std::vector<uint8_t> ComposeResetReply(uint32_t sequence, bool answer) {
  std::vector<uint8_t> reply = ReplyOf(kServiceResetCaches, sequence);
  reply[32] = answer ? 1 : 0;
  return reply;
}

bool ParseStatusReply(std::span<const uint8_t> reply, SAPStatusBody& body) {
  if (!IsReplyOf(reply, kServiceStatus)) return false;
  body.state = LoadBE32(&reply[32]);
  body.executeMode = LoadBE32(&reply[36]);
  body.interval = LoadBE32(&reply[40]);
  body.enabledCount = LoadBE32(&reply[44]);
  return true;
}

bool ParseErrorLogReply(std::span<const uint8_t> reply, std::vector<SAPTaskErrorLog>& records) {
  records.clear();
  if (!IsReplyOf(reply, kServiceErrorLog)) return false;
  uint32_t count = LoadBE32(&reply[32]);
  if (count > kMaxErrorRecords) count = kMaxErrorRecords;
  records.resize(count);
  for (uint32_t i = 0; i < count; ++i)
    DecodeTaskErrorRecord(std::span<const uint8_t, kTaskErrorRecordSize>(
                              reply.data() + kErrorTableOffset + i * kTaskErrorRecordSize, kTaskErrorRecordSize),
                          records[i]);
  return true;
}

bool ParseResetReply(std::span<const uint8_t> reply, int& answer) {
  if (!IsReplyOf(reply, kServiceResetCaches)) return false;
  answer = reply[32];
  return true;
}

}  // namespace ost
