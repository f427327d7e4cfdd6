// The messages that the client exchanges with the data server: builders of the 14 requests in
// host order, and readers of their replies once the exchange has converted them.
//
// Every builder writes into a caller's buffer (the large messages live in buffers allocated once
// for the program), zeroes every byte it does not set, fills the header with the session's
// protocol version, the sequence number and the command, and answers the message's length: 0
// when the buffer is too small. Texts are cut to their field's size minus one unit.
//
// Connections: keep-alive, login and goodbye travel on the control connection; everything else
// on the data connection (goodbye on both).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dataserver/FileInfo.h"

namespace ost {

// Commands.
inline constexpr uint32_t kDSKeepAlive = 0x0001;
inline constexpr uint32_t kDSLogin = 0x0201;
inline constexpr uint32_t kDSAttach = 0x0203;
inline constexpr uint32_t kDSGoodbye = 0x0204;
inline constexpr uint32_t kDSOpenDataSet = 0x0501;
inline constexpr uint32_t kDSCloseDataSet = 0x0502;
inline constexpr uint32_t kDSListFiles = 0x0503;
inline constexpr uint32_t kDSFileInfo = 0x0504;
inline constexpr uint32_t kDSReadChunk = 0x0505;
inline constexpr uint32_t kDSFileSize = 0x0507;
inline constexpr uint32_t kDSWriteChunk = 0x050D;
inline constexpr uint32_t kDSLocateLoggingFile = 0x0A21;
inline constexpr uint32_t kDSLoggingFileInfo = 0x0A22;
inline constexpr uint32_t kDSReadLoggingChunk = 0x0A23;

// Lengths of the requests (the close request is sent with its header alone, but the buffer it
// is converted in holds the layout's 56 bytes).
inline constexpr size_t kDSKeepAliveLength = 24;
inline constexpr size_t kDSLoginLength = 752;
inline constexpr size_t kDSAttachLength = 32;
inline constexpr size_t kDSGoodbyeLength = 24;
inline constexpr size_t kDSOpenDataSetLength = 56;
inline constexpr size_t kDSCloseDataSetLength = 24;
inline constexpr size_t kDSCloseDataSetBuffer = 56;
inline constexpr size_t kDSListFilesLength = 32;
inline constexpr size_t kDSFileInfoLength = 524352;
inline constexpr size_t kDSReadChunkLength = 592;
inline constexpr size_t kDSFileSizeLength = 536;
inline constexpr size_t kDSWriteChunkHeadLength = 568;
inline constexpr size_t kDSLocateLength = 80;
inline constexpr size_t kDSLoggingFileInfoLength = 544;
inline constexpr size_t kDSReadLoggingChunkLength = 568;

// Limits of the protocol.
inline constexpr size_t kDSMaxChunk = 1048576;      // bytes of one read or write chunk
inline constexpr size_t kDSMaxInfoRecords = 500;    // records of one file-information reply
inline constexpr size_t kDSNameListUnits = 262144;  // the joined names of 0x0504 and 0x10503
inline constexpr size_t kDSFileNameUnits = 256;     // a file name field
inline constexpr size_t kDSPathUnits = 260;         // a path field
inline constexpr size_t kDSMaxNameLength = 255;     // units of a name the client sends

// Reply buffers: the small replies, the listing, the file information, a chunk.
inline constexpr size_t kDSSmallReplyBuffer = 48;
inline constexpr size_t kDSListReplyLength = 40 + 2 * kDSNameListUnits;
inline constexpr size_t kDSFileInfoReplyBuffer = 40 + kDSMaxInfoRecords * kFileInfoRecordSize;
inline constexpr size_t kDSChunkReplyBuffer = 48 + kDSMaxChunk;
inline constexpr size_t kDSLocateReplyLength = 48 + 2 * kDSPathUnits;
inline constexpr size_t kDSLoggingFileInfoReplyLength = 32 + kFileInfoRecordSize;

// The version, sequence number and connection values that go into the requests.
struct DSRequestHeader {
  uint32_t version = 0;
  uint32_t sequence = 0;
};

size_t BuildKeepAliveRequest(std::span<uint8_t> buffer, const DSRequestHeader& header);
// `loginNumber` is widened to a signed 64-bit value; the identifier travels unconverted.
size_t BuildLoginRequest(std::span<uint8_t> buffer, const DSRequestHeader& header, std::u16string_view hostName,
                         std::u16string_view loginText, const DSGuid& loginId, int32_t loginNumber);
size_t BuildAttachRequest(std::span<uint8_t> buffer, const DSRequestHeader& header, uint32_t sessionNumber);
size_t BuildGoodbyeRequest(std::span<uint8_t> buffer, const DSRequestHeader& header);
size_t BuildOpenDataSetRequest(std::span<uint8_t> buffer, const DSRequestHeader& header, const DSGuid& dataSetId);
// Needs a buffer of kDSCloseDataSetBuffer bytes; answers the 24 bytes that are sent.
size_t BuildCloseDataSetRequest(std::span<uint8_t> buffer, const DSRequestHeader& header);
size_t BuildListFilesRequest(std::span<uint8_t> buffer, const DSRequestHeader& header, bool repeat);
// The names joined by "|"; 0 when the joined text does not fit its field.
size_t BuildFileInfoRequest(std::span<uint8_t> buffer, const DSRequestHeader& header,
                            std::span<const std::u16string> names);
// The chunk from `first` to `last` (both included) of a file named by the caller.
size_t BuildReadChunkRequest(std::span<uint8_t> buffer, const DSRequestHeader& header, std::u16string_view name,
                             uint64_t first, uint64_t last);
size_t BuildFileSizeRequest(std::span<uint8_t> buffer, const DSRequestHeader& header, std::u16string_view name);
// One chunk of an upload; 0 when the chunk is empty or above kDSMaxChunk.
size_t BuildWriteChunkRequest(std::span<uint8_t> buffer, const DSRequestHeader& header, std::u16string_view name,
                              uint64_t first, std::span<const uint8_t> chunk, bool lastChunk);
size_t BuildLocateLoggingFileRequest(std::span<uint8_t> buffer, const DSRequestHeader& header, const DSGuid& dataSetId,
                                     int32_t loggingNumber1, int32_t loggingNumber2, const DSGuid& loggingId1,
                                     const DSGuid& loggingId2);
size_t BuildLoggingFileInfoRequest(std::span<uint8_t> buffer, const DSRequestHeader& header,
                                   std::u16string_view serverPath);
size_t BuildReadLoggingChunkRequest(std::span<uint8_t> buffer, const DSRequestHeader& header,
                                    std::u16string_view serverPath, uint64_t first, uint64_t last);

// Replies. Each reader takes the reply as the exchange left it (`length` bytes in host order)
// and answers false when a field it needs lies outside the reply.

// The result word and the continuation word of any reply.
int32_t ReplyResult(std::span<const uint8_t> reply);
bool ReplyContinues(std::span<const uint8_t> reply);

bool ReadLoginReply(std::span<const uint8_t> reply, uint32_t& sessionNumber);
bool ReadFileSizeReply(std::span<const uint8_t> reply, uint64_t& size);

// The names of a listing reply. Refused: a negative count, a count above the names that the
// text holds, and any name that cannot be a local file name (IsSafeLocalFileName).
bool ReadListReply(std::span<const uint8_t> reply, std::vector<std::u16string>& names);

// The records of a file-information reply (0x10504), read in the record size of the reply's
// own version, into at most `records.size()` (and never more than 500) entries. Answers the
// mapped result; a reply whose count is above 500 or the capacity, or whose records reach past
// its length, gives -999. `count` and `continues` are set in every case.
int ParseFileInfoReply(std::span<const uint8_t> reply, std::span<SFileSrvDataFileInfo> records, size_t& count,
                       bool& continues);

// The one record of a logging-file information reply (0x10A22); refused when its name could
// not be a local file name.
bool ReadLoggingFileInfoReply(std::span<const uint8_t> reply, SFileSrvDataFileInfo& info);

// A chunk reply (0x10505, 0x10A23): its first and last offset and its bytes. Refused: a last
// offset below the first, more than kDSMaxChunk bytes, or bytes that the reply does not hold.
struct DSChunk {
  uint64_t first = 0;
  uint64_t last = 0;
  std::span<const uint8_t> bytes;
};
bool ReadChunkReply(std::span<const uint8_t> reply, DSChunk& chunk);

// The reply to 0x0A21: the availability (0 = available), the second value and the server path
// (whose name part SplitServerPath checks before it names a local file).
struct DSLocateReply {
  uint32_t availability = 0;
  int64_t secondValue = 0;
  std::u16string serverPath;
};
bool ReadLocateReply(std::span<const uint8_t> reply, DSLocateReply& locate);

}  // namespace ost
