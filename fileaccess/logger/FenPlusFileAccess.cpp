#include "fileaccess/logger/FenPlusFileAccess.h"

#include <cstring>

#include "fileaccess/FileKind.h"
#include "fileaccess/logger/LoggerText.h"
#include "foundation/ByteOrder.h"
#include "platform/CString.h"

namespace ost {
namespace {

// The FEN32Plus family byte, a plain data file holding event data.
constexpr uint32_t kFenPlusFamilyCode = (0x22u << kFamilyByteShift) | kFamilyPlain | kFamilyEventData;
static_assert(kFenPlusFamilyCode == 0x22010001);

}  // namespace

// Translations.

int32_t CFENPLUSDefineTranslator::TranslateBlockError(uint16_t blockError) {
  return TranslateLoggerBlockError(blockError);
}

int32_t CFENPLUSDefineTranslator::TranslateKindCode(int32_t dataType) {
  switch (dataType) {
    case 2: return 0;
    case 4: return 1;
    default: return -1;
  }
}

int32_t CFENPLUSDefineTranslator::TranslateDataKind(int32_t dataType) {
  switch (dataType) {
    case 2: return 2;
    case 4: return 3;
    default: return 0;
  }
}

int32_t CFENPLUSDefineTranslator::TranslateAlarmLevel(int32_t bit) { return TranslateLoggerAlarmLevel(bit); }

int32_t CFENPLUSDefineTranslator::TranslatePlusAlarmType(int32_t alarmType) {
  return (alarmType >= 1 && alarmType <= 6) ? alarmType : 0;
}

int32_t CFENPLUSDefineTranslator::TranslatePlusDisplayFlag(int32_t scaleValue) {
  return (scaleValue == 0 || scaleValue == 1) ? scaleValue : -1;
}

uint16_t CFENPLUSDefineTranslator::TranslatePlusStatusCode(uint32_t rawValue, int32_t dataType, uint8_t noDataFlag) {
  if (noDataFlag == 1) return kFaStatusNoData;
  uint32_t special = rawValue & 0xFFFF;
  // A 32-bit special value repeats its 16-bit form in both halves.
  if (dataType != 2 && (rawValue >> 16) != special) return kFaStatusNormal;
  switch (special) {
    case 0x7FFF: return kFaStatusPlusOver;
    case 0x8001: return kFaStatusMinusOver;
    case 0x8002: return kFaStatusSkip;
    case 0x8003: return kFaStatusIllegal;
    case 0x8004: return kFaStatusLack;
    default: return kFaStatusNormal;
  }
}

// Open and close.

int32_t CFENPLUSFileAccess::OpenFromBytes(std::span<const uint8_t> file) {
  Close();
  if (file.size() < kFenPlusHeaderSize) return kFaReadFailure;
  version_ = ByteReader(file).u16At(10);
  blocks_.reserve(kFenPlusDataBlock - kFenPlusFileInfoBlock + 1);
  for (int16_t id = kFenPlusFileInfoBlock; id <= kFenPlusDataBlock; ++id) {
    FenPlusBlockPlace place;
    if (!LocateFENPLUSBlock(id, logSet_, dataInfo_, place)) {
      Close();
      return kFaReadFailure;
    }
    const CFENPLUSBlock* governing = nullptr;
    if (id == kFenPlusHardWareBlock || id == kFenPlusGroupInfoBlock) governing = logSet_;
    if (id == kFenPlusChannelInfoBlock || id == kFenPlusAlarmInfoBlock || id == kFenPlusDataBlock)
      governing = dataInfo_;
    std::unique_ptr<CFENPLUSBlock> block =
        GetFENPLUSBlockFactory().Create(id, version_, place.offset, place.size, governing);
    if (!block) {
      Close();
      return kFaNoObject;
    }
    const uint16_t error = block->Read(file, Bodies());
    if (error != kLoggerBlockOk) {
      Close();
      return TranslateLoggerBlockError(error);
    }
    const CFENPLUSBlock* read = block.get();
    switch (id) {
      case kFenPlusFileInfoBlock: fileInfo_ = static_cast<const CFENPLUSFileInfoBlock*>(read); break;
      case kFenPlusLogSetBlock: logSet_ = static_cast<const CFENPLUSLogSetBlock*>(read); break;
      case kFenPlusDataInfoBlock: dataInfo_ = static_cast<const CFENPLUSDataInfoBlock*>(read); break;
      case kFenPlusChannelInfoBlock: channels_ = static_cast<const CFENPLUSChannelInfoBlock*>(read); break;
      case kFenPlusAlarmInfoBlock: alarmSettings_ = static_cast<const CFENPLUSAlarmInfoBlock*>(read); break;
      case kFenPlusGroupInfoBlock: groups_ = static_cast<const CFENPLUSGroupInfoBlock*>(read); break;
      case kFenPlusDataBlock: data_ = static_cast<const CFENPLUSDataBlock*>(read); break;
      default: break;
    }
    blocks_.push_back(std::move(block));
  }
  BuildChannelIdMap();
  return kFaOk;
}

void CFENPLUSFileAccess::Close() {
  blocks_.clear();
  fileInfo_ = nullptr;
  logSet_ = nullptr;
  dataInfo_ = nullptr;
  channels_ = nullptr;
  alarmSettings_ = nullptr;
  groups_ = nullptr;
  data_ = nullptr;
  channelOfId_.clear();
  ForgetAlarms();
  ReleaseOwnedBytes();
}

void CFENPLUSFileAccess::BuildChannelIdMap() {
  for (int32_t n = 0; n < dataInfo_->ChannelCount(); ++n) {
    FenPlusChannelRecord record;
    if (channels_->GetChannelRecord(n, record) == kLoggerBlockOk) channelOfId_.emplace(record.channelId, n);
  }
}

// Shared lookups.

uint16_t CFENPLUSFileAccess::ScanTime(int32_t scan, SFATime& time) const {
  uint32_t halfSeconds = 0;
  const uint16_t error = data_->GetScanTime(scan, halfSeconds);
  if (error == kLoggerBlockOk) time = FenPlusHalfSecondTime(halfSeconds);
  return error;
}

int32_t CFENPLUSFileAccess::ChannelRecord(int32_t channel, FenPlusChannelRecord& record) const {
  return TranslateLoggerBlockError(channels_->GetChannelRecord(channel, record));
}

// Device and header.

int32_t CFENPLUSFileAccess::GetDeviceInfo(_SFADeviceInfo* info) {
  if (!Cleared(info)) return kFaBadArgument;
  if (!IsOpen()) return kFaBadArgument;
  CopyLoggerWideText(u"FEN32/FEN32Plus", info->modelName);
  info->securityValue = -1;
  info->signatureFlag = -1;
  info->dataCount = dataInfo_->scanCount;
  info->daylightFlag = logSet_->daylightFlag;
  info->timeZoneBias = logSet_->timeZoneOffset / 60;
  info->triggerScan = dataInfo_->triggerScanNumber;
  info->filePeriodSec = -1;
  const int64_t interval =
      int64_t{logSet_->intervalFactors[0]} * logSet_->intervalFactors[1] * logSet_->intervalFactors[2] * 500;
  info->scanIntervalMs = SaturateToInt32(interval);
  SFATime trigger{};
  const uint16_t error = ScanTime(dataInfo_->triggerScanNumber, trigger);
  if (error != kLoggerBlockOk) return TranslateLoggerBlockError(error);
  info->triggerTime = trigger;
  return kFaOk;
}

int32_t CFENPLUSFileAccess::GetFileHeader(_SFAFileHeader* header) {
  if (!Cleared(header)) return kFaBadArgument;
  header->startMode = 9;
  header->stopMode = 10;
  header->startStopSecondValue = -1;
  if (!IsOpen()) return kFaBadArgument;
  header->recordingValue = -1;
  header->familyCode = kFenPlusFamilyCode;
  header->linkFlag = 10;
  header->firstScan = fileInfo_->firstDataNumber;
  header->lastScan = fileInfo_->lastDataNumber;
  header->firstScanTime = FenPlusHalfSecondTime(dataInfo_->startTime);
  header->lastScanTime = FenPlusHalfSecondTime(dataInfo_->endTime);
  return kFaOk;
}

int32_t CFENPLUSFileAccess::GetChannelCounts(_SFAChannelCounts* counts) {
  if (counts == nullptr) return kFaBadArgument;
  if (!IsOpen()) return kFaBadArgument;
  counts->counts[0] = dataInfo_->channels16;
  counts->counts[1] = dataInfo_->channels32;
  for (int i = 2; i < kFaChannelGroupCount; ++i) counts->counts[i] = -1;
  return kFaOk;
}

// Groups.

int32_t CFENPLUSFileAccess::GetGroupCount(int32_t* count) {
  if (count == nullptr) return kFaBadArgument;
  if (!IsOpen()) return kFaBadArgument;
  *count = logSet_->groupCount;
  return kFaOk;
}

int32_t CFENPLUSFileAccess::GetGroupInfo(int32_t group, _SFAGroupInfo* info) {
  if (!Cleared(info)) return kFaBadArgument;
  if (!IsOpen()) return kFaBadArgument;
  std::span<const uint8_t> name;
  uint16_t error = groups_->GetGroupName(group, name);
  if (error != kLoggerBlockOk) return TranslateLoggerBlockError(error);
  int32_t present = 0;
  for (int32_t p = 0; p < logSet_->PlacesPerGroup() && present == 0; ++p) {
    FenPlusChannelPlace place;
    error = groups_->GetChannelPlace(group, p, place);
    if (error != kLoggerBlockOk) return TranslateLoggerBlockError(error);
    if (place.shown != 0) present = 1;
  }
  info->groupNumber = group + 1;
  info->present = present;
  WidenLoggerText(name, info->name, 32, false);
  info->channelCount = logSet_->PlacesPerGroup();
  return kFaOk;
}

int32_t CFENPLUSFileAccess::GetGroupChannel(int32_t group, int32_t index, _SFAGroupChannelInfo* info) {
  if (!Cleared(info)) return kFaBadArgument;
  if (!IsOpen()) return kFaBadArgument;
  FenPlusChannelPlace p;
  const uint16_t error = groups_->GetChannelPlace(group, index, p);
  if (error != kLoggerBlockOk) return TranslateLoggerBlockError(error);
  const auto channel = channelOfId_.find(p.channelId);
  LoggerGroupPlace place = LoggerPlaceOf(p);
  place.channelNumber = channel == channelOfId_.end() ? -1 : channel->second;
  place.placeFlag = p.shown;
  place.logDisplay = CFENPLUSDefineTranslator::TranslatePlusDisplayFlag(p.scaleValue);
  place.twoValued = 0;
  FillLoggerGroupChannel(place, *info);
  return kFaOk;
}

// Channels.

int32_t CFENPLUSFileAccess::GetChannelInfo(int32_t channel, _SFAChannelInfo* info) {
  if (!Cleared(info)) return kFaBadArgument;
  if (!IsOpen()) return kFaBadArgument;
  FenPlusChannelRecord record;
  const int32_t result = ChannelRecord(channel, record);
  if (result != kFaOk) return result;
  info->channelKind = CFENPLUSDefineTranslator::TranslateKindCode(record.dataType);
  info->storageType = CFENPLUSDefineTranslator::TranslateDataKind(record.dataType);
  CString name;
  if (record.channelNumber <= 900)
    name.Format(u"CH%03d", int32_t{record.channelNumber});
  else
    name.Format(u"CHA%02d", int32_t{record.channelNumber} - 900);
  CopyLoggerWideText(name.view(), info->name);
  DisplayLoggerText(record.tag, info->tag, 24, false);
  DisplayLoggerText(record.comment, info->comment, 24, false);
  DisplayLoggerText(record.unit, info->unit, 16, false);
  info->decimalPlaces = record.decimalPlaces;
  info->scaleKind = 1;
  info->spanLower = -1.0;
  info->spanUpper = -1.0;
  info->color = 255;
  info->lowerExponent = -1;
  info->upperExponent = -1;
  info->reserved = -1;
  info->inputCorrection = -1;
  info->twoState = 0;
  return kFaOk;
}

// Alarms.

int32_t CFENPLUSFileAccess::BuildAlarmList(std::vector<_SFAAlarmInfo>& alarms) const {
  if (!IsOpen()) return kFaBadArgument;
  const int32_t scans = dataInfo_->scanCount;
  if (scans <= 0) return kFaOk;
  std::span<const uint8_t> previous;
  uint16_t error = data_->GetStatusArea(0, previous);
  for (int32_t j = 1; error == kLoggerBlockOk && j < scans; ++j) {
    std::span<const uint8_t> current;
    if (data_->GetStatusArea(j, current) != kLoggerBlockOk) continue;
    bool timed = false;
    SFATime time{};
    for (int32_t g = 0; g < dataInfo_->ChannelCount() && error == kLoggerBlockOk; ++g) {
      FenPlusChannelRecord record;
      error = channels_->GetChannelRecord(g, record);
      if (error != kLoggerBlockOk) break;
      if (record.statusIndex < 0) continue;
      const size_t at = static_cast<size_t>(record.statusIndex);
      if (at >= current.size()) {
        error = kLoggerBlockIndex;
        break;
      }
      const uint8_t changed = (previous[at] ^ current[at]) & 0xF;
      if (changed == 0) continue;
      uint8_t types[4] = {};
      error = alarmSettings_->GetAlarmTypes(record.channelId, types);
      if (error != kLoggerBlockOk) break;
      if (!timed) {
        error = ScanTime(j, time);
        if (error != kLoggerBlockOk) break;
        timed = true;
      }
      for (int32_t e = 0; e < 4; ++e) {
        if ((changed & (1u << e)) == 0) continue;
        alarms.push_back(MakeLoggerAlarm(alarms.size(), time, g, (previous[at] & (1u << e)) != 0, e,
                                         CFENPLUSDefineTranslator::TranslatePlusAlarmType(types[e]), j));
      }
    }
    previous = current;
  }
  return TranslateLoggerBlockError(error);
}

// Scans.

int32_t CFENPLUSFileAccess::ReadChannelValues(int32_t channel, int32_t firstScan, int32_t scanCount, uint8_t* buffer,
                                              int32_t* scansRead) {
  if (scansRead == nullptr || (buffer == nullptr && scanCount > 0)) return kFaBadArgument;
  *scansRead = 0;
  if (!IsOpen()) return kFaBadArgument;
  const int32_t walk = ScansWithinData(firstScan, scanCount, dataInfo_->scanCount);
  FenPlusChannelRecord record;
  const int32_t result = ChannelRecord(channel, record);
  if (result != kFaOk) return result;
  const size_t width = record.dataType == 2 ? 2 : 4;
  for (int32_t k = 0; k < walk; ++k) {
    int32_t value = 0;
    const uint16_t error = data_->GetValue(LoggerScanAt(firstScan, k), channel, record.dataType, value);
    if (error != kLoggerBlockOk) return TranslateLoggerBlockError(error);
    StoreLoggerValue(buffer + static_cast<size_t>(k) * width, width, value);
    *scansRead = k + 1;
  }
  return kFaOk;
}

int32_t CFENPLUSFileAccess::ReadChannelStatusKinds(int32_t channel, int32_t firstScan, int32_t scanCount,
                                                   uint8_t* buffer, int32_t* scansRead) {
  if (scansRead == nullptr || (buffer == nullptr && scanCount > 0)) return kFaBadArgument;
  *scansRead = 0;
  if (!IsOpen()) return kFaBadArgument;
  const int32_t walk = ScansWithinData(firstScan, scanCount, dataInfo_->scanCount);
  if (walk <= 0) return kFaOk;
  FenPlusChannelRecord record;
  const int32_t result = ChannelRecord(channel, record);
  if (result != kFaOk) return result;
  for (int32_t k = 0; k < walk; ++k) {
    uint8_t status = 0;
    const uint16_t error = data_->GetStatusByte(LoggerScanAt(firstScan, k), record.statusIndex, status);
    if (error != kLoggerBlockOk) return TranslateLoggerBlockError(error);
    buffer[k] = status & 0xF;
    *scansRead = k + 1;
  }
  return kFaOk;
}

int32_t CFENPLUSFileAccess::ReadStatusCodes(int32_t channel, int32_t firstScan, int32_t scanCount, uint16_t* buffer,
                                            int32_t* scansRead) {
  if (scansRead == nullptr || (buffer == nullptr && scanCount > 0)) return kFaBadArgument;
  *scansRead = 0;
  if (!IsOpen()) return kFaBadArgument;
  const int32_t walk = ScansWithinData(firstScan, scanCount, dataInfo_->scanCount);
  FenPlusChannelRecord record;
  const int32_t recordResult = ChannelRecord(channel, record);
  if (recordResult != kFaOk) return recordResult;
  int32_t result = kFaOk;
  for (int32_t k = 0; k < walk; ++k) {
    const int32_t scan = LoggerScanAt(firstScan, k);
    uint8_t noData = 0;
    int32_t value = 0;
    uint16_t error = data_->GetNoDataFlag(scan, noData);
    if (error == kLoggerBlockOk) error = data_->GetValue(scan, channel, record.dataType, value);
    if (error != kLoggerBlockOk) {
      if (result == kFaOk) result = TranslateLoggerBlockError(error);
      continue;
    }
    buffer[k] =
        CFENPLUSDefineTranslator::TranslatePlusStatusCode(static_cast<uint32_t>(value), record.dataType, noData);
  }
  *scansRead = walk;
  return result;
}

int32_t CFENPLUSFileAccess::ReadScanTimes(int32_t firstScan, int32_t scanCount, SFATime* times, int32_t* scansRead) {
  if (scansRead == nullptr || (times == nullptr && scanCount > 0)) return kFaBadArgument;
  *scansRead = 0;
  if (!IsOpen()) return kFaBadArgument;
  for (int32_t k = 0; k < scanCount; ++k) {
    const uint16_t error = ScanTime(LoggerScanAt(firstScan, k), times[k]);
    if (error != kLoggerBlockOk) return TranslateLoggerBlockError(error);
    *scansRead = k + 1;
  }
  return kFaOk;
}

// Kinds.

int32_t CFENPLUSFileAccess::GetSourceKind() { return kFaSourceFen32Plus; }

int32_t CFENPLUSFileAccess::GetTriggerMode() {
  if (!IsOpen()) return 1;
  const uint16_t mode = fileInfo_->recordingMode;
  return (fileInfo_->firstDataNumber != 0 || mode == 1 || mode == 4 || mode == 8) ? 0 : 1;
}

int32_t CFENPLUSFileAccess::GetReaderFamily() { return kFaFamilyFen32Plus; }

}  // namespace ost
