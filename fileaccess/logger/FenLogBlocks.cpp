#include "fileaccess/logger/FenLogBlocks.h"

#include <cstring>

namespace ost {
namespace {

constexpr size_t kTagFrameSize = 8;
constexpr size_t kTextSize = 18;

constexpr size_t kDisplayFrameSize = 12;
constexpr size_t kGroupNameSize = 18;
constexpr size_t kGroupFieldsSize = 28;          // up to the int32 place size at 24
constexpr size_t kPlaceFieldsBefore8 = 48;       // up to the int16 two-valued setting at 46
constexpr size_t kPlaceFieldsFrom8 = 88;         // up to the f64 mark 2 position at 80

constexpr size_t kChannelFieldsBefore8 = 124;    // up to the int32 alarm item size at 120
constexpr size_t kChannelFieldsFrom8 = 144;      // up to the f64 span high at 136
constexpr size_t kChannelFieldsFrom11 = 176;     // up to the f64 lower exponent at 168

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
    LoggerFields f = Fields();
    const int16_t count = f.I16(0);
    const uint32_t size = f.U32(4);
    if (!f.ok() || count < 0 || size < FenLogTagRecord::kSize) return kLoggerBlockShort;
    if (uint64_t{kTagFrameSize} + uint64_t{size} * static_cast<uint64_t>(count) > Body().size())
        return kLoggerBlockShort;
    count_ = count;
    recordSize_ = size;
    return kLoggerBlockOk;
}

uint16_t CFENLOGTagBlock::GetTagRecord(int32_t index, FenLogTagRecord& record) const {
    if (index < 0 || index >= count_) return kLoggerBlockIndex;
    LoggerFields f = Fields().Sub(kTagFrameSize + static_cast<size_t>(index) * recordSize_,
                                  FenLogTagRecord::kSize);
    record.tagNumber = f.I16(0);
    record.channelIndex = f.I16(2);
    record.inUse = f.I16(4);
    record.comment = f.Bytes(12, kTextSize);
    record.text = f.Bytes(30, kTextSize);
    return f.ok() ? kLoggerBlockOk : kLoggerBlockShort;
}

// Log block.

uint16_t CFENLOGLogBlock::GetScanInterval(double& seconds) const {
    if (Version() < 8) return kLoggerBlockAbsent;
    LoggerFields f = Fields();
    seconds = f.F64(88);
    return f.ok() ? kLoggerBlockOk : kLoggerBlockShort;
}

uint16_t CFENLOGLogBlock::GetStartTime(int32_t& seconds, double& fraction) const {
    if (Version() < 8) return kLoggerBlockAbsent;
    LoggerFields f = Fields();
    seconds = f.I32(96);
    fraction = f.F64(104);
    return f.ok() ? kLoggerBlockOk : kLoggerBlockShort;
}

uint16_t CFENLOGLogBlock::GetTickDivisor(int32_t& divisor) const {
    divisor = 1;
    if (Version() < 9) return kLoggerBlockOk;
    LoggerFields f = Fields();
    divisor = f.I32(132);
    if (!f.ok() || divisor <= 0) return kLoggerBlockShort;
    return kLoggerBlockOk;
}

uint16_t CFENLOGLogBlock::GetCommentCount(int32_t& count) const {
    count = kCommentSlots;
    if (Version() < 11) return kLoggerBlockOk;
    LoggerFields f = Fields();
    count = f.I32(136);
    return f.ok() ? kLoggerBlockOk : kLoggerBlockShort;
}

uint16_t CFENLOGLogBlock::GetComment(int32_t index, std::span<const uint8_t>& title,
                                     std::span<const uint8_t>& text) const {
    title = {};
    text = {};
    if (index < 0 || index >= kCommentSlots) return kLoggerBlockIndex;
    if (Version() < 11) return kLoggerBlockOk;
    LoggerFields f = Fields().Sub(kCommentOffset + static_cast<size_t>(index) * kCommentSize, kCommentSize);
    title = f.Bytes(0, kTitleSize);
    text = f.Bytes(kTitleSize, kCommentTextSize);
    return f.ok() ? kLoggerBlockOk : kLoggerBlockShort;
}

// Display block.

uint16_t CFENLOGDisplayBlock::Parse() {
    LoggerFields f = Fields();
    const int16_t count = f.I16(4);
    const uint32_t fixed = f.U32(8);
    if (!f.ok() || count < 0) return kLoggerBlockShort;
    count_ = count;
    fixedSize_ = fixed;
    groupOffsets_.clear();
    if (fixed < kGroupFieldsSize) return kLoggerBlockOk;
    uint64_t offset = kDisplayFrameSize;
    for (int32_t g = 0; g < count_; ++g) {
        LoggerFields group = Fields().Sub(static_cast<size_t>(offset), kGroupFieldsSize);
        const int16_t places = group.I16(18);
        const int32_t placeSize = group.I32(24);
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
    LoggerFields f = Fields().Sub(offset, fixedSize_);
    record.name = f.Bytes(0, kGroupNameSize);
    record.placeCount = f.I16(18);
    record.placeSize = f.I32(24);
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
    LoggerFields f = Fields().Sub(record.placesOffset + static_cast<size_t>(place) * record.placeSize, needed);
    out.tagNumber = f.I16(0);
    out.second = f.I16(2);
    out.value6 = f.I16(6);
    out.mark1Shown = f.I16(24);
    out.mark2Shown = f.I16(26);
    out.displaySettings = f.I32(36);
    out.scaleValue = f.I16(40);
    out.displayInformation = f.I16(42);
    out.twoValued = f.I16(46);
    if (from8) {
        out.spanLow = f.F64(48);
        out.spanHigh = f.F64(56);
        out.markRangeLower = f.I32(64);
        out.markRangeUpper = f.I32(68);
        out.mark1Position = f.F64(72);
        out.mark2Position = f.F64(80);
    } else {
        out.spanLow = f.F32(8);
        out.spanHigh = f.F32(12);
        out.markRangeLower = TruncateToInt32(f.F32(16));
        out.markRangeUpper = TruncateToInt32(f.F32(20));
        out.mark1Position = f.F32(28);
        out.mark2Position = f.F32(32);
    }
    return f.ok() ? kLoggerBlockOk : kLoggerBlockShort;
}

// Data-header block.

uint16_t CFENLOGDataHeaderBlock::Parse() {
    LoggerFields f = Fields();
    FenLogDataHeader& h = header_;
    const auto start = f.Bytes(0, 16);
    if (f.ok()) std::memcpy(h.startTime.data(), start.data(), start.size());
    h.recordingValue = f.I32(20);
    h.firstScanNumber = f.I32(28);
    h.triggerScanNumber = f.I32(36);
    h.scanIntervalSeconds = f.I32(48);
    h.scanCount = f.I32(56);
    h.dataCount = f.I32(60);
    h.channelCount = f.I16(76);
    h.channelFixedSize = f.U32(80);
    h.scanRecordSize = f.U16(84);
    h.valuesOffset = f.U16(90);
    h.statusOffset = f.U16(92);
    h.timeOffset = f.U16(94);
    h.timeSize = f.U16(96);
    if (!f.ok() || Body().size() < kFixedSize || h.channelCount < 0) return kLoggerBlockShort;

    channelOffsets_.clear();
    if (h.channelFixedSize < ChannelFieldsSize(Version())) return kLoggerBlockOk;
    uint64_t offset = kFixedSize;
    for (int32_t c = 0; c < h.channelCount; ++c) {
        LoggerFields record = Fields().Sub(static_cast<size_t>(offset), kChannelFieldsBefore8);
        const int16_t items = record.I16(116);
        const int32_t itemSize = record.I32(120);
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
    LoggerFields f = Fields().Sub(channelOffsets_[static_cast<size_t>(channel)], ChannelFieldsSize(version));
    const int16_t storage = f.I16(2);
    record.storageType = (storage >= 1 && storage <= 5) ? storage : 0;
    record.decimalPlaces = f.I16(4);
    record.value6 = f.I16(6);
    record.unit = f.Bytes(52, kTextSize);
    record.text = f.Bytes(70, kTextSize);
    record.valueOffset = f.U16(106);
    record.statusOffset = f.U16(108);
    record.valueSize = f.U16(110);
    record.alarmItemCount = f.I16(116);
    record.alarmItemSize = f.I32(120);
    if (version >= 8) {
        record.spanLow = f.F64(128);
        record.spanHigh = f.F64(136);
    } else {
        record.spanLow = f.I32(8);
        record.spanHigh = f.I32(12);
    }
    if (version >= 11) {
        record.flags = f.U16(144);
        record.logSpanLow = f.F64(152);
        record.logSpanHigh = f.F64(160);
        record.lowerExponent = f.F64(168);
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
    LoggerFields f = Fields();
    type = f.I16(at);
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

uint16_t CFENLOGDataBlock::ScanRecord(int32_t scan, LoggerFields& record) const {
    if (dataHeader_ == nullptr) return kLoggerBlockShort;
    const FenLogDataHeader& h = dataHeader_->Header();
    if (scan < 0 || scan >= h.scanCount) return kLoggerBlockIndex;
    // An empty record holds no scan: without this every scan of a hostile count would "exist".
    std::span<const uint8_t> bytes;
    if (h.scanRecordSize == 0 ||
        !LoggerSlice(Body(), uint64_t{h.scanRecordSize} * static_cast<uint64_t>(scan), h.scanRecordSize, bytes))
        return kLoggerBlockShort;
    record = LoggerFields(bytes);
    return kLoggerBlockOk;
}

uint16_t CFENLOGDataBlock::Channel(int32_t channel, const ChannelPlace*& place) const {
    if (channel < 0 || static_cast<size_t>(channel) >= channels_.size()) return kLoggerBlockIndex;
    place = &channels_[static_cast<size_t>(channel)];
    return place->known ? kLoggerBlockOk : kLoggerBlockShort;
}

uint16_t CFENLOGDataBlock::GetScanTime(int32_t scan, int32_t& seconds, int32_t& ticks) const {
    LoggerFields record;
    const uint16_t error = ScanRecord(scan, record);
    if (error != kLoggerBlockOk) return error;
    const FenLogDataHeader& h = dataHeader_->Header();
    // The time is read from a zeroed 16-byte copy of its `timeSize` bytes.
    const size_t size = h.timeSize < 16 ? h.timeSize : 16;
    const auto bytes = record.Bytes(h.timeOffset, size);
    if (!record.ok()) return kLoggerBlockShort;
    uint8_t time[16] = {};
    if (size) std::memcpy(time, bytes.data(), size);
    LoggerFields t(time);
    seconds = t.I32(0);
    ticks = Version() >= 9 ? t.I32(4) : t.I16(4);
    return kLoggerBlockOk;
}

uint16_t CFENLOGDataBlock::GetStatusWord(int32_t scan, int32_t channel, uint16_t& status) const {
    const ChannelPlace* place = nullptr;
    uint16_t error = Channel(channel, place);
    if (error != kLoggerBlockOk) return error;
    LoggerFields record;
    error = ScanRecord(scan, record);
    if (error != kLoggerBlockOk) return error;
    status = record.U16(size_t{statusOffset_} + place->statusOffset);
    return record.ok() ? kLoggerBlockOk : kLoggerBlockShort;
}

uint16_t CFENLOGDataBlock::GetRawValue(int32_t scan, int32_t channel, int32_t& value, uint16_t& valueSize) const {
    const ChannelPlace* place = nullptr;
    uint16_t error = Channel(channel, place);
    if (error != kLoggerBlockOk) return error;
    if (place->valueSize != 2 && place->valueSize != 4) return kLoggerBlockShort;
    LoggerFields record;
    error = ScanRecord(scan, record);
    if (error != kLoggerBlockOk) return error;
    const size_t at = size_t{valuesOffset_} + place->valueOffset;
    value = place->valueSize == 2 ? record.I16(at) : record.I32(at);
    valueSize = place->valueSize;
    return record.ok() ? kLoggerBlockOk : kLoggerBlockShort;
}

uint16_t CFENLOGDataBlock::GetStatusWords(int32_t scan, std::vector<uint16_t>& words) const {
    LoggerFields record;
    const uint16_t error = ScanRecord(scan, record);
    if (error != kLoggerBlockOk) return error;
    const size_t count = channels_.size();
    LoggerFields area = record.Sub(statusOffset_, count * 2);
    if (!area.ok()) return kLoggerBlockShort;
    words.resize(count);
    for (size_t c = 0; c < count; ++c) words[c] = area.U16(c * 2);
    return kLoggerBlockOk;
}

// Factory.

std::unique_ptr<CFENLOGBlock> CFENLOGBlockFactory::Create(int16_t id, uint16_t version, uint32_t offset,
                                                         uint32_t size,
                                                         const CFENLOGDataHeaderBlock* dataHeader) const {
    switch (id) {
        case kFenLogDeviceBlock: return std::make_unique<CFENLOGDeviceBlock>(id, version, offset, size);
        case kFenLogTagBlock: return std::make_unique<CFENLOGTagBlock>(id, version, offset, size);
        case kFenLogScanBlock: return std::make_unique<CFENLOGScanBlock>(id, version, offset, size);
        case kFenLogLogBlock: return std::make_unique<CFENLOGLogBlock>(id, version, offset, size);
        case kFenLogDisplayBlock: return std::make_unique<CFENLOGDisplayBlock>(id, version, offset, size);
        case kFenLogDataHeaderBlock: return std::make_unique<CFENLOGDataHeaderBlock>(id, version, offset, size);
        case kFenLogDataBlock:
            return std::make_unique<CFENLOGDataBlock>(id, version, offset, size, dataHeader);
        default: return nullptr;
    }
}

CFENLOGBlockFactory& GetFENLOGBlockFactory() {
    static CFENLOGBlockFactory factory;
    return factory;
}

}  // namespace ost
