#include "tests/support/ScriptedFileAccess.h"

#include <algorithm>
#include <cstring>

#include "tests/support/StoredElements.h"

namespace ost {
namespace {

template <class Entry>
int32_t CountOf(const SScriptedList<Entry>& list, int32_t* count) {
  if (list.countResult != kFaOk) return list.countResult;
  if (!count) return kFaBadArgument;
  *count = list.reportedCount >= 0 ? list.reportedCount : static_cast<int32_t>(list.entries.size());
  return kFaOk;
}

// The record of entry `index`, taken from the entry by `record` (the entry itself unless given).
template <class Entry, class Record, class Take>
int32_t EntryOf(const SScriptedList<Entry>& list, int32_t index, Record* out, Take record) {
  if (list.countResult == kFaNotSupported) return kFaNotSupported;
  if (!out) return kFaBadArgument;
  ClearRecord(*out);
  if (index < 0 || index >= static_cast<int32_t>(list.entries.size())) return kFaIndexOutOfRange;
  if (index == list.failingIndex) return kFaReadFailure;
  *out = record(list.entries[static_cast<size_t>(index)]);
  return kFaOk;
}
template <class Record>
int32_t EntryOf(const SScriptedList<Record>& list, int32_t index, Record* out) {
  return EntryOf(list, index, out, [](const Record& entry) -> const Record& { return entry; });
}

// A single record's query: its scripted result, with the record when that is kFaOk.
template <class Record>
int32_t RecordOf(int32_t result, const Record& scripted, Record* out) {
  if (result == kFaNotSupported) return result;
  if (!out) return kFaBadArgument;
  ClearRecord(*out);
  if (result == kFaOk) *out = scripted;
  return result;
}

}  // namespace

CScriptedFileAccess::CScriptedFileAccess() {
  for (int32_t& c : channelCounts.counts) c = -1;
}

bool CScriptedFileAccess::FailsNow() { return ++calls == failingCall; }
int32_t CScriptedFileAccess::Unscripted() { return FailsNow() ? kFaReadFailure : kFaNotSupported; }

int32_t CScriptedFileAccess::Open(const char16_t*) {
  ++opens;
  return FailsNow() ? kFaReadFailure : kFaOk;
}
void CScriptedFileAccess::Close() {
  ++calls;
  ++closes;
}

#define OST_FAIL_CLEARED(out)     \
  if (FailsNow()) {               \
    if (out) ClearRecord(*(out)); \
    return kFaReadFailure;        \
  }
#define OST_FAIL_PLAIN() \
  if (FailsNow()) return kFaReadFailure;
// A single record's query, answered with the scripted record and result.
#define OST_SCRIPTED_RECORD(Call, Record, record, result) \
  int32_t CScriptedFileAccess::Call(Record* out) {        \
    OST_FAIL_CLEARED(out);                                \
    return RecordOf(result, record, out);                 \
  }
// A scripted list's count query and its entry read.
#define OST_SCRIPTED_LIST(CountCall, EntryCall, Record, list)          \
  int32_t CScriptedFileAccess::CountCall(int32_t* count) {             \
    OST_FAIL_PLAIN();                                                  \
    return CountOf(list, count);                                       \
  }                                                                    \
  int32_t CScriptedFileAccess::EntryCall(int32_t index, Record* out) { \
    OST_FAIL_CLEARED(out);                                             \
    return EntryOf(list, index, out);                                  \
  }

OST_SCRIPTED_RECORD(GetDeviceInfo, _SFADeviceInfo, device, deviceResult)
OST_SCRIPTED_RECORD(GetFileHeader, _SFAFileHeader, header, headerResult)
OST_SCRIPTED_RECORD(GetChannelCounts, _SFAChannelCounts, channelCounts, channelCountsResult)
OST_SCRIPTED_RECORD(GetStartStopCause, _SFAStartStopCause, cause, causeResult)

OST_SCRIPTED_LIST(GetAlarmCount, GetAlarm, _SFAAlarmInfo, alarms)

int32_t CScriptedFileAccess::GetOperationLogCount(int32_t* count) {
  OST_FAIL_PLAIN();
  return CountOf(logs, count);
}

int32_t CScriptedFileAccess::GetOperationLog(int32_t index, _SFAOperationLog* log) {
  OST_FAIL_CLEARED(log);
  return EntryOf(logs, index, log,
                 [](const SScriptedLogEntry& entry) -> const _SFAOperationLog& { return entry.record; });
}

int32_t CScriptedFileAccess::GetOperationLogDetail(int32_t record, int32_t entry,
                                                   char16_t buffer[kFaOperationLogDetailChars]) {
  if (FailsNow()) {
    if (buffer) std::fill(buffer, buffer + kFaOperationLogDetailChars, u'\0');
    return kFaReadFailure;
  }
  if (logs.countResult == kFaNotSupported) return kFaNotSupported;
  if (!buffer) return kFaBadArgument;
  std::fill(buffer, buffer + kFaOperationLogDetailChars, u'\0');
  if (record < 0 || record >= static_cast<int32_t>(logs.entries.size())) return kFaIndexOutOfRange;
  if (record == logs.failingIndex) return kFaReadFailure;
  const auto& lines = logs.entries[static_cast<size_t>(record)].detailLines;
  if (entry < 0 || entry >= static_cast<int32_t>(lines.size())) return kFaIndexOutOfRange;
  const std::u16string& line = lines[static_cast<size_t>(entry)];
  std::copy_n(line.begin(), std::min<size_t>(line.size(), kFaOperationLogDetailChars - 1), buffer);
  return kFaOk;
}

OST_SCRIPTED_LIST(GetSignatureCount, GetSignature, _SFASignatureInfo, signatures)
OST_SCRIPTED_LIST(GetPlListACount, GetPlListA, _SFAPlListAItem, events)
OST_SCRIPTED_LIST(GetPlListCCount, GetPlListC, _SFAPlListCItem, loopNames)
OST_SCRIPTED_LIST(GetFileCommentCount, GetFileComment, _SFAFileComment, comments)
OST_SCRIPTED_LIST(GetCtrlAlarmSumCount, GetCtrlAlarmSum, _SFACtrlAlarmSum, ctrlAlarms)
OST_SCRIPTED_LIST(GetCtrlActSumCount, GetCtrlActSum, _SFACtrlActSum, ctrlActs)
OST_SCRIPTED_LIST(GetCtrlInfoCount, GetCtrlInfo, _SFACtrlInfo, ctrlInfos)
OST_SCRIPTED_LIST(GetProgramPatternCount, GetProgramPattern, _SFAProgPattern, patterns)

// What no test scripts: answered as a format without the information.
OST_SCRIPTED_RECORD(GetBatchInfo, _SFABatchInfo, batch, batchResult)
OST_SCRIPTED_LIST(GetBatchCommentCount, GetBatchComment, _SFABatchComment, batchComments)
OST_SCRIPTED_LIST(GetTextFieldCount, GetTextField, _SFATextField, textFields)

double CScriptedFileAccess::SampleValue(int channel, int64_t scan, int t) const {
  return static_cast<double>(channel * 100 + scan % 97 + t * 10);
}
uint16_t CScriptedFileAccess::SampleStatus(int channel, int64_t scan, int t) const { return 0; }
uint8_t CScriptedFileAccess::SampleAlarm(int channel, int64_t scan) const { return 0x80; }

int CScriptedFileAccess::ValuesPerScan() const {
  return (header.familyCode & 0x1) == 0 && (header.familyCode & 0x2) != 0 ? 2 : 1;
}

int CScriptedFileAccess::ElementSize(int channel) const {
  if (channel < 0 || channel >= static_cast<int>(channels.entries.size())) return 0;
  return test::StoredElementSize(channels.entries[static_cast<size_t>(channel)].storageType);
}

int32_t CScriptedFileAccess::ScansFrom(int32_t first, int32_t count) const {
  const int64_t total = device.dataCount;
  if (first < 0 || count <= 0 || first >= total) return 0;
  return static_cast<int32_t>(std::min<int64_t>(count, total - first));
}

template <class Fill>
int32_t CScriptedFileAccess::ReadSamples(bool usable, int32_t first, int32_t count, int32_t* read, Fill fill) {
  OST_FAIL_PLAIN();
  if (!samples) return kFaNotSupported;
  if (sampleResult != kFaOk) return sampleResult;
  if (!usable || !read) return kFaBadArgument;
  const int32_t n = ScansFrom(first, count);
  for (int32_t i = 0; i < n; ++i) fill(i);
  *read = n;
  return kFaOk;
}

int32_t CScriptedFileAccess::ReadChannelValues(int32_t channel, int32_t first, int32_t count, uint8_t* buffer,
                                               int32_t* read) {
  const int size = ElementSize(channel);
  const int k = ValuesPerScan();
  return ReadSamples(buffer && size != 0, first, count, read, [&](int32_t i) {
    const int type = channels.entries[static_cast<size_t>(channel)].storageType;
    for (int t = 0; t < k; ++t) {
      const double v = SampleValue(channel, first + i, t);
      // The one-byte type is two-valued: any value but 0 stores 1.
      test::PutStoredElement(type, type == 7 ? (v != 0.0 ? 1.0 : 0.0) : v,
                             buffer + (static_cast<size_t>(i) * k + t) * static_cast<size_t>(size));
    }
  });
}

int32_t CScriptedFileAccess::ReadStatusCodes(int32_t channel, int32_t first, int32_t count, uint16_t* buffer,
                                             int32_t* read) {
  const int k = ValuesPerScan();
  return ReadSamples(buffer != nullptr, first, count, read, [&](int32_t i) {
    for (int t = 0; t < k; ++t) buffer[i * k + t] = SampleStatus(channel, first + i, t);
  });
}

int32_t CScriptedFileAccess::ReadChannelStatusKinds(int32_t channel, int32_t first, int32_t count, uint8_t* buffer,
                                                    int32_t* read) {
  return ReadSamples(buffer != nullptr, first, count, read,
                     [&](int32_t i) { buffer[i] = SampleAlarm(channel, first + i); });
}

int32_t CScriptedFileAccess::GetMessageCount(int32_t* count) {
  OST_FAIL_PLAIN();
  return CountOf(messages, count);
}
int32_t CScriptedFileAccess::GetMessage(int32_t index, _SFAMessageInfo* message) {
  OST_FAIL_CLEARED(message);
  // The same entries as GetMessageEx, with the fields the two records share.
  _SFAMessageInfoEx entry;
  const int32_t result = EntryOf(messages, index, &entry);
  if (result != kFaOk) return result;
  message->messageNumber = entry.messageNumber;
  message->entryIndex = entry.entryIndex;
  message->scanTime = entry.scanTime;
  std::memcpy(message->text, entry.text, sizeof message->text);
  return kFaOk;
}
int32_t CScriptedFileAccess::GetMessageEx(int32_t index, _SFAMessageInfoEx* message) {
  OST_FAIL_CLEARED(message);
  return EntryOf(messages, index, message);
}
OST_SCRIPTED_LIST(GetGroupCount, GetGroupInfo, _SFAGroupInfo, groups)
int32_t CScriptedFileAccess::GetChannelsPerGroup(int32_t*) { return Unscripted(); }
int32_t CScriptedFileAccess::GetGroupChannel(int32_t group, int32_t place, _SFAGroupChannelInfo* info) {
  OST_FAIL_CLEARED(info);
  if (groups.countResult == kFaNotSupported) return kFaNotSupported;
  if (!info) return kFaBadArgument;
  ClearRecord(*info);
  const size_t at = static_cast<size_t>(group) * 50 + static_cast<size_t>(place);
  if (group >= 0 && place >= 0 && place < 50 && at < groupChannels.size()) {
    *info = groupChannels[at];
  } else {
    info->channelNumber = -1;
    info->logDisplay = 0;
    info->twoValuedSetting = -1;
    info->displayValue = -1;
    info->displayFactor = 1.0;
  }
  return kFaOk;
}
int32_t CScriptedFileAccess::GetChannelInfo(int32_t channel, _SFAChannelInfo* info) {
  OST_FAIL_CLEARED(info);
  return EntryOf(channels, channel, info);
}
int32_t CScriptedFileAccess::GetKtaFileValue(int32_t, int32_t) {
  ++calls;
  return ktaValue;
}
int32_t CScriptedFileAccess::Reserved25() {
  ++calls;
  return kFaNotSupported;
}
OST_SCRIPTED_LIST(GetPlListBCount, GetPlListB, _SFAPlListBItem, ctrlModes)
int32_t CScriptedFileAccess::GetStartStopTimes(_SFAStartStopTimes*) { return Unscripted(); }
OST_SCRIPTED_LIST(GetImageCount, GetImage, _SFAImageInfo, images)
int32_t CScriptedFileAccess::ReadImageData(int32_t, int32_t, uint8_t*) { return Unscripted(); }
int32_t CScriptedFileAccess::ReadImageDataEx(int32_t index, int32_t size, uint8_t* buffer) {
  OST_FAIL_PLAIN();
  if (images.countResult == kFaNotSupported) return kFaNotSupported;
  if (index < 0 || index >= static_cast<int32_t>(images.entries.size())) return kFaIndexOutOfRange;
  if (!buffer || size < 0) return kFaBadArgument;
  if (static_cast<size_t>(index) < pictures.size()) {
    const std::vector<uint8_t>& picture = pictures[static_cast<size_t>(index)];
    if (static_cast<size_t>(size) > picture.size()) return 4;  // larger than the payload
    std::copy_n(picture.begin(), size, buffer);
    return kFaOk;
  }
  // The picture of image i: bytes i, i + 1, ...
  for (int32_t b = 0; b < size; ++b) buffer[b] = static_cast<uint8_t>(index + b);
  return kFaOk;
}
int32_t CScriptedFileAccess::ReadStatusCodesEx(int32_t, int32_t, int32_t, uint16_t*, int32_t*) { return Unscripted(); }
int32_t CScriptedFileAccess::ReadScanTimes(int32_t, int32_t, SFATime*, int32_t*) { return Unscripted(); }
OST_SCRIPTED_RECORD(GetTimeZone, _SFATimeZone, zone, zoneResult)
int32_t CScriptedFileAccess::GetSourceKind() {
  ++calls;
  return sourceKind;
}
int32_t CScriptedFileAccess::GetTriggerMode() {
  ++calls;
  return triggerMode;
}
int32_t CScriptedFileAccess::GetReaderFamily() {
  ++calls;
  return readerFamily;
}
int32_t CScriptedFileAccess::GetBackfillCount(int32_t*) {
  OST_FAIL_PLAIN();
  return kFaOk;
}
int32_t CScriptedFileAccess::GetBackfillInfo(int32_t, _SFABackfillInfo*) {
  OST_FAIL_PLAIN();
  return kFaNoBackfill;
}

int32_t CScriptedSecuredFileAccess::GetUserCount(int32_t* count) {
  OST_FAIL_PLAIN();
  if (userCountResult != kFaOk) return userCountResult;
  if (!count) return kFaBadArgument;
  *count = userCount;
  return kFaOk;
}
int32_t CScriptedSecuredFileAccess::GetSignatureCount(int32_t* count) {
  return CScriptedFileAccess::GetSignatureCount(count);
}
int32_t CScriptedSecuredFileAccess::GetSignature(int32_t level, _SFASignatureInfo* signature) {
  return CScriptedFileAccess::GetSignature(level, signature);
}
int32_t CScriptedSecuredFileAccess::PrepareSignatureWrite() {
  ++calls;
  return kFaOk;
}
int32_t CScriptedSecuredFileAccess::SaveSignatures() { return Unscripted(); }
int32_t CScriptedSecuredFileAccess::GetSignTargetInfo(_SFASignTargetInfo*) { return Unscripted(); }
int32_t CScriptedSecuredFileAccess::RecordUserAction(int32_t) { return Unscripted(); }
int32_t CScriptedSecuredFileAccess::AddSignature(int32_t, const _SFASignatureInfo*) { return Unscripted(); }
int32_t CScriptedSecuredFileAccess::IsUserCheckOn(int32_t*) { return Unscripted(); }
int32_t CScriptedSecuredFileAccess::GetUser(int32_t, _SFAUserInfo*) { return Unscripted(); }
int32_t CScriptedSecuredFileAccess::GetLoginSetting(int32_t*) { return Unscripted(); }
int32_t CScriptedSecuredFileAccess::IsLoginServerOn(int32_t*) { return Unscripted(); }
int32_t CScriptedSecuredFileAccess::GetLoginServerTexts(int32_t, char16_t*, int32_t, char16_t*) { return Unscripted(); }
int32_t CScriptedSecuredFileAccess::GetLoginText(int32_t, char16_t*) { return Unscripted(); }
int32_t CScriptedSecuredFileAccess::GetPasswordServerCount(int32_t*) { return Unscripted(); }
int32_t CScriptedSecuredFileAccess::GetPasswordServer(int32_t, _SFAPasswordServer*) { return Unscripted(); }
int32_t CScriptedSecuredFileAccess::GetLoginOption(int32_t*) { return Unscripted(); }
int32_t CScriptedSecuredFileAccess::IsCrossRealmOn(int32_t*) { return Unscripted(); }
int32_t CScriptedSecuredFileAccess::GetCrossRealm(int32_t, _SFACrossRealm*) { return Unscripted(); }
int32_t CScriptedSecuredFileAccess::GetCrossRealmCount(int32_t*) { return Unscripted(); }

#undef OST_FAIL_CLEARED
#undef OST_FAIL_PLAIN
#undef OST_SCRIPTED_RECORD
#undef OST_SCRIPTED_LIST

}  // namespace ost
