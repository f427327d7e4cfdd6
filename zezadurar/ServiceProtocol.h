// The print-service protocol: the local TCP protocol between the viewer (client) and the print
// service (server), on 127.0.0.1 at the port the service publishes in its port file.
//
// Every request is a 24-byte request header (foundation/MessageFrame.h) with version 0x01000000, the
// command and a sequence number (the client's keep-alive counter for keep-alives, 0 otherwise);
// it has no body. Every reply begins with the 32-byte reply header: fixed word 24, the version,
// the request's sequence number, reply id 0x10000 + command, result 0 and the word 2; the
// keep-alive reply is cut after the reply id (24 bytes in all). All integers are big-endian,
// also every 16-bit unit of the texts; the one exception is the answer byte of command 4.
//
//   command 1 keep-alive      reply 24 bytes, no body
//   command 2 status          reply 48 bytes: four u32 at 32 (state, execute mode, interval,
//                             enabled records)
//   command 3 error log       reply 608,040 bytes: u32 count at 32 (at most 1,000), 4 zero
//                             bytes, 1,000 slots of 608-byte error records from 40, newest first,
//                             unused slots zero
//   command 4 reset caches    reply 40 bytes: answer byte at 32, 7 zero bytes
//
// Error record SAPTaskErrorLog (608 bytes): u32 task number, u32 result code, SYSTEMTIME as
// eight u16 (year, month, day of week, day, hour, minute, second, milliseconds), task name
// UTF-16[32], file path UTF-16[260].
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "foundation/MessageFrame.h"
#include "platform/SystemTime.h"

namespace ost {

inline constexpr uint32_t kServiceProtocolVersion = 0x01000000;

enum ServiceCommand : uint32_t {
  kServiceKeepAlive = 1,
  kServiceStatus = 2,
  kServiceErrorLog = 3,
  kServiceResetCaches = 4,
};

inline constexpr size_t kServiceRequestSize = 24;
inline constexpr size_t kKeepAliveReplySize = 24;
inline constexpr size_t kStatusReplySize = 48;
inline constexpr size_t kErrorLogReplySize = 608040;
inline constexpr size_t kResetReplySize = 40;
inline constexpr size_t kTaskErrorRecordSize = 608;
inline constexpr int kMaxErrorRecords = 1000;
inline constexpr size_t kErrorTableOffset = 40;
static_assert(kErrorTableOffset + kMaxErrorRecords * kTaskErrorRecordSize == kErrorLogReplySize);

inline constexpr uint32_t kReplyFixedWord = 24;
inline constexpr uint32_t kReplyTrailerWord = 2;

// Service state of the status reply.
inline constexpr uint32_t kServiceStateBusy = 1;  // the task manager holds a task
inline constexpr uint32_t kServiceStateIdle = 2;

// Result codes of an error record.
enum TaskErrorCode : uint32_t {
  kErrorPrint = 1,       // "Print error"
  kErrorOutput = 2,      // "Output filure"
  kErrorSearch = 3,      // "Search error"
  kErrorFile = 4,        // "File error"
  kErrorNoFolder = 5,    // "No folder"
  kErrorOutOfRange = 6,  // "Outside of range"
  kErrorNetwork = 7,     // "Network error"
  kErrorExecute = 8,     // "Execute error"
};

struct SAPTaskErrorLog {
  uint32_t taskNo = 0;
  uint32_t result = 0;
  SYSTEMTIME time{};
  char16_t taskName[32] = {};
  char16_t filePath[260] = {};
};

struct SAPStatusBody {
  uint32_t state = 0;
  uint32_t executeMode = 0;
  uint32_t interval = 0;
  uint32_t enabledCount = 0;
};

// The full reply size of a command; 0 for an unknown command.
size_t ServiceReplySize(uint32_t command);

// --- Requests ---

void ComposeServiceRequest(uint32_t command, uint32_t sequence, std::span<uint8_t, kServiceRequestSize> out);

// --- Error records ---

void EncodeTaskErrorRecord(const SAPTaskErrorLog& record, std::span<uint8_t, kTaskErrorRecordSize> out);
void DecodeTaskErrorRecord(std::span<const uint8_t, kTaskErrorRecordSize> bytes, SAPTaskErrorLog& record);

// --- Replies (the service's side): each writes the whole reply of its command ---

std::vector<uint8_t> ComposeKeepAliveReply(uint32_t sequence);
std::vector<uint8_t> ComposeStatusReply(uint32_t sequence, const SAPStatusBody& body);
// At most the first 1,000 records are put in.
std::vector<uint8_t> ComposeErrorLogReply(uint32_t sequence, std::span<const SAPTaskErrorLog> records);
std::vector<uint8_t> ComposeResetReply(uint32_t sequence, bool answer);

// --- Replies (the client's side): a reply received whole, as many bytes as its length says ---

bool ParseStatusReply(std::span<const uint8_t> reply, SAPStatusBody& body);
// The records of the table; the count is taken as at most 1,000.
bool ParseErrorLogReply(std::span<const uint8_t> reply, std::vector<SAPTaskErrorLog>& records);
bool ParseResetReply(std::span<const uint8_t> reply, int& answer);

}  // namespace ost
