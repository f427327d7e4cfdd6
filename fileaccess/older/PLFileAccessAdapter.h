// CPLFileAccessAdapter: the IFileAccess reader of the display and event files of the PL1000 and
// PL2000 recorders. Open reads the whole file through the PL file object (CPLFile), whose parser
// is the PL/KT-P data image (CKtDataImage); every later query works on that content in memory.
//
// The data operations are those of the KT-P adapter over the same image (CKtImageFileAccess):
// each alarm record is shown as two alarms, its occurrence (2k) and its release (2k + 1); a group
// or place outside the layout gives 25. This is the one reader of the three PL lists: events
// (list A), control-mode changes (list B) and loop names (list C), each entry checked against the
// summary's count (25). It has no signatures and no operation log.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "fileaccess/older/KtImageFileAccess.h"
#include "fileaccess/older/PLFile.h"

namespace ost {

class CPLFileAccessAdapter : public CKtImageFileAccess {
 public:
  CPLFileAccessAdapter();
  ~CPLFileAccessAdapter() override;

  int32_t Open(const char16_t* path) override;
  // The same over a file's content (tests and fuzzing).
  int32_t OpenBytes(std::span<const uint8_t> bytes);
  // The same over bytes the adapter takes over, without a copy (a whole file read for it).
  int32_t OpenOwnedBytes(std::vector<uint8_t> bytes);
  void Close() override;
  int32_t GetPlListACount(int32_t* count) override;
  int32_t GetPlListA(int32_t index, _SFAPlListAItem* item) override;
  int32_t GetPlListBCount(int32_t* count) override;
  int32_t GetPlListB(int32_t index, _SFAPlListBItem* item) override;
  int32_t GetPlListCCount(int32_t* count) override;
  int32_t GetPlListC(int32_t index, _SFAPlListCItem* item) override;

  // Not in these files: 1.

 private:
  bool HasSource() const override { return file_.has_value(); }
  int SourceSummary(SKtDataFileInfo* summary) const override;
  int SourceHeader(SKtFileHeader* header, int64_t* recordingValue, uint32_t* recordingTime) const override;
  int SourceBatchInfo(SKtBatchInfo* info) const override;
  int SourceBatchComment(int index, SKtBatchComment* comment, bool withTime) const override;
  int SourceChannel(int channel, SKtChannelInfo* info) const override;
  int SourceGroup(int group, SKtGroup* out) const override;
  int SourceGroupChannel(int group, int place, SKtGroupChannel* out) const override;
  int SourceAlarm(int index, SKtAlarmRecord* record) const override;
  int SourceMessage(int index, SKtMessage* message) const override;
  int SourceValues(int series, int32_t first, int32_t count, void* buffer, int32_t* read) const override;
  int SourceTimes(int32_t first, int32_t count, int64_t* seconds, int32_t* eighths, int32_t* read) const override;
  int SourceStatus(int channel, int32_t first, int32_t count, uint8_t* buffer, int32_t* written) const override;
  int SourceDataKind() const override;

  // Runs a query on the loaded image (1, no parser, while there is none).
  template <class Query>
  int Ask(Query&& query) const;

  // Held in place: one allocation fewer for each file opened.
  std::optional<CPLFile> file_;
  // The file's parser as the data image (null while none is loaded).
  CKtDataImage* image_ = nullptr;
};

}  // namespace ost
