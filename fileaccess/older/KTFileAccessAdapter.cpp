/*
 * Answers the common file-access queries for older recorder files by asking a legacy reader
 * library through one handle and converting its records, texts and codes. An open, whether from a
 * path, bytes or a header-block source, first closes what was open, lets detection set the family
 * flags, then has the library open the file and passes the handle to Adopt, which keeps or refuses
 * it. Queries on an open file check their arguments, clear the caller's record, call the library
 * and map its result. The handle, the family flags, the owned bytes and the cached information
 * record belong to one open file and are reset together by Close.
 */
#include "fileaccess/older/KTFileAccessAdapter.h"

#include <algorithm>
#include <limits>

#include "fileaccess/FileKind.h"
#include "fileaccess/ReaderHelpers.h"
#include "fileaccess/older/KtCodeMappings.h"
#include "fileaccess/older/OlderRecorderKinds.h"
#include "foundation/RecorderText.h"
#include "platform/Locale.h"

namespace ost {

namespace {

// GetStartStopCause of a file without its start/stop and batch record.
constexpr int32_t kNoStartStopRecord = 2;
constexpr int32_t kFixedCount = 3;  // batch comments and text fields

// The library's header call answers with a character, not a status: '0' or '1' means the header
// was read, and Adopt uses the same character to tell the data kind.
bool HeaderRead(int code) { return code == '0' || code == '1'; }

}  // namespace

CKTFileAccessAdapter::CKTFileAccessAdapter() = default;

// Closing here releases the library handle, which the class holds as a plain pointer.
CKTFileAccessAdapter::~CKTFileAccessAdapter() { Close(); }

// Takes over the handle whatever the outcome: it ends up in handle_ or is closed here. handle_ is
// still null during the checks, so Close alone would not release the new handle. The handle is
// closed first because Close clears the bytes it may have been opened over.
int32_t CKTFileAccessAdapter::Adopt(int code, KtLegacyFile* handle) {
  if (code != kKtLegacyOk) {
    KtLegacyClose(handle);
    Close();
    return MapKtError(code);
  }
  // Detection's data kind sizes the callers' buffers, the library's lays out the reads: a file
  // that is not the same when the library reads it again is not read.
  SKtLegacyHeader header;
  // Only '1' stands for display data. Any other answer is compared as event data, so this step
  // checks the kind and not whether the header could be read; GetFileHeader reports that.
  const int kind = KtLegacyGetHeader(handle, &header);
  const uint32_t kindBits = familyFlags_ & (kFamilyEventData | kFamilyDisplayData);
  // Exactly the one expected bit must be set: a family with both kinds, or with neither, is
  // refused for either answer.
  if (kindBits != (kind == '1' ? kFamilyDisplayData : kFamilyEventData)) {
    KtLegacyClose(handle);
    Close();
    return kFaBadArgument;
  }
  // The only place that sets a handle, so a handle_ that is not null means the data kind has
  // matched detection's.
  handle_ = handle;
  return kFaOk;
}

// A failed open leaves the adapter closed, not on the previous file, since Close runs before the
// path is even checked.
int32_t CKTFileAccessAdapter::Open(const char16_t* path) {
  Close();
  // Whatever the library reads is an older recorder file to detection, which gives the family.
  uint32_t family = 0;
  CFileKindSource source;
  if (path == nullptr || !source.Open(path) || !IdentifyOlderRecorderFile(source, family)) return kFaBadArgument;
  // Must be set before Adopt, which compares these flags with the library's header, and after
  // Close, which zeroes them.
  familyFlags_ = family;
  KtLegacyFile* handle = nullptr;
  const int code = KtLegacyOpen(path, &handle);
  return Adopt(code, handle);
}

// The copy is complete before OpenOwnedBytes calls Close, so the caller's span need not outlive
// this call.
int32_t CKTFileAccessAdapter::OpenBytes(std::span<const uint8_t> bytes) {
  return OpenOwnedBytes(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

int32_t CKTFileAccessAdapter::OpenOwnedBytes(std::vector<uint8_t> bytes) {
  Close();
  uint32_t family = 0;
  if (!IdentifyOlderRecorderFile(CSpanKindSource(bytes), family)) return kFaBadArgument;
  familyFlags_ = family;
  // The bytes move into the member before the library opens them, so the handle works over storage
  // that lasts until Close and not over this function's parameter. Bytes held here also switch on
  // the cache in LegacyInfo.
  bytes_ = std::move(bytes);
  KtLegacyFile* handle = nullptr;
  const int code = KtLegacyOpenBytes(bytes_, &handle);
  return Adopt(code, handle);
}

namespace {

// The library's source over a file already open: every read is all the bytes asked or a
// failure.
class CKindLegacySource final : public KtLegacySource {
 public:
  // Holds a reference only, so the file must outlive this object.
  explicit CKindLegacySource(const FileKindSource& file) : file_(file) {}
  uint64_t Size() const override { return file_.Size(); }
  // The file's first bytes, which the open already holds.
  std::span<const uint8_t> HeldAt(uint64_t offset, size_t n) const override {
    // A held run shorter than the request is answered with an empty span, not a partial one: with
    // 100 bytes held from the offset and 120 asked, nothing is returned.
    const std::span<const uint8_t> held = file_.HeldAt(offset);
    return held.size() >= n ? held.first(n) : std::span<const uint8_t>();
  }
  bool ReadAt(uint64_t offset, void* out, size_t n) const override { return file_.ReadWhole(offset, out, n); }

 private:
  const FileKindSource& file_;
};

}  // namespace

// Opens over a source the caller already has open. bytes_ stays empty, so LegacyInfo asks the
// library on each call.
int32_t CKTFileAccessAdapter::OpenHeaderBlocks(const FileKindSource& file) {
  Close();
  uint32_t family = 0;
  if (!IdentifyOlderRecorderFile(file, family)) return kFaBadArgument;
  familyFlags_ = family;
  KtLegacyFile* handle = nullptr;
  // The source object is a temporary that ends with this statement, so the handle must not depend
  // on it afterwards.
  const int code = KtLegacyOpenHeaderBlocks(CKindLegacySource(file), &handle);
  return Adopt(code, handle);
}

// Can be called repeatedly and with nothing open. The handle goes before the bytes it may read
// from, and the cache is invalidated so that the next file cannot be answered with this one's
// information.
void CKTFileAccessAdapter::Close() {
  KtLegacyClose(handle_);
  handle_ = nullptr;
  bytes_.clear();
  familyFlags_ = 0;
  infoCache_.valid = false;
}

// Returns the library's own code, which callers compare with kKtLegacyOk or map. The pointer is
// set even on failure, so callers may bind a reference first, but the fields count only after
// success. It points into the cache, so a later call can overwrite what it shows.
int CKTFileAccessAdapter::LegacyInfo(const SKtLegacyInfo** info) {
  *info = &infoCache_.info;
  // Without owned bytes the file is not held in memory, so nothing is kept and each query reads
  // the information again.
  if (bytes_.empty()) {
    infoCache_.valid = false;
    return KtLegacyGetInfo(handle_, &infoCache_.info);
  }
  const uint32_t locale = GetThreadLocale();
  const int uiLanguage = GetSystemUiLanguage();
  // The answer is kept for one pair of thread locale and system UI language; a change in either
  // asks the library again. A failure code is kept just like a success.
  if (!infoCache_.valid || infoCache_.locale != locale || infoCache_.uiLanguage != uiLanguage) {
    infoCache_.code = KtLegacyGetInfo(handle_, &infoCache_.info);
    infoCache_.locale = locale;
    infoCache_.uiLanguage = uiLanguage;
    infoCache_.valid = true;
  }
  return infoCache_.code;
}

int32_t CKTFileAccessAdapter::Summary(SKtLegacySummary* summary) const {
  return MapKtError(KtLegacyGetSummary(handle_, summary));
}

// Trims a request to the scans that exist: with 100 records, 20 scans from 90 give 10. A first
// scan of 100 or a negative one gives 0 with success, so each caller decides what 0 means. The
// subtraction cannot overflow, as firstScan is already known to lie between 0 and the record
// count.
int32_t CKTFileAccessAdapter::ScansFrom(int32_t firstScan, int32_t scanCount, int32_t* available) const {
  *available = 0;
  SKtLegacySummary s;
  if (const int32_t r = Summary(&s); r != kFaOk) return r;
  if (firstScan >= 0 && firstScan < s.records && scanCount > 0) *available = std::min(scanCount, s.records - firstScan);
  return kFaOk;
}

// Runs the given count query first; if that fails, the caller gets kFaBadArgument and not the
// count's own code. With a count of 3, index 2 passes and index 3 is out of range.
template <class CountOp>
int32_t CKTFileAccessAdapter::CheckIndex(int32_t index, CountOp count) {
  int32_t n = 0;
  if (count(&n) != kFaOk) return kFaBadArgument;
  return index >= 0 && index < n ? kFaOk : kFaIndexOutOfRange;
}

// --- file information ---------------------------------------------------------------------------

int32_t CKTFileAccessAdapter::GetDeviceInfo(_SFADeviceInfo* info) {
  if (info == nullptr || handle_ == nullptr) return kFaBadArgument;
  ClearRecord(*info);
  SKtLegacySummary s;
  const SKtLegacyInfo* record = nullptr;
  // The two sources are read independently: if one fails, the fields from the other are still
  // filled, though the call returns kFaReadFailure.
  const bool summaryRead = KtLegacyGetSummary(handle_, &s) == kKtLegacyOk;
  const bool infoRead = LegacyInfo(&record) == kKtLegacyOk;
  const SKtLegacyInfo& i = *record;
  info->securityValue = -1;
  info->signatureFlag = -1;
  if (summaryRead) {
    WidenKtText(s.modelName, info->modelName);
    info->damageState = MapTwoValuedFlag(static_cast<uint32_t>(s.integrity));
    info->dataCount = s.records;
    // An eighth of a second is 125 ms: 2 seconds and 4 eighths give 2000 + 500 = 2500.
    info->scanIntervalMs = s.intervalSeconds * 1000 + s.intervalEighths * 125;
    info->triggerTime = KtFaTime(s.reference);
    info->triggerScan = s.recordsBeforeReference;
  }
  if (infoRead) {
    WidenKtText(i.text2, info->fileMessage);
    info->channelTagFlag = i.tagsShown ? 1 : 0;
    // Modes 1 and 2 pass through and any other becomes 0, while the period below is copied
    // whatever the mode.
    info->displayKind = i.periodMode == 1 || i.periodMode == 2 ? i.periodMode : 0;
    info->filePeriodSec = i.periodSeconds;
  }
  return summaryRead && infoRead ? kFaOk : kFaReadFailure;
}

int32_t CKTFileAccessAdapter::GetFileHeader(_SFAFileHeader* header) {
  if (header == nullptr || handle_ == nullptr) return kFaBadArgument;
  ClearRecord(*header);
  const SKtLegacyInfo* info = nullptr;
  SKtLegacyHeader h;
  const bool infoRead = LegacyInfo(&info) == kKtLegacyOk;
  const SKtLegacyInfo& i = *info;
  const bool headerRead = HeaderRead(KtLegacyGetHeader(handle_, &h));
  // Comes from detection at open time, so it is filled even when both reads fail.
  header->familyCode = ConvertKtFamilyFlags(familyFlags_);
  header->linkFlag = -1;
  if (infoRead) {
    WidenKtText(i.text1, header->serialNumber);
    header->timeCorrected = i.setting;
  }
  if (headerRead) {
    header->firstScan = h.firstScan;
    header->lastScan = h.lastScan;
    header->firstScanTime = KtFaTime(h.first);
    header->lastScanTime = KtFaTime(h.last);
    header->startMode = MapKtStartMode(h.startMode);
    header->stopMode = MapKtStopMode(h.stopMode);
  }
  return infoRead && headerRead ? kFaOk : kFaReadFailure;
}

int32_t CKTFileAccessAdapter::GetChannelCounts(_SFAChannelCounts* counts) {
  if (counts == nullptr || handle_ == nullptr) return kFaBadArgument;
  ClearRecord(*counts);
  // In the list built below, -1 fills the places this library gives no count for. Any negative
  // channels100to269 is also turned into -1, while a count of 0 stays 0.
  SKtLegacySummary s;
  if (const int32_t r = Summary(&s); r != kFaOk) return r;
  *counts = {{s.ordinaryChannels, s.type6Channels, -1, s.channels100to269 < 0 ? -1 : s.channels100to269, -1, -1}};
  return kFaOk;
}

int32_t CKTFileAccessAdapter::GetStartStopCause(_SFAStartStopCause* cause) {
  if (cause == nullptr || handle_ == nullptr) return kFaBadArgument;
  ClearRecord(*cause);
  const SKtLegacyInfo* kept = nullptr;
  if (const int r = LegacyInfo(&kept); r != kKtLegacyOk) return MapKtError(r);
  const SKtLegacyInfo& i = *kept;
  // A file without this record is told apart from a failed read by its own code, and the cleared
  // record goes back to the caller.
  if (!i.infoPresent) return kNoStartStopRecord;
  cause->startCause = MapKtStartStopCause(i.startCause);
  cause->stopCause = MapKtStartStopCause(i.stopCause);
  WidenKtText(i.startText, cause->startUser);
  WidenKtText(i.stopText, cause->stopUser);
  return kFaOk;
}

int32_t CKTFileAccessAdapter::GetBatchInfo(_SFABatchInfo* info) {
  if (info == nullptr || handle_ == nullptr) return kFaBadArgument;
  ClearRecord(*info);
  const SKtLegacyInfo* kept = nullptr;
  if (const int r = LegacyInfo(&kept); r != kKtLegacyOk) return MapKtError(r);
  const SKtLegacyInfo& i = *kept;
  info->present = i.batchPresent == 1 ? 1 : 0;
  WidenKtText(i.batchNumber, info->batchName);
  // A stored -1 means no lot number and gives 0 with 0 digits, whereas a real lot number 0 gives 0
  // with 4 digits, so lotDigits tells the two apart.
  info->lotNumber = i.lotNumber == -1 ? 0 : i.lotNumber;
  info->lotDigits = i.lotNumber == -1 ? 0 : 4;
  return kFaOk;
}

// The count is fixed, so it is answered without an open file.
int32_t CKTFileAccessAdapter::GetBatchCommentCount(int32_t* count) {
  if (count == nullptr) return kFaBadArgument;
  *count = kFixedCount;
  return kFaOk;
}

int32_t CKTFileAccessAdapter::GetBatchComment(int32_t index, _SFABatchComment* comment) {
  if (comment == nullptr || handle_ == nullptr) return kFaBadArgument;
  ClearRecord(*comment);
  if (index < 0 || index >= kFixedCount) return kFaIndexOutOfRange;
  const SKtLegacyInfo* kept = nullptr;
  if (const int r = LegacyInfo(&kept); r != kKtLegacyOk) return MapKtError(r);
  const SKtLegacyInfo& i = *kept;
  // The file has one time and one heading for all the comments, so only the text differs by index.
  comment->time = KtFaTime(i.commentTime);
  WidenKtText(i.commentHeading, comment->title);
  WidenKtText(i.comments[index], comment->comment);
  return kFaOk;
}

int32_t CKTFileAccessAdapter::GetTextFieldCount(int32_t* count) {
  if (count == nullptr) return kFaBadArgument;
  *count = kFixedCount;
  return kFaOk;
}

int32_t CKTFileAccessAdapter::GetTextField(int32_t index, _SFATextField* field) {
  if (field == nullptr || handle_ == nullptr) return kFaBadArgument;
  ClearRecord(*field);
  if (index < 0 || index >= kFixedCount) return kFaIndexOutOfRange;
  const SKtLegacyInfo* kept = nullptr;
  if (const int r = LegacyInfo(&kept); r != kKtLegacyOk) return MapKtError(r);
  const SKtLegacyInfo& i = *kept;
  // The title depends on the index alone; only the text comes from the file.
  CopyUserLevelName(index, field->title);
  WidenKtText(i.textFields[index], field->text);
  return kFaOk;
}

// --- samples ------------------------------------------------------------------------------------

int32_t CKTFileAccessAdapter::ReadChannelValues(int32_t channel, int32_t firstScan, int32_t scanCount, uint8_t* buffer,
                                                int32_t* scansRead) {
  if (buffer == nullptr || scansRead == nullptr || handle_ == nullptr || scanCount < 0) return kFaBadArgument;
  *scansRead = 0;
  int32_t n = 0;
  if (const int32_t r = ScansFrom(firstScan, scanCount, &n); r != kFaOk) return r;
  return ReadSeriesOfChannel(
      familyFlags_, channel, n, buffer, scansRead, [&](int32_t series, uint8_t* out, int32_t* read) {
        return MapKtError(KtLegacyReadSamples(handle_, series, firstScan, n, nullptr, out, read));
      });
}

int32_t CKTFileAccessAdapter::ReadChannelStatusKinds(int32_t channel, int32_t firstScan, int32_t scanCount,
                                                     uint8_t* buffer, int32_t* scansRead) {
  if (buffer == nullptr || scansRead == nullptr || handle_ == nullptr) return kFaBadArgument;
  *scansRead = 0;
  // Unlike ReadChannelValues, the range goes to the library untrimmed, and its answer decides what
  // happens outside the scans.
  return MapKtError(KtLegacyGetAlarmStatus(handle_, channel, firstScan, scanCount, buffer, scansRead));
}

int32_t CKTFileAccessAdapter::ReadScanTimes(int32_t firstScan, int32_t scanCount, SFATime* times, int32_t* scansRead) {
  // A count of 0 is refused here, so that n == 0 further down can only mean a first scan outside
  // the file.
  if (times == nullptr || scansRead == nullptr || handle_ == nullptr || scanCount <= 0) return kFaBadArgument;
  *scansRead = 0;
  int32_t n = 0;
  if (const int32_t r = ScansFrom(firstScan, scanCount, &n); r != kFaOk) return r;
  // A first scan outside the scans: the library's answer.
  if (n == 0) return MapKtError(kKtLegacyFailed);
  // The library gives times as separate seconds and eighths; the helper supplies those arrays and
  // turns them into SFATime.
  return ReadKtScanTimes(n, times, scansRead, [&](int64_t* seconds, int32_t* eighths, int32_t* read) {
    return MapKtError(KtLegacyGetRecordTimes(handle_, firstScan, n, seconds, eighths, read));
  });
}

// --- messages, groups, channels, alarms ---------------------------------------------------------

int32_t CKTFileAccessAdapter::GetMessageCount(int32_t* count) {
  if (count == nullptr || handle_ == nullptr) return kFaBadArgument;
  SKtLegacySummary s;
  if (const int32_t r = Summary(&s); r != kFaOk) return r;
  *count = s.messageCount;
  return kFaOk;
}

int32_t CKTFileAccessAdapter::GetMessage(int32_t index, _SFAMessageInfo* message) {
  if (message == nullptr || handle_ == nullptr) return kFaBadArgument;
  ClearRecord(*message);
  if (const int32_t r = CheckIndex(index, [&](int32_t* n) { return GetMessageCount(n); }); r != kFaOk) return r;
  SKtLegacyMessage m;
  if (const int r = KtLegacyGetMessage(handle_, index, &m); r != kKtLegacyOk) return MapKtError(r);
  FillKtMessage(index, m.number, m.kind, m.recordIndex, m.time, m.text, m.text2, message);
  message->storedGroupNumber = -1;
  // Without the header or the device information the scan time stays cleared.
  SFATime scanTime{};
  // Read into a local so that a failed lookup cannot touch the caller's record; the message itself
  // is still returned as a success.
  if (MessageScanTime(m.recordIndex, &scanTime) == kFaOk) message->scanTime = scanTime;
  return kFaOk;
}

int32_t CKTFileAccessAdapter::GetGroupCount(int32_t* count) {
  if (count == nullptr || handle_ == nullptr) return kFaBadArgument;
  int32_t groups = 0, slots = 0;
  if (const int r = KtLegacyGetGroupLimits(handle_, &groups, &slots); r != kKtLegacyOk) return MapKtError(r);
  *count = groups;
  return kFaOk;
}

int32_t CKTFileAccessAdapter::GetChannelsPerGroup(int32_t* count) {
  if (count == nullptr || handle_ == nullptr) return kFaBadArgument;
  int32_t groups = 0, slots = 0;
  if (const int r = KtLegacyGetGroupLimits(handle_, &groups, &slots); r != kKtLegacyOk) return MapKtError(r);
  *count = slots;
  return kFaOk;
}

int32_t CKTFileAccessAdapter::GetGroupInfo(int32_t group, _SFAGroupInfo* info) {
  if (info == nullptr || handle_ == nullptr) return kFaBadArgument;
  ClearRecord(*info);
  if (const int32_t r = CheckIndex(group, [&](int32_t* n) { return GetGroupCount(n); }); r != kFaOk) return r;
  SKtLegacyGroup g;
  if (const int r = KtLegacyGetGroup(handle_, group, &g); r != kKtLegacyOk) return MapKtError(r);
  info->groupNumber = group;
  info->present = 1;
  WidenKtText(g.name, info->name);
  // The number of used slots in this group, which can differ from GetChannelsPerGroup, the limit
  // shared by all groups.
  info->channelCount = g.usedSlots;
  return kFaOk;
}

int32_t CKTFileAccessAdapter::GetGroupChannel(int32_t group, int32_t place, _SFAGroupChannelInfo* info) {
  if (info == nullptr || handle_ == nullptr) return kFaBadArgument;
  ClearRecord(*info);
  int32_t groups = 0, slots = 0;
  if (KtLegacyGetGroupLimits(handle_, &groups, &slots) != kKtLegacyOk) return kFaBadArgument;
  // The place is checked against the slot limit, not the group's used slots, so an unused place
  // still reaches the library.
  if (group < 0 || group >= groups || place < 0 || place >= slots) return kFaIndexOutOfRange;
  SKtLegacyGroupChannel g{};
  if (const int r = KtLegacyGetGroupChannel(handle_, group, place, &g); r != kKtLegacyOk) return MapKtError(r);
  // Filled by position, so the order must follow the fields of SKtGroupChannelValues. The empty
  // braces hold the place of the marks, which the loop fills from the library's three parallel
  // arrays.
  SKtGroupChannelValues v{g.channelIndex, g.present, g.spanLow, g.spanHigh, g.scaleLow,
                          g.scaleHigh,    {},        g.color,   g.flag,     g.logarithmic};
  for (int k = 0; k < kFaScaleMarkCount; ++k) v.marks[k] = {g.tripOn[k], g.tripValue[k], g.tripColor[k]};
  FillKtGroupChannel(v, info);
  return kFaOk;
}

int32_t CKTFileAccessAdapter::GetChannelInfo(int32_t channel, _SFAChannelInfo* info) {
  if (info == nullptr || handle_ == nullptr) return kFaBadArgument;
  ClearRecord(*info);
  _SFAChannelCounts counts;
  if (const int32_t r = GetChannelCounts(&counts); r != kFaOk) return r;
  // A channel outside the counts gives kFaBadArgument here, not the kFaIndexOutOfRange that group,
  // message and alarm queries use.
  if (channel < 0 || channel >= SumChannelCounts(counts)) return kFaBadArgument;
  SKtLegacyChannel c;
  if (const int r = KtLegacyGetChannel(handle_, channel, &c); r != kKtLegacyOk) return MapKtError(r);
  info->channelKind = MapKtChannelKind(c.is32Bit ? 1 : 0);
  info->storageType = MapKtStorageType(c.is32Bit ? 1 : 0);
  WidenKtText(c.name, info->name);
  WidenKtText(c.tag, info->comment);
  WidenKtText(c.unit, info->unit);
  info->decimalPlaces = c.decimals;
  // Kinds 0, 1 and 3 pass through; any other, such as 2, becomes -1.
  info->scaleKind = c.rangeKind == 0 || c.rangeKind == 1 || c.rangeKind == 3 ? c.rangeKind : -1;
  info->spanLower = c.spanLow;
  info->spanUpper = c.spanHigh;
  info->color = static_cast<int32_t>(c.color);
  info->lowerExponent = c.expLow;
  info->upperExponent = c.expHigh;
  info->reserved = 0;
  info->inputCorrection = -1;
  return kFaOk;
}

// Each library alarm is reported as two entries, its start and its end, so the count is doubled.
// The product is formed in 64 bits and capped: 1,073,741,824 alarms would give one more than an
// int32_t holds.
int32_t CKTFileAccessAdapter::GetAlarmCount(int32_t* count) {
  if (count == nullptr || handle_ == nullptr) return kFaBadArgument;
  SKtLegacySummary s;
  if (const int32_t r = Summary(&s); r != kFaOk) return r;
  *count = static_cast<int32_t>(std::min<int64_t>(2 * int64_t{s.alarmCount}, std::numeric_limits<int32_t>::max()));
  return kFaOk;
}

// Even indexes are the start of an alarm and odd ones its end: 6 and 7 both read record 3, with
// states 1 and 2. Entries therefore follow the library's record order in pairs, not the order of
// their times. The index check comes before the division, so a negative index does not reach it.
int32_t CKTFileAccessAdapter::GetAlarm(int32_t index, _SFAAlarmInfo* alarm) {
  if (alarm == nullptr || handle_ == nullptr) return kFaBadArgument;
  ClearRecord(*alarm);
  if (const int32_t r = CheckIndex(index, [&](int32_t* n) { return GetAlarmCount(n); }); r != kFaOk) return r;
  SKtLegacyAlarm a;
  const int32_t record = index / 2;
  if (const int r = KtLegacyGetAlarm(handle_, record, &a); r != kKtLegacyOk) return MapKtError(r);
  const bool rising = index % 2 == 0;
  // Both entries of a pair carry the same record number, which lets a caller match an end to its
  // start.
  alarm->alarmIndex = record;
  alarm->time = KtFaTime(rising ? a.on : a.off);
  alarm->channelIndex = a.channelIndex;
  alarm->state = rising ? 1 : 2;
  alarm->alarmBit = MapPlAlarmBit(a.level);
  alarm->alarmType = MapKtaAlarmType(a.alarmType);
  alarm->acknowledged = -1;
  alarm->scanNumber = rising ? a.onIndex : a.offIndex;
  return kFaOk;
}

// --- operations these files do not have ---------------------------------------------------------

}  // namespace ost
