// The blocks of a FENLOGGER file (the data file of the maker's PC logging software FENLOGGER).
//
// Layout: a 144-byte header, a 64-byte block directory at 144 (eight uint32 file offsets, then
// eight uint32 body sizes; slot k holds block k + 1 for k = 0 to 3, slot 4 is unused, slots 5 to
// 7 hold blocks 5 to 7) and seven block bodies, each at the absolute offset its slot gives. The
// bodies carry no header, checksum or scrambling; numbers are little-endian, floating-point
// numbers IEEE 754. The header's uint16 at 10 is the format version, handed to every block: the
// layouts change at versions 8, 9 and 11.
//
// Each block keeps its body and decodes fields from it on request. Lookups answer a
// LoggerBlockError; every count and size read from a body is checked against the body before a
// record is reached through it, so a lookup outside the data answers an error, never a read
// past it. Records with more bytes than the fields the format defines are read for those fields
// only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "fileaccess/logger/LoggerBlock.h"

namespace ost {

inline constexpr size_t kFenLogHeaderSize = 144;
inline constexpr size_t kFenLogDirectorySize = 64;
inline constexpr size_t kFenLogDirectorySlots = 8;

enum FenLogBlockId : int16_t {
  kFenLogDeviceBlock = 1,
  kFenLogTagBlock = 2,
  kFenLogScanBlock = 3,
  kFenLogLogBlock = 4,
  kFenLogDisplayBlock = 5,
  kFenLogDataHeaderBlock = 6,
  kFenLogDataBlock = 7,
};

// Directory slot of a block id (slot 4 is never used); -1 for an id without a slot.
int32_t FenLogDirectorySlot(int16_t id);

// The base of the seven FENLOGGER block classes; each overrides only Parse.
class CFENLOGBlock : public CLoggerBlock {
 public:
  CFENLOGBlock(int16_t id, uint16_t version, uint32_t offset, uint32_t size)
      : CLoggerBlock(id, version, offset, size) {}
};

// Block 1: device records, kept and not interpreted.
class CFENLOGDeviceBlock final : public CFENLOGBlock {
 public:
  using CFENLOGBlock::CFENLOGBlock;
};

// Block 3: kept and not interpreted.
class CFENLOGScanBlock final : public CFENLOGBlock {
 public:
  using CFENLOGBlock::CFENLOGBlock;
};

// A tag: a named point of the recording, with the channel record that holds its data.
struct FenLogTagRecord {
  static constexpr size_t kSize = 48;
  int16_t tagNumber = 0;
  int16_t channelIndex = -1;         // channel record index; -1 = no channel
  int16_t inUse = 0;                 // 0 = the tag is not used
  std::span<const uint8_t> comment;  // 18 bytes
  std::span<const uint8_t> text;     // 18 bytes
};

// Block 2: int16 record count at 0, uint32 record size at 4 (48), records from 8.
class CFENLOGTagBlock final : public CFENLOGBlock {
 public:
  using CFENLOGBlock::CFENLOGBlock;
  // The count must not be negative, a record must hold the 48 bytes of its fields, and every
  // record must lie inside the body.
  uint16_t Parse() override;

  int32_t RecordCount() const { return count_; }
  uint16_t GetTagRecord(int32_t index, FenLogTagRecord& record) const;

 private:
  int32_t count_ = 0;
  uint32_t recordSize_ = 0;
};

// Block 4: recording settings and file comments.
class CFENLOGLogBlock final : public CFENLOGBlock {
 public:
  static constexpr int32_t kCommentSlots = 8;
  static constexpr size_t kTitleSize = 20;
  static constexpr size_t kCommentTextSize = 68;

  using CFENLOGBlock::CFENLOGBlock;

  // From version 8.
  uint16_t GetScanInterval(double& seconds) const;
  uint16_t GetStartTime(int32_t& seconds, double& fraction) const;
  // Fraction ticks per second of the scan times: 1 before version 9. A divisor that is not
  // positive cannot time a scan: kLoggerBlockShort.
  uint16_t GetTickDivisor(int32_t& divisor) const;
  // 8 before version 11; from version 11 the stored count, as stored.
  uint16_t GetCommentCount(int32_t& count) const;
  // Comment 0 to 7 (kLoggerBlockIndex otherwise); empty spans before version 11.
  uint16_t GetComment(int32_t index, std::span<const uint8_t>& title, std::span<const uint8_t>& text) const;
};

// A display group: its name and where its channel places lie in the body.
struct FenLogGroupRecord {
  std::span<const uint8_t> name;  // up to the fixed part's 18 name bytes
  int32_t placeCount = 0;
  int32_t placeSize = 0;
  size_t placesOffset = 0;
};

// A channel place of a display group, in the layout of the block's format version.
struct FenLogChannelPlace {
  int16_t tagNumber = -1;  // -1 = empty place
  int16_t second = -1;     // -1 = empty place
  int16_t value6 = 0;
  double spanLow = 0;
  double spanHigh = 0;
  int32_t markRangeLower = 0;
  int32_t markRangeUpper = 0;
  int16_t mark1Shown = 0;
  int16_t mark2Shown = 0;
  double mark1Position = 0;
  double mark2Position = 0;
  int32_t displaySettings = 0;
  int16_t scaleValue = 0;
  int16_t displayInformation = 0;
  int16_t twoValued = 0;
};

// Block 5: int16 group count at 4, uint32 size of a group record's fixed part at 8 (32), group
// records from 12, each its fixed part (name at 0, int16 place count at 18, int32 place size at
// 24) followed by its places.
class CFENLOGDisplayBlock final : public CFENLOGBlock {
 public:
  using CFENLOGBlock::CFENLOGBlock;
  // The body must hold its first 12 bytes and the count must not be negative. The groups are
  // walked once: a group whose fixed part or places do not lie inside the body, or whose place
  // count or size is negative, ends the walk, and it and the groups after it answer
  // kLoggerBlockShort.
  uint16_t Parse() override;

  int32_t GroupCount() const { return count_; }
  uint16_t GetGroupRecord(int32_t group, FenLogGroupRecord& record) const;
  uint16_t GetChannelPlace(int32_t group, int32_t place, FenLogChannelPlace& out) const;

 private:
  int32_t count_ = 0;
  uint32_t fixedSize_ = 0;
  std::vector<size_t> groupOffsets_;  // of the groups that could be walked
};

// The fixed part of the data-header block.
struct FenLogDataHeader {
  std::array<uint8_t, 16> startTime{};  // int64 seconds, uint32 numerator, uint32 denominator
  int32_t recordingValue = 0;           // the file header's recording value is this + 1
  int32_t firstScanNumber = 0;          // positive: a triggered recording
  int32_t triggerScanNumber = 0;
  int32_t scanIntervalSeconds = 0;  // before version 8 only
  int32_t scanCount = 0;
  int32_t dataCount = 0;
  int32_t channelCount = 0;
  uint32_t channelFixedSize = 0;
  uint16_t scanRecordSize = 0;
  uint16_t valuesOffset = 0;
  uint16_t statusOffset = 0;
  uint16_t timeOffset = 0;
  uint16_t timeSize = 0;
};

// A channel record's fields, from the layout of the block's format version.
struct FenLogChannelRecord {
  int16_t storageType = 0;  // 1 to 5, others read as 0
  int16_t decimalPlaces = 0;
  int16_t value6 = 0;
  double spanLow = 0;  // the int32 span before version 8, the f64 from 8
  double spanHigh = 0;
  std::span<const uint8_t> unit;  // 18 bytes
  std::span<const uint8_t> text;  // 18 bytes
  uint16_t valueOffset = 0;
  uint16_t statusOffset = 0;
  uint16_t valueSize = 0;
  int32_t alarmItemCount = 0;
  int32_t alarmItemSize = 0;
  uint16_t flags = 0;  // from version 11; bit 9 = logarithmic scale
  double logSpanLow = 0;
  double logSpanHigh = 0;
  double lowerExponent = 0;
};

inline constexpr uint16_t kFenLogLogarithmicFlag = 0x0200;

// Block 6: a 104-byte fixed part, then the channel records, each its fixed part followed by its
// alarm items.
class CFENLOGDataHeaderBlock final : public CFENLOGBlock {
 public:
  static constexpr size_t kFixedSize = 104;

  using CFENLOGBlock::CFENLOGBlock;
  // The body must hold the fixed part and the channel count must not be negative. The channel
  // records are walked once: a record whose fixed part is shorter than the fields of its
  // version, or that does not lie inside the body with its alarm items, or whose item count or
  // size is negative, ends the walk; it and the records after it answer kLoggerBlockShort.
  uint16_t Parse() override;

  const FenLogDataHeader& Header() const { return header_; }
  // Before version 8 only (kLoggerBlockAbsent from version 8 on).
  uint16_t GetScanInterval(int32_t& seconds) const;
  uint16_t GetChannelRecord(int32_t channel, FenLogChannelRecord& record) const;
  // The int16 alarm type at the start of alarm item `item` (level 1, 2, 4, 8 for 0 to 3).
  uint16_t GetAlarmItemType(int32_t channel, int32_t item, int16_t& type) const;

 private:
  FenLogDataHeader header_;
  std::vector<size_t> channelOffsets_;  // of the records that could be walked
};

// Block 7: the scan records, scan i at i x the scan-record size. Every lookup goes through the
// data-header block given at construction.
class CFENLOGDataBlock final : public CFENLOGBlock {
 public:
  CFENLOGDataBlock(int16_t id, uint16_t version, uint32_t offset, uint32_t size,
                   const CFENLOGDataHeaderBlock* dataHeader)
      : CFENLOGBlock(id, version, offset, size), dataHeader_(dataHeader) {}

  // Takes each channel's value offset, value size and status offset, and the areas' offsets;
  // kLoggerBlockShort without a data-header block.
  uint16_t Parse() override;

  // Whole seconds and fraction ticks (int16 before version 9, int32 from 9).
  uint16_t GetScanTime(int32_t scan, int32_t& seconds, int32_t& ticks) const;
  uint16_t GetStatusWord(int32_t scan, int32_t channel, uint16_t& status) const;
  // The channel's raw value, sign-extended from its value size; the value size must be 2 or 4.
  uint16_t GetRawValue(int32_t scan, int32_t channel, int32_t& value, uint16_t& valueSize) const;
  // One status word per channel record, in channel-record order, from the status area.
  uint16_t GetStatusWords(int32_t scan, std::vector<uint16_t>& words) const;

 private:
  struct ChannelPlace {
    bool known = false;
    uint16_t valueOffset = 0;
    uint16_t valueSize = 0;
    uint16_t statusOffset = 0;
  };
  uint16_t ScanRecord(int32_t scan, ByteReader& record) const;
  uint16_t Channel(int32_t channel, const ChannelPlace*& place) const;

  const CFENLOGDataHeaderBlock* dataHeader_;
  std::vector<ChannelPlace> channels_;
  uint16_t valuesOffset_ = 0;
  uint16_t statusOffset_ = 0;
};

// Makes the block object of an id; one program-wide factory (GetFENLOGBlockFactory).
class CFENLOGBlockFactory {
 public:
  // A new block for ids 1 to 7, null for any other id. The data block takes the data-header
  // block it reads through.
  std::unique_ptr<CFENLOGBlock> Create(int16_t id, uint16_t version, uint32_t offset, uint32_t size,
                                       const CFENLOGDataHeaderBlock* dataHeader) const;
};

CFENLOGBlockFactory& GetFENLOGBlockFactory();

}  // namespace ost
