// A reader whose answers a test writes down: a record and a result for each single query, and
// for each list its entries and the result of its count. Every query not scripted answers as a
// reader whose format lacks the information (kFaNotSupported). Each call is counted, and a call
// can be made to fail by its number; entry reads of the lists can fail by their index.
//
// CScriptedSecuredFileAccess adds the signature interface (found by GetSigninInterface), of
// which only the user count is scripted.
//
// Samples: with `samples` set, the channel records, status codes, values and alarm bytes are
// answered by formula (SampleValue, SampleStatus, SampleAlarm, which a test may override), in
// each channel's storage type and two values a scan for min/max data (bit 1 of the header's
// family code without bit 0). Reads past the data count deliver fewer scans.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fileaccess/IFileAccess.h"
#include "fileaccess/ISignin.h"

namespace ost {

struct SScriptedLogEntry {
  _SFAOperationLog record{};
  std::vector<std::u16string> detailLines;  // GetOperationLogDetail answers these, cut to 255 units
};

// One scripted list: its entries, the result of its count query and the count it reports
// (the entries' number unless set), and an index whose entry read fails.
template <class Entry>
struct SScriptedList {
  std::vector<Entry> entries;
  int32_t countResult = kFaNotSupported;
  int32_t reportedCount = -1;
  int32_t failingIndex = -1;

  void Set(std::vector<Entry> values) {
    entries = std::move(values);
    countResult = kFaOk;
  }
};

class CScriptedFileAccess : public IFileAccess {
 public:
  CScriptedFileAccess();

  _SFAFileHeader header{};
  int32_t headerResult = kFaOk;
  _SFADeviceInfo device{};
  int32_t deviceResult = kFaOk;
  _SFAChannelCounts channelCounts{};
  int32_t channelCountsResult = kFaNotSupported;
  _SFAStartStopCause cause{};
  int32_t causeResult = kFaNotSupported;

  SScriptedList<_SFAAlarmInfo> alarms;
  SScriptedList<SScriptedLogEntry> logs;
  SScriptedList<_SFASignatureInfo> signatures;
  SScriptedList<_SFAFileComment> comments;
  SScriptedList<_SFAPlListAItem> events;
  SScriptedList<_SFAPlListCItem> loopNames;
  SScriptedList<_SFACtrlAlarmSum> ctrlAlarms;
  SScriptedList<_SFACtrlActSum> ctrlActs;
  SScriptedList<_SFACtrlInfo> ctrlInfos;
  SScriptedList<_SFAProgPattern> patterns;
  SScriptedList<_SFAChannelInfo> channels;
  SScriptedList<_SFAMessageInfoEx> messages;
  SScriptedList<_SFAImageInfo> images;
  // The picture bytes of image i (ReadImageDataEx) where given; else the bytes i, i + 1, ...
  std::vector<std::vector<uint8_t>> pictures;
  SScriptedList<_SFAPlListBItem> ctrlModes;
  SScriptedList<_SFABatchComment> batchComments;
  SScriptedList<_SFATextField> textFields;
  _SFABatchInfo batch{};
  int32_t batchResult = kFaNotSupported;
  _SFATimeZone zone{};
  int32_t zoneResult = kFaNotSupported;
  // Groups: their records (count and GetGroupInfo) and the channel of each place (group x 50 +
  // place); a place without an entry answers an empty place.
  SScriptedList<_SFAGroupInfo> groups;
  std::vector<_SFAGroupChannelInfo> groupChannels;
  int32_t triggerMode = 0;
  int32_t readerFamily = kFaFamilyNkt;
  int32_t sourceKind = kFaSourceRecorder;
  int32_t ktaValue = 0;
  bool samples = false;
  int32_t sampleResult = kFaOk;
  // Opened and closed so far.
  int opens = 0;
  int closes = 0;

  // The formulas of the samples: the stored value of value t (0, or 1 for the maximum) of a
  // channel at a scan, its common status code and the scan's alarm byte.
  virtual double SampleValue(int channel, int64_t scan, int t) const;
  virtual uint16_t SampleStatus(int channel, int64_t scan, int t) const;
  virtual uint8_t SampleAlarm(int channel, int64_t scan) const;
  // Values a scan and the bytes of a channel's element.
  int ValuesPerScan() const;
  int ElementSize(int channel) const;

  // Every call so far; the call with this number (1-based; 0 none) answers kFaReadFailure with
  // its record cleared.
  int calls = 0;
  int failingCall = 0;

  int32_t Open(const char16_t*) override;
  void Close() override;
  int32_t GetDeviceInfo(_SFADeviceInfo* info) override;
  int32_t GetFileHeader(_SFAFileHeader* out) override;
  int32_t GetChannelCounts(_SFAChannelCounts* counts) override;
  int32_t GetStartStopCause(_SFAStartStopCause* out) override;
  int32_t GetBatchInfo(_SFABatchInfo*) override;
  int32_t GetBatchCommentCount(int32_t*) override;
  int32_t GetBatchComment(int32_t, _SFABatchComment*) override;
  int32_t GetTextFieldCount(int32_t*) override;
  int32_t GetTextField(int32_t, _SFATextField*) override;
  int32_t ReadChannelValues(int32_t, int32_t, int32_t, uint8_t*, int32_t*) override;
  int32_t GetMessageCount(int32_t*) override;
  int32_t GetMessage(int32_t, _SFAMessageInfo*) override;
  int32_t GetMessageEx(int32_t, _SFAMessageInfoEx*) override;
  int32_t GetGroupCount(int32_t*) override;
  int32_t GetGroupInfo(int32_t, _SFAGroupInfo*) override;
  int32_t GetChannelsPerGroup(int32_t*) override;
  int32_t GetGroupChannel(int32_t, int32_t, _SFAGroupChannelInfo*) override;
  int32_t GetChannelInfo(int32_t, _SFAChannelInfo*) override;
  int32_t GetAlarmCount(int32_t* count) override;
  int32_t GetAlarm(int32_t index, _SFAAlarmInfo* alarm) override;
  int32_t ReadChannelStatusKinds(int32_t, int32_t, int32_t, uint8_t*, int32_t*) override;
  int32_t GetKtaFileValue(int32_t, int32_t) override;
  int32_t Reserved25() override;
  int32_t GetOperationLogCount(int32_t* count) override;
  int32_t GetOperationLog(int32_t index, _SFAOperationLog* log) override;
  int32_t GetOperationLogDetail(int32_t record, int32_t entry, char16_t buffer[kFaOperationLogDetailChars]) override;
  int32_t GetSignatureCount(int32_t* count) override;
  int32_t GetSignature(int32_t level, _SFASignatureInfo* signature) override;
  int32_t GetPlListACount(int32_t* count) override;
  int32_t GetPlListA(int32_t index, _SFAPlListAItem* item) override;
  int32_t GetPlListBCount(int32_t*) override;
  int32_t GetPlListB(int32_t, _SFAPlListBItem*) override;
  int32_t GetPlListCCount(int32_t* count) override;
  int32_t GetPlListC(int32_t index, _SFAPlListCItem* item) override;
  int32_t GetStartStopTimes(_SFAStartStopTimes*) override;
  int32_t GetImageCount(int32_t*) override;
  int32_t GetImage(int32_t, _SFAImageInfo*) override;
  int32_t ReadImageData(int32_t, int32_t, uint8_t*) override;
  int32_t ReadImageDataEx(int32_t, int32_t, uint8_t*) override;
  int32_t ReadStatusCodes(int32_t, int32_t, int32_t, uint16_t*, int32_t*) override;
  int32_t ReadStatusCodesEx(int32_t, int32_t, int32_t, uint16_t*, int32_t*) override;
  int32_t ReadScanTimes(int32_t, int32_t, SFATime*, int32_t*) override;
  int32_t GetFileCommentCount(int32_t* count) override;
  int32_t GetFileComment(int32_t index, _SFAFileComment* comment) override;
  int32_t GetTimeZone(_SFATimeZone*) override;
  int32_t GetCtrlAlarmSumCount(int32_t* count) override;
  int32_t GetCtrlAlarmSum(int32_t index, _SFACtrlAlarmSum* sum) override;
  int32_t GetCtrlActSumCount(int32_t* count) override;
  int32_t GetCtrlActSum(int32_t index, _SFACtrlActSum* sum) override;
  int32_t GetCtrlInfoCount(int32_t* count) override;
  int32_t GetCtrlInfo(int32_t index, _SFACtrlInfo* info) override;
  int32_t GetProgramPatternCount(int32_t* count) override;
  int32_t GetProgramPattern(int32_t index, _SFAProgPattern* pattern) override;
  int32_t GetSourceKind() override;
  int32_t GetTriggerMode() override;
  int32_t GetReaderFamily() override;
  int32_t GetBackfillCount(int32_t*) override;
  int32_t GetBackfillInfo(int32_t, _SFABackfillInfo*) override;

 protected:
  // Counts the call; true when it is the one to fail.
  bool FailsNow();
  // A query no test scripts: counted, and answered as a format without the information.
  int32_t Unscripted();
  // The scans a read delivers from `first` (none outside the data).
  int32_t ScansFrom(int32_t first, int32_t count) const;
  // A read of samples: counted, refused without samples, as scripted or without a `usable`
  // buffer; else `fill` writes each scan delivered from `first`, whose number goes to `read`.
  template <class Fill>
  int32_t ReadSamples(bool usable, int32_t first, int32_t count, int32_t* read, Fill fill);
};

class CScriptedSecuredFileAccess : public CScriptedFileAccess, public ISignin {
 public:
  int32_t userCount = 0;
  int32_t userCountResult = kFaOk;

  int32_t PrepareSignatureWrite() override;
  int32_t SaveSignatures() override;
  int32_t GetSignTargetInfo(_SFASignTargetInfo*) override;
  int32_t RecordUserAction(int32_t) override;
  int32_t AddSignature(int32_t, const _SFASignatureInfo*) override;
  int32_t IsUserCheckOn(int32_t*) override;
  int32_t GetSignatureCount(int32_t* count) override;
  int32_t GetSignature(int32_t level, _SFASignatureInfo* signature) override;
  int32_t GetUserCount(int32_t* count) override;
  int32_t GetUser(int32_t, _SFAUserInfo*) override;
  int32_t GetLoginSetting(int32_t*) override;
  int32_t IsLoginServerOn(int32_t*) override;
  int32_t GetLoginServerTexts(int32_t, char16_t*, int32_t, char16_t*) override;
  int32_t GetLoginText(int32_t, char16_t*) override;
  int32_t GetPasswordServerCount(int32_t*) override;
  int32_t GetPasswordServer(int32_t, _SFAPasswordServer*) override;
  int32_t GetLoginOption(int32_t*) override;
  int32_t IsCrossRealmOn(int32_t*) override;
  int32_t GetCrossRealm(int32_t, _SFACrossRealm*) override;
  int32_t GetCrossRealmCount(int32_t*) override;
};

// Copies a text into a fixed wide field, cut so that its terminating zero fits.
template <size_t N>
void SetWideField(char16_t (&field)[N], std::u16string_view text) {
  const size_t n = text.size() < N - 1 ? text.size() : N - 1;
  for (size_t i = 0; i < N; ++i) field[i] = i < n ? text[i] : u'\0';
}

}  // namespace ost
