// CKTADVFileAccess: the KTA reader of plain KTA files, over the file object CKTAFile. The
// security operations keep the interface's defaults (2; GetHeaderBlockValue 0).
#pragma once

#include <memory>
#include <optional>
#include <span>

#include "fileaccess/older/lib/KTADVFileAccessIF.h"
#include "fileaccess/older/lib/KTAFile.h"

namespace ost {

class CKTADVFileAccess : public CKTADVFileAccessIF {
 public:
  CKTADVFileAccess();
  ~CKTADVFileAccess() override;

  int32_t GetFileHeader(SKtaFileHeaderInfo* header) override;
  int32_t Open(const char16_t* path) override;
  // Opens from the file's bytes already read.
  int32_t OpenBytes(std::vector<uint8_t> bytes);
  // Opens for the header values only, from the first bytes of a file: reading stops after the
  // sample information, so the bytes need reach no further. Alarms and samples are not read.
  int32_t OpenHeaderBytes(std::vector<uint8_t> bytes);
  // The same over the first bytes of a file that stay the caller's: only the part of them that
  // such an open reads is copied.
  int32_t OpenHeaderLead(std::span<const uint8_t> bytes);
  // The result of OpenHeaderBytes and, when it opens, the values of GetFileHeader, from the
  // bytes where they lie: nothing is copied or kept, no CRC is checked (a CRC error fails no
  // open and changes no header value) and no other record is decoded.
  static int32_t ReadHeaderValues(std::span<const uint8_t> bytes, SKtaFileHeaderInfo* header);
  // The same result, and when it opens only the header's fileKindFlags.
  static int32_t ReadKindFlags(std::span<const uint8_t> bytes, uint32_t* flags);
  int32_t GetDeviceInfo(SKtaDeviceInfo* info) override;
  int32_t GetLanguageCode(int32_t* language) override;
  int32_t GetChannelCounts(SKtaChannelCounts* counts) override;
  int32_t GetGroupCounts(SKtaGroupCounts* counts) override;
  int32_t GetStartStopInfo(SKtaStartStopInfo* info) override;
  int32_t GetBatchFlag(int32_t* flag) override;
  int32_t GetBatchInfo(SKtaBatchInfo* info) override;
  int32_t GetTextFieldCount() override;
  int32_t GetTextFieldRecord(int32_t index, SKtaTextFieldRecord* field) override;
  int32_t GetTextField(int32_t index, SKtaTextField* field) override;
  int32_t GetBatchCommentCount() override;
  int32_t GetBatchCommentRecord(int32_t index, SKtaBatchCommentRecord* comment) override;
  int32_t GetBatchComment(int32_t index, SKtaBatchComment* comment) override;
  int32_t GetSampleInfo(SKtaSampleInfo* info) override;
  int32_t GetMessageCount(int32_t* count) override;
  int32_t GetMessage(int32_t index, SKtaMessage* message) override;
  int32_t GetMessageEx(int32_t index, SKtaMessage* message) override;
  int32_t GetGroupInfo(int32_t group, SKtaGroupInfo* info) override;
  int32_t GetGroupChannel(int32_t group, int32_t place, SKtaGroupChannel* channel) override;
  int32_t GetChannelInfo(int32_t channel, SKtaChannelInfo* info) override;
  int32_t ReadChannelValues(int32_t channel, int32_t first, int32_t which, int32_t count, uint8_t* values,
                            int64_t* seconds, int32_t* milliseconds, bool exact) override;
  int32_t ReadAlarmStatus(int32_t channel, int32_t first, int32_t count, uint8_t* bytes) override;
  int32_t GetAlarm(int32_t index, SKtaAlarm* alarm) override;
  int32_t HasChannelAltNames(int32_t* flag) override;
  int32_t GetChannelAltName(int32_t channel, char text[17]) override;
  int32_t HasChannelComments(int32_t* flag) override;
  int32_t GetChannelComment(int32_t channel, char text[33]) override;
  int32_t GetFreeText(std::vector<uint8_t>* text) override;
  int32_t GetExtraValue(int32_t index, uint32_t* value) override;
  int32_t GetExtraSampleNumber(int64_t* number) override;

 private:
  int32_t OpenFrom(std::vector<uint8_t> bytes, bool headerOnly);
  int32_t Finish(int32_t fileResult);
  // Text field `index` copied into the two buffers: the text-fields section's when the file has
  // one, else the batch record's own (0-7), read where it lies; false when there is none.
  bool CopyTextField(int32_t index, char* title, size_t titleCapacity, char* text, size_t textCapacity);
  // The scaling of a logarithmic channel that has a logarithmic-scale record.
  bool LogScaleOf(const KtaChannelRecord& channel, KtaLogScaleRecord* record);

  // Held in place: an open makes no allocation of its own for it.
  std::optional<CKTAFile> file_;
  KtaDataHeader header_{};  // without its texts
  KtaSampleInfo sampleInfo_{};
};

}  // namespace ost
