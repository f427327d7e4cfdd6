#include "dataserver/ClientMessages.h"

#include <cstring>

#include "dataserver/Exchange.h"
#include "dataserver/LocalNames.h"
#include "dataserver/MessageText.h"
#include "foundation/ByteOrder.h"
#include "foundation/ByteView.h"
#include "foundation/MessageFrame.h"

namespace ost {
namespace {

constexpr char16_t kClientName[] = u"Ostrevan";
constexpr char16_t kNameSeparator = u'|';

// Zeroes `length` bytes of the buffer and writes the header; false when the buffer is short.
bool Start(std::span<uint8_t> buffer, size_t length, const DSRequestHeader& header, uint32_t command,
           size_t sentLength) {
  if (buffer.size() < length) return false;
  std::memset(buffer.data(), 0, length);
  SRequestHeader h;
  h.length = sentLength;
  h.version = header.version;
  h.sequence = header.sequence;
  h.command = command;
  return PutRequestHeader(buffer, h);
}

size_t HeaderOnly(std::span<uint8_t> buffer, const DSRequestHeader& header, uint32_t command) {
  return Start(buffer, kRequestHeaderSize, header, command, kRequestHeaderSize) ? kRequestHeaderSize : 0;
}

void PutGuid(std::span<uint8_t> buffer, size_t offset, const DSGuid& guid) {
  std::memcpy(buffer.data() + offset, guid.data(), guid.size());
}

bool Holds(std::span<const uint8_t> reply, size_t end) { return reply.size() >= end; }

// A reader of the reply from `offset` on.
ByteReader At(std::span<const uint8_t> reply, size_t offset) {
  ByteReader r(reply);
  r.seek(offset);
  return r;
}

}  // namespace

size_t BuildKeepAliveRequest(std::span<uint8_t> buffer, const DSRequestHeader& header) {
  return HeaderOnly(buffer, header, kDSKeepAlive);
}

size_t BuildLoginRequest(std::span<uint8_t> buffer, const DSRequestHeader& header, std::u16string_view hostName,
                         std::u16string_view loginText, const DSGuid& loginId, int32_t loginNumber) {
  if (!Start(buffer, kDSLoginLength, header, kDSLogin, kDSLoginLength)) return 0;
  PutMessageText(buffer, 24, 256, hostName);
  PutMessageText(buffer, 536, 72, loginText);
  PutGuid(buffer, 680, loginId);
  PutMessageText(buffer, 696, 24, kClientName);
  StoreLE64(buffer.data() + 744, static_cast<uint64_t>(static_cast<int64_t>(loginNumber)));
  return kDSLoginLength;
}

size_t BuildAttachRequest(std::span<uint8_t> buffer, const DSRequestHeader& header, uint32_t sessionNumber) {
  if (!Start(buffer, kDSAttachLength, header, kDSAttach, kDSAttachLength)) return 0;
  StoreLE32(buffer.data() + 24, sessionNumber);
  return kDSAttachLength;
}

size_t BuildGoodbyeRequest(std::span<uint8_t> buffer, const DSRequestHeader& header) {
  return HeaderOnly(buffer, header, kDSGoodbye);
}

size_t BuildOpenDataSetRequest(std::span<uint8_t> buffer, const DSRequestHeader& header, const DSGuid& dataSetId) {
  if (!Start(buffer, kDSOpenDataSetLength, header, kDSOpenDataSet, kDSOpenDataSetLength)) return 0;
  PutGuid(buffer, 24, dataSetId);
  return kDSOpenDataSetLength;
}

size_t BuildCloseDataSetRequest(std::span<uint8_t> buffer, const DSRequestHeader& header) {
  if (!Start(buffer, kDSCloseDataSetBuffer, header, kDSCloseDataSet, kDSCloseDataSetLength)) return 0;
  return kDSCloseDataSetLength;
}

size_t BuildListFilesRequest(std::span<uint8_t> buffer, const DSRequestHeader& header, bool repeat) {
  if (!Start(buffer, kDSListFilesLength, header, kDSListFiles, kDSListFilesLength)) return 0;
  buffer[24] = repeat ? 1 : 0;
  return kDSListFilesLength;
}

size_t BuildFileInfoRequest(std::span<uint8_t> buffer, const DSRequestHeader& header,
                            std::span<const std::u16string> names) {
  std::u16string joined;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i) joined.push_back(kNameSeparator);
    joined += names[i];
  }
  if (joined.size() >= kDSNameListUnits || names.size() > 0x7FFFFFFF) return 0;
  if (!Start(buffer, kDSFileInfoLength, header, kDSFileInfo, kDSFileInfoLength)) return 0;
  StoreLE32(buffer.data() + 40, static_cast<uint32_t>(names.size()));
  PutMessageText(buffer, 48, kDSNameListUnits, joined);
  return kDSFileInfoLength;
}

size_t BuildReadChunkRequest(std::span<uint8_t> buffer, const DSRequestHeader& header, std::u16string_view name,
                             uint64_t first, uint64_t last) {
  if (!Start(buffer, kDSReadChunkLength, header, kDSReadChunk, kDSReadChunkLength)) return 0;
  PutMessageText(buffer, 24, kDSFileNameUnits, name);
  StoreLE64(buffer.data() + 536, first);
  StoreLE64(buffer.data() + 544, last);
  return kDSReadChunkLength;
}

size_t BuildFileSizeRequest(std::span<uint8_t> buffer, const DSRequestHeader& header, std::u16string_view name) {
  if (!Start(buffer, kDSFileSizeLength, header, kDSFileSize, kDSFileSizeLength)) return 0;
  PutMessageText(buffer, 24, kDSFileNameUnits, name);
  return kDSFileSizeLength;
}

size_t BuildWriteChunkRequest(std::span<uint8_t> buffer, const DSRequestHeader& header, std::u16string_view name,
                              uint64_t first, std::span<const uint8_t> chunk, bool lastChunk) {
  if (chunk.empty() || chunk.size() > kDSMaxChunk) return 0;
  const size_t length = kDSWriteChunkHeadLength + chunk.size();
  if (!Start(buffer, length, header, kDSWriteChunk, length)) return 0;
  PutMessageText(buffer, 24, kDSMaxNameLength + 1, name);
  StoreLE64(buffer.data() + 544, first);
  StoreLE64(buffer.data() + 552, first + chunk.size() - 1);
  buffer[560] = lastChunk ? 1 : 0;
  std::memcpy(buffer.data() + kDSWriteChunkHeadLength, chunk.data(), chunk.size());
  return length;
}

size_t BuildLocateLoggingFileRequest(std::span<uint8_t> buffer, const DSRequestHeader& header, const DSGuid& dataSetId,
                                     int32_t loggingNumber1, int32_t loggingNumber2, const DSGuid& loggingId1,
                                     const DSGuid& loggingId2) {
  if (!Start(buffer, kDSLocateLength, header, kDSLocateLoggingFile, kDSLocateLength)) return 0;
  PutGuid(buffer, 24, dataSetId);
  StoreLE32(buffer.data() + 40, static_cast<uint32_t>(loggingNumber1));
  StoreLE32(buffer.data() + 44, static_cast<uint32_t>(loggingNumber2));
  PutGuid(buffer, 48, loggingId1);
  PutGuid(buffer, 64, loggingId2);
  return kDSLocateLength;
}

size_t BuildLoggingFileInfoRequest(std::span<uint8_t> buffer, const DSRequestHeader& header,
                                   std::u16string_view serverPath) {
  if (!Start(buffer, kDSLoggingFileInfoLength, header, kDSLoggingFileInfo, kDSLoggingFileInfoLength)) return 0;
  PutMessageText(buffer, 24, kDSMaxNameLength + 1, serverPath);
  return kDSLoggingFileInfoLength;
}

size_t BuildReadLoggingChunkRequest(std::span<uint8_t> buffer, const DSRequestHeader& header,
                                    std::u16string_view serverPath, uint64_t first, uint64_t last) {
  if (!Start(buffer, kDSReadLoggingChunkLength, header, kDSReadLoggingChunk, kDSReadLoggingChunkLength)) return 0;
  PutMessageText(buffer, 24, kDSFileNameUnits, serverPath);
  StoreLE64(buffer.data() + 544, first);
  StoreLE64(buffer.data() + 552, last);
  buffer[560] = 1;
  return kDSReadLoggingChunkLength;
}

int32_t ReplyResult(std::span<const uint8_t> reply) {
  ByteReader r = At(reply, 24);
  const int32_t result = r.i32();
  return r.ok() ? result : -1;
}

bool ReplyContinues(std::span<const uint8_t> reply) {
  ByteReader r = At(reply, 28);
  return r.u32() == 1 && r.ok();
}

bool ReadLoginReply(std::span<const uint8_t> reply, uint32_t& sessionNumber) {
  ByteReader r = At(reply, 32);
  const uint32_t v = r.u32();
  if (!r.ok()) return false;
  sessionNumber = v;
  return true;
}

bool ReadFileSizeReply(std::span<const uint8_t> reply, uint64_t& size) {
  ByteReader r = At(reply, 32);
  const uint64_t v = r.u64();
  if (!r.ok()) return false;
  size = v;
  return true;
}

bool ReadListReply(std::span<const uint8_t> reply, std::vector<std::u16string>& names) {
  names.clear();
  ByteReader r = At(reply, 32);
  const int32_t count = r.i32();
  if (!r.ok() || !r.skip(4) || count < 0) return false;
  if (count == 0) return true;
  const std::u16string text = ReadMessageText(reply.subspan(40), kDSNameListUnits);
  // Entry i takes the units up to the next separator; the last one the rest of the text.
  size_t start = 0;
  for (int32_t i = 0; i < count; ++i) {
    if (start > text.size()) {  // the text holds fewer names than its count
      names.clear();
      return false;
    }
    size_t end = i == count - 1 ? text.size() : text.find(kNameSeparator, start);
    if (end == std::u16string::npos) end = text.size();
    std::u16string name = text.substr(start, end - start);
    if (name.size() > kDSMaxNameLength || !IsSafeLocalFileName(name)) {
      names.clear();
      return false;
    }
    names.push_back(std::move(name));
    start = end + 1;
  }
  return true;
}

int ParseFileInfoReply(std::span<const uint8_t> reply, std::span<SFileSrvDataFileInfo> records, size_t& count,
                       bool& continues) {
  count = 0;
  continues = ReplyContinues(reply);
  const int32_t result = ReplyResult(reply);
  if (!Holds(reply, 32)) return kDSResultFailed;
  if (result != 0) return MapServerResult(result);
  if (!Holds(reply, 40)) return kDSResultFailed;
  ByteReader version = At(reply, 12);
  const size_t stride = FileInfoRecordSize(version.u32());
  ByteReader r = At(reply, 32);
  const int32_t announced = r.i32();
  if (!r.ok() || !r.skip(4)) return kDSResultFailed;
  if (announced <= 0) return 0;
  const size_t n = static_cast<size_t>(announced);
  if (n > kDSMaxInfoRecords || n > records.size() || !r.fits(n, stride)) return kDSResultFailed;
  for (size_t i = 0; i < n; ++i) {
    ParseFileInfoRecord(reply.subspan(40 + i * stride, stride), stride == kFileInfoRecordSize, records[i]);
  }
  count = n;
  return 0;
}

bool ReadLoggingFileInfoReply(std::span<const uint8_t> reply, SFileSrvDataFileInfo& info) {
  if (!Holds(reply, kDSLoggingFileInfoReplyLength)) return false;
  SFileSrvDataFileInfo read;
  // The record's name becomes the name of the local copy.
  if (!ParseFileInfoRecord(reply.subspan(32, kFileInfoRecordSize), true, read) || !IsSafeLocalFileName(read.name))
    return false;
  info = std::move(read);
  return true;
}

bool ReadChunkReply(std::span<const uint8_t> reply, DSChunk& chunk) {
  ByteReader r = At(reply, 32);
  const uint64_t first = r.u64();
  const uint64_t last = r.u64();
  if (!r.ok() || last < first || last - first >= kDSMaxChunk) return false;
  const std::span<const uint8_t> bytes = r.span(static_cast<size_t>(last - first + 1));
  if (!r.ok()) return false;
  chunk.first = first;
  chunk.last = last;
  chunk.bytes = bytes;
  return true;
}

bool ReadLocateReply(std::span<const uint8_t> reply, DSLocateReply& locate) {
  if (!Holds(reply, kDSLocateReplyLength)) return false;
  ByteReader r = At(reply, 32);
  locate.availability = r.u32();
  r.skip(4);
  locate.secondValue = r.i64();
  locate.serverPath = ReadMessageText(r.span(2 * kDSPathUnits), kDSPathUnits);
  return r.ok();
}

}  // namespace ost
