/*
 * Answers the data queries for a recorder file by asking the adapter's Source... hooks and
 * converting what they give into the _SFA records. A query checks its arguments, gets the summary
 * or the batch record, tests any index against the summary's counts, then asks for the single
 * record it needs. Summary and batch record come through SummaryRef and BatchInfoRef, which read
 * anew for each call or answer from kept_ while records are kept. Reads of samples, statuses and
 * times first pass ScansFrom, which cuts the request to the scans that exist. The image's codes
 * are mapped by MapKtFileError before they leave a public method.
 */
#include "fileaccess/older/KtImageFileAccess.h"

#include <algorithm>
#include <limits>

#include "fileaccess/FileKind.h"
#include "fileaccess/ReaderHelpers.h"
#include "fileaccess/older/KtCodeMappings.h"
#include "foundation/RecorderText.h"
#include "platform/Locale.h"

namespace ost {

namespace {

// Bounds the index into both the batch record's texts and the titles, so it may not exceed the
// entries of either.
constexpr int32_t kTextFieldCount = 3;
constexpr int32_t kBatchCommentCount = 3;

// Brings the image's group channel into the form FillKtGroupChannel takes.
SKtGroupChannelValues GroupChannelValues(const SKtGroupChannel& g) {
  // Initialised by position, so the order must follow the members of SKtGroupChannelValues: rawLow
  // and rawHigh land in zoneLow and zoneHigh, flag43 in zoneFlag. The marks start empty and are
  // filled by the loop, as the image holds them as three parallel arrays.
  SKtGroupChannelValues v{g.channelIndex, g.present, g.spanLow, g.spanHigh, g.rawLow,
                          g.rawHigh,      {},        g.color,   g.flag43,   g.logarithmic};
  for (int k = 0; k < kFaScaleMarkCount; ++k) v.marks[k] = {g.tripShown[k], g.tripValue[k], g.tripColor[k]};
  return v;
}

// Which moment of an alarm record one alarm entry stands for; GetAlarm picks it from the entry's
// place within the record.
enum class AlarmEvent { occurrence, acknowledge, release };

}  // namespace

// With a file open, `summary` is set even when the result is a failure, so callers must test the
// result before they use the record. Without a file it is left as it was.
int32_t CKtImageFileAccess::SummaryRef(const SKtDataFileInfo*& summary, SKtDataFileInfo& scratch) const {
  if (!HasSource()) return kFaBadArgument;
  if (!kept_.keep) {
    summary = &scratch;
    return MapKtFileError(SourceSummary(&scratch));
  }
  // Has to come before summaryRead is tested, as it may lower that flag.
  CheckKeptLanguage();
  if (!kept_.summaryRead) {
    // Emptied first, so that nothing of an earlier answer remains where the hook fills the record
    // only in part.
    kept_.summary = SKtDataFileInfo{};
    // The code is kept with the record: a failed read is answered with the same failure until the
    // records are forgotten, without asking the image again.
    kept_.summaryCode = SourceSummary(&kept_.summary);
    kept_.summaryRead = true;
  }
  summary = &kept_.summary;
  return MapKtFileError(kept_.summaryCode);
}

// The copying form. `s` stays null without a file, and equals `summary` when the record was read
// straight into it; in both cases there is nothing to copy.
int32_t CKtImageFileAccess::Summary(SKtDataFileInfo* summary) const {
  const SKtDataFileInfo* s = nullptr;
  const int32_t r = SummaryRef(s, *summary);
  if (s && s != summary) *summary = *s;
  return r;
}

// Gives the image's own code, unlike SummaryRef: GetTextField must tell an absent section from
// other failures before the code is mapped. It makes no check for an open file either, so callers
// do that first.
int CKtImageFileAccess::BatchInfoRef(const SKtBatchInfo*& info, SKtBatchInfo& scratch) const {
  if (!kept_.keep) {
    info = &scratch;
    return SourceBatchInfo(&scratch);
  }
  CheckKeptLanguage();
  if (!kept_.batchRead) {
    kept_.batch = SKtBatchInfo{};
    kept_.batchCode = SourceBatchInfo(&kept_.batch);
    kept_.batchRead = true;
  }
  info = &kept_.batch;
  return kept_.batchCode;
}

int CKtImageFileAccess::BatchInfo(SKtBatchInfo* info) const {
  const SKtBatchInfo* b = nullptr;
  const int r = BatchInfoRef(b, *info);
  if (b != info) *info = *b;
  return r;
}

// Forgetting on every change of the setting means that keeping starts with a fresh read and never
// with an answer from before.
void CKtImageFileAccess::KeepRecords(bool keep) const {
  ForgetRecords();
  kept_.keep = keep;
}

// The kept records are cleared as they are read again, not here: an open, a close and the
// first language check each forget them.
void CKtImageFileAccess::ForgetRecords() const { kept_.summaryRead = kept_.batchRead = false; }

// Compares with the locale and UI language noted at the last change. The locale belongs to the
// calling thread, so calls that alternate between threads of different locales read the records
// again at each switch.
void CKtImageFileAccess::CheckKeptLanguage() const {
  const uint32_t locale = GetThreadLocale();
  const int uiLanguage = GetSystemUiLanguage();
  if (locale != kept_.locale || uiLanguage != kept_.uiLanguage) {
    ForgetRecords();
    kept_.locale = locale;
    kept_.uiLanguage = uiLanguage;
  }
}

// GetAlarmCount and GetAlarm both use this, so the count reported and the indexes accepted agree.
// A negative record count gives 0.
int32_t CKtImageFileAccess::AlarmsOf(const SKtDataFileInfo& summary) const {
  // A record count as the directory states it may exceed what the alarms can number.
  const int64_t alarms = int64_t{rules_.alarmEvents} * std::max(summary.alarmCount, 0);
  // Multiplied in 64 bits and then cut: 3 alarms for each of 1,000,000,000 records would be
  // 3,000,000,000, and 2,147,483,647 is given.
  return static_cast<int32_t>(std::min<int64_t>(alarms, std::numeric_limits<int32_t>::max()));
}

// A start outside the scans is no error: it gives kFaOk with 0 available, and the readers then
// report 0 scans read.
int32_t CKtImageFileAccess::ScansFrom(int32_t firstScan, int32_t scanCount, int32_t* available) const {
  *available = 0;
  // A copy is enough here, since only SourceScanLimit looks at it.
  SKtDataFileInfo s;
  if (const int32_t r = Summary(&s); r != kFaOk) return r;
  const int64_t scans = SourceScanLimit(s);
  // With a limit of 100, a request for 20 scans from 90 gives 10, and one from 100 gives 0. The
  // limit is 64-bit; the result still fits 32 bits because it never exceeds scanCount.
  if (firstScan >= 0 && firstScan < scans && scanCount > 0)
    *available = static_cast<int32_t>(std::min<int64_t>(scanCount, scans - firstScan));
  return kFaOk;
}

// --- file information ---------------------------------------------------------------------------

int32_t CKtImageFileAccess::GetDeviceInfo(_SFADeviceInfo* info) {
  if (!Cleared(info)) return kFaBadArgument;
  SKtDataFileInfo scratch;
  const SKtDataFileInfo* kept = nullptr;
  if (const int32_t r = SummaryRef(kept, scratch); r != kFaOk) return r;
  const SKtDataFileInfo& s = *kept;
  WidenKtText(s.modelName, info->modelName);
  WidenKtText(s.deviceText, info->fileMessage);
  // Both stay -1 unless SourceSecurity sets them at the end.
  info->securityValue = -1;
  info->signatureFlag = -1;
  info->dataCount = s.held;
  // Whole seconds and eighths as milliseconds: 2 seconds and 4 eighths give 2000 + 500 = 2500.
  info->scanIntervalMs = s.intervalSeconds * 1000 + s.intervalEighths * 125;
  info->channelTagFlag = s.tagsRecorded ? 1 : 0;
  // The header's display kind is 1 or 2; any other byte is no known kind.
  info->displayKind = s.byte185 == 1 || s.byte185 == 2 ? s.byte185 : 0;
  info->damageState = MapTwoValuedFlag(static_cast<uint32_t>(s.crcState));
  info->triggerTime = KtFaTime(s.reference);
  info->triggerScan = s.header100;
  info->filePeriodSec = s.periodSeconds;
  // Asked last, when the record is already filled; clearing it on failure keeps a caller from
  // seeing half an answer.
  if (const int32_t r = SourceSecurity(info); r != kFaOk) {
    ClearRecord(*info);
    return r;
  }
  return kFaOk;
}

int32_t CKtImageFileAccess::GetFileHeader(_SFAFileHeader* header) {
  if (!Cleared(header)) return kFaBadArgument;
  SKtDataFileInfo scratch;
  const SKtDataFileInfo* kept = nullptr;
  SKtFileHeader h;
  int64_t recordingValue = 0;
  uint32_t recordingTime = 0;
  if (const int32_t r = SummaryRef(kept, scratch); r != kFaOk) return r;
  // This may refer to the kept record, which is used again after SourceHeader for the serial
  // number. Forgetting records only lowers flags and leaves the contents, but a new read in
  // between would overwrite them.
  const SKtDataFileInfo& s = *kept;
  if (const int r = SourceHeader(&h, &recordingValue, &recordingTime); r != kKtImageOk) return MapKtFileError(r);
  header->recordingValue = recordingValue;
  header->familyCode = ConvertKtFamilyFlags(h.familyFlags);
  header->recordingId.data1 = recordingTime;
  WidenKtText(s.identification, header->serialNumber);
  header->timeCorrected = h.byte72;
  header->linkFlag = -1;
  header->firstScan = h.firstDataNumber;
  header->lastScan = h.header64;
  header->firstScanTime = KtFaTime(h.first);
  header->lastScanTime = KtFaTime(h.last);
  header->startMode = MapKtStartMode(h.startMode);
  header->stopMode = MapKtStopMode(h.stopMode);
  return kFaOk;
}

int32_t CKtImageFileAccess::GetChannelCounts(_SFAChannelCounts* counts) {
  if (!Cleared(counts)) return kFaBadArgument;
  SKtDataFileInfo scratch;
  const SKtDataFileInfo* kept = nullptr;
  if (const int32_t r = SummaryRef(kept, scratch); r != kFaOk) return r;
  const SKtDataFileInfo& s = *kept;
  *counts = {{s.channels0to29, s.channels30to59, -1, -1, s.channels100to117, s.channels200to247}};
  return kFaOk;
}

int32_t CKtImageFileAccess::GetStartStopCause(_SFAStartStopCause* cause) {
  // The open file is tested here because BatchInfoRef does not do it.
  if (cause == nullptr || !HasSource()) return kFaBadArgument;
  ClearRecord(*cause);
  SKtBatchInfo scratch;
  const SKtBatchInfo* kept = nullptr;
  if (const int r = BatchInfoRef(kept, scratch); r != kKtImageOk) return MapKtFileError(r);
  const SKtBatchInfo& b = *kept;
  cause->startCause = MapKtStartStopCause(b.startCause);
  cause->stopCause = MapKtStartStopCause(b.stopCause);
  WidenKtText(b.startedBy, cause->startUser);
  WidenKtText(b.stoppedBy, cause->stopUser);
  return kFaOk;
}

int32_t CKtImageFileAccess::GetBatchInfo(_SFABatchInfo* info) {
  if (info == nullptr || !HasSource()) return kFaBadArgument;
  ClearRecord(*info);
  SKtBatchInfo scratch;
  const SKtBatchInfo* kept = nullptr;
  if (const int r = BatchInfoRef(kept, scratch); r != kKtImageOk) return MapKtFileError(r);
  const SKtBatchInfo& b = *kept;
  info->present = b.batchFlag != 0 ? 1 : 0;
  WidenKtText(b.batchName, info->batchName);
  // A lot number of -1 means none and becomes 0 with 0 digits. A real lot 0 also gives 0, but with
  // 4 digits, so lotDigits is what tells the two apart.
  info->lotNumber = b.lotNumber == -1 ? 0 : b.lotNumber;
  info->lotDigits = b.lotNumber == -1 ? 0 : 4;
  return kFaOk;
}

// Decided by the summary's batch flag alone; the batch record is not read. No file gives -1
// through SummaryRef.
int32_t CKtImageFileAccess::GetBatchCommentCount(int32_t* count) {
  if (count == nullptr) return kFaBadArgument;
  SKtDataFileInfo scratch;
  const SKtDataFileInfo* s = nullptr;
  if (const int32_t r = SummaryRef(s, scratch); r != kFaOk) return r;
  *count = s->batchFlag ? kBatchCommentCount : 0;
  return kFaOk;
}

// Serves both public forms. The index is tested against the count before the image is asked, and
// the record is already cleared when any later step fails.
int32_t CKtImageFileAccess::BatchComment(int32_t index, _SFABatchComment* comment, bool withTime) {
  if (comment == nullptr || !HasSource()) return kFaBadArgument;
  ClearRecord(*comment);
  int32_t count = 0;
  if (const int32_t r = GetBatchCommentCount(&count); r != kFaOk) {
    // Where the rule is set, the failure turns into a count of 0, so the result is the index error
    // for whatever index was asked.
    if (!rules_.commentCountFailureIsNone) return r;
    count = 0;
  }
  if (index < 0 || index >= count) return kFaIndexOutOfRange;
  SKtBatchComment c;
  if (const int r = SourceBatchComment(index, &c, withTime); r != kKtImageOk) return MapKtFileError(r);
  // A comment whose time was never set.
  if (withTime) comment->time = c.time.seconds == 0 && c.time.eighths == 0 ? SFATime{-1, 0, 1000} : KtFaTime(c.time);
  WidenKtText(c.writer, comment->title);
  WidenKtText(c.text, comment->comment);
  return kFaOk;
}

int32_t CKtImageFileAccess::GetBatchComment(int32_t index, _SFABatchComment* comment) {
  return BatchComment(index, comment, true);
}

int32_t CKtImageFileAccess::GetBatchCommentTexts(int32_t index, _SFABatchComment* comment) {
  const int32_t r = BatchComment(index, comment, false);
  // As the general form leaves the record: the time zero wherever the record was written (a
  // reader without a file writes no record but that time).
  if (comment && r != kFaNotSupported) comment->time = SFATime{};
  return r;
}

int32_t CKtImageFileAccess::GetTextFieldCount(int32_t* count) {
  if (count == nullptr || !HasSource()) return kFaBadArgument;
  *count = kTextFieldCount;
  return kFaOk;
}

int32_t CKtImageFileAccess::GetTextField(int32_t index, _SFATextField* field) {
  if (field == nullptr || !HasSource()) return kFaBadArgument;
  ClearRecord(*field);
  if (index < 0 || index >= kTextFieldCount) return kFaIndexOutOfRange;
  SKtBatchInfo scratch;
  const SKtBatchInfo* b = nullptr;
  const int r = BatchInfoRef(b, scratch);
  // The three fields are always there; a file without its batch part leaves their texts empty.
  if (r != kKtImageOk && r != kKtImageSectionAbsent) return MapKtFileError(r);
  // GetUserLevelName takes 0-5, so the rule's first title may be at most 3: with 3, the fields
  // take the names 3, 4 and 5.
  CopyUserLevelName(rules_.firstTextFieldTitle + index, field->title);
  if (r == kKtImageOk) WidenKtText(b->texts[index], field->text);
  return kFaOk;
}

// --- samples ------------------------------------------------------------------------------------

int32_t CKtImageFileAccess::ReadChannelValues(int32_t channel, int32_t firstScan, int32_t scanCount, uint8_t* buffer,
                                              int32_t* scansRead) {
  if (buffer == nullptr || scansRead == nullptr || scanCount < 0) return kFaBadArgument;
  *scansRead = 0;
  _SFAFileHeader header;
  if (const int32_t r = GetFileHeader(&header); r != kFaOk) return r;
  // The caller sizes the buffer by the header's data kind, the image lays its rows out by its
  // own: a file in which the two disagree is not read.
  const int dataKind = SourceDataKind();
  // Exactly one of the two bits must be set, and the right one; a header with both or neither is
  // refused.
  const uint32_t kindBits = header.familyCode & (kFamilyEventData | kFamilyDisplayData);
  if (kindBits != (dataKind == 1 ? kFamilyDisplayData : kFamilyEventData)) return kFaBadArgument;
  int32_t n = 0;
  if (const int32_t r = ScansFrom(firstScan, scanCount, &n); r != kFaOk) return r;
  // For a single value per scan the series is the channel itself; for pairs, channel 5 is read as
  // series 10 and then 11, both over the same n scans.
  return ReadSeriesOfChannel(header.familyCode, channel, n, buffer, scansRead,
                             [&](int32_t series, uint8_t* out, int32_t* read) {
                               return MapKtFileError(SourceValues(series, firstScan, n, out, read));
                             });
}

int32_t CKtImageFileAccess::ReadChannelStatusKinds(int32_t channel, int32_t firstScan, int32_t scanCount,
                                                   uint8_t* buffer, int32_t* scansRead) {
  if (buffer == nullptr || scansRead == nullptr) return kFaBadArgument;
  *scansRead = 0;
  int32_t n = 0;
  if (const int32_t r = ScansFrom(firstScan, scanCount, &n); r != kFaOk) return r;
  // The image is not asked for an empty range; *scansRead is already 0.
  if (n == 0) return kFaOk;
  return MapKtFileError(SourceStatus(channel, firstScan, n, buffer, scansRead));
}

int32_t CKtImageFileAccess::ReadScanTimes(int32_t firstScan, int32_t scanCount, SFATime* times, int32_t* scansRead) {
  // A count of 0 is an error here, whereas the value and status readers accept it and report 0
  // scans.
  if (times == nullptr || scansRead == nullptr || scanCount <= 0) return kFaBadArgument;
  *scansRead = 0;
  int32_t n = 0;
  if (const int32_t r = ScansFrom(firstScan, scanCount, &n); r != kFaOk) return r;
  if (n == 0) return kFaOk;
  return ReadKtScanTimes(n, times, scansRead, [&](int64_t* seconds, int32_t* eighths, int32_t* read) {
    return MapKtFileError(SourceTimes(firstScan, n, seconds, eighths, read));
  });
}

// --- messages, groups, channels, alarms ---------------------------------------------------------

int32_t CKtImageFileAccess::GetMessageCount(int32_t* count) {
  // Only null needs a test: without a file Summary gives -1. On failure *count is left unwritten.
  if (count == nullptr) return kFaBadArgument;
  SKtDataFileInfo s;
  if (const int32_t r = Summary(&s); r != kFaOk) return r;
  *count = s.messageCount;
  return kFaOk;
}

int32_t CKtImageFileAccess::GetMessage(int32_t index, _SFAMessageInfo* message) {
  if (!Cleared(message)) return kFaBadArgument;
  if (const int32_t r = CheckSummaryIndex(index, [](const SKtDataFileInfo& s) { return s.messageCount; }); r != kFaOk)
    return r;
  // Only the results count here; MessageScanTime asks for both again. Without the rule, an
  // unreadable message is reported before a failing header.
  if (rules_.headerBeforeMessage) {
    // The header and the device information are asked first: their failure is the result.
    _SFAFileHeader header;
    _SFADeviceInfo device;
    if (const int32_t r = GetFileHeader(&header); r != kFaOk) return r;
    if (const int32_t r = GetDeviceInfo(&device); r != kFaOk) return r;
  }
  SKtMessage m;
  if (const int r = SourceMessage(index, &m); r != kKtImageOk) return MapKtFileError(r);
  // Reckoned before the record is filled, so a failure leaves no message half written. With 100
  // data and the message at scan 97, the time lies 100 - 97 - 1 = 2 intervals before the last
  // scan.
  SFATime scanTime{};
  if (const int32_t r = MessageScanTime(m.dataIndex, &scanTime); r != kFaOk) return r;
  // The image's 0-based message number is what its record format names the message's group.
  FillKtMessage(index, m.group, m.kind, m.dataIndex, m.time, m.text, m.writer, message);
  // These two fields are left alone by FillKtMessage and must be set here.
  message->scanTime = scanTime;
  message->storedGroupNumber = rules_.messageEntryByte ? m.further : -1;
  return kFaOk;
}

int32_t CKtImageFileAccess::GetGroupCount(int32_t* count) {
  if (count == nullptr) return kFaBadArgument;
  SKtDataFileInfo s;
  if (const int32_t r = Summary(&s); r != kFaOk) return r;
  *count = s.groupCount;
  return kFaOk;
}

int32_t CKtImageFileAccess::GetChannelsPerGroup(int32_t* count) {
  if (count == nullptr) return kFaBadArgument;
  SKtDataFileInfo s;
  if (const int32_t r = Summary(&s); r != kFaOk) return r;
  *count = s.placesPerGroup;
  return kFaOk;
}

int32_t CKtImageFileAccess::GetGroupInfo(int32_t group, _SFAGroupInfo* info) {
  if (!Cleared(info)) return kFaBadArgument;
  if (const int32_t r = CheckSummaryIndex(group, [](const SKtDataFileInfo& s) { return s.groupCount; }); r != kFaOk)
    return r;
  SKtGroup g;
  if (const int r = SourceGroup(group, &g); r != kKtImageOk) return MapKtFileError(r);
  // Stays 0-based, unlike the message number, which FillKtMessage raises by one.
  info->groupNumber = group;
  info->present = 1;
  WidenKtText(g.name, info->name);
  info->channelCount = g.usedPlaces;
  return kFaOk;
}

int32_t CKtImageFileAccess::GetGroupChannel(int32_t group, int32_t place, _SFAGroupChannelInfo* info) {
  if (!Cleared(info)) return kFaBadArgument;
  SKtDataFileInfo s;
  if (const int32_t r = Summary(&s); r != kFaOk) return r;
  // Both bounds come from the same summary; the code for a miss is the adapter's and not always
  // the index error.
  if (group < 0 || group >= s.groupCount || place < 0 || place >= s.placesPerGroup) return rules_.placeOutOfRange;
  SKtGroupChannel g;
  if (const int r = SourceGroupChannel(group, place, &g); r != kKtImageOk) return MapKtFileError(r);
  FillKtGroupChannel(GroupChannelValues(g), info);
  return kFaOk;
}

int32_t CKtImageFileAccess::GetChannelInfo(int32_t channel, _SFAChannelInfo* info) {
  if (!Cleared(info)) return kFaBadArgument;
  _SFAChannelCounts counts;
  // The valid channels are the sum of the counts by channel range, so a failure to get these is
  // the result.
  if (const int32_t r = GetChannelCounts(&counts); r != kFaOk) return r;
  if (channel < 0 || channel >= SumChannelCounts(counts)) return kFaIndexOutOfRange;
  SKtChannelInfo c;
  if (const int r = SourceChannel(channel, &c); r != kKtImageOk) return MapKtFileError(r);
  // Kind and storage type by the channel's width: a 16-bit measurement, or 32-bit values.
  info->channelKind = MapKtChannelKind(c.is32Bit ? 1 : 0);
  info->storageType = MapKtStorageType(c.is32Bit ? 1 : 0);
  WidenKtText(c.name, info->name);
  WidenKtText(c.tag, info->comment);
  WidenKtText(c.unit, info->unit);
  info->decimalPlaces = c.decimals;
  info->scaleKind = MapKtScaleKind(c.rangeKind);
  info->spanLower = c.spanLow;
  info->spanUpper = c.spanHigh;
  info->color = static_cast<int32_t>(c.color);
  info->lowerExponent = c.expLow;
  info->upperExponent = c.expHigh;
  info->reserved = rules_.fileChannelValues ? 0 : -1;
  info->inputCorrection = rules_.fileChannelValues ? c.byte45 : -1;
  return kFaOk;
}

int32_t CKtImageFileAccess::GetAlarmCount(int32_t* count) {
  if (count == nullptr) return kFaBadArgument;
  SKtDataFileInfo s;
  if (const int32_t r = Summary(&s); r != kFaOk) return r;
  *count = AlarmsOf(s);
  return kFaOk;
}

int32_t CKtImageFileAccess::GetAlarm(int32_t index, _SFAAlarmInfo* alarm) {
  if (!Cleared(alarm)) return kFaBadArgument;
  const int32_t events = rules_.alarmEvents;
  if (const int32_t r = CheckSummaryIndex(index, [&](const SKtDataFileInfo& s) { return AlarmsOf(s); }); r != kFaOk)
    return r;
  // Alarms are numbered record by record. With 3 events, index 7 is record 2, place 1: its
  // acknowledgement. With 2 events, index 7 is record 3, place 1: its release.
  const int32_t record = index / events;
  SKtAlarmRecord a;
  if (const int r = SourceAlarm(record, &a); r != kKtImageOk) return MapKtFileError(r);
  const int32_t k = index % events;
  // The last place is the release whatever the number of events, so with 2 events the
  // acknowledgement is never chosen.
  const AlarmEvent event = k == 0            ? AlarmEvent::occurrence
                           : k == events - 1 ? AlarmEvent::release
                                             : AlarmEvent::acknowledge;
  // The record's number, not the index asked for: the entries made from one record share it.
  alarm->alarmIndex = record;
  alarm->channelIndex = a.channelIndex;
  alarm->alarmBit = MapPlAlarmBit(a.alarmNumber);
  alarm->alarmType = MapPlAlarmType(a.alarmType);
  // Whether the file records acknowledgements; files that show none have no such value.
  alarm->acknowledged = events == 3 ? MapKtpAlarmState(a.hasAcknowledge) : -1;
  // The states do not follow the order of the places: the release is 2 and the acknowledgement 3,
  // so the state cannot be reckoned from k.
  switch (event) {
    case AlarmEvent::occurrence:
      alarm->state = 1;
      alarm->time = KtFaTime(a.occurrence);
      alarm->scanNumber = a.occurrenceIndex;
      break;
    case AlarmEvent::acknowledge:
      alarm->state = 3;
      alarm->time = KtFaTime(a.acknowledge);
      alarm->scanNumber = a.acknowledgeIndex;
      break;
    case AlarmEvent::release:
      alarm->state = 2;
      alarm->time = KtFaTime(a.release);
      alarm->scanNumber = a.releaseIndex;
      break;
  }
  return kFaOk;
}

}  // namespace ost
