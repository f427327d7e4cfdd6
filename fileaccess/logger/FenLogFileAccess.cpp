#include "fileaccess/logger/FenLogFileAccess.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "fileaccess/FileKind.h"
#include "fileaccess/logger/LoggerText.h"
#include "foundation/ByteOrder.h"
#include "platform/CString.h"

namespace ost {
namespace {

// The FENLOGGER family byte, a plain data file holding event data.
constexpr uint32_t kFenLogFamilyCode = (0x21u << kFamilyByteShift) | kFamilyPlain | kFamilyEventData;
static_assert(kFenLogFamilyCode == 0x21010001);
constexpr int16_t kReadOrder[] = {kFenLogDeviceBlock,  kFenLogScanBlock,       kFenLogTagBlock, kFenLogLogBlock,
                                  kFenLogDisplayBlock, kFenLogDataHeaderBlock, kFenLogDataBlock};

// Bytes a value of a storage type takes in the caller's buffer; 0 for the types whose stored
// values (2 bytes for type 2, 4 for the others) are not of that width.
int32_t DeliveredValueWidth(int32_t storageType) {
  switch (storageType) {
    case 2: return 2;
    case 3:
    case 4: return 4;
    default: return 0;
  }
}

uint16_t StoredValueWidth(int32_t storageType) { return storageType == 2 ? 2 : 4; }

// The channel's name or tag: "TAG%04d" of the tag number + 1 when the text is blank, else the
// text in its display form.
template <size_t N>
void FormatLoggerChannelText(int16_t tagNumber, std::span<const uint8_t> text, char16_t (&field)[N], size_t maxChars) {
  if (LoggerTextIsBlank(text)) {
    CString name;
    name.Format(u"TAG%04d", int32_t{tagNumber} + 1);
    CopyLoggerWideText(name.view(), field, std::min(maxChars, N));
  } else {
    DisplayLoggerText(text, field, maxChars, false);
  }
}

}  // namespace

// Translations.

int32_t CFENLOGDefineTranslator::TranslateBlockError(uint16_t blockError) {
  return TranslateLoggerBlockError(blockError);
}

int32_t CFENLOGDefineTranslator::TranslateChannelKind(int32_t storageType) {
  return (storageType >= 1 && storageType <= 5) ? storageType : 0;
}

int32_t CFENLOGDefineTranslator::TranslateAlarmLevel(int32_t bit) { return TranslateLoggerAlarmLevel(bit); }

int32_t CFENLOGDefineTranslator::TranslateAlarmType(int32_t alarmType) {
  switch (alarmType) {
    case 0:
    case 1:
    case 2:
    case 7:
    case 8: return alarmType;
    case 3: return 5;
    case 4: return 6;
    case 5: return 3;
    case 6: return 4;
    default: return (alarmType >= 21 && alarmType <= 31) ? alarmType : -1;
  }
}

int32_t CFENLOGDefineTranslator::TranslateDisplayFlag(int32_t setting) {
  return (setting == 0 || setting == 1) ? setting : 0;
}

uint16_t CFENLOGDefineTranslator::TranslateStatusCode(uint32_t rawValue, int32_t storageType, uint16_t statusWord) {
  const uint32_t state = (statusWord >> 8) & 0xF;
  if (state == 0x3) return kFaStatusNoData;
  // Both widths use one table: a 32-bit special value repeats its 16-bit form in both halves.
  uint32_t special = 0;
  if (storageType == 2) {
    special = rawValue & 0xFFFF;
  } else {
    if ((rawValue >> 16) != (rawValue & 0xFFFF)) return kFaStatusNormal;
    special = rawValue & 0xFFFF;
  }
  switch (special) {
    case 0x7FFF: return kFaStatusPlusOver;
    case 0x8001: return kFaStatusMinusOver;
    case 0x8002: return kFaStatusSkip;
    case 0x8003: return kFaStatusIllegal;
    case 0x8004: return state == 0xA ? kFaStatusLack : kFaStatusNoData;
    case 0x8005:
    case 0x8006:
    case 0x8007: return kFaStatusNoData;
    default: return kFaStatusNormal;
  }
}

// Open and close.

uint16_t CFENLFlieAccess::FormatVersion() const { return ByteReader(header_).u16At(10); }

int32_t CFENLFlieAccess::OpenFromBytes(std::span<const uint8_t> file) {
  Close();
  ByteReader f(file);
  const auto header = f.spanAt(0, kFenLogHeaderSize);
  const auto directory = f.spanAt(kFenLogHeaderSize, kFenLogDirectorySize);
  if (!f.ok()) return kFaReadFailure;
  std::memcpy(header_.data(), header.data(), header.size());
  ByteReader slots(directory);
  for (int16_t id = 1; id <= 7; ++id) {
    const size_t slot = static_cast<size_t>(FenLogDirectorySlot(id));
    directory_[static_cast<size_t>(id - 1)] = {
        id, static_cast<int16_t>(id == kFenLogDataBlock ? kFenLogDataHeaderBlock : 0), slots.u32At(slot * 4),
        slots.u32At((kFenLogDirectorySlots + slot) * 4)};
  }

  const uint16_t version = FormatVersion();
  blocks_.reserve(std::size(kReadOrder));
  for (int16_t id : kReadOrder) {
    const DirectoryEntry& entry = directory_[static_cast<size_t>(id - 1)];
    std::unique_ptr<CFENLOGBlock> block =
        GetFENLOGBlockFactory().Create(id, version, entry.offset, entry.size, dataHeader_);
    if (!block) {
      Close();
      return kFaNoObject;
    }
    const uint16_t error = block->Read(file, Bodies());
    if (error != kLoggerBlockOk) {
      Close();
      return TranslateLoggerBlockError(error);
    }
    switch (id) {
      case kFenLogTagBlock: tagBlock_ = static_cast<const CFENLOGTagBlock*>(block.get()); break;
      case kFenLogLogBlock: logBlock_ = static_cast<const CFENLOGLogBlock*>(block.get()); break;
      case kFenLogDisplayBlock: displayBlock_ = static_cast<const CFENLOGDisplayBlock*>(block.get()); break;
      case kFenLogDataHeaderBlock: dataHeader_ = static_cast<const CFENLOGDataHeaderBlock*>(block.get()); break;
      case kFenLogDataBlock: dataBlock_ = static_cast<const CFENLOGDataBlock*>(block.get()); break;
      default: break;
    }
    blocks_.push_back(std::move(block));
  }
  const int32_t result = BuildChannelMap();
  if (result != kFaOk) Close();
  return result;
}

void CFENLFlieAccess::Close() {
  blocks_.clear();
  tagBlock_ = nullptr;
  logBlock_ = nullptr;
  displayBlock_ = nullptr;
  dataHeader_ = nullptr;
  dataBlock_ = nullptr;
  channelMap_.clear();
  channelTags_.clear();
  channelOfTag_.clear();
  ForgetAlarms();
  ReleaseOwnedBytes();
}

int32_t CFENLFlieAccess::BuildChannelMap() {
  const int32_t records = dataHeader_->Header().channelCount;
  std::vector<bool> named(static_cast<size_t>(records), false);
  channelMap_.reserve(static_cast<size_t>(tagBlock_->RecordCount()));
  channelTags_.reserve(static_cast<size_t>(tagBlock_->RecordCount()));
  for (int32_t t = 0; t < tagBlock_->RecordCount(); ++t) {
    FenLogTagRecord tag;
    const uint16_t error = tagBlock_->GetTagRecord(t, tag);
    if (error != kLoggerBlockOk) return TranslateLoggerBlockError(error);
    if (tag.inUse == 0 || tag.channelIndex == -1) continue;
    if (tag.channelIndex < 0 || tag.channelIndex >= records) return kFaReadFailure;
    if (named[static_cast<size_t>(tag.channelIndex)]) return kFaReadFailure;
    named[static_cast<size_t>(tag.channelIndex)] = true;
    channelOfTag_.emplace(tag.tagNumber, static_cast<int32_t>(channelMap_.size()));
    channelMap_.push_back(tag.channelIndex);
    channelTags_.push_back(t);
  }
  return kFaOk;
}

// Shared lookups.

uint16_t CFENLFlieAccess::ScanTime(int32_t scan, SFATime& time) const {
  int32_t seconds = 0;
  int32_t ticks = 0;
  uint16_t error = dataBlock_->GetScanTime(scan, seconds, ticks);
  if (error != kLoggerBlockOk) return error;
  int32_t divisor = 1;
  error = logBlock_->GetTickDivisor(divisor);
  if (error != kLoggerBlockOk) return error;
  time = LoggerMillisecondTime(seconds, int64_t{ticks} * 1000 / divisor);
  return kLoggerBlockOk;
}

uint16_t CFENLFlieAccess::ScanIntervalMs(int64_t& milliseconds) const {
  if (FormatVersion() >= 8) {
    double seconds = 0;
    const uint16_t error = logBlock_->GetScanInterval(seconds);
    if (error != kLoggerBlockOk) return error;
    milliseconds = TruncateToInt64(seconds * 1000);
    return kLoggerBlockOk;
  }
  int32_t seconds = 0;
  const uint16_t error = dataHeader_->GetScanInterval(seconds);
  if (error != kLoggerBlockOk) return error;
  milliseconds = int64_t{seconds} * 1000;
  return kLoggerBlockOk;
}

int32_t CFENLFlieAccess::ChannelRecord(int32_t channel, FenLogChannelRecord& record) const {
  if (channel < 0 || static_cast<size_t>(channel) >= channelMap_.size()) return kFaIndexOutOfRange;
  return TranslateLoggerBlockError(dataHeader_->GetChannelRecord(channelMap_[static_cast<size_t>(channel)], record));
}

// Device and header.

int32_t CFENLFlieAccess::GetDeviceInfo(_SFADeviceInfo* info) {
  if (!Cleared(info)) return kFaBadArgument;
  if (!IsOpen()) return kFaBadArgument;
  CopyLoggerWideText(u"FENLOGGER", info->modelName);
  info->securityValue = -1;
  info->signatureFlag = -1;
  const FenLogDataHeader& h = dataHeader_->Header();
  info->dataCount = h.dataCount;
  int64_t interval = 0;
  uint16_t error = ScanIntervalMs(interval);
  if (error != kLoggerBlockOk) return TranslateLoggerBlockError(error);
  info->scanIntervalMs = SaturateToInt32(interval);
  SFATime trigger{};
  error = ScanTime(h.triggerScanNumber, trigger);
  if (error != kLoggerBlockOk) return TranslateLoggerBlockError(error);
  info->triggerTime = trigger;
  info->triggerScan = h.triggerScanNumber;
  info->filePeriodSec = -1;
  return kFaOk;
}

int32_t CFENLFlieAccess::GetFileHeader(_SFAFileHeader* header) {
  if (!Cleared(header)) return kFaBadArgument;
  header->startMode = 9;
  header->stopMode = 10;
  header->startStopSecondValue = -1;
  if (!IsOpen()) return kFaBadArgument;
  const FenLogDataHeader& h = dataHeader_->Header();
  header->recordingValue = int64_t{h.recordingValue} + 1;
  header->familyCode = kFenLogFamilyCode;
  const ByteReader id(h.startTime);
  header->recordingId.data1 = id.u32At(0);
  header->recordingId.data2 = id.u16At(4);
  header->recordingId.data3 = id.u16At(6);
  id.bytesAt(8, header->recordingId.data4, 8);
  header->linkFlag = -1;
  header->firstScan = h.firstScanNumber;
  header->lastScan = int64_t{h.firstScanNumber} + h.scanCount - 1;

  SFATime first{};
  if (FormatVersion() >= 8) {
    int32_t seconds = 0;
    double fraction = 0;
    const uint16_t error = logBlock_->GetStartTime(seconds, fraction);
    if (error != kLoggerBlockOk) return TranslateLoggerBlockError(error);
    first = SFATime{seconds, TruncateToInt32(fraction * 1000 + 0.5), 1000};
  } else {
    const uint16_t error = ScanTime(0, first);
    if (error != kLoggerBlockOk) return TranslateLoggerBlockError(error);
  }
  header->firstScanTime = first;

  int64_t interval = 0;
  const uint16_t error = ScanIntervalMs(interval);
  if (error != kLoggerBlockOk) return TranslateLoggerBlockError(error);
  // Reckoned in 128 bits and kept within 64: a hostile interval cannot wrap the span.
  const __int128 wide = (static_cast<__int128>(h.scanCount) - 1) * interval;
  const int64_t span = wide > INT64_MAX ? INT64_MAX : wide < INT64_MIN ? INT64_MIN : static_cast<int64_t>(wide);
  header->lastScanTime = LoggerMillisecondTime(first.seconds + span / 1000, int64_t{first.numerator} + span % 1000);
  return kFaOk;
}

int32_t CFENLFlieAccess::GetChannelCounts(_SFAChannelCounts* counts) {
  if (counts == nullptr) return kFaBadArgument;
  if (!IsOpen()) return kFaBadArgument;
  counts->counts[0] = static_cast<int32_t>(channelMap_.size());
  for (int i = 1; i < kFaChannelGroupCount; ++i) counts->counts[i] = -1;
  return kFaOk;
}

// Groups.

int32_t CFENLFlieAccess::GetGroupCount(int32_t* count) {
  if (count == nullptr) return kFaBadArgument;
  if (!IsOpen()) return kFaBadArgument;
  *count = displayBlock_->GroupCount();
  return kFaOk;
}

int32_t CFENLFlieAccess::GetGroupInfo(int32_t group, _SFAGroupInfo* info) {
  if (!Cleared(info)) return kFaBadArgument;
  if (!IsOpen()) return kFaBadArgument;
  FenLogGroupRecord record;
  uint16_t error = displayBlock_->GetGroupRecord(group, record);
  if (error != kLoggerBlockOk) return TranslateLoggerBlockError(error);
  int32_t present = 0;
  for (int32_t p = 0; p < record.placeCount && present == 0; ++p) {
    FenLogChannelPlace place;
    error = displayBlock_->GetChannelPlace(group, p, place);
    if (error != kLoggerBlockOk) return TranslateLoggerBlockError(error);
    if (place.tagNumber != -1 && place.second != -1) present = 1;
  }
  info->groupNumber = group + 1;
  info->present = present;
  WidenLoggerText(record.name, info->name, 32, false);
  info->channelCount = record.placeCount;
  return kFaOk;
}

int32_t CFENLFlieAccess::GetGroupChannel(int32_t group, int32_t index, _SFAGroupChannelInfo* info) {
  if (!Cleared(info)) return kFaBadArgument;
  if (!IsOpen()) return kFaBadArgument;
  FenLogChannelPlace p;
  const uint16_t error = displayBlock_->GetChannelPlace(group, index, p);
  if (error != kLoggerBlockOk) return TranslateLoggerBlockError(error);
  const auto channel = p.tagNumber < 0 ? channelOfTag_.end() : channelOfTag_.find(p.tagNumber);
  LoggerGroupPlace place = LoggerPlaceOf(p);
  place.channelNumber = channel == channelOfTag_.end() ? -1 : channel->second;
  place.placeFlag = p.value6;
  place.logDisplay = p.scaleValue;
  place.twoValued = CFENLOGDefineTranslator::TranslateDisplayFlag(p.twoValued);
  FillLoggerGroupChannel(place, *info);
  return kFaOk;
}

// Channels.

int32_t CFENLFlieAccess::GetChannelInfo(int32_t channel, _SFAChannelInfo* info) {
  if (!Cleared(info)) return kFaBadArgument;
  if (!IsOpen()) return kFaBadArgument;
  FenLogChannelRecord record;
  const int32_t result = ChannelRecord(channel, record);
  if (result != kFaOk) return result;
  FenLogTagRecord tag;
  const uint16_t error = tagBlock_->GetTagRecord(channelTags_[static_cast<size_t>(channel)], tag);
  if (error != kLoggerBlockOk) return TranslateLoggerBlockError(error);

  info->channelKind = 0;
  info->storageType = CFENLOGDefineTranslator::TranslateChannelKind(record.storageType);
  FormatLoggerChannelText(tag.tagNumber, record.text, info->name, 24);
  FormatLoggerChannelText(tag.tagNumber, tag.text, info->tag, 24);
  DisplayLoggerText(tag.comment, info->comment, 40, false);
  DisplayLoggerText(record.unit, info->unit, 16, true);
  info->decimalPlaces = record.decimalPlaces;
  info->color = record.value6;
  if (FormatVersion() >= 11 && (record.flags & kFenLogLogarithmicFlag) != 0) {
    info->scaleKind = 3;
    info->spanLower = record.logSpanLow;
    info->spanUpper = record.logSpanHigh;
    info->lowerExponent = TruncateToInt32(record.lowerExponent);
    info->upperExponent = record.spanHigh > 0 ? TruncateToInt32(std::log10(record.spanHigh))
                                              : SaturateToInt32(int64_t{info->lowerExponent} + 1);
  } else {
    info->scaleKind = 1;
    info->spanLower = record.spanLow;
    info->spanUpper = record.spanHigh;
  }
  info->reserved = -1;
  info->inputCorrection = -1;
  info->twoState = 0;
  return kFaOk;
}

// Alarms.

int32_t CFENLFlieAccess::BuildAlarmList(std::vector<_SFAAlarmInfo>& alarms) const {
  if (!IsOpen()) return kFaBadArgument;
  const int32_t scans = dataHeader_->Header().scanCount;
  if (scans <= 0 || channelMap_.empty()) return kFaOk;
  std::vector<uint16_t> previous;
  std::vector<uint16_t> current;
  uint16_t error = dataBlock_->GetStatusWords(0, previous);
  for (int32_t l = 1; error == kLoggerBlockOk && l < scans; ++l) {
    error = dataBlock_->GetStatusWords(l, current);
    if (error != kLoggerBlockOk) break;
    bool timed = false;
    SFATime time{};
    for (size_t m = 0; m < channelMap_.size() && error == kLoggerBlockOk; ++m) {
      const size_t c = static_cast<size_t>(channelMap_[m]);
      const uint16_t changed = (previous[c] ^ current[c]) & 0xF;
      for (int32_t e = 0; e < 4 && changed != 0; ++e) {
        if ((changed & (1u << e)) == 0) continue;
        if (!timed) {
          error = ScanTime(l, time);
          if (error != kLoggerBlockOk) break;
          timed = true;
        }
        int16_t type = 0;
        error = dataHeader_->GetAlarmItemType(channelMap_[m], e, type);
        if (error != kLoggerBlockOk) break;
        alarms.push_back(MakeLoggerAlarm(alarms.size(), time, static_cast<int32_t>(m), (previous[c] & (1u << e)) != 0,
                                         e, CFENLOGDefineTranslator::TranslateAlarmType(type), l));
      }
    }
    previous.swap(current);
  }
  return TranslateLoggerBlockError(error);
}

// Scans.

int32_t CFENLFlieAccess::ReadChannelValues(int32_t channel, int32_t firstScan, int32_t scanCount, uint8_t* buffer,
                                           int32_t* scansRead) {
  if (scansRead == nullptr || (buffer == nullptr && scanCount > 0)) return kFaBadArgument;
  *scansRead = 0;
  if (!IsOpen()) return kFaBadArgument;
  FenLogChannelRecord record;
  if (ChannelRecord(channel, record) != kFaOk) return kFaBadArgument;
  const int32_t width = DeliveredValueWidth(record.storageType);
  if (width == 0) return kFaNotSupported;
  const int16_t c = channelMap_[static_cast<size_t>(channel)];
  for (int32_t k = 0; k < scanCount; ++k) {
    int32_t value = 0;
    uint16_t size = 0;
    const uint16_t error = dataBlock_->GetRawValue(LoggerScanAt(firstScan, k), c, value, size);
    if (error != kLoggerBlockOk) return TranslateLoggerBlockError(error);
    if (size != width) return kFaReadFailure;
    StoreLoggerValue(buffer + static_cast<size_t>(k) * static_cast<size_t>(width), static_cast<size_t>(width), value);
    *scansRead = k + 1;
  }
  return kFaOk;
}

int32_t CFENLFlieAccess::ReadChannelStatusKinds(int32_t channel, int32_t firstScan, int32_t scanCount, uint8_t* buffer,
                                                int32_t* scansRead) {
  if (scansRead == nullptr || (buffer == nullptr && scanCount > 0)) return kFaBadArgument;
  *scansRead = 0;
  if (!IsOpen()) return kFaBadArgument;
  if (channel < 0 || static_cast<size_t>(channel) >= channelMap_.size()) return kFaIndexOutOfRange;
  const int16_t c = channelMap_[static_cast<size_t>(channel)];
  const int32_t walk = ScansWithinData(firstScan, scanCount, dataHeader_->Header().scanCount);
  for (int32_t k = 0; k < walk; ++k) {
    uint16_t status = 0;
    const uint16_t error = dataBlock_->GetStatusWord(LoggerScanAt(firstScan, k), c, status);
    if (error != kLoggerBlockOk) return TranslateLoggerBlockError(error);
    buffer[k] = static_cast<uint8_t>(status & 0xF);
    *scansRead = k + 1;
  }
  return kFaOk;
}

int32_t CFENLFlieAccess::ReadStatusCodes(int32_t channel, int32_t firstScan, int32_t scanCount, uint16_t* buffer,
                                         int32_t* scansRead) {
  if (scansRead == nullptr || (buffer == nullptr && scanCount > 0)) return kFaBadArgument;
  *scansRead = 0;
  if (!IsOpen()) return kFaBadArgument;
  FenLogChannelRecord record;
  if (ChannelRecord(channel, record) != kFaOk) return kFaBadArgument;
  const int16_t c = channelMap_[static_cast<size_t>(channel)];
  const int32_t walk = ScansWithinData(firstScan, scanCount, dataHeader_->Header().scanCount);
  int32_t result = kFaOk;
  for (int32_t k = 0; k < walk; ++k) {
    const int32_t scan = LoggerScanAt(firstScan, k);
    uint16_t status = 0;
    int32_t value = 0;
    uint16_t size = 0;
    uint16_t error = dataBlock_->GetStatusWord(scan, c, status);
    if (error == kLoggerBlockOk) error = dataBlock_->GetRawValue(scan, c, value, size);
    if (error == kLoggerBlockOk && size != StoredValueWidth(record.storageType)) error = kLoggerBlockShort;
    if (error != kLoggerBlockOk) {
      if (result == kFaOk) result = TranslateLoggerBlockError(error);
      continue;
    }
    buffer[k] = CFENLOGDefineTranslator::TranslateStatusCode(static_cast<uint32_t>(value), record.storageType, status);
  }
  *scansRead = walk;
  return result;
}

int32_t CFENLFlieAccess::ReadScanTimes(int32_t firstScan, int32_t scanCount, SFATime* times, int32_t* scansRead) {
  if (scansRead == nullptr || (times == nullptr && scanCount > 0)) return kFaBadArgument;
  *scansRead = 0;
  if (!IsOpen()) return kFaBadArgument;
  int32_t result = kFaOk;
  for (int32_t k = 0; k < scanCount; ++k) {
    SFATime time{};
    const uint16_t error = ScanTime(LoggerScanAt(firstScan, k), time);
    if (error != kLoggerBlockOk) {
      if (result == kFaOk) result = TranslateLoggerBlockError(error);
      continue;
    }
    times[k] = time;
  }
  *scansRead = std::max(scanCount, 0);
  return result;
}

// File comments.

int32_t CFENLFlieAccess::GetFileCommentCount(int32_t* count) {
  if (count == nullptr) return kFaBadArgument;
  *count = 0;
  if (!IsOpen()) return kFaOk;
  int32_t stored = 0;
  if (logBlock_->GetCommentCount(stored) == kLoggerBlockOk)
    *count = std::clamp(stored, 0, CFENLOGLogBlock::kCommentSlots);
  return kFaOk;
}

int32_t CFENLFlieAccess::GetFileComment(int32_t index, _SFAFileComment* comment) {
  if (!Cleared(comment)) return kFaBadArgument;
  if (!IsOpen()) return kFaBadArgument;
  std::span<const uint8_t> title;
  std::span<const uint8_t> text;
  const uint16_t error = logBlock_->GetComment(index, title, text);
  if (error != kLoggerBlockOk) return TranslateLoggerBlockError(error);
  DisplayLoggerText(title, comment->title, 24, false);
  DisplayLoggerText(text, comment->text, 80, false);
  return kFaOk;
}

// Kinds.

int32_t CFENLFlieAccess::GetSourceKind() { return kFaSourceFenLogger; }

int32_t CFENLFlieAccess::GetTriggerMode() {
  return (IsOpen() && dataHeader_->Header().firstScanNumber > 0) ? kFaTriggerPointPresent : 1;
}

int32_t CFENLFlieAccess::GetReaderFamily() { return kFaFamilyFenLogger; }

}  // namespace ost
