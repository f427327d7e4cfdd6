#include "tests/support/ScriptedFileAccess.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstring>

namespace ost {
namespace {

template <class Entry>
int32_t CountOf(const SScriptedList<Entry>& list, int32_t* count) {
  if (list.countResult != kFaOk) return list.countResult;
  if (!count) return kFaBadArgument;
  *count = list.reportedCount >= 0 ? list.reportedCount : static_cast<int32_t>(list.entries.size());
  return kFaOk;
}

template <class Record>
int32_t EntryOf(const SScriptedList<Record>& list, int32_t index, Record* out) {
  if (list.countResult == kFaNotSupported) return kFaNotSupported;
  if (!out) return kFaBadArgument;
  ClearRecord(*out);
  if (index < 0 || index >= static_cast<int32_t>(list.entries.size())) return kFaIndexOutOfRange;
  if (index == list.failingIndex) return kFaReadFailure;
  *out = list.entries[static_cast<size_t>(index)];
  return kFaOk;
}

}  // namespace

CScriptedFileAccess::CScriptedFileAccess() {
  for (int32_t& c : channelCounts.counts) c = -1;
}

bool CScriptedFileAccess::FailsNow() { return ++calls == failingCall; }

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

int32_t CScriptedFileAccess::GetDeviceInfo(_SFADeviceInfo* info) {
  OST_FAIL_CLEARED(info);
  if (deviceResult == kFaNotSupported) return deviceResult;
  if (!info) return kFaBadArgument;
  ClearRecord(*info);
  if (deviceResult == kFaOk) *info = device;
  return deviceResult;
}

int32_t CScriptedFileAccess::GetFileHeader(_SFAFileHeader* out) {
  OST_FAIL_CLEARED(out);
  if (headerResult == kFaNotSupported) return headerResult;
  if (!out) return kFaBadArgument;
  ClearRecord(*out);
  if (headerResult == kFaOk) *out = header;
  return headerResult;
}

int32_t CScriptedFileAccess::GetChannelCounts(_SFAChannelCounts* counts) {
  OST_FAIL_CLEARED(counts);
  if (channelCountsResult == kFaNotSupported) return channelCountsResult;
  if (!counts) return kFaBadArgument;
  ClearRecord(*counts);
  if (channelCountsResult == kFaOk) *counts = channelCounts;
  return channelCountsResult;
}

int32_t CScriptedFileAccess::GetStartStopCause(_SFAStartStopCause* out) {
  OST_FAIL_CLEARED(out);
  if (causeResult == kFaNotSupported) return causeResult;
  if (!out) return kFaBadArgument;
  ClearRecord(*out);
  if (causeResult == kFaOk) *out = cause;
  return causeResult;
}

int32_t CScriptedFileAccess::GetAlarmCount(int32_t* count) {
  OST_FAIL_PLAIN();
  return CountOf(alarms, count);
}
int32_t CScriptedFileAccess::GetAlarm(int32_t index, _SFAAlarmInfo* alarm) {
  OST_FAIL_CLEARED(alarm);
  return EntryOf(alarms, index, alarm);
}

int32_t CScriptedFileAccess::GetOperationLogCount(int32_t* count) {
  OST_FAIL_PLAIN();
  return CountOf(logs, count);
}

int32_t CScriptedFileAccess::GetOperationLog(int32_t index, _SFAOperationLog* log) {
  OST_FAIL_CLEARED(log);
  if (logs.countResult == kFaNotSupported) return kFaNotSupported;
  if (!log) return kFaBadArgument;
  ClearRecord(*log);
  if (index < 0 || index >= static_cast<int32_t>(logs.entries.size())) return kFaIndexOutOfRange;
  if (index == logs.failingIndex) return kFaReadFailure;
  *log = logs.entries[static_cast<size_t>(index)].record;
  return kFaOk;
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

int32_t CScriptedFileAccess::GetSignatureCount(int32_t* count) {
  OST_FAIL_PLAIN();
  return CountOf(signatures, count);
}
int32_t CScriptedFileAccess::GetSignature(int32_t level, _SFASignatureInfo* signature) {
  OST_FAIL_CLEARED(signature);
  return EntryOf(signatures, level, signature);
}
int32_t CScriptedFileAccess::GetPlListACount(int32_t* count) {
  OST_FAIL_PLAIN();
  return CountOf(events, count);
}
int32_t CScriptedFileAccess::GetPlListA(int32_t index, _SFAPlListAItem* item) {
  OST_FAIL_CLEARED(item);
  return EntryOf(events, index, item);
}
int32_t CScriptedFileAccess::GetPlListCCount(int32_t* count) {
  OST_FAIL_PLAIN();
  return CountOf(loopNames, count);
}
int32_t CScriptedFileAccess::GetPlListC(int32_t index, _SFAPlListCItem* item) {
  OST_FAIL_CLEARED(item);
  return EntryOf(loopNames, index, item);
}
int32_t CScriptedFileAccess::GetFileCommentCount(int32_t* count) {
  OST_FAIL_PLAIN();
  return CountOf(comments, count);
}
int32_t CScriptedFileAccess::GetFileComment(int32_t index, _SFAFileComment* comment) {
  OST_FAIL_CLEARED(comment);
  return EntryOf(comments, index, comment);
}
int32_t CScriptedFileAccess::GetCtrlAlarmSumCount(int32_t* count) {
  OST_FAIL_PLAIN();
  return CountOf(ctrlAlarms, count);
}
int32_t CScriptedFileAccess::GetCtrlAlarmSum(int32_t index, _SFACtrlAlarmSum* sum) {
  OST_FAIL_CLEARED(sum);
  return EntryOf(ctrlAlarms, index, sum);
}
int32_t CScriptedFileAccess::GetCtrlActSumCount(int32_t* count) {
  OST_FAIL_PLAIN();
  return CountOf(ctrlActs, count);
}
int32_t CScriptedFileAccess::GetCtrlActSum(int32_t index, _SFACtrlActSum* sum) {
  OST_FAIL_CLEARED(sum);
  return EntryOf(ctrlActs, index, sum);
}
int32_t CScriptedFileAccess::GetCtrlInfoCount(int32_t* count) {
  OST_FAIL_PLAIN();
  return CountOf(ctrlInfos, count);
}
int32_t CScriptedFileAccess::GetCtrlInfo(int32_t index, _SFACtrlInfo* info) {
  OST_FAIL_CLEARED(info);
  return EntryOf(ctrlInfos, index, info);
}
int32_t CScriptedFileAccess::GetProgramPatternCount(int32_t* count) {
  OST_FAIL_PLAIN();
  return CountOf(patterns, count);
}
int32_t CScriptedFileAccess::GetProgramPattern(int32_t index, _SFAProgPattern* pattern) {
  OST_FAIL_CLEARED(pattern);
  return EntryOf(patterns, index, pattern);
}

// What no test scripts: answered as a format without the information.
int32_t CScriptedFileAccess::GetBatchInfo(_SFABatchInfo* out) {
  OST_FAIL_CLEARED(out);
  if (batchResult == kFaNotSupported) return batchResult;
  if (!out) return kFaBadArgument;
  ClearRecord(*out);
  if (batchResult == kFaOk) *out = batch;
  return batchResult;
}
int32_t CScriptedFileAccess::GetBatchCommentCount(int32_t* count) {
  OST_FAIL_PLAIN();
  return CountOf(batchComments, count);
}
int32_t CScriptedFileAccess::GetBatchComment(int32_t index, _SFABatchComment* comment) {
  OST_FAIL_CLEARED(comment);
  return EntryOf(batchComments, index, comment);
}
int32_t CScriptedFileAccess::GetTextFieldCount(int32_t* count) {
  OST_FAIL_PLAIN();
  return CountOf(textFields, count);
}
int32_t CScriptedFileAccess::GetTextField(int32_t index, _SFATextField* field) {
  OST_FAIL_CLEARED(field);
  return EntryOf(textFields, index, field);
}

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
  switch (channels.entries[static_cast<size_t>(channel)].storageType) {
    case 2:
    case 8: return 2;
    case 3:
    case 4:
    case 9: return 4;
    case 7: return 1;
    default: return 0;
  }
}

int32_t CScriptedFileAccess::ScansFrom(int32_t first, int32_t count) const {
  const int64_t total = device.dataCount;
  if (first < 0 || count <= 0 || first >= total) return 0;
  return static_cast<int32_t>(std::min<int64_t>(count, total - first));
}

namespace {

// A sample value as a stored integer, held to the type's range (a cast of a value outside it is
// undefined); not a number stores 0.
template <class T>
T Saturated(double v) {
  if (std::isnan(v)) return 0;
  const double lo = static_cast<double>(std::numeric_limits<T>::min());
  const double hi = static_cast<double>(std::numeric_limits<T>::max());
  return static_cast<T>(std::clamp(v, lo, hi));
}

}  // namespace

int32_t CScriptedFileAccess::ReadChannelValues(int32_t channel, int32_t first, int32_t count, uint8_t* buffer,
                                               int32_t* read) {
  OST_FAIL_PLAIN();
  if (!samples) return kFaNotSupported;
  if (sampleResult != kFaOk) return sampleResult;
  const int size = ElementSize(channel);
  if (!buffer || !read || size == 0) return kFaBadArgument;
  const int32_t n = ScansFrom(first, count);
  const int k = ValuesPerScan();
  const int type = channels.entries[static_cast<size_t>(channel)].storageType;
  uint8_t* out = buffer;
  for (int32_t i = 0; i < n; ++i) {
    for (int t = 0; t < k; ++t, out += size) {
      const double v = SampleValue(channel, first + i, t);
      switch (type) {
        case 2: {
          const int16_t x = Saturated<int16_t>(v);
          std::memcpy(out, &x, 2);
          break;
        }
        case 8: {
          const uint16_t x = Saturated<uint16_t>(v);
          std::memcpy(out, &x, 2);
          break;
        }
        case 3: {
          const int32_t x = Saturated<int32_t>(v);
          std::memcpy(out, &x, 4);
          break;
        }
        case 9: {
          const uint32_t x = Saturated<uint32_t>(v);
          std::memcpy(out, &x, 4);
          break;
        }
        case 4: {
          const float x = static_cast<float>(v);
          std::memcpy(out, &x, 4);
          break;
        }
        default: *out = v != 0.0 ? 1 : 0; break;
      }
    }
  }
  *read = n;
  return kFaOk;
}

int32_t CScriptedFileAccess::ReadStatusCodes(int32_t channel, int32_t first, int32_t count, uint16_t* buffer,
                                             int32_t* read) {
  OST_FAIL_PLAIN();
  if (!samples) return kFaNotSupported;
  if (sampleResult != kFaOk) return sampleResult;
  if (!buffer || !read) return kFaBadArgument;
  const int32_t n = ScansFrom(first, count);
  const int k = ValuesPerScan();
  for (int32_t i = 0; i < n; ++i) {
    for (int t = 0; t < k; ++t) buffer[i * k + t] = SampleStatus(channel, first + i, t);
  }
  *read = n;
  return kFaOk;
}

int32_t CScriptedFileAccess::ReadChannelStatusKinds(int32_t channel, int32_t first, int32_t count, uint8_t* buffer,
                                                    int32_t* read) {
  OST_FAIL_PLAIN();
  if (!samples) return kFaNotSupported;
  if (sampleResult != kFaOk) return sampleResult;
  if (!buffer || !read) return kFaBadArgument;
  const int32_t n = ScansFrom(first, count);
  for (int32_t i = 0; i < n; ++i) buffer[i] = SampleAlarm(channel, first + i);
  *read = n;
  return kFaOk;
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
int32_t CScriptedFileAccess::GetGroupCount(int32_t* count) {
  OST_FAIL_PLAIN();
  return CountOf(groups, count);
}
int32_t CScriptedFileAccess::GetGroupInfo(int32_t group, _SFAGroupInfo* info) {
  OST_FAIL_CLEARED(info);
  return EntryOf(groups, group, info);
}
int32_t CScriptedFileAccess::GetChannelsPerGroup(int32_t*) {
  OST_FAIL_PLAIN();
  return kFaNotSupported;
}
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
int32_t CScriptedFileAccess::GetPlListBCount(int32_t* count) {
  OST_FAIL_PLAIN();
  return CountOf(ctrlModes, count);
}
int32_t CScriptedFileAccess::GetPlListB(int32_t index, _SFAPlListBItem* item) {
  OST_FAIL_CLEARED(item);
  return EntryOf(ctrlModes, index, item);
}
int32_t CScriptedFileAccess::GetStartStopTimes(_SFAStartStopTimes*) {
  OST_FAIL_PLAIN();
  return kFaNotSupported;
}
int32_t CScriptedFileAccess::GetImageCount(int32_t* count) {
  OST_FAIL_PLAIN();
  return CountOf(images, count);
}
int32_t CScriptedFileAccess::GetImage(int32_t index, _SFAImageInfo* image) {
  OST_FAIL_CLEARED(image);
  return EntryOf(images, index, image);
}
int32_t CScriptedFileAccess::ReadImageData(int32_t, int32_t, uint8_t*) {
  OST_FAIL_PLAIN();
  return kFaNotSupported;
}
int32_t CScriptedFileAccess::ReadImageDataEx(int32_t index, int32_t size, uint8_t* buffer) {
  OST_FAIL_PLAIN();
  if (images.countResult == kFaNotSupported) return kFaNotSupported;
  if (index < 0 || index >= static_cast<int32_t>(images.entries.size())) return kFaIndexOutOfRange;
  if (!buffer || size < 0) return kFaBadArgument;
  // The picture of image i: bytes i, i + 1, ...
  for (int32_t b = 0; b < size; ++b) buffer[b] = static_cast<uint8_t>(index + b);
  return kFaOk;
}
int32_t CScriptedFileAccess::ReadStatusCodesEx(int32_t, int32_t, int32_t, uint16_t*, int32_t*) {
  OST_FAIL_PLAIN();
  return kFaNotSupported;
}
int32_t CScriptedFileAccess::ReadScanTimes(int32_t, int32_t, SFATime*, int32_t*) {
  OST_FAIL_PLAIN();
  return kFaNotSupported;
}
int32_t CScriptedFileAccess::GetTimeZone(_SFATimeZone* out) {
  OST_FAIL_CLEARED(out);
  if (zoneResult == kFaNotSupported) return zoneResult;
  if (!out) return kFaBadArgument;
  ClearRecord(*out);
  if (zoneResult == kFaOk) *out = zone;
  return zoneResult;
}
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
int32_t CScriptedSecuredFileAccess::SaveSignatures() {
  OST_FAIL_PLAIN();
  return kFaNotSupported;
}
int32_t CScriptedSecuredFileAccess::GetSignTargetInfo(_SFASignTargetInfo*) {
  OST_FAIL_PLAIN();
  return kFaNotSupported;
}
int32_t CScriptedSecuredFileAccess::RecordUserAction(int32_t) {
  OST_FAIL_PLAIN();
  return kFaNotSupported;
}
int32_t CScriptedSecuredFileAccess::AddSignature(int32_t, const _SFASignatureInfo*) {
  OST_FAIL_PLAIN();
  return kFaNotSupported;
}
int32_t CScriptedSecuredFileAccess::IsUserCheckOn(int32_t*) {
  OST_FAIL_PLAIN();
  return kFaNotSupported;
}
int32_t CScriptedSecuredFileAccess::GetUser(int32_t, _SFAUserInfo*) {
  OST_FAIL_PLAIN();
  return kFaNotSupported;
}
int32_t CScriptedSecuredFileAccess::GetLoginSetting(int32_t*) {
  OST_FAIL_PLAIN();
  return kFaNotSupported;
}
int32_t CScriptedSecuredFileAccess::IsLoginServerOn(int32_t*) {
  OST_FAIL_PLAIN();
  return kFaNotSupported;
}
int32_t CScriptedSecuredFileAccess::GetLoginServerTexts(int32_t, char16_t*, int32_t, char16_t*) {
  OST_FAIL_PLAIN();
  return kFaNotSupported;
}
int32_t CScriptedSecuredFileAccess::GetLoginText(int32_t, char16_t*) {
  OST_FAIL_PLAIN();
  return kFaNotSupported;
}
int32_t CScriptedSecuredFileAccess::GetPasswordServerCount(int32_t*) {
  OST_FAIL_PLAIN();
  return kFaNotSupported;
}
int32_t CScriptedSecuredFileAccess::GetPasswordServer(int32_t, _SFAPasswordServer*) {
  OST_FAIL_PLAIN();
  return kFaNotSupported;
}
int32_t CScriptedSecuredFileAccess::GetLoginOption(int32_t*) {
  OST_FAIL_PLAIN();
  return kFaNotSupported;
}
int32_t CScriptedSecuredFileAccess::IsCrossRealmOn(int32_t*) {
  OST_FAIL_PLAIN();
  return kFaNotSupported;
}
int32_t CScriptedSecuredFileAccess::GetCrossRealm(int32_t, _SFACrossRealm*) {
  OST_FAIL_PLAIN();
  return kFaNotSupported;
}
int32_t CScriptedSecuredFileAccess::GetCrossRealmCount(int32_t*) {
  OST_FAIL_PLAIN();
  return kFaNotSupported;
}

#undef OST_FAIL_CLEARED
#undef OST_FAIL_PLAIN

}  // namespace ost
