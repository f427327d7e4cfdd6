// Byte order of the local print-service protocol's messages.
//
// Every integer of a message is big-endian on the wire. Each message is converted between host
// and network order in place by one converter, found by message id and protocol version in one
// of four tables (requests host->network, replies network->host, replies host->network, requests
// network->host). Lookup: the row selection of foundation/MessageFrame.h (SelectConverterRow),
// the one rule of both protocols; when no row fits the message is left as it is.
//
// Every converter takes the buffer and its size and converts only whole fields that lie inside
// the buffer: a message shorter than its record leaves the bytes past the buffer alone, and the
// converter answers false.
//
// Layouts (offsets in bytes, every field converted unless said otherwise):
//
//   Request header, 24 bytes, and reply header, 32 bytes: the frame of foundation/MessageFrame.h
//   (every request is a request header).
//
//   Keep-alive reply, reset-caches reply: the reply header only.
//
//   Status reply, 48 bytes:
//     0  reply header
//    32  two uint32 words
//    40  status body: two uint32 words
//
//   Error-log reply, 40 + count * 608 bytes:
//     0  reply header
//    32  uint32 record count
//    36  4 bytes, not converted
//    40  count task error records
//
//   Task error record, 608 bytes:
//     0  uint32 task number
//     4  uint32 result
//     8  SYSTEMTIME: eight uint16 (year, month, day of week, day, hour, minute, second,
//        milliseconds)
//    24  setting name: 32 UTF-16 units
//    88  path: 260 UTF-16 units
//
// The records of an error-log reply are converted only when the count (read in the order the
// message arrives in) is positive, below 2^31, and count records fit in the rest of the buffer;
// otherwise only the header and the count are converted and the converter answers false.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "foundation/MessageFrame.h"

namespace ost {

inline constexpr uint32_t kPrintProtocolVersion1 = 0x01000000u;

// Request ids.
inline constexpr uint32_t kPrintRequestKeepAlive = 1;
inline constexpr uint32_t kPrintRequestStatus = 2;
inline constexpr uint32_t kPrintRequestErrorLog = 3;
inline constexpr uint32_t kPrintRequestResetCaches = 4;
// Reply ids.
inline constexpr uint32_t kPrintReplyKeepAlive = 0x10001;
inline constexpr uint32_t kPrintReplyStatus = 0x10002;
inline constexpr uint32_t kPrintReplyErrorLog = 0x10003;
inline constexpr uint32_t kPrintReplyResetCaches = 0x10004;

inline constexpr size_t kPrintRequestHeaderSize = kRequestHeaderSize;
inline constexpr size_t kPrintReplyHeaderSize = kReplyHeaderSize;
inline constexpr size_t kPrintStatusReplySize = 48;
inline constexpr size_t kPrintErrorLogReplyFixedSize = 40;  // reply header, record count, padding
inline constexpr size_t kPrintTaskErrorRecordSize = 608;

enum class PrintOrderDirection {
  RequestHostToNetwork,
  ReplyNetworkToHost,
  ReplyHostToNetwork,
  RequestNetworkToHost,
};

// Converts the message at `data` in place; false when it did not fit in `size` bytes (or, for
// the error-log reply, when its record count was out of range).
using PrintMessageConverter = bool (*)(uint8_t* data, size_t size);

struct PrintMessageConverterRow {
  uint32_t messageId;
  uint32_t minimumVersion;
  PrintMessageConverter convert;
};

// The table of one direction. Requests convert the same way in both directions, so the two
// request directions answer the same rows.
std::span<const PrintMessageConverterRow> PrintMessageConverterTable(PrintOrderDirection direction);

// The converter for a message by the lookup rule above; null when the table has none.
PrintMessageConverter FindPrintMessageConverter(std::span<const PrintMessageConverterRow> rows, uint32_t messageId,
                                                uint32_t version);

enum class PrintOrderResult {
  Converted,    // the whole message was converted
  NoConverter,  // no row for this id and version: the message is left as it is
  Incomplete,   // the buffer was short or the record count out of range; only whole fields
                // inside the buffer were converted
};

PrintOrderResult ConvertPrintMessage(PrintOrderDirection direction, uint32_t messageId, uint32_t version, uint8_t* data,
                                     size_t size);

// The record converters the tables are made of. Byte swapping is its own inverse, so one
// converter serves both directions, except for the error-log reply, whose count must be read
// in the order it is in before it is converted.
bool ConvertPrintRequestHeader(uint8_t* data, size_t size);
bool ConvertPrintReplyHeader(uint8_t* data, size_t size);
bool ConvertPrintStatusReply(uint8_t* data, size_t size);
bool ConvertPrintTaskErrorRecord(uint8_t* data, size_t size);
bool ConvertPrintErrorLogReplyToNetwork(uint8_t* data, size_t size);  // count in host order
bool ConvertPrintErrorLogReplyToHost(uint8_t* data, size_t size);     // count big-endian

}  // namespace ost
