// The blocks of a FEN32Plus file (the data file of the maker's PC logging software FEN32Plus).
//
// Layout: a 16-byte header (uint16 format version at 10, handed to every block; no block layout
// depends on it) followed by eight blocks without header, checksum or scrambling. There is no
// directory: each block's place follows from counts held in the blocks before it
// (LocateFENPLUSBlock). Numbers are little-endian, f64 IEEE 754. Times are uint32 counts of half
// seconds.
//
// H = hardware modules (log-set 32), A = 16-bit channels, B = 32-bit channels, L = alarm setting
// records (data-info 34, 36, 38), G = groups (log-set 122):
//   1 file information   16                               64
//   2 log settings       80                               128
//   3 hardware           208                              H x 144
//   4 data information   208 + H x 144                    48
//   5 channel records    256 + H x 144                    (A + B) x 48
//   6 alarm settings     256 + H x 144 + (A + B) x 48     L x 48
//   7 display groups     256 + H x 144 + (A + B + L) x 48 G x 2080
//   8 scans              data-info uint32 at 40            scan-record size x scan count
//
// Lookups answer a LoggerBlockError and read only inside the body.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "fileaccess/logger/LoggerBlock.h"

namespace ost {

inline constexpr size_t kFenPlusHeaderSize = 16;

enum FenPlusBlockId : int16_t {
  kFenPlusFileInfoBlock = 1,
  kFenPlusLogSetBlock = 2,
  kFenPlusHardWareBlock = 3,
  kFenPlusDataInfoBlock = 4,
  kFenPlusChannelInfoBlock = 5,
  kFenPlusAlarmInfoBlock = 6,
  kFenPlusGroupInfoBlock = 7,
  kFenPlusDataBlock = 8,
};

// A time of half seconds t: {t >> 1, 500 when bit 0 is set else 0, 1000}.
SFATime FenPlusHalfSecondTime(uint32_t halfSeconds);

// The base of the eight FEN32Plus block classes.
class CFENPLUSBlock : public CLoggerBlock {
 public:
  using CLoggerBlock::CLoggerBlock;

 protected:
  // The `size`-byte record `index` of a body of such records.
  ByteReader Record(size_t index, size_t size) const { return Fields().subAt(index * size, size); }
};

// Block 1.
class CFENPLUSFileInfoBlock final : public CFENPLUSBlock {
 public:
  static constexpr size_t kSize = 64;
  using CFENPLUSBlock::CFENPLUSBlock;
  uint16_t Parse() override;

  uint32_t firstDataNumber = 0;
  uint32_t lastDataNumber = 0;
  uint16_t recordingMode = 0;
};

// Block 2.
class CFENPLUSLogSetBlock final : public CFENPLUSBlock {
 public:
  static constexpr size_t kSize = 128;
  // A group record holds 32 places after its name; a larger count is cut to this.
  static constexpr int32_t kMaxPlaces = 32;
  using CFENPLUSBlock::CFENPLUSBlock;
  uint16_t Parse() override;

  int16_t intervalFactors[3] = {};  // scan interval in ms = product x 500
  uint16_t hardwareCount = 0;       // H
  int32_t timeZoneOffset = 0;       // seconds
  uint16_t daylightFlag = 0;
  uint16_t groupCount = 0;      // G
  uint16_t placesPerGroup = 0;  // as stored
  int32_t PlacesPerGroup() const { return placesPerGroup < kMaxPlaces ? placesPerGroup : kMaxPlaces; }
};

// Block 3: H module records of 144 bytes, kept and not interpreted.
class CFENPLUSHardWareBlock final : public CFENPLUSBlock {
 public:
  using CFENPLUSBlock::CFENPLUSBlock;
};

// Block 4.
class CFENPLUSDataInfoBlock final : public CFENPLUSBlock {
 public:
  static constexpr size_t kSize = 48;
  using CFENPLUSBlock::CFENPLUSBlock;
  uint16_t Parse() override;

  uint32_t startTime = 0;  // half seconds
  uint32_t endTime = 0;
  int32_t scanCount = 0;
  int32_t triggerScanNumber = 0;
  uint16_t scanRecordSize = 0;     // R
  uint16_t channels16 = 0;         // A
  uint16_t channels32 = 0;         // B
  uint16_t alarmSettingCount = 0;  // L
  uint32_t dataOffset = 0;
  int32_t ChannelCount() const { return int32_t{channels16} + channels32; }
  // Bytes of the status area of a scan record: R - 16 - 2A - 4B (negative when R is too
  // small for the values).
  int64_t StatusAreaSize() const {
    return int64_t{scanRecordSize} - 16 - 2 * int64_t{channels16} - 4 * int64_t{channels32};
  }
};

struct FenPlusChannelRecord {
  static constexpr size_t kSize = 48;
  uint8_t dataType = 0;  // 2 = signed 16-bit, 4 = signed 32-bit
  uint8_t decimalPlaces = 0;
  int16_t channelNumber = 0;         // above 900: the second series, from 901
  int16_t channelId = 0;             // key of group places and alarm settings
  int16_t statusIndex = -1;          // -1 = no status byte
  std::span<const uint8_t> unit;     // 6 bytes
  std::span<const uint8_t> comment;  // 16 bytes
  std::span<const uint8_t> tag;      // 8 bytes
};

// Block 5: A + B channel records of 48 bytes; record i describes channel i.
class CFENPLUSChannelInfoBlock final : public CFENPLUSBlock {
 public:
  CFENPLUSChannelInfoBlock(int16_t id, uint16_t version, uint64_t offset, uint64_t size,
                           const CFENPLUSDataInfoBlock* dataInfo)
      : CFENPLUSBlock(id, version, offset, size), dataInfo_(dataInfo) {}
  uint16_t Parse() override;
  uint16_t GetChannelRecord(int32_t channel, FenPlusChannelRecord& record) const;

 private:
  const CFENPLUSDataInfoBlock* dataInfo_;
};

// Block 6: L alarm setting records of 48 bytes: the alarm types of the levels 1, 2, 4 and 8 at
// 4 to 7, the int32 channel id at 40.
class CFENPLUSAlarmInfoBlock final : public CFENPLUSBlock {
 public:
  CFENPLUSAlarmInfoBlock(int16_t id, uint16_t version, uint64_t offset, uint64_t size,
                         const CFENPLUSDataInfoBlock* dataInfo)
      : CFENPLUSBlock(id, version, offset, size), dataInfo_(dataInfo) {}
  // Indexes the records by channel id (the first record of an id wins).
  uint16_t Parse() override;
  // The alarm types of the first record of the channel id; kLoggerBlockIndex when none.
  uint16_t GetAlarmTypes(int32_t channelId, uint8_t (&types)[4]) const;

 private:
  const CFENPLUSDataInfoBlock* dataInfo_;
  std::map<int32_t, size_t> recordOfId_;
};

struct FenPlusChannelPlace {
  static constexpr size_t kSize = 64;
  int16_t channelId = 0;
  uint8_t shown = 0;  // 0 = empty place
  uint8_t mark1Shown = 0;
  uint8_t mark2Shown = 0;
  double spanLow = 0;
  double spanHigh = 0;
  int16_t markRangeLower = 0;
  int16_t markRangeUpper = 0;
  int32_t displaySettings = 0;
  double mark1Position = 0;
  double mark2Position = 0;
  uint8_t displayInformation = 0;
  uint8_t scaleValue = 0;
};

// Block 7: G group records of 2080 bytes: the 32-byte name, then channel place p at 32 + p x 64.
class CFENPLUSGroupInfoBlock final : public CFENPLUSBlock {
 public:
  static constexpr size_t kRecordSize = 2080;
  static constexpr size_t kNameSize = 32;
  CFENPLUSGroupInfoBlock(int16_t id, uint16_t version, uint64_t offset, uint64_t size,
                         const CFENPLUSLogSetBlock* logSet)
      : CFENPLUSBlock(id, version, offset, size), logSet_(logSet) {}
  uint16_t Parse() override;
  uint16_t GetGroupName(int32_t group, std::span<const uint8_t>& name) const;
  uint16_t GetChannelPlace(int32_t group, int32_t place, FenPlusChannelPlace& out) const;

 private:
  const CFENPLUSLogSetBlock* logSet_;
};

// Block 8: scan records of R bytes, scan i at i x R: the uint32 time at 4, the no-data byte at
// 12, the A int16 values from 16, the B int32 values after them and the status area, one byte
// per status index, after those.
class CFENPLUSDataBlock final : public CFENPLUSBlock {
 public:
  CFENPLUSDataBlock(int16_t id, uint16_t version, uint64_t offset, uint64_t size, const CFENPLUSDataInfoBlock* dataInfo)
      : CFENPLUSBlock(id, version, offset, size), dataInfo_(dataInfo) {}
  // With scans present, a scan record must hold its values (R >= 16 + 2A + 4B).
  uint16_t Parse() override;

  uint16_t GetScanTime(int32_t scan, uint32_t& halfSeconds) const;
  uint16_t GetNoDataFlag(int32_t scan, uint8_t& flag) const;
  // The value of channel c as its data type stores it: type 2 for c below A, type 4 for c from
  // A to A + B - 1; any other pairing answers kLoggerBlockIndex.
  uint16_t GetValue(int32_t scan, int32_t channel, uint8_t dataType, int32_t& value) const;
  // The status byte at a status index: 0 for a negative index, kLoggerBlockIndex for an index
  // outside the status area.
  uint16_t GetStatusByte(int32_t scan, int32_t statusIndex, uint8_t& status) const;
  uint16_t GetStatusArea(int32_t scan, std::span<const uint8_t>& area) const;

 private:
  uint16_t ScanRecord(int32_t scan, ByteReader& record) const;
  const CFENPLUSDataInfoBlock* dataInfo_;
};

// Where a block lies, from the counts of the blocks read before it.
struct FenPlusBlockPlace {
  uint64_t offset = 0;
  uint64_t size = 0;
};

// Locates block `id` (1 to 8). False for another id, when a block whose counts it needs is
// missing, or when those counts cannot place it (a negative scan count).
bool LocateFENPLUSBlock(int16_t id, const CFENPLUSLogSetBlock* logSet, const CFENPLUSDataInfoBlock* dataInfo,
                        FenPlusBlockPlace& place);

// Makes the block object of an id; one program-wide factory (GetFENPLUSBlockFactory).
class CFENPLUSBlockFactory {
 public:
  // A new block for ids 1 to 8 (null otherwise), given the block that governs its counts: the
  // log-set block for blocks 3 and 7, the data-information block for 5, 6 and 8.
  std::unique_ptr<CFENPLUSBlock> Create(int16_t id, uint16_t version, uint64_t offset, uint64_t size,
                                        const CFENPLUSBlock* governing) const;
};

CFENPLUSBlockFactory& GetFENPLUSBlockFactory();

}  // namespace ost
