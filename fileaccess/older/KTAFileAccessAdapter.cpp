#include "fileaccess/older/KTAFileAccessAdapter.h"

#include <string.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "fileaccess/ReaderHelpers.h"
#include "fileaccess/older/KtCodeMappings.h"
#include "fileaccess/older/KtFamilyFileAccess.h"
#include "fileaccess/older/SigninHelpers.h"
#include "fileaccess/older/lib/KTADVFileAccess.h"
#include "fileaccess/older/lib/KTADVSecFileAccess.h"
#include "foundation/ByteOrder.h"
#include "platform/CodePage.h"

namespace ost {
namespace {

constexpr uint32_t kPlainKind = 0x03000001;
constexpr uint32_t kSecuredKind = 0x03000002;
constexpr uint32_t kUserActionLogType = 0x00020004;

SFATime TimeOf(const SKtaTime& t) { return {t.seconds, t.milliseconds, 1000}; }

// A recorder text of the reader into a wide field, '^' shown as the degree sign.
template <size_t M, size_t N>
void Widen(int32_t language, const char (&text)[M], char16_t (&out)[N]) {
  WidenRecorderText(language, text, out);
}

CString WidenText(int32_t language, const std::string& text) {
  return RecorderTextToWide(language, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}, true);
}

// Copies a wide text into a caller's buffer of `capacity` units, cut and terminated.
void CopyWide(const CString& text, char16_t* out, int32_t capacity) {
  const int32_t n = std::min(text.GetLength(), capacity - 1);
  std::memcpy(out, text.c_str(), size_t(n) * sizeof(char16_t));
  out[n] = 0;
}

// The user table's entries hold the sign-in password data: a copy is cleared once used.
struct WipedUser {
  SKtaUser user{};
  ~WipedUser() { explicit_bzero(&user, sizeof user); }
};

}  // namespace

CKTAFileAccessAdapter::CKTAFileAccessAdapter() = default;

CKTAFileAccessAdapter::~CKTAFileAccessAdapter() = default;

void CKTAFileAccessAdapter::Attach(std::unique_ptr<CKTADVFileAccessIF> reader) {
  reader_ = std::move(reader);
  kept_ = SKeptLanguage{};
  kept_.keep = true;
}

int32_t CKTAFileAccessAdapter::Open(const char16_t* path) {
  reader_.reset();
  kept_ = SKeptLanguage{};
  if (path == nullptr) return kFaBadArgument;
  uint8_t lead[24];
  const int32_t read = ReadKtaLeadBytes(path, lead, sizeof lead);
  if (read == kKtaReadFailure) return kFaReadFailure;
  if (read != kKtaOk) return kFaBadArgument;
  const uint32_t kind = ByteReader(lead, sizeof lead, EndianOf(lead[6] != 0)).u32At(8);
  std::unique_ptr<CKTADVFileAccessIF> reader;
  if (kind == kPlainKind)
    reader = std::make_unique<CKTADVFileAccess>();
  else if (kind == kSecuredKind)
    reader = std::make_unique<CKTADVSecFileAccess>();
  else
    return kFaBadArgument;
  if (reader->Open(path) != kKtaOk) return kFaCannotOpen;
  reader_ = std::move(reader);
  return kFaOk;
}

void CKTAFileAccessAdapter::Close() {
  reader_.reset();
  kept_ = SKeptLanguage{};
}

int32_t CKTAFileAccessAdapter::Language(int32_t* language) {
  if (!kept_.keep || !kept_.read) {
    int32_t code = 0;
    const int32_t r = reader_->GetLanguageCode(&code);
    kept_.code = r == kKtaOk ? kFaOk : MapKtFileError(r);
    kept_.language = r == kKtaOk ? code : 0;
    kept_.read = kept_.keep;
    if (r != kKtaOk) return kept_.code;
    *language = kept_.language;
    return kFaOk;
  }
  if (kept_.code != kFaOk) return kept_.code;
  *language = kept_.language;
  return kFaOk;
}

template <class CountOp>
int32_t CKTAFileAccessAdapter::CheckIndex(int32_t index, CountOp count) {
  int32_t n = 0;
  if (const int32_t r = count(&n); r != kFaOk) return r;
  return index >= 0 && index < n ? kFaOk : kFaIndexOutOfRange;
}

int32_t CKTAFileAccessAdapter::ScansFrom(int32_t firstScan, int32_t scanCount, int32_t* available) {
  _SFADeviceInfo device;
  if (const int32_t r = GetDeviceInfo(&device); r != kFaOk) return r;
  if (firstScan < 0 || firstScan >= device.dataCount) return kFaIndexOutOfRange;
  *available = std::min(scanCount, device.dataCount - firstScan);
  return kFaOk;
}

// --- file information ---------------------------------------------------------------------------

int32_t CKTAFileAccessAdapter::GetDeviceInfo(_SFADeviceInfo* info) {
  if (info == nullptr || !reader_) return kFaBadArgument;
  ClearRecord(*info);
  SKtaDeviceInfo device;
  if (const int32_t r = reader_->GetDeviceInfo(&device); r != kKtaOk) return MapKtFileError(r);
  // The sign-in value of the header block; a file without one (and a plain file, whose reader
  // leaves the value alone) has no sign-in information.
  uint32_t signIn = 0xFFFFFFFFu;
  if (const int32_t r = reader_->GetHeaderBlockValue(&signIn); r == kKtaNoBlock)
    signIn = 0xFFFFFFFFu;
  else if (r != kKtaOk)
    return MapKtFileError(r);
  SKtaSampleInfo samples;
  if (const int32_t r = reader_->GetSampleInfo(&samples); r != kKtaOk) return MapKtFileError(r);
  const int32_t language = device.languageCode;
  Widen(language, device.modelName, info->modelName);
  Widen(language, device.deviceText, info->fileMessage);
  info->securityValue = -1;
  info->signatureFlag = static_cast<int32_t>(signIn);
  info->dataCount = static_cast<int32_t>(samples.samples);
  info->scanIntervalMs = samples.intervalMs;
  info->daylightFlag = device.valueB;
  info->timeZoneBias = static_cast<int32_t>(device.valueC);
  info->channelTagFlag = 1;
  info->displayKind = device.valueF;
  info->textLanguage = language;
  info->damageState = MapTwoValuedFlag(static_cast<uint32_t>(device.damaged));
  info->triggerTime = TimeOf(samples.referenceTime);
  info->triggerScan = static_cast<int32_t>(samples.referenceOffset);
  return kFaOk;
}

int32_t CKTAFileAccessAdapter::GetFileHeader(_SFAFileHeader* header) {
  if (header == nullptr || !reader_) return kFaBadArgument;
  ClearRecord(*header);
  SKtaFileHeaderInfo h;
  if (const int32_t r = reader_->GetFileHeader(&h); r != kKtaOk) return MapKtFileError(r);
  int32_t language = 0;
  if (const int32_t r = Language(&language); r != kFaOk) return r;
  header->recordingValue = h.valueA;
  header->familyCode = ConvertKtFamilyFlags(h.fileKindFlags);
  const ByteReader id(h.value24, sizeof h.value24);
  header->recordingId.data1 = id.u32At(0);
  header->recordingId.data2 = id.u16At(4);
  header->recordingId.data3 = id.u16At(6);
  id.bytesAt(8, header->recordingId.data4, 8);
  Widen(language, h.headerText, header->serialNumber);
  header->timeCorrected = static_cast<int32_t>(h.valueD);
  header->linkFlag = -1;
  header->firstScan = h.firstSample;
  header->lastScan = h.lastSample;
  header->firstScanTime = TimeOf(h.startTime);
  header->lastScanTime = TimeOf(h.lastTime);
  header->startMode = MapKtaStartMode(h.valueG);
  header->stopMode = MapKtaStopMode(h.valueH);
  return kFaOk;
}

int32_t CKTAFileAccessAdapter::GetChannelCounts(_SFAChannelCounts* counts) {
  if (counts == nullptr || !reader_) return kFaBadArgument;
  ClearRecord(*counts);
  SKtaChannelCounts c;
  if (const int32_t r = reader_->GetChannelCounts(&c); r != kKtaOk) return MapKtFileError(r);
  *counts = {{c.measured, c.computed, -1, c.external, -1, -1}};
  return kFaOk;
}

int32_t CKTAFileAccessAdapter::GetStartStopCause(_SFAStartStopCause* cause) {
  if (cause == nullptr || !reader_) return kFaBadArgument;
  ClearRecord(*cause);
  SKtaStartStopInfo s;
  if (const int32_t r = reader_->GetStartStopInfo(&s); r != kKtaOk) return MapKtFileError(r);
  int32_t language = 0;
  if (const int32_t r = Language(&language); r != kFaOk) return r;
  cause->startCause = s.startUser[0] ? 8 : MapKtaStartStopCause(s.startCause);
  cause->stopCause = s.stopUser[0] ? 8 : MapKtaStartStopCause(s.stopCause);
  Widen(language, s.startUser, cause->startUser);
  Widen(language, s.stopUser, cause->stopUser);
  return kFaOk;
}

int32_t CKTAFileAccessAdapter::GetBatchInfo(_SFABatchInfo* info) {
  if (info == nullptr || !reader_) return kFaBadArgument;
  ClearRecord(*info);
  SKtaBatchInfo b;
  int32_t batchFlag = 0;
  if (const int32_t r = reader_->GetBatchInfo(&b); r != kKtaOk) return MapKtFileError(r);
  if (const int32_t r = reader_->GetBatchFlag(&batchFlag); r != kKtaOk) return MapKtFileError(r);
  int32_t language = 0;
  if (const int32_t r = Language(&language); r != kFaOk) return r;
  info->present = batchFlag == 1 ? 1 : 0;
  Widen(language, b.batchName, info->batchName);
  info->lotNumber = static_cast<int32_t>(b.lotNumber);
  info->lotDigits = b.batchValue;
  return kFaOk;
}

int32_t CKTAFileAccessAdapter::GetBatchCommentCount(int32_t* count) {
  if (count == nullptr || !reader_) return kFaBadArgument;
  *count = reader_->GetBatchCommentCount();
  return kFaOk;
}

int32_t CKTAFileAccessAdapter::GetBatchComment(int32_t index, _SFABatchComment* comment) {
  if (comment == nullptr || !reader_) return kFaBadArgument;
  ClearRecord(*comment);
  if (const int32_t r = CheckIndex(index, [&](int32_t* n) { return GetBatchCommentCount(n); }); r != kFaOk) return r;
  int32_t language = 0;
  if (const int32_t r = Language(&language); r != kFaOk) return r;
  SKtaBatchComment c;
  if (const int32_t r = reader_->GetBatchComment(index, &c); r != kKtaOk) return MapKtFileError(r);
  comment->time = TimeOf(c.time);
  Widen(language, c.title, comment->title);
  Widen(language, c.text, comment->comment);
  return kFaOk;
}

int32_t CKTAFileAccessAdapter::GetTextFieldCount(int32_t* count) {
  if (count == nullptr || !reader_) return kFaBadArgument;
  *count = reader_->GetTextFieldCount();
  return kFaOk;
}

int32_t CKTAFileAccessAdapter::GetTextField(int32_t index, _SFATextField* field) {
  if (field == nullptr || !reader_) return kFaBadArgument;
  ClearRecord(*field);
  if (const int32_t r = CheckIndex(index, [&](int32_t* n) { return GetTextFieldCount(n); }); r != kFaOk) return r;
  int32_t language = 0;
  if (const int32_t r = Language(&language); r != kFaOk) return r;
  SKtaTextField f;
  if (const int32_t r = reader_->GetTextField(index, &f); r != kKtaOk) return MapKtFileError(r);
  Widen(language, f.title, field->title);
  Widen(language, f.text, field->text);
  return kFaOk;
}

// --- samples ------------------------------------------------------------------------------------

int32_t CKTAFileAccessAdapter::ReadChannelValues(int32_t channel, int32_t firstScan, int32_t scanCount, uint8_t* buffer,
                                                 int32_t* scansRead) {
  if (buffer == nullptr || scansRead == nullptr || !reader_ || scanCount < 0) return kFaBadArgument;
  _SFAChannelCounts counts;
  if (const int32_t r = GetChannelCounts(&counts); r != kFaOk) return r;
  if (channel < 0 || channel >= SumChannelCounts(counts)) return kFaIndexOutOfRange;
  _SFAFileHeader header;
  if (const int32_t r = GetFileHeader(&header); r != kFaOk) return r;
  int32_t n = 0;
  if (const int32_t r = ScansFrom(firstScan, scanCount, &n); r != kFaOk) return r;
  if ((header.familyCode & 1u) != 0) {
    if (const int32_t r = reader_->ReadChannelValues(channel, firstScan, 0, n, buffer, nullptr, nullptr, false);
        r != kKtaOk)
      return MapKtFileError(r);
  } else if ((header.familyCode & 2u) != 0) {
    _SFAChannelInfo info;
    if (const int32_t r = GetChannelInfo(channel, &info); r != kFaOk) return r;
    const size_t width = size_t(StorageTypeValueWidth(info.storageType));
    if (width == 0) return kFaBadArgument;
    std::vector<uint8_t> scratch;
    try {
      scratch.resize(size_t(n) * width);
    } catch (const std::bad_alloc&) {
      return kFaBadArgument;
    }
    for (int32_t half = 0; half < 2; ++half) {
      if (const int32_t r =
              reader_->ReadChannelValues(channel, firstScan, half, n, scratch.data(), nullptr, nullptr, false);
          r != kKtaOk)
        return MapKtFileError(r);
      for (size_t j = 0; j < size_t(n); ++j)
        std::memcpy(buffer + 2 * j * width + size_t(half) * width, scratch.data() + j * width, width);
    }
  } else {
    return kFaBadArgument;
  }
  *scansRead = n;
  return kFaOk;
}

int32_t CKTAFileAccessAdapter::ReadChannelStatusKinds(int32_t channel, int32_t firstScan, int32_t scanCount,
                                                      uint8_t* buffer, int32_t* scansRead) {
  if (buffer == nullptr || scansRead == nullptr || !reader_ || scanCount < 0) return kFaBadArgument;
  int32_t n = 0;
  if (const int32_t r = ScansFrom(firstScan, scanCount, &n); r != kFaOk) return r;
  if (const int32_t r = reader_->ReadAlarmStatus(channel, firstScan, n, buffer); r != kKtaOk) return MapKtFileError(r);
  *scansRead = n;
  return kFaOk;
}

int32_t CKTAFileAccessAdapter::ReadScanTimes(int32_t firstScan, int32_t scanCount, SFATime* times, int32_t* scansRead) {
  if (times == nullptr || scansRead == nullptr || !reader_ || scanCount <= 0) return kFaBadArgument;
  int32_t n = 0;
  if (const int32_t r = ScansFrom(firstScan, scanCount, &n); r != kFaOk) return r;
  std::vector<int64_t> seconds;
  std::vector<int32_t> ms;
  try {
    seconds.resize(size_t(n));
    ms.resize(size_t(n));
  } catch (const std::bad_alloc&) {
    return kFaBadArgument;
  }
  if (const int32_t r = reader_->ReadChannelValues(0, firstScan, 0, n, nullptr, seconds.data(), ms.data(), true);
      r != kKtaOk)
    return MapKtFileError(r);
  for (int32_t i = 0; i < n; ++i) times[i] = {seconds[size_t(i)], ms[size_t(i)], 1000};
  *scansRead = n;
  return kFaOk;
}

// --- messages, groups, channels, alarms ---------------------------------------------------------

int32_t CKTAFileAccessAdapter::GetMessageCount(int32_t* count) {
  if (count == nullptr || !reader_) return kFaBadArgument;
  return MapKtFileError(reader_->GetMessageCount(count));
}

int32_t CKTAFileAccessAdapter::GetMessage(int32_t index, _SFAMessageInfo* message) {
  if (message == nullptr || !reader_) return kFaBadArgument;
  ClearRecord(*message);
  if (const int32_t r = CheckIndex(index, [&](int32_t* n) { return GetMessageCount(n); }); r != kFaOk) return r;
  int32_t language = 0;
  if (const int32_t r = Language(&language); r != kFaOk) return r;
  SKtaMessage m;
  if (const int32_t r = reader_->GetMessage(index, &m); r != kKtaOk) return MapKtFileError(r);
  message->messageNumber = static_cast<int32_t>(m.valueA);
  message->entryIndex = index;
  message->scanTime = TimeOf(m.computedTime);
  message->cause = m.user[0] ? 8 : MapKtaStartStopCause(m.kind);
  message->scanNumber = static_cast<int32_t>(m.relativeSample);
  message->writtenTime = TimeOf(m.storedTime);
  Widen(language, m.text, message->text);
  Widen(language, m.user, message->user);
  message->groupMask = m.groupMask;
  message->entryValue = static_cast<int32_t>(m.valueB);
  message->storedGroupNumber = -1;
  return kFaOk;
}

int32_t CKTAFileAccessAdapter::GetGroupCount(int32_t* count) {
  if (count == nullptr || !reader_) return kFaBadArgument;
  SKtaGroupCounts c;
  if (const int32_t r = reader_->GetGroupCounts(&c); r != kKtaOk) return MapKtFileError(r);
  *count = c.groups;
  return kFaOk;
}

int32_t CKTAFileAccessAdapter::GetChannelsPerGroup(int32_t* count) {
  if (count == nullptr || !reader_) return kFaBadArgument;
  SKtaGroupCounts c;
  if (const int32_t r = reader_->GetGroupCounts(&c); r != kKtaOk) return MapKtFileError(r);
  *count = c.placesPerGroup;
  return kFaOk;
}

int32_t CKTAFileAccessAdapter::GetGroupInfo(int32_t group, _SFAGroupInfo* info) {
  if (info == nullptr || !reader_) return kFaBadArgument;
  ClearRecord(*info);
  if (const int32_t r = CheckIndex(group, [&](int32_t* n) { return GetGroupCount(n); }); r != kFaOk) return r;
  int32_t language = 0;
  if (const int32_t r = Language(&language); r != kFaOk) return r;
  SKtaGroupInfo g;
  if (const int32_t r = reader_->GetGroupInfo(group, &g); r != kKtaOk) return MapKtFileError(r);
  info->groupNumber = g.groupValue;
  info->present = g.inUse;
  Widen(language, g.name, info->name);
  info->channelCount = g.placesUsed;
  return kFaOk;
}

int32_t CKTAFileAccessAdapter::GetGroupChannel(int32_t group, int32_t place, _SFAGroupChannelInfo* info) {
  if (info == nullptr || !reader_) return kFaBadArgument;
  ClearRecord(*info);
  if (const int32_t r = CheckIndex(group, [&](int32_t* n) { return GetGroupCount(n); }); r != kFaOk) return r;
  if (const int32_t r = CheckIndex(place, [&](int32_t* n) { return GetChannelsPerGroup(n); }); r != kFaOk) return r;
  SKtaGroupChannel g;
  if (const int32_t r = reader_->GetGroupChannel(group, place, &g); r != kKtaOk) return MapKtFileError(r);
  info->channelNumber = g.channelIndex;
  info->displayValue = -1;
  info->displayFactor = 1.0;
  SetDefaultScaleMarks(g.lower, g.upper, info->marks);
  if (g.channelIndex < 0) return kFaOk;
  info->placeFlag = g.present;
  info->spanLower = g.lower;
  info->spanUpper = g.upper;
  info->zoneLower = g.lowestRaw;
  info->zoneUpper = g.highestRaw;
  SScaleMarkValues marks[kFaScaleMarkCount];
  for (int k = 0; k < kFaScaleMarkCount; ++k) marks[k] = {g.markOn[k], g.markValue[k], g.markColor[k]};
  CopyScaleMarks(marks, info->marks);
  info->channelColor = g.color;
  info->displayFlag = g.flagK != 0 ? 1 : 0;
  info->logDisplay = MapTwoValuedFlag(static_cast<uint32_t>(g.logarithmic));
  return kFaOk;
}

int32_t CKTAFileAccessAdapter::GetChannelInfo(int32_t channel, _SFAChannelInfo* info) {
  if (info == nullptr || !reader_) return kFaBadArgument;
  ClearRecord(*info);
  _SFAChannelCounts counts;
  if (const int32_t r = GetChannelCounts(&counts); r != kFaOk) return r;
  if (channel < 0 || channel >= SumChannelCounts(counts)) return kFaIndexOutOfRange;
  int32_t language = 0;
  if (const int32_t r = Language(&language); r != kFaOk) return r;
  SKtaChannelInfo c;
  if (const int32_t r = reader_->GetChannelInfo(channel, &c); r != kKtaOk) return MapKtFileError(r);
  info->channelKind = MapKtChannelKind(c.numberKind);
  info->storageType = MapKtStorageType(c.valueKind);
  Widen(language, c.name, info->name);
  Widen(language, c.tag, info->comment);
  Widen(language, c.unit, info->unit);
  // The alternative names stand as tags and the comments replace the tag text, when the file
  // has them for the channel.
  int32_t flag = 0;
  if (reader_->HasChannelAltNames(&flag) == 0 && flag) {
    char name[17];
    if (reader_->GetChannelAltName(channel, name) == 0) Widen(language, name, info->tag);
  }
  flag = 0;
  if (reader_->HasChannelComments(&flag) == 0 && flag) {
    char comment[33];
    if (reader_->GetChannelComment(channel, comment) == 0) Widen(language, comment, info->comment);
  }
  info->decimalPlaces = c.decimals;
  info->scaleKind = MapKtScaleKind(c.scaleKind);
  info->spanLower = c.lower;
  info->spanUpper = c.upper;
  info->color = static_cast<int32_t>(c.color);
  info->lowerExponent = c.lowerInt;
  info->upperExponent = c.upperInt;
  info->reserved = c.valueJ;
  info->inputCorrection = c.valueI;
  info->twoState = c.flag800 ? 1 : 0;
  return kFaOk;
}

int32_t CKTAFileAccessAdapter::GetAlarmCount(int32_t* count) {
  if (count == nullptr || !reader_) return kFaBadArgument;
  SKtaSampleInfo s;
  if (const int32_t r = reader_->GetSampleInfo(&s); r != kKtaOk) return MapKtFileError(r);
  *count = s.alarms;
  return kFaOk;
}

int32_t CKTAFileAccessAdapter::GetAlarm(int32_t index, _SFAAlarmInfo* alarm) {
  if (alarm == nullptr || !reader_) return kFaBadArgument;
  ClearRecord(*alarm);
  if (const int32_t r = CheckIndex(index, [&](int32_t* n) { return GetAlarmCount(n); }); r != kFaOk) return r;
  SKtaAlarm a;
  if (const int32_t r = reader_->GetAlarm(index, &a); r != kKtaOk) return MapKtFileError(r);
  alarm->alarmIndex = index;
  alarm->time = TimeOf(a.time);
  alarm->channelIndex = a.channelIndex;
  alarm->state = a.event;
  alarm->alarmBit = MapKtaAlarmBit(a.levelBits);
  alarm->alarmType = MapKtaAlarmType(a.type);
  alarm->acknowledged = MapTwoValuedFlag(static_cast<uint32_t>(static_cast<uint16_t>(a.flag)));
  alarm->scanNumber = static_cast<int32_t>(a.relativeSample);
  return kFaOk;
}

int32_t CKTAFileAccessAdapter::GetKtaFileValue(int32_t, int32_t) {
  int32_t flag = 0;
  if (!reader_ || reader_->HasChannelAltNames(&flag) != kKtaOk) return 0;
  return flag;
}

// --- operation log and signatures ---------------------------------------------------------------

int32_t CKTAFileAccessAdapter::GetOperationLogCount(int32_t* count) {
  if (count == nullptr || !reader_) return kFaBadArgument;
  return MapKtFileError(reader_->GetOperationLogCount(count));
}

int32_t CKTAFileAccessAdapter::GetOperationLog(int32_t index, _SFAOperationLog* log) {
  if (log == nullptr || !reader_) return kFaBadArgument;
  ClearRecord(*log);
  if (const int32_t r = CheckIndex(index, [&](int32_t* n) { return GetOperationLogCount(n); }); r != kFaOk) return r;
  int32_t language = 0;
  if (const int32_t r = Language(&language); r != kFaOk) return r;
  SKtaLogEntry e;
  if (const int32_t r = reader_->GetOperationLog(index, &e); r != kKtaOk) return MapKtFileError(r);
  log->recordKind = 1;
  log->time = TimeOf(e.time);
  log->entryInt = e.value4;
  log->operationKind = MapNktOperationKind(e.value24);
  log->operationCode = static_cast<int32_t>(e.type);
  log->detailCount = e.continuations;
  Widen(language, e.user, log->user);
  const std::vector<uint8_t>& d = e.detail;
  auto ansiText = [&](size_t from) {
    const auto end = std::find(d.begin() + std::ptrdiff_t(std::min(from, d.size())), d.end(), uint8_t{0});
    return MultiByteToWide(CP_ACP, std::string_view(reinterpret_cast<const char*>(d.data()) + std::min(from, d.size()),
                                                    size_t(end - d.begin()) - std::min(from, d.size())));
  };
  if (e.type >= 0x3002B && e.type <= 0x3002D) {
    std::u16string text;
    if (!d.empty() && d[0] != 0) text = char16_t(d[0]) + ansiText(1);
    log->SetDetailText(_SFAOperationLog::kDetailTextAtStart, text);
  } else if (e.type == 0x30016) {
    log->SetDetailText(_SFAOperationLog::kDetailTextAtStart, ansiText(0));
  } else {
    std::memcpy(log->detail, d.data(), std::min<size_t>(d.size(), 24));
  }
  return kFaOk;
}

int32_t CKTAFileAccessAdapter::GetOperationLogDetail(int32_t record, int32_t entry,
                                                     char16_t buffer[kFaOperationLogDetailChars]) {
  if (buffer == nullptr || !reader_) return kFaBadArgument;
  std::memset(buffer, 0, kFaOperationLogDetailChars * sizeof(char16_t));
  _SFAOperationLog log;
  if (const int32_t r = GetOperationLog(record, &log); r != kFaOk) return r;
  if (entry < 0 || entry >= log.detailCount) return kFaIndexOutOfRange;
  int32_t language = 0;
  if (const int32_t r = Language(&language); r != kFaOk) return r;
  SKtaLogDetail d;
  if (const int32_t r = reader_->GetOperationLogDetail(record, entry, &d); r != kKtaOk) return MapKtFileError(r);
  ConvertRecorderTextToWide(language, d.payload.data(), d.payload.size(), buffer, kFaOperationLogDetailChars, true);
  return kFaOk;
}

int32_t CKTAFileAccessAdapter::GetSignatureCount(int32_t* count) {
  if (count == nullptr || !reader_) return kFaBadArgument;
  return MapKtFileError(reader_->GetSignatureCount(count));
}

int32_t CKTAFileAccessAdapter::GetSignature(int32_t level, _SFASignatureInfo* signature) {
  if (signature == nullptr || !reader_) return kFaBadArgument;
  ClearRecord(*signature);
  if (const int32_t r = CheckIndex(level, [&](int32_t* n) { return GetSignatureCount(n); }); r != kFaOk) return r;
  int32_t language = 0;
  if (const int32_t r = Language(&language); r != kFaOk) return r;
  SKtaSignature s;
  if (const int32_t r = reader_->GetSignature(level, &s); r != kKtaOk) return MapKtFileError(r);
  signature->result = MapTwoValuedFlag(static_cast<uint32_t>(s.result));
  signature->levelNamed = 0;
  Widen(language, s.name, signature->firstText);
  Widen(language, s.comment, signature->secondText);
  signature->time = TimeOf(s.time);
  return kFaOk;
}

// --- operations the format does not have --------------------------------------------------------

// --- sign-in ------------------------------------------------------------------------------------

int32_t CKTAFileAccessAdapter::PrepareSignatureWrite() {
  if (!reader_) return kFaBadArgument;
  kept_.read = false;
  return MapKtFileError(reader_->BeginEdit());
}

int32_t CKTAFileAccessAdapter::SaveSignatures() {
  if (!reader_) return kFaBadArgument;
  kept_.read = false;
  return MapKtFileError(reader_->EndEdit());
}

int32_t CKTAFileAccessAdapter::GetSignTargetInfo(_SFASignTargetInfo* info) {
  if (info == nullptr || !reader_) return kFaBadArgument;
  return GetSignTargetInfoOf(*this, info);
}

// Bars the user from signing in, as the other secured readers do with their users: the entry's
// sign-in permission (handed out by GetUser as `enabled`) is cleared along with its lock flag, so
// that every sign-in check refuses the user, in this session and in the saved file. Clearing the
// lock flag alone would leave the permission at 1, and a password server would still let the
// user in.
int32_t CKTAFileAccessAdapter::RecordUserAction(int32_t user) {
  if (!reader_) return kFaBadArgument;
  kept_.read = false;
  if (const int32_t r = reader_->ClearUserLock(user); r != kKtaOk) return MapKtFileError(r);
  if (const int32_t r = reader_->ClearUserPermission(user); r != kKtaOk) return MapKtFileError(r);
  WipedUser entry;
  if (const int32_t r = reader_->GetUser(user, &entry.user); r != kKtaOk) return MapKtFileError(r);
  int32_t language = 0;
  if (const int32_t r = Language(&language); r != kFaOk) return r;
  char16_t name[32];
  Widen(language, entry.user.name, name);
  const std::string ansi = ToThreadAnsiField(name, 32, 32);
  const int32_t r = MapKtFileError(reader_->AddOperationLog(kUserActionLogType, ansi.c_str(), nullptr, 0));
  kept_.read = false;
  return r;
}

int32_t CKTAFileAccessAdapter::AddSignature(int32_t level, const _SFASignatureInfo* signature) {
  if (signature == nullptr || !reader_) return kFaBadArgument;
  int32_t language = 0;
  if (const int32_t r = Language(&language); r != kFaOk) return r;
  const std::string name = ToThreadAnsiField(signature->firstText, 24, 24);
  const std::string comment = ToThreadAnsiField(signature->secondText, 40, 40);
  const int32_t r = MapKtFileError(
      reader_->AddSignature(level, signature->result, signature->time.seconds, name.c_str(), comment.c_str()));
  kept_.read = false;
  return r;
}

int32_t CKTAFileAccessAdapter::IsUserCheckOn(int32_t* on) {
  if (on == nullptr || !reader_) return kFaBadArgument;
  *on = 0;
  return MapKtFileError(reader_->IsUserCheckOn(on));
}

int32_t CKTAFileAccessAdapter::GetUserCount(int32_t* count) {
  if (count == nullptr || !reader_) return kFaBadArgument;
  *count = 0;
  return MapKtFileError(reader_->GetUserCount(count));
}

int32_t CKTAFileAccessAdapter::GetUser(int32_t index, _SFAUserInfo* user) {
  if (user == nullptr || !reader_) return kFaBadArgument;
  ClearRecord(*user);
  if (const int32_t r = CheckIndex(index, [&](int32_t* n) { return GetUserCount(n); }); r != kFaOk) return r;
  int32_t language = 0;
  if (const int32_t r = Language(&language); r != kFaOk) return r;
  WipedUser entry;
  if (const int32_t r = reader_->GetUser(index, &entry.user); r != kKtaOk) return MapKtFileError(r);
  user->userKind = entry.user.value0;
  user->userLevel = entry.user.value4;
  user->enabled = entry.user.a;
  user->entryByte = entry.user.b;
  user->topLevel = entry.user.c;
  Widen(language, entry.user.name, user->userName);
  Widen(language, entry.user.text2, user->secondText);
  Widen(language, entry.user.password, user->thirdText);
  return kFaOk;
}

int32_t CKTAFileAccessAdapter::GetLoginSetting(int32_t* setting) {
  if (setting == nullptr || !reader_) return kFaBadArgument;
  uint32_t value = 0;
  *setting = 0;
  if (const int32_t r = reader_->GetLoginSetting(&value); r != kKtaOk) return MapKtFileError(r);
  *setting = static_cast<int32_t>(value);
  return kFaOk;
}

int32_t CKTAFileAccessAdapter::IsLoginServerOn(int32_t* on) {
  if (on == nullptr || !reader_) return kFaBadArgument;
  *on = 0;
  return MapKtFileError(reader_->IsLoginServerOn(on));
}

int32_t CKTAFileAccessAdapter::GetLoginServerTexts(int32_t capacity1, char16_t* text1, int32_t capacity2,
                                                   char16_t* text2) {
  if (text1 == nullptr || text2 == nullptr || capacity1 <= 0 || capacity2 <= 0 || !reader_) return kFaBadArgument;
  int32_t language = 0;
  if (const int32_t r = Language(&language); r != kFaOk) return r;
  std::string first, second;
  if (const int32_t r = reader_->GetLoginServerTexts(&first, &second); r != kKtaOk) return MapKtFileError(r);
  CopyWide(WidenText(language, first), text1, std::min(capacity1, 33));
  CopyWide(WidenText(language, second), text2, std::min(capacity2, 33));
  return kFaOk;
}

int32_t CKTAFileAccessAdapter::GetLoginText(int32_t capacity, char16_t* text) {
  if (text == nullptr || capacity < 0 || !reader_) return kFaBadArgument;
  int32_t language = 0;
  if (const int32_t r = Language(&language); r != kFaOk) return r;
  std::string login;
  if (const int32_t r = reader_->GetLoginText(&login); r != kKtaOk) return MapKtFileError(r);
  const CString wide = WidenText(language, login);
  if (wide.GetLength() + 1 > capacity) return kFaNotSupported;
  CopyWide(wide, text, capacity);
  return kFaOk;
}

int32_t CKTAFileAccessAdapter::GetPasswordServerCount(int32_t* count) {
  if (count == nullptr || !reader_) return kFaBadArgument;
  *count = 0;
  return MapKtFileError(reader_->GetPasswordServerCount(count));
}

int32_t CKTAFileAccessAdapter::GetPasswordServer(int32_t index, _SFAPasswordServer* server) {
  if (server == nullptr || !reader_) return kFaBadArgument;
  ClearRecord(*server);
  if (const int32_t r = CheckIndex(index, [&](int32_t* n) { return GetPasswordServerCount(n); }); r != kFaOk) return r;
  int32_t language = 0;
  if (const int32_t r = Language(&language); r != kFaOk) return r;
  SKtaPasswordServer s;
  if (const int32_t r = reader_->GetPasswordServer(index, &s); r != kKtaOk) return MapKtFileError(r);
  server->value = static_cast<int32_t>(s.value);
  Widen(language, s.text, server->server);
  return kFaOk;
}

int32_t CKTAFileAccessAdapter::GetLoginOption(int32_t* option) {
  if (option == nullptr || !reader_) return kFaBadArgument;
  uint32_t value = 0;
  *option = 0;
  if (const int32_t r = reader_->GetLoginOption(&value); r != kKtaOk) return MapKtFileError(r);
  *option = static_cast<int32_t>(value);
  return kFaOk;
}

int32_t CKTAFileAccessAdapter::IsCrossRealmOn(int32_t* on) {
  if (on == nullptr || !reader_) return kFaBadArgument;
  *on = 0;
  return MapKtFileError(reader_->IsCrossRealmOn(on));
}

int32_t CKTAFileAccessAdapter::GetCrossRealm(int32_t index, _SFACrossRealm* realm) {
  if (realm == nullptr || !reader_) return kFaBadArgument;
  ClearRecord(*realm);
  if (const int32_t r = CheckIndex(index, [&](int32_t* n) { return GetCrossRealmCount(n); }); r != kFaOk) return r;
  SKtaCrossRealm c;
  return MapKtFileError(reader_->GetCrossRealm(index, &c));
}

int32_t CKTAFileAccessAdapter::GetCrossRealmCount(int32_t* count) {
  if (count == nullptr || !reader_) return kFaBadArgument;
  *count = 0;
  return MapKtFileError(reader_->GetCrossRealmCount(count));
}

}  // namespace ost
