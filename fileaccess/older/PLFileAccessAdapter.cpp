#include "fileaccess/older/PLFileAccessAdapter.h"

#include <algorithm>
#include <utility>

#include "fileaccess/CodeMappings.h"
#include "fileaccess/older/KtImageRecords.h"

namespace ost {

namespace {

constexpr int32_t kTextFieldCount = 3;

std::unique_ptr<CPLFile> NewPlFile() {
  return std::make_unique<CPLFile>([] { return std::make_unique<CKtDataImage>(); });
}

}  // namespace

CPLFileAccessAdapter::CPLFileAccessAdapter() = default;

CPLFileAccessAdapter::~CPLFileAccessAdapter() = default;

int32_t CPLFileAccessAdapter::Open(const char16_t* path) {
  file_ = NewPlFile();
  if (path == nullptr) return kFaBadArgument;
  return MapKtFileError(file_->Load(path));
}

int32_t CPLFileAccessAdapter::OpenBytes(std::span<const uint8_t> bytes) {
  file_ = NewPlFile();
  return MapKtFileError(file_->LoadContent(std::vector<uint8_t>(bytes.begin(), bytes.end())));
}

void CPLFileAccessAdapter::Close() { file_.reset(); }

template <class Query>
int32_t CPLFileAccessAdapter::Ask(Query&& query) const {
  if (!file_) return kFaBadArgument;
  return MapKtFileError(file_->Query([&](IPlDataParser& parser) { return query(AsKtDataImage(&parser)); }));
}

int32_t CPLFileAccessAdapter::Summary(SKtDataFileInfo* summary) const {
  return Ask([&](const CKtDataImage* image) { return GetKtDataFileInfo(image, summary); });
}

template <class CountOf>
int32_t CPLFileAccessAdapter::CheckSummaryIndex(int32_t index, CountOf countOf) const {
  SKtDataFileInfo s;
  if (const int32_t r = Summary(&s); r != kFaOk) return r;
  return index >= 0 && index < countOf(s) ? kFaOk : kFaIndexOutOfRange;
}

int32_t CPLFileAccessAdapter::ScansFrom(int32_t firstScan, int32_t scanCount, int32_t* available) const {
  *available = 0;
  SKtDataFileInfo s;
  if (const int32_t r = Summary(&s); r != kFaOk) return r;
  if (firstScan >= 0 && firstScan < s.held && scanCount > 0) *available = std::min(scanCount, s.held - firstScan);
  return kFaOk;
}

// --- file information ---------------------------------------------------------------------------

int32_t CPLFileAccessAdapter::GetDeviceInfo(_SFADeviceInfo* info) {
  if (info == nullptr) return kFaBadArgument;
  ClearRecord(*info);
  SKtDataFileInfo s;
  if (const int32_t r = Summary(&s); r != kFaOk) return r;
  FillImageDeviceInfo(s, info);
  return kFaOk;
}

int32_t CPLFileAccessAdapter::GetFileHeader(_SFAFileHeader* header) {
  if (header == nullptr) return kFaBadArgument;
  ClearRecord(*header);
  SKtDataFileInfo s;
  SKtFileHeader h;
  if (const int32_t r = Summary(&s); r != kFaOk) return r;
  if (const int32_t r = Ask([&](const CKtDataImage* image) { return GetKtFileHeaderEx(image, &h); }); r != kFaOk)
    return r;
  FillImageFileHeader(s, h, header);
  return kFaOk;
}

int32_t CPLFileAccessAdapter::GetChannelCounts(_SFAChannelCounts* counts) {
  if (counts == nullptr) return kFaBadArgument;
  ClearRecord(*counts);
  SKtDataFileInfo s;
  if (const int32_t r = Summary(&s); r != kFaOk) return r;
  *counts = {{s.channels0to29, s.channels30to59, -1, -1, s.channels100to117, s.channels200to247}};
  return kFaOk;
}

int32_t CPLFileAccessAdapter::GetStartStopCause(_SFAStartStopCause* cause) {
  if (cause == nullptr) return kFaBadArgument;
  ClearRecord(*cause);
  SKtBatchInfo b;
  if (const int32_t r = Ask([&](const CKtDataImage* image) { return GetKtBatchInfo(image, &b); }); r != kFaOk) return r;
  FillImageStartStopCause(b, cause);
  return kFaOk;
}

int32_t CPLFileAccessAdapter::GetBatchInfo(_SFABatchInfo* info) {
  if (info == nullptr) return kFaBadArgument;
  ClearRecord(*info);
  SKtBatchInfo b;
  if (const int32_t r = Ask([&](const CKtDataImage* image) { return GetKtBatchInfo(image, &b); }); r != kFaOk) return r;
  FillImageBatchInfo(b, info);
  return kFaOk;
}

int32_t CPLFileAccessAdapter::GetBatchCommentCount(int32_t* count) {
  if (count == nullptr) return kFaBadArgument;
  SKtDataFileInfo s;
  if (const int32_t r = Summary(&s); r != kFaOk) return r;
  *count = s.batchFlag ? 3 : 0;
  return kFaOk;
}

int32_t CPLFileAccessAdapter::GetBatchComment(int32_t index, _SFABatchComment* comment) {
  if (comment == nullptr) return kFaBadArgument;
  ClearRecord(*comment);
  int32_t count = 0;
  if (const int32_t r = GetBatchCommentCount(&count); r != kFaOk) return r;
  if (index < 0 || index >= count) return kFaIndexOutOfRange;
  SKtBatchComment c;
  if (const int32_t r = Ask([&](const CKtDataImage* image) { return GetKtBatchComment(image, index, &c); }); r != kFaOk)
    return r;
  FillImageBatchComment(c, comment);
  return kFaOk;
}

int32_t CPLFileAccessAdapter::GetTextFieldCount(int32_t* count) {
  if (count == nullptr || !file_) return kFaBadArgument;
  *count = kTextFieldCount;
  return kFaOk;
}

int32_t CPLFileAccessAdapter::GetTextField(int32_t index, _SFATextField* field) {
  if (field == nullptr || !file_) return kFaBadArgument;
  ClearRecord(*field);
  if (index < 0 || index >= kTextFieldCount) return kFaIndexOutOfRange;
  SKtBatchInfo b;
  const int32_t r = Ask([&](const CKtDataImage* image) { return GetKtBatchInfo(image, &b); });
  // The three fields are always there; a file without its batch part leaves their texts empty.
  if (r != kFaOk && r != MapKtFileError(kKtImageSectionAbsent)) return r;
  CopyUserLevelName(index, field->title);
  if (r == kFaOk) WidenKtText(b.texts[index], field->text);
  return kFaOk;
}

// --- samples ------------------------------------------------------------------------------------

int32_t CPLFileAccessAdapter::ReadChannelValues(int32_t channel, int32_t firstScan, int32_t scanCount, uint8_t* buffer,
                                                int32_t* scansRead) {
  if (buffer == nullptr || scansRead == nullptr || scanCount < 0) return kFaBadArgument;
  *scansRead = 0;
  _SFAFileHeader header;
  if (const int32_t r = GetFileHeader(&header); r != kFaOk) return r;
  int32_t n = 0;
  if (const int32_t r = ScansFrom(firstScan, scanCount, &n); r != kFaOk) return r;
  return ReadSeriesOfChannel(header.familyCode, channel, n, buffer, scansRead,
                             [&](int32_t series, uint8_t* out, int32_t* read) {
                               return Ask([&](const CKtDataImage* image) {
                                 return GetKtSampleValues(image, series, firstScan, n, nullptr, out, read);
                               });
                             });
}

int32_t CPLFileAccessAdapter::ReadChannelStatusKinds(int32_t channel, int32_t firstScan, int32_t scanCount,
                                                     uint8_t* buffer, int32_t* scansRead) {
  if (buffer == nullptr || scansRead == nullptr) return kFaBadArgument;
  *scansRead = 0;
  return Ask([&](const CKtDataImage* image) {
    if (image == nullptr || !image->loaded) return kKtImageNoObject;
    *scansRead = GetKtAlarmStatusBytes(image, channel, firstScan, scanCount, buffer);
    return kKtImageOk;
  });
}

int32_t CPLFileAccessAdapter::ReadScanTimes(int32_t firstScan, int32_t scanCount, SFATime* times, int32_t* scansRead) {
  if (times == nullptr || scansRead == nullptr || scanCount <= 0) return kFaBadArgument;
  *scansRead = 0;
  int32_t n = 0;
  if (const int32_t r = ScansFrom(firstScan, scanCount, &n); r != kFaOk) return r;
  if (n == 0) return kFaOk;
  return ReadKtScanTimes(n, times, scansRead, [&](int64_t* seconds, int32_t* eighths, int32_t* read) {
    return Ask([&](const CKtDataImage* image) { return GetKtSampleTimes(image, firstScan, n, seconds, eighths, read); });
  });
}

// --- messages, groups, channels, alarms ---------------------------------------------------------

int32_t CPLFileAccessAdapter::GetMessageCount(int32_t* count) {
  if (count == nullptr) return kFaBadArgument;
  SKtDataFileInfo s;
  if (const int32_t r = Summary(&s); r != kFaOk) return r;
  *count = s.messageCount;
  return kFaOk;
}

int32_t CPLFileAccessAdapter::GetMessage(int32_t index, _SFAMessageInfo* message) {
  if (message == nullptr) return kFaBadArgument;
  ClearRecord(*message);
  int32_t count = 0;
  if (const int32_t r = GetMessageCount(&count); r != kFaOk) return r;
  if (index < 0 || index >= count) return kFaIndexOutOfRange;
  SKtMessage m;
  if (const int32_t r = Ask([&](const CKtDataImage* image) { return GetKtMessage(image, index, &m); }); r != kFaOk)
    return r;
  SFATime scanTime{};
  if (const int32_t r = MessageScanTime(m.dataIndex, &scanTime); r != kFaOk) return r;
  FillImageMessage(m, index, message);
  message->scanTime = scanTime;
  message->storedGroupNumber = -1;
  return kFaOk;
}

int32_t CPLFileAccessAdapter::GetGroupCount(int32_t* count) {
  if (count == nullptr) return kFaBadArgument;
  SKtDataFileInfo s;
  if (const int32_t r = Summary(&s); r != kFaOk) return r;
  *count = s.groupCount;
  return kFaOk;
}

int32_t CPLFileAccessAdapter::GetChannelsPerGroup(int32_t* count) {
  if (count == nullptr) return kFaBadArgument;
  SKtDataFileInfo s;
  if (const int32_t r = Summary(&s); r != kFaOk) return r;
  *count = s.placesPerGroup;
  return kFaOk;
}

int32_t CPLFileAccessAdapter::GetGroupInfo(int32_t group, _SFAGroupInfo* info) {
  if (info == nullptr) return kFaBadArgument;
  ClearRecord(*info);
  if (const int32_t r = CheckSummaryIndex(group, [](const SKtDataFileInfo& s) { return s.groupCount; }); r != kFaOk)
    return r;
  SKtGroup g;
  if (const int32_t r = Ask([&](const CKtDataImage* image) { return GetKtGroup(image, group, &g); }); r != kFaOk)
    return r;
  info->groupNumber = group;
  info->present = 1;
  WidenKtText(g.name, info->name);
  info->channelCount = g.usedPlaces;
  return kFaOk;
}

int32_t CPLFileAccessAdapter::GetGroupChannel(int32_t group, int32_t place, _SFAGroupChannelInfo* info) {
  if (info == nullptr) return kFaBadArgument;
  ClearRecord(*info);
  SKtDataFileInfo s;
  if (const int32_t r = Summary(&s); r != kFaOk) return r;
  if (group < 0 || group >= s.groupCount || place < 0 || place >= s.placesPerGroup) return kFaIndexOutOfRange;
  SKtGroupChannel g;
  if (const int32_t r = Ask([&](const CKtDataImage* image) { return GetKtGroupChannel(image, group, place, &g); });
      r != kFaOk)
    return r;
  FillKtGroupChannel(ImageGroupChannelValues(g), info);
  return kFaOk;
}

int32_t CPLFileAccessAdapter::GetChannelInfo(int32_t channel, _SFAChannelInfo* info) {
  if (info == nullptr) return kFaBadArgument;
  ClearRecord(*info);
  _SFAChannelCounts counts;
  if (const int32_t r = GetChannelCounts(&counts); r != kFaOk) return r;
  if (channel < 0 || channel >= SumChannelCounts(counts)) return kFaIndexOutOfRange;
  SKtChannelInfo c;
  if (const int32_t r = Ask([&](const CKtDataImage* image) { return GetKtChannelInfo(image, channel, &c); }); r != kFaOk)
    return r;
  FillImageChannelInfo(c, info);
  info->reserved = -1;
  info->inputCorrection = -1;
  return kFaOk;
}

int32_t CPLFileAccessAdapter::GetAlarmCount(int32_t* count) {
  if (count == nullptr) return kFaBadArgument;
  SKtDataFileInfo s;
  if (const int32_t r = Summary(&s); r != kFaOk) return r;
  *count = 2 * s.alarmCount;
  return kFaOk;
}

int32_t CPLFileAccessAdapter::GetAlarm(int32_t index, _SFAAlarmInfo* alarm) {
  if (alarm == nullptr) return kFaBadArgument;
  ClearRecord(*alarm);
  if (const int32_t r = CheckSummaryIndex(index, [](const SKtDataFileInfo& s) { return 2 * s.alarmCount; }); r != kFaOk)
    return r;
  const int32_t record = index / 2;
  SKtAlarmRecord a;
  if (const int32_t r = Ask([&](const CKtDataImage* image) { return GetKtAlarmRecord(image, record, &a); }); r != kFaOk)
    return r;
  FillImageAlarm(a, record, index % 2 == 0 ? KtAlarmEvent::occurrence : KtAlarmEvent::release, alarm);
  alarm->acknowledged = -1;
  return kFaOk;
}

// --- the PL lists -------------------------------------------------------------------------------

int32_t CPLFileAccessAdapter::GetPlListACount(int32_t* count) {
  if (count == nullptr) return kFaBadArgument;
  SKtDataFileInfo s;
  if (const int32_t r = Summary(&s); r != kFaOk) return r;
  *count = s.type48Count;
  return kFaOk;
}

int32_t CPLFileAccessAdapter::GetPlListA(int32_t index, _SFAPlListAItem* item) {
  if (item == nullptr) return kFaBadArgument;
  ClearRecord(*item);
  if (const int32_t r = CheckSummaryIndex(index, [](const SKtDataFileInfo& s) { return s.type48Count; }); r != kFaOk)
    return r;
  SKtType48Record e;
  if (const int32_t r = Ask([&](const CKtDataImage* image) { return GetKtType48Record(image, index, &e); }); r != kFaOk)
    return r;
  item->entryNumber = e.value0;
  item->kind = MapPlListAKind(e.byte2);
  item->entryByte = e.byte3;
  item->startScan = e.indexA;
  item->endScan = e.indexB;
  item->startTime = KtFaTime(e.timeA);
  item->endTime = KtFaTime(e.timeB);
  return kFaOk;
}

int32_t CPLFileAccessAdapter::GetPlListBCount(int32_t* count) {
  if (count == nullptr) return kFaBadArgument;
  SKtDataFileInfo s;
  if (const int32_t r = Summary(&s); r != kFaOk) return r;
  *count = s.type49Count;
  return kFaOk;
}

int32_t CPLFileAccessAdapter::GetPlListB(int32_t index, _SFAPlListBItem* item) {
  if (item == nullptr) return kFaBadArgument;
  ClearRecord(*item);
  if (const int32_t r = CheckSummaryIndex(index, [](const SKtDataFileInfo& s) { return s.type49Count; }); r != kFaOk)
    return r;
  SKtType49Record e;
  if (const int32_t r = Ask([&](const CKtDataImage* image) { return GetKtType49Record(image, index, &e); }); r != kFaOk)
    return r;
  item->entryValues[0] = e.value0;
  item->entryValues[1] = e.value2;
  std::copy(std::begin(e.bytes), std::end(e.bytes), item->entryBytes);
  item->scanNumber = e.index;
  item->time = KtFaTime(e.time);
  return kFaOk;
}

int32_t CPLFileAccessAdapter::GetPlListCCount(int32_t* count) {
  if (count == nullptr) return kFaBadArgument;
  SKtDataFileInfo s;
  if (const int32_t r = Summary(&s); r != kFaOk) return r;
  *count = s.type80Count;
  return kFaOk;
}

int32_t CPLFileAccessAdapter::GetPlListC(int32_t index, _SFAPlListCItem* item) {
  if (item == nullptr) return kFaBadArgument;
  ClearRecord(*item);
  if (const int32_t r = CheckSummaryIndex(index, [](const SKtDataFileInfo& s) { return s.type80Count; }); r != kFaOk)
    return r;
  SKtType80Record e;
  if (const int32_t r = Ask([&](const CKtDataImage* image) { return GetKtType80Record(image, index, &e); }); r != kFaOk)
    return r;
  item->loopNumber = e.value0;
  item->loopKind = e.byte2;
  WidenKtText(e.text8, item->loopName);
  WidenKtText(e.text17, item->loopComment);
  return kFaOk;
}

// --- operations these files do not have ---------------------------------------------------------

int32_t CPLFileAccessAdapter::GetOperationLogCount(int32_t*) { return kFaNotSupported; }
int32_t CPLFileAccessAdapter::GetOperationLog(int32_t, _SFAOperationLog*) { return kFaNotSupported; }
int32_t CPLFileAccessAdapter::GetOperationLogDetail(int32_t, int32_t, char16_t*) { return kFaNotSupported; }
int32_t CPLFileAccessAdapter::GetSignatureCount(int32_t*) { return kFaNotSupported; }
int32_t CPLFileAccessAdapter::GetSignature(int32_t, _SFASignatureInfo*) { return kFaNotSupported; }

}  // namespace ost
