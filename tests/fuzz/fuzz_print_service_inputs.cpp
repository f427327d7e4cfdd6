// Every parser of outside bytes the print service and its client have, on arbitrary bytes: the
// settings image, a processed-file list, a task file, a request to the service and the replies
// the viewer's client reads. Nothing is written to disk.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "foundation/ByteOrder.h"
#include "service/CacheFileManager.h"
#include "service/ProtocolServer.h"
#include "zezadurar/AutoPrintSettings.h"
#include "zezadurar/ServiceProtocol.h"
#include "zezadurar/TaskFile.h"

namespace {

class Source : public ost::IServiceStatusSource {
 public:
  ost::SAPStatusBody Status() override { return {}; }
  std::vector<ost::SAPTaskErrorLog> ErrorRecords() override { return std::vector<ost::SAPTaskErrorLog>(2); }
  bool ResetCaches() override { return true; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ost;
  const std::span<const uint8_t> bytes(data, size);

  SAPSettingImage image;
  if (ParseSettingImage(bytes, image) && SerializeSettingImage(image).size() != kSettingImageSize) __builtin_trap();
  IsValidSettingImage(bytes);

  FileEntrySet set;
  ParseCacheBytes(bytes, set);
  if (set.size() > size / kFileEntrySize) __builtin_trap();
  FileEntrySet journaled;
  if (ApplyJournalBytes(bytes, journaled) > size || journaled.size() > size / kFileEntrySize) __builtin_trap();

  uint32_t language = 0;
  SAPTaskSetting record;
  std::vector<STaskFileItem> items;
  if (ParseTaskFile(bytes, language, record, items) && items.size() > size / kTaskFileItemSize) __builtin_trap();
  ReadTaskFileItems(bytes, 3, items);

  Source source;
  CPSPacketHandlerR010000 handler(source);
  std::vector<uint8_t> reply;
  if (handler.Handle(bytes, reply) && (size != 24 || reply.size() != ServiceReplySize(LoadBE32(data + 16))))
    __builtin_trap();

  SAPStatusBody status;
  ParseStatusReply(bytes, status);
  std::vector<SAPTaskErrorLog> records;
  ParseErrorLogReply(bytes, records);
  if (records.size() > 1000) __builtin_trap();
  int answer = 0;
  ParseResetReply(bytes, answer);
  SReplyHeader header;
  ReadReplyHeader(bytes, true, header, kCutReplyHeaderSize);
  return 0;
}
