#include "fileaccess/logger/FenLogBlocks.h"

#include <cstring>

namespace ost {
namespace {

constexpr size_t kTagFrameSize = 8;
constexpr size_t kTextSize = 18;

constexpr size_t kDisplayFrameSize = 12;
constexpr size_t kGroupNameSize = 18;
constexpr size_t kGroupFieldsSize = 28;     // up to the int32 place size at 24
constexpr size_t kPlaceFieldsBefore8 = 48;  // up to the int16 two-valued setting at 46
constexpr size_t kPlaceFieldsFrom8 = 88;    // up to the f64 mark 2 position at 80

constexpr size_t kChannelFieldsBefore8 = 124;  // up to the int32 alarm item size at 120
constexpr size_t kChannelFieldsFrom8 = 144;    // up to the f64 span high at 136
constexpr size_t kChannelFieldsFrom11 = 176;   // up to the f64 lower exponent at 168

constexpr size_t kCommentOffset = 140;
constexpr size_t kCommentSize = 88;

size_t ChannelFieldsSize(uint16_t version) {
  if (version >= 11) return kChannelFieldsFrom11;
  if (version >= 8) return kChannelFieldsFrom8;
  return kChannelFieldsBefore8;
}

// Offset just past a record of `fixed` bytes and `count` items of `size` bytes at `offset`, when
// it all lies inside `limit`; 0 otherwise (a record always ends after its start).
uint64_t RecordEnd(uint64_t offset, uint64_t fixed, int64_t count, int64_t size, uint64_t limit) {
  if (count < 0 || size < 0) return 0;
  const uint64_t items = static_cast<uint64_t>(count) * static_cast<uint64_t>(size);  // < 2^46
  const uint64_t end = offset + fixed + items;
  if (end > limit || end <= offset) return 0;
  return end;
}

}  // namespace

int32_t FenLogDirectorySlot(int16_t id) {
  if (id >= 1 && id <= 4) return id - 1;
  if (id >= 5 && id <= 7) return id;
  return -1;
}

// Tag block.

uint16_t CFENLOGTagBlock::Parse() {
  ByteReader f = Fields();
  const int16_t count = f.i16At(0);
  const uint32_t size = f.u32At(4);
  if (!f.ok() || count < 0 || size < FenLogTagRecord::kSize) return kLoggerBlockShort;
  if (uint64_t{kTagFrameSize} + uint64_t{size} * static_cast<uint64_t>(count) > Body().size()) return kLoggerBlockShort;
  count_ = count;
  recordSize_ = size;
  return kLoggerBlockOk;
}

uint16_t CFENLOGTagBlock::GetTagRecord(int32_t index, FenLogTagRecord& record) const {
  if (index < 0 || index >= count_) return kLoggerBlockIndex;
  ByteReader f = Fields().subAt(kTagFrameSize + static_cast<size_t>(index) * recordSize_, FenLogTagRecord::kSize);
  record.tagNumber = f.i16At(0);
  record.channelIndex = f.i16At(2);
  record.inUse = f.i16At(4);
  record.comment = f.spanAt(12, kTextSize);
  record.text = f.spanAt(30, kTextSize);
  return f.ok() ? kLoggerBlockOk : kLoggerBlockShort;
}

// Log block.

uint16_t CFENLOGLogBlock::GetScanInterval(double& seconds) const {
  if (Version() < 8) return kLoggerBlockAbsent;
  ByteReader f = Fields();
  seconds = f.f64At(88);
  return f.ok() ? kLoggerBlockOk : kLoggerBlockShort;
}

uint16_t CFENLOGLogBlock::GetStartTime(int32_t& seconds, double& fraction) const {
  if (Version() < 8) return kLoggerBlockAbsent;
  ByteReader f = Fields();
  seconds = f.i32At(96);
  fraction = f.f64At(104);
  return f.ok() ? kLoggerBlockOk : kLoggerBlockShort;
}

uint16_t CFENLOGLogBlock::GetTickDivisor(int32_t& divisor) const {
  divisor = 1;
  if (Version() < 9) return kLoggerBlockOk;
  ByteReader f = Fields();
  divisor = f.i32At(132);
  if (!f.ok() || divisor <= 0) return kLoggerBlockShort;
  return kLoggerBlockOk;
}

uint16_t CFENLOGLogBlock::GetCommentCount(int32_t& count) const {
  count = kCommentSlots;
  if (Version() < 11) return kLoggerBlockOk;
  ByteReader f = Fields();
  count = f.i32At(136);
  return f.ok() ? kLoggerBlockOk : kLoggerBlockShort;
}

uint16_t CFENLOGLogBlock::GetComment(int32_t index, std::span<const uint8_t>& title,
                                     std::span<const uint8_t>& text) const {
  title = {};
  text = {};
  if (index < 0 || index >= kCommentSlots) return kLoggerBlockIndex;
  if (Version() < 11) return kLoggerBlockOk;
  ByteReader f = Fields().subAt(kCommentOffset + static_cast<size_t>(index) * kCommentSize, kCommentSize);
  title = f.spanAt(0, kTitleSize);
  text = f.spanAt(kTitleSize, kCommentTextSize);
  return f.ok() ? kLoggerBlockOk : kLoggerBlockShort;
}

// Display block.

uint16_t CFENLOGDisplayBlock::Parse() {
  ByteReader f = Fields();
  const int16_t count = f.i16At(4);
  const uint32_t fixed = f.u32At(8);
  if (!f.ok() || count < 0) return kLoggerBlockShort;
  count_ = count;
  fixedSize_ = fixed;
  groupOffsets_.clear();
  if (fixed < kGroupFieldsSize) return kLoggerBlockOk;
  uint64_t offset = kDisplayFrameSize;
  for (int32_t g = 0; g < count_; ++g) {
    ByteReader group = Fields().subAt(static_cast<size_t>(offset), kGroupFieldsSize);
    const int16_t places = group.i16At(18);
    const int32_t placeSize = group.i32At(24);
    if (!group.ok()) break;
    const uint64_t end = RecordEnd(offset, fixed, places, placeSize, Body().size());
    if (end == 0) break;
    groupOffsets_.push_back(static_cast<size_t>(offset));
    offset = end;
  }
  return kLoggerBlockOk;
}

uint16_t CFENLOGDisplayBlock::GetGroupRecord(int32_t group, FenLogGroupRecord& record) const {
  if (group < 0 || group >= count_) return kLoggerBlockIndex;
  if (static_cast<size_t>(group) >= groupOffsets_.size()) return kLoggerBlockShort;
  const size_t offset = groupOffsets_[static_cast<size_t>(group)];
  ByteReader f = Fields().subAt(offset, fixedSize_);
  record.name = f.spanAt(0, kGroupNameSize);
  record.placeCount = f.i16At(18);
  record.placeSize = f.i32At(24);
  record.placesOffset = offset + fixedSize_;
  return f.ok() ? kLoggerBlockOk : kLoggerBlockShort;
}

uint16_t CFENLOGDisplayBlock::GetChannelPlace(int32_t group, int32_t place, FenLogChannelPlace& out) const {
  FenLogGroupRecord record;
  const uint16_t error = GetGroupRecord(group, record);
  if (error != kLoggerBlockOk) return error;
  if (place < 0 || place >= record.placeCount) return kLoggerBlockIndex;
  const bool from8 = Version() >= 8;
  const size_t needed = from8 ? kPlaceFieldsFrom8 : kPlaceFieldsBefore8;
  if (static_cast<size_t>(record.placeSize) < needed) return kLoggerBlockShort;
  ByteReader f = Fields().subAt(record.placesOffset + static_cast<size_t>(place) * record.placeSize, needed);
  out.tagNumber = f.i16At(0);
  out.second = f.i16At(2);
  out.value6 = f.i16At(6);
  out.mark1Shown = f.i16At(24);
  out.mark2Shown = f.i16At(26);
  out.displaySettings = f.i32At(36);
  out.scaleValue = f.i16At(40);
  out.displayInformation = f.i16At(42);
  out.twoValued = f.i16At(46);
  if (from8) {
    out.spanLow = f.f64At(48);
    out.spanHigh = f.f64At(56);
    out.markRangeLower = f.i32At(64);
    out.markRangeUpper = f.i32At(68);
    out.mark1Position = f.f64At(72);
    out.mark2Position = f.f64At(80);
  } else {
    out.spanLow = f.f32At(8);
    out.spanHigh = f.f32At(12);
    out.markRangeLower = TruncateToInt32(f.f32At(16));
    out.markRangeUpper = TruncateToInt32(f.f32At(20));
    out.mark1Position = f.f32At(28);
    out.mark2Position = f.f32At(32);
  }
  return f.ok() ? kLoggerBlockOk : kLoggerBlockShort;
}

// Data-header block.

uint16_t CFENLOGDataHeaderBlock::Parse() {
  ByteReader f = Fields();
  FenLogDataHeader& h = header_;
  const auto start = f.spanAt(0, 16);
  if (f.ok()) std::memcpy(h.startTime.data(), start.data(), start.size());
  h.recordingValue = f.i32At(20);
  h.firstScanNumber = f.i32At(28);
  h.triggerScanNumber = f.i32At(36);
  h.scanIntervalSeconds = f.i32At(48);
  h.scanCount = f.i32At(56);
  h.dataCount = f.i32At(60);
  h.channelCount = f.i16At(76);
  h.channelFixedSize = f.u32At(80);
  h.scanRecordSize = f.u16At(84);
  h.valuesOffset = f.u16At(90);
  h.statusOffset = f.u16At(92);
  h.timeOffset = f.u16At(94);
  h.timeSize = f.u16At(96);
  if (!f.ok() || Body().size() < kFixedSize || h.channelCount < 0) return kLoggerBlockShort;

  channelOffsets_.clear();
  if (h.channelFixedSize < ChannelFieldsSize(Version())) return kLoggerBlockOk;
  uint64_t offset = kFixedSize;
  for (int32_t c = 0; c < h.channelCount; ++c) {
    ByteReader record = Fields().subAt(static_cast<size_t>(offset), kChannelFieldsBefore8);
    const int16_t items = record.i16At(116);
    const int32_t itemSize = record.i32At(120);
    if (!record.ok()) break;
    const uint64_t end = RecordEnd(offset, h.channelFixedSize, items, itemSize, Body().size());
    if (end == 0) break;
    channelOffsets_.push_back(static_cast<size_t>(offset));
    offset = end;
  }
  return kLoggerBlockOk;
}

uint16_t CFENLOGDataHeaderBlock::GetScanInterval(int32_t& seconds) const {
  if (Version() >= 8) return kLoggerBlockAbsent;
  seconds = header_.scanIntervalSeconds;
  return kLoggerBlockOk;
}

uint16_t CFENLOGDataHeaderBlock::GetChannelRecord(int32_t channel, FenLogChannelRecord& record) const {
  if (channel < 0 || channel >= header_.channelCount) return kLoggerBlockIndex;
  if (static_cast<size_t>(channel) >= channelOffsets_.size()) return kLoggerBlockShort;
  const uint16_t version = Version();
  ByteReader f = Fields().subAt(channelOffsets_[static_cast<size_t>(channel)], ChannelFieldsSize(version));
  const int16_t storage = f.i16At(2);
  record.storageType = (storage >= 1 && storage <= 5) ? storage : 0;
  record.decimalPlaces = f.i16At(4);
  record.value6 = f.i16At(6);
  record.unit = f.spanAt(52, kTextSize);
  record.text = f.spanAt(70, kTextSize);
  record.valueOffset = f.u16At(106);
  record.statusOffset = f.u16At(108);
  record.valueSize = f.u16At(110);
  record.alarmItemCount = f.i16At(116);
  record.alarmItemSize = f.i32At(120);
  if (version >= 8) {
    record.spanLow = f.f64At(128);
    record.spanHigh = f.f64At(136);
  } else {
    record.spanLow = f.i32At(8);
    record.spanHigh = f.i32At(12);
  }
  if (version >= 11) {
    record.flags = f.u16At(144);
    record.logSpanLow = f.f64At(152);
    record.logSpanHigh = f.f64At(160);
    record.lowerExponent = f.f64At(168);
  }
  return f.ok() ? kLoggerBlockOk : kLoggerBlockShort;
}

uint16_t CFENLOGDataHeaderBlock::GetAlarmItemType(int32_t channel, int32_t item, int16_t& type) const {
  FenLogChannelRecord record;
  const uint16_t error = GetChannelRecord(channel, record);
  if (error != kLoggerBlockOk) return error;
  if (item < 0 || item >= record.alarmItemCount) return kLoggerBlockIndex;
  if (record.alarmItemSize < 2) return kLoggerBlockShort;
  const size_t at = channelOffsets_[static_cast<size_t>(channel)] + header_.channelFixedSize +
                    static_cast<size_t>(item) * static_cast<size_t>(record.alarmItemSize);
  ByteReader f = Fields();
  type = f.i16At(at);
  return f.ok() ? kLoggerBlockOk : kLoggerBlockShort;
}

// Data block.

uint16_t CFENLOGDataBlock::Parse() {
  if (dataHeader_ == nullptr) return kLoggerBlockShort;
  const FenLogDataHeader& h = dataHeader_->Header();
  channels_.assign(static_cast<size_t>(h.channelCount), ChannelPlace{});
  for (int32_t c = 0; c < h.channelCount; ++c) {
    FenLogChannelRecord record;
    if (dataHeader_->GetChannelRecord(c, record) != kLoggerBlockOk) continue;
    channels_[static_cast<size_t>(c)] = {true, record.valueOffset, record.valueSize, record.statusOffset};
  }
  valuesOffset_ = h.valuesOffset;
  statusOffset_ = h.statusOffset;
  return kLoggerBlockOk;
}

uint16_t CFENLOGDataBlock::ScanRecord(int32_t scan, ByteReader& record) const {
  if (dataHeader_ == nullptr) return kLoggerBlockShort;
  const FenLogDataHeader& h = dataHeader_->Header();
  if (scan < 0 || scan >= h.scanCount) return kLoggerBlockIndex;
  // An empty record holds no scan: without this every scan of a hostile count would "exist".
  std::span<const uint8_t> bytes;
  if (h.scanRecordSize == 0 ||
      !LoggerSlice(Body(), uint64_t{h.scanRecordSize} * static_cast<uint64_t>(scan), h.scanRecordSize, bytes))
    return kLoggerBlockShort;
  record = ByteReader(bytes);
  return kLoggerBlockOk;
}

uint16_t CFENLOGDataBlock::Channel(int32_t channel, const ChannelPlace*& place) const {
  if (channel < 0 || static_cast<size_t>(channel) >= channels_.size()) return kLoggerBlockIndex;
  place = &channels_[static_cast<size_t>(channel)];
  return place->known ? kLoggerBlockOk : kLoggerBlockShort;
}

uint16_t CFENLOGDataBlock::GetScanTime(int32_t scan, int32_t& seconds, int32_t& ticks) const {
  ByteReader record;
  const uint16_t error = ScanRecord(scan, record);
  if (error != kLoggerBlockOk) return error;
  const FenLogDataHeader& h = dataHeader_->Header();
  // The time is read from a zeroed 16-byte copy of its `timeSize` bytes.
  const size_t size = h.timeSize < 16 ? h.timeSize : 16;
  const auto bytes = record.spanAt(h.timeOffset, size);
  if (!record.ok()) return kLoggerBlockShort;
  uint8_t time[16] = {};
  if (size) std::memcpy(time, bytes.data(), size);
  ByteReader t(time);
  seconds = t.i32At(0);
  ticks = Version() >= 9 ? t.i32At(4) : t.i16At(4);
  return kLoggerBlockOk;
}

uint16_t CFENLOGDataBlock::GetStatusWord(int32_t scan, int32_t channel, uint16_t& status) const {
  const ChannelPlace* place = nullptr;
  uint16_t error = Channel(channel, place);
  if (error != kLoggerBlockOk) return error;
  ByteReader record;
  error = ScanRecord(scan, record);
  if (error != kLoggerBlockOk) return error;
  status = record.u16At(size_t{statusOffset_} + place->statusOffset);
  return record.ok() ? kLoggerBlockOk : kLoggerBlockShort;
}

uint16_t CFENLOGDataBlock::GetRawValue(int32_t scan, int32_t channel, int32_t& value, uint16_t& valueSize) const {
  const ChannelPlace* place = nullptr;
  uint16_t error = Channel(channel, place);
  if (error != kLoggerBlockOk) return error;
  if (place->valueSize != 2 && place->valueSize != 4) return kLoggerBlockShort;
  ByteReader record;
  error = ScanRecord(scan, record);
  if (error != kLoggerBlockOk) return error;
  const size_t at = size_t{valuesOffset_} + place->valueOffset;
  value = place->valueSize == 2 ? record.i16At(at) : record.i32At(at);
  valueSize = place->valueSize;
  return record.ok() ? kLoggerBlockOk : kLoggerBlockShort;
}

uint16_t CFENLOGDataBlock::GetStatusWords(int32_t scan, std::vector<uint16_t>& words) const {
  ByteReader record;
  const uint16_t error = ScanRecord(scan, record);
  if (error != kLoggerBlockOk) return error;
  const size_t count = channels_.size();
  ByteReader area = record.subAt(statusOffset_, count * 2);
  if (!area.ok()) return kLoggerBlockShort;
  words.resize(count);
  for (size_t c = 0; c < count; ++c) words[c] = area.u16At(c * 2);
  return kLoggerBlockOk;
}

// Factory.

std::unique_ptr<CFENLOGBlock> CFENLOGBlockFactory::Create(int16_t id, uint16_t version, uint32_t offset, uint32_t size,
                                                          const CFENLOGDataHeaderBlock* dataHeader) const {
  switch (id) {
    case kFenLogDeviceBlock: return std::make_unique<CFENLOGDeviceBlock>(id, version, offset, size);
    case kFenLogTagBlock: return std::make_unique<CFENLOGTagBlock>(id, version, offset, size);
    case kFenLogScanBlock: return std::make_unique<CFENLOGScanBlock>(id, version, offset, size);
    case kFenLogLogBlock: return std::make_unique<CFENLOGLogBlock>(id, version, offset, size);
    case kFenLogDisplayBlock: return std::make_unique<CFENLOGDisplayBlock>(id, version, offset, size);
    case kFenLogDataHeaderBlock: return std::make_unique<CFENLOGDataHeaderBlock>(id, version, offset, size);
    case kFenLogDataBlock: return std::make_unique<CFENLOGDataBlock>(id, version, offset, size, dataHeader);
    default: return nullptr;
  }
}

CFENLOGBlockFactory& GetFENLOGBlockFactory() {
  static CFENLOGBlockFactory factory;
  return factory;
}

}  // namespace ost
