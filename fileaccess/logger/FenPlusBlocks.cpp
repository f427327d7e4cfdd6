#include "fileaccess/logger/FenPlusBlocks.h"

namespace ost {
namespace {

constexpr uint64_t kHardwareRecordSize = 144;
constexpr uint64_t kAlarmSettingSize = 48;
constexpr size_t kScanValuesOffset = 16;

}  // namespace

SFATime FenPlusHalfSecondTime(uint32_t halfSeconds) {
  return SFATime{int64_t{halfSeconds >> 1}, (halfSeconds & 1) ? 500 : 0, 1000};
}

// Fixed blocks.

uint16_t CFENPLUSFileInfoBlock::Parse() {
  ByteReader f = Fields();
  firstDataNumber = f.u32At(16);
  lastDataNumber = f.u32At(20);
  recordingMode = f.u16At(34);
  return f.ok() && Body().size() >= kSize ? kLoggerBlockOk : kLoggerBlockShort;
}

uint16_t CFENPLUSLogSetBlock::Parse() {
  ByteReader f = Fields();
  for (int i = 0; i < 3; ++i) intervalFactors[i] = f.i16At(static_cast<size_t>(i) * 2);
  hardwareCount = f.u16At(32);
  timeZoneOffset = f.i32At(108);
  daylightFlag = f.u16At(112);
  groupCount = f.u16At(122);
  placesPerGroup = f.u16At(124);
  return f.ok() && Body().size() >= kSize ? kLoggerBlockOk : kLoggerBlockShort;
}

uint16_t CFENPLUSDataInfoBlock::Parse() {
  ByteReader f = Fields();
  startTime = f.u32At(4);
  endTime = f.u32At(8);
  scanCount = f.i32At(12);
  triggerScanNumber = f.i32At(24);
  scanRecordSize = f.u16At(32);
  channels16 = f.u16At(34);
  channels32 = f.u16At(36);
  alarmSettingCount = f.u16At(38);
  dataOffset = f.u32At(40);
  return f.ok() && Body().size() >= kSize ? kLoggerBlockOk : kLoggerBlockShort;
}

// Channel records.

uint16_t CFENPLUSChannelInfoBlock::Parse() {
  if (dataInfo_ == nullptr) return kLoggerBlockShort;
  return Body().size() >= uint64_t(dataInfo_->ChannelCount()) * FenPlusChannelRecord::kSize ? kLoggerBlockOk
                                                                                            : kLoggerBlockShort;
}

uint16_t CFENPLUSChannelInfoBlock::GetChannelRecord(int32_t channel, FenPlusChannelRecord& record) const {
  if (channel < 0 || channel >= dataInfo_->ChannelCount()) return kLoggerBlockIndex;
  ByteReader f = Record(static_cast<size_t>(channel), FenPlusChannelRecord::kSize);
  record.dataType = f.u8At(1);
  record.decimalPlaces = f.u8At(2);
  record.channelNumber = f.i16At(4);
  record.channelId = f.i16At(6);
  record.statusIndex = f.i16At(10);
  record.unit = f.spanAt(12, 6);
  record.comment = f.spanAt(18, 16);
  record.tag = f.spanAt(34, 8);
  return f.ok() ? kLoggerBlockOk : kLoggerBlockShort;
}

// Alarm settings.

uint16_t CFENPLUSAlarmInfoBlock::Parse() {
  if (dataInfo_ == nullptr) return kLoggerBlockShort;
  recordOfId_.clear();
  for (size_t i = 0; i < dataInfo_->alarmSettingCount; ++i) {
    ByteReader f = Record(i, kAlarmSettingSize);
    const int32_t id = f.i32At(40);
    if (!f.ok()) return kLoggerBlockShort;
    recordOfId_.emplace(id, i);
  }
  return kLoggerBlockOk;
}

uint16_t CFENPLUSAlarmInfoBlock::GetAlarmTypes(int32_t channelId, uint8_t (&types)[4]) const {
  const auto found = recordOfId_.find(channelId);
  if (found == recordOfId_.end()) return kLoggerBlockIndex;
  ByteReader f = Record(found->second, kAlarmSettingSize);
  for (size_t e = 0; e < 4; ++e) types[e] = f.u8At(4 + e);
  return f.ok() ? kLoggerBlockOk : kLoggerBlockShort;
}

// Display groups.

uint16_t CFENPLUSGroupInfoBlock::Parse() {
  if (logSet_ == nullptr) return kLoggerBlockShort;
  return Body().size() >= uint64_t{logSet_->groupCount} * kRecordSize ? kLoggerBlockOk : kLoggerBlockShort;
}

uint16_t CFENPLUSGroupInfoBlock::GetGroupName(int32_t group, std::span<const uint8_t>& name) const {
  if (group < 0 || group >= logSet_->groupCount) return kLoggerBlockIndex;
  ByteReader f = Record(static_cast<size_t>(group), kRecordSize);
  name = f.spanAt(0, kNameSize);
  return f.ok() ? kLoggerBlockOk : kLoggerBlockShort;
}

uint16_t CFENPLUSGroupInfoBlock::GetChannelPlace(int32_t group, int32_t place, FenPlusChannelPlace& out) const {
  if (group < 0 || group >= logSet_->groupCount) return kLoggerBlockIndex;
  if (place < 0 || place >= logSet_->PlacesPerGroup()) return kLoggerBlockIndex;
  ByteReader f =
      Record(static_cast<size_t>(group), kRecordSize)
          .subAt(kNameSize + static_cast<size_t>(place) * FenPlusChannelPlace::kSize, FenPlusChannelPlace::kSize);
  out.channelId = f.i16At(2);
  out.shown = f.u8At(4);
  out.mark1Shown = f.u8At(6);
  out.mark2Shown = f.u8At(7);
  out.spanLow = f.f64At(8);
  out.spanHigh = f.f64At(16);
  out.markRangeLower = f.i16At(24);
  out.markRangeUpper = f.i16At(26);
  out.displaySettings = f.i32At(28);
  out.mark1Position = f.f64At(32);
  out.mark2Position = f.f64At(40);
  out.displayInformation = f.u8At(48);
  out.scaleValue = f.u8At(49);
  return f.ok() ? kLoggerBlockOk : kLoggerBlockShort;
}

// Scans.

uint16_t CFENPLUSDataBlock::Parse() {
  if (dataInfo_ == nullptr) return kLoggerBlockShort;
  if (dataInfo_->scanCount > 0 && dataInfo_->StatusAreaSize() < 0) return kLoggerBlockShort;
  return kLoggerBlockOk;
}

uint16_t CFENPLUSDataBlock::ScanRecord(int32_t scan, ByteReader& record) const {
  if (scan < 0 || scan >= dataInfo_->scanCount) return kLoggerBlockIndex;
  const uint64_t size = dataInfo_->scanRecordSize;
  std::span<const uint8_t> bytes;
  if (!LoggerSlice(Body(), size * static_cast<uint64_t>(scan), size, bytes)) return kLoggerBlockShort;
  record = ByteReader(bytes);
  return kLoggerBlockOk;
}

uint16_t CFENPLUSDataBlock::GetScanTime(int32_t scan, uint32_t& halfSeconds) const {
  ByteReader record;
  const uint16_t error = ScanRecord(scan, record);
  if (error != kLoggerBlockOk) return error;
  halfSeconds = record.u32At(4);
  return record.ok() ? kLoggerBlockOk : kLoggerBlockShort;
}

uint16_t CFENPLUSDataBlock::GetNoDataFlag(int32_t scan, uint8_t& flag) const {
  ByteReader record;
  const uint16_t error = ScanRecord(scan, record);
  if (error != kLoggerBlockOk) return error;
  flag = record.u8At(12);
  return record.ok() ? kLoggerBlockOk : kLoggerBlockShort;
}

uint16_t CFENPLUSDataBlock::GetValue(int32_t scan, int32_t channel, uint8_t dataType, int32_t& value) const {
  const int32_t a = dataInfo_->channels16;
  size_t at = 0;
  if (dataType == 2 && channel >= 0 && channel < a) {
    at = kScanValuesOffset + 2 * static_cast<size_t>(channel);
  } else if (dataType == 4 && channel >= a && channel < dataInfo_->ChannelCount()) {
    at = kScanValuesOffset + 2 * static_cast<size_t>(a) + 4 * static_cast<size_t>(channel - a);
  } else {
    return kLoggerBlockIndex;
  }
  ByteReader record;
  const uint16_t error = ScanRecord(scan, record);
  if (error != kLoggerBlockOk) return error;
  value = dataType == 2 ? record.i16At(at) : record.i32At(at);
  return record.ok() ? kLoggerBlockOk : kLoggerBlockShort;
}

uint16_t CFENPLUSDataBlock::GetStatusArea(int32_t scan, std::span<const uint8_t>& area) const {
  ByteReader record;
  const uint16_t error = ScanRecord(scan, record);
  if (error != kLoggerBlockOk) return error;
  const int64_t size = dataInfo_->StatusAreaSize();
  if (size < 0) return kLoggerBlockShort;
  area = record.spanAt(static_cast<size_t>(dataInfo_->scanRecordSize - size), static_cast<size_t>(size));
  return record.ok() ? kLoggerBlockOk : kLoggerBlockShort;
}

uint16_t CFENPLUSDataBlock::GetStatusByte(int32_t scan, int32_t statusIndex, uint8_t& status) const {
  std::span<const uint8_t> area;
  const uint16_t error = GetStatusArea(scan, area);
  if (error != kLoggerBlockOk) return error;
  if (statusIndex < 0) {
    status = 0;
    return kLoggerBlockOk;
  }
  if (static_cast<size_t>(statusIndex) >= area.size()) return kLoggerBlockIndex;
  status = area[static_cast<size_t>(statusIndex)];
  return kLoggerBlockOk;
}

// Placing and making blocks.

bool LocateFENPLUSBlock(int16_t id, const CFENPLUSLogSetBlock* logSet, const CFENPLUSDataInfoBlock* dataInfo,
                        FenPlusBlockPlace& place) {
  switch (id) {
    case kFenPlusFileInfoBlock: place = {16, CFENPLUSFileInfoBlock::kSize}; return true;
    case kFenPlusLogSetBlock: place = {80, CFENPLUSLogSetBlock::kSize}; return true;
    default: break;
  }
  if (logSet == nullptr) return false;
  const uint64_t hardware = uint64_t{logSet->hardwareCount} * kHardwareRecordSize;
  if (id == kFenPlusHardWareBlock) {
    place = {208, hardware};
    return true;
  }
  if (id == kFenPlusDataInfoBlock) {
    place = {208 + hardware, CFENPLUSDataInfoBlock::kSize};
    return true;
  }
  if (dataInfo == nullptr) return false;
  const uint64_t channels = uint64_t(dataInfo->ChannelCount()) * FenPlusChannelRecord::kSize;
  const uint64_t alarms = uint64_t{dataInfo->alarmSettingCount} * kAlarmSettingSize;
  switch (id) {
    case kFenPlusChannelInfoBlock: place = {256 + hardware, channels}; return true;
    case kFenPlusAlarmInfoBlock: place = {256 + hardware + channels, alarms}; return true;
    case kFenPlusGroupInfoBlock:
      place = {256 + hardware + channels + alarms, uint64_t{logSet->groupCount} * CFENPLUSGroupInfoBlock::kRecordSize};
      return true;
    case kFenPlusDataBlock:
      if (dataInfo->scanCount < 0) return false;
      place = {dataInfo->dataOffset, uint64_t{dataInfo->scanRecordSize} * static_cast<uint64_t>(dataInfo->scanCount)};
      return true;
    default: return false;
  }
}

std::unique_ptr<CFENPLUSBlock> CFENPLUSBlockFactory::Create(int16_t id, uint16_t version, uint64_t offset,
                                                            uint64_t size, const CFENPLUSBlock* governing) const {
  const auto* logSet = dynamic_cast<const CFENPLUSLogSetBlock*>(governing);
  const auto* dataInfo = dynamic_cast<const CFENPLUSDataInfoBlock*>(governing);
  switch (id) {
    case kFenPlusFileInfoBlock: return std::make_unique<CFENPLUSFileInfoBlock>(id, version, offset, size);
    case kFenPlusLogSetBlock: return std::make_unique<CFENPLUSLogSetBlock>(id, version, offset, size);
    case kFenPlusHardWareBlock: return std::make_unique<CFENPLUSHardWareBlock>(id, version, offset, size);
    case kFenPlusDataInfoBlock: return std::make_unique<CFENPLUSDataInfoBlock>(id, version, offset, size);
    case kFenPlusChannelInfoBlock:
      return std::make_unique<CFENPLUSChannelInfoBlock>(id, version, offset, size, dataInfo);
    case kFenPlusAlarmInfoBlock: return std::make_unique<CFENPLUSAlarmInfoBlock>(id, version, offset, size, dataInfo);
    case kFenPlusGroupInfoBlock: return std::make_unique<CFENPLUSGroupInfoBlock>(id, version, offset, size, logSet);
    case kFenPlusDataBlock: return std::make_unique<CFENPLUSDataBlock>(id, version, offset, size, dataInfo);
    default: return nullptr;
  }
}

CFENPLUSBlockFactory& GetFENPLUSBlockFactory() {
  static CFENPLUSBlockFactory factory;
  return factory;
}

}  // namespace ost
