// CPLFileAccessAdapter: the IFileAccess reader of the display and event files of the PL1000 and
// PL2000 recorders. Open reads the whole file through the PL file object (CPLFile), whose parser
// is the PL/KT-P data image (CKtDataImage); every later query works on that content in memory.
//
// The data operations are those of the KT-P adapter over the same image: times of seconds and
// eighths become SFATime over 1000, texts are widened with the thread locale's code page, the
// image's codes pass through MapKtFileError (its 3, entry or section missing, becomes 2). A null
// argument or no file gives -1, an index outside the adapter's own count 25. Each alarm record
// is shown as two alarms, its occurrence (2k) and its release (2k + 1). This is the one reader of
// the three PL lists: events (list A), control-mode changes (list B) and loop names (list C).
// It has no signatures and no operation log.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "fileaccess/PLFile.h"
#include "fileaccess/older/KtFamilyFileAccess.h"
#include "fileaccess/older/lib/KtDataImage.h"

namespace ost {

class CPLFileAccessAdapter : public CKtFamilyFileAccess {
 public:
  CPLFileAccessAdapter();
  ~CPLFileAccessAdapter() override;

  int32_t Open(const char16_t* path) override;
  // The same over a file's content (tests and fuzzing).
  int32_t OpenBytes(std::span<const uint8_t> bytes);
  void Close() override;
  int32_t GetDeviceInfo(_SFADeviceInfo* info) override;
  int32_t GetFileHeader(_SFAFileHeader* header) override;
  int32_t GetChannelCounts(_SFAChannelCounts* counts) override;
  int32_t GetStartStopCause(_SFAStartStopCause* cause) override;
  int32_t GetBatchInfo(_SFABatchInfo* info) override;
  int32_t GetBatchCommentCount(int32_t* count) override;
  int32_t GetBatchComment(int32_t index, _SFABatchComment* comment) override;
  int32_t GetTextFieldCount(int32_t* count) override;
  int32_t GetTextField(int32_t index, _SFATextField* field) override;
  int32_t ReadChannelValues(int32_t channel, int32_t firstScan, int32_t scanCount, uint8_t* buffer,
                            int32_t* scansRead) override;
  int32_t GetMessageCount(int32_t* count) override;
  int32_t GetMessage(int32_t index, _SFAMessageInfo* message) override;
  int32_t GetGroupCount(int32_t* count) override;
  int32_t GetGroupInfo(int32_t group, _SFAGroupInfo* info) override;
  int32_t GetChannelsPerGroup(int32_t* count) override;
  int32_t GetGroupChannel(int32_t group, int32_t place, _SFAGroupChannelInfo* info) override;
  int32_t GetChannelInfo(int32_t channel, _SFAChannelInfo* info) override;
  int32_t GetAlarmCount(int32_t* count) override;
  int32_t GetAlarm(int32_t index, _SFAAlarmInfo* alarm) override;
  int32_t ReadChannelStatusKinds(int32_t channel, int32_t firstScan, int32_t scanCount, uint8_t* buffer,
                                 int32_t* scansRead) override;
  int32_t ReadScanTimes(int32_t firstScan, int32_t scanCount, SFATime* times, int32_t* scansRead) override;
  int32_t GetPlListACount(int32_t* count) override;
  int32_t GetPlListA(int32_t index, _SFAPlListAItem* item) override;
  int32_t GetPlListBCount(int32_t* count) override;
  int32_t GetPlListB(int32_t index, _SFAPlListBItem* item) override;
  int32_t GetPlListCCount(int32_t* count) override;
  int32_t GetPlListC(int32_t index, _SFAPlListCItem* item) override;

  // Not in these files: 1.
  int32_t GetOperationLogCount(int32_t* count) override;
  int32_t GetOperationLog(int32_t index, _SFAOperationLog* log) override;
  int32_t GetOperationLogDetail(int32_t record, int32_t entry, char16_t buffer[kFaOperationLogDetailChars]) override;
  int32_t GetSignatureCount(int32_t* count) override;
  int32_t GetSignature(int32_t level, _SFASignatureInfo* signature) override;

 private:
  // Runs a query on the loaded image: its code through MapKtFileError; -1 without a file.
  template <class Query>
  int32_t Ask(Query&& query) const;
  int32_t Summary(SKtDataFileInfo* summary) const;
  // An index against one of the summary's counts: 0, the summary's failure, or 25.
  template <class CountOf>
  int32_t CheckSummaryIndex(int32_t index, CountOf countOf) const;
  // The scans that can be read from firstScan on, at most scanCount (0 when none).
  int32_t ScansFrom(int32_t firstScan, int32_t scanCount, int32_t* available) const;

  std::unique_ptr<CPLFile> file_;
};

}  // namespace ost
