// Received data-server messages of any content through the converter of every table row, with
// exactly the bytes that arrived, then through the client's reply readers: whatever the counts,
// sizes, offsets and kinds say, nothing outside the message is read or written and every walk
// ends.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "dataserver/ClientMessages.h"
#include "dataserver/MessageConversion.h"
#include "foundation/ByteOrder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ost;
  if (size < 2) return 0;
  const auto& program = kMessageLayouts;
  const size_t rows = program.responseRowCount + program.requestRowCount;
  const size_t pick = LoadLE16(data) % rows;
  const bool response = pick < program.responseRowCount;
  const SDSConvertEntry& row =
      response ? program.responseRows[pick] : program.requestRows[pick - program.responseRowCount];
  const size_t n = size - 2;
  // A buffer of exactly the received length, so that any stray access is caught.
  std::unique_ptr<uint8_t[]> message(new uint8_t[n ? n : 1]);
  if (n) std::memcpy(message.get(), data + 2, n);
  const ConvertResult r = ConvertLayout(row.layout, ConvertDirection::kToHost, message.get(), n);
  if (!response || r != ConvertResult::kConverted) return 0;

  const std::span<const uint8_t> reply(message.get(), n);
  std::vector<std::u16string> names;
  ReadListReply(reply, names);
  static std::vector<SFileSrvDataFileInfo> records(kDSMaxInfoRecords);
  size_t count = 0;
  bool more = false;
  ParseFileInfoReply(reply, records, count, more);
  DSChunk chunk;
  ReadChunkReply(reply, chunk);
  DSLocateReply locate;
  ReadLocateReply(reply, locate);
  SFileSrvDataFileInfo info;
  ReadLoggingFileInfoReply(reply, info);
  uint32_t session;
  ReadLoginReply(reply, session);
  return 0;
}
