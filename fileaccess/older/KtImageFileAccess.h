// CKtImageFileAccess: the data operations the PL and the KT-P adapters share over the PL/KT-P data
// image (KtDataImage.h): a PL file is such an image, a KT-P file carries one in a section. The
// adapter supplies the image's answers through the Source... hooks (in the image's codes, which
// this class passes through MapKtFileError: its 3, entry or section missing, becomes 2) and the
// few rules in which the two differ; everything else is filled alike.
//
// Times of seconds and eighths become SFATime over 1000; texts are widened with the thread
// locale's code page. A null argument or no file gives -1; an index outside the adapter's own
// count 25. Reads never go past the scans the file holds.
#pragma once

#include <cstdint>

#include "fileaccess/older/KtFamilyFileAccess.h"
#include "fileaccess/older/lib/KtDataImage.h"

namespace ost {

// Where the two adapters differ.
struct SKtImageRules {
  int32_t alarmEvents;             // alarms a record: 2 (occurrence, release) or 3 (and acknowledge)
  int firstTextFieldTitle;         // the user-level name of the first text field's title
  int32_t placeOutOfRange;         // GetGroupChannel for a group or place outside the layout
  bool commentCountFailureIsNone;  // GetBatchComment takes a count it cannot have as 0
  bool fileChannelValues;          // channel fields 15 and 16: 0 and the correction byte, else -1, -1
  bool messageEntryByte;           // message field 11: the entry's byte, else -1
  bool headerBeforeMessage;        // GetMessage asks the header and device first, else the message
};

class CKtImageFileAccess : public CKtFamilyFileAccess {
 public:
  int32_t GetDeviceInfo(_SFADeviceInfo* info) override;
  int32_t GetFileHeader(_SFAFileHeader* header) override;
  int32_t GetChannelCounts(_SFAChannelCounts* counts) override;
  int32_t GetStartStopCause(_SFAStartStopCause* cause) override;
  int32_t GetBatchInfo(_SFABatchInfo* info) override;
  int32_t GetBatchCommentCount(int32_t* count) override;
  int32_t GetBatchComment(int32_t index, _SFABatchComment* comment) override;
  // Without the comment's time, which is not converted.
  int32_t GetBatchCommentTexts(int32_t index, _SFABatchComment* comment) override;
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

 protected:
  explicit CKtImageFileAccess(const SKtImageRules& rules) : rules_(rules) {}

  // True while a file is open.
  virtual bool HasSource() const = 0;
  // The image's answers, in its codes.
  virtual int SourceSummary(SKtDataFileInfo* summary) const = 0;
  // The image's file header, with what the file adds: the recording value and the 32-bit time
  // value that leads the recording identifier (0 where the file has none).
  virtual int SourceHeader(SKtFileHeader* header, int64_t* recordingValue, uint32_t* recordingTime) const = 0;
  virtual int SourceBatchInfo(SKtBatchInfo* info) const = 0;
  // Without its time (left zero) when withTime is false.
  virtual int SourceBatchComment(int index, SKtBatchComment* comment, bool withTime) const = 0;
  virtual int SourceChannel(int channel, SKtChannelInfo* info) const = 0;
  virtual int SourceGroup(int group, SKtGroup* out) const = 0;
  virtual int SourceGroupChannel(int group, int place, SKtGroupChannel* out) const = 0;
  virtual int SourceAlarm(int index, SKtAlarmRecord* record) const = 0;
  virtual int SourceMessage(int index, SKtMessage* message) const = 0;
  virtual int SourceValues(int series, int32_t first, int32_t count, void* buffer, int32_t* read) const = 0;
  virtual int SourceTimes(int32_t first, int32_t count, int64_t* seconds, int32_t* eighths, int32_t* read) const = 0;
  virtual int SourceStatus(int channel, int32_t first, int32_t count, uint8_t* buffer, int32_t* written) const = 0;
  // The data kind the image's rows are laid out by (0 one value, 1 a minimum and a maximum per
  // scan and channel); -1 without an image.
  virtual int SourceDataKind() const = 0;
  // How many scans can be asked for: the held data, or more where the file numbers its scans
  // across combined pieces.
  virtual int64_t SourceScanLimit(const SKtDataFileInfo& summary) const { return summary.held; }
  // The security value and the signature flag of the device information (the file's failure
  // code, or 0 leaving them -1).
  virtual int32_t SourceSecurity(_SFADeviceInfo* info) const { return kFaOk; }

  int32_t Summary(SKtDataFileInfo* summary) const;
  // The same without a copy: `summary` is the kept record while records are kept, else
  // `scratch` read for the call (left null without a file). It holds until the next read.
  int32_t SummaryRef(const SKtDataFileInfo*& summary, SKtDataFileInfo& scratch) const;
  // The image's batch record, from the kept answer while records are kept.
  int BatchInfo(SKtBatchInfo* info) const;
  int BatchInfoRef(const SKtBatchInfo*& info, SKtBatchInfo& scratch) const;
  // Whether the summary and the batch record are kept after their first read (each query asks
  // for them again, several times for one preview): an adapter keeps them for an image held in
  // memory, which cannot change while it is open, and forgets them as it opens, closes or
  // writes. A kept answer holds while the thread's locale and UI language stay those its texts
  // were converted under.
  void KeepRecords(bool keep) const;
  void ForgetRecords() const;
  // An index against one of the summary's counts: 0, the summary's failure, or 25.
  template <class CountOf>
  int32_t CheckSummaryIndex(int32_t index, CountOf countOf) const;

 private:
  // The alarms of the summary's alarm records.
  int32_t AlarmsOf(const SKtDataFileInfo& summary) const;
  // The scans that can be read from firstScan on, at most scanCount (0 when none).
  int32_t ScansFrom(int32_t firstScan, int32_t scanCount, int32_t* available) const;
  // GetBatchComment, the time left out when withTime is false.
  int32_t BatchComment(int32_t index, _SFABatchComment* comment, bool withTime);

  SKtImageRules rules_;
  struct SKeptRecords {
    bool keep = false;
    bool summaryRead = false, batchRead = false;
    int summaryCode = 0, batchCode = 0;
    SKtDataFileInfo summary{};
    SKtBatchInfo batch{};
    uint32_t locale = 0;
    int uiLanguage = 0;
  };
  mutable SKeptRecords kept_;
  // Forgets the kept answers when the locale or the UI language changed since they were read.
  void CheckKeptLanguage() const;
};

template <class CountOf>
int32_t CKtImageFileAccess::CheckSummaryIndex(int32_t index, CountOf countOf) const {
  SKtDataFileInfo s;
  if (const int32_t r = Summary(&s); r != kFaOk) return r;
  return index >= 0 && index < countOf(s) ? kFaOk : kFaIndexOutOfRange;
}

}  // namespace ost
