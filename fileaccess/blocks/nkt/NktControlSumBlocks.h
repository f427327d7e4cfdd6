// The control summaries of an NKT file: the control action summary compound 0x02011100 and the
// control alarm summary compound 0x02012100, each with an information block (the entry count)
// and a data block of 64-byte entries.
//
//   information (16 bytes): 0 64-bit word; 8 int32 entry count; 12 uint32 (all converted)
//   control action entry:   0 SNKTTime; 16, 28 SNKTDataPos; 40 int64; 48 uint16 first action
//                           code; 50, 52 uint16 action values; 54 second code; 56 byte value;
//                           57 third code
//   control alarm entry:    0 SNKTTime; 16 int64; 24, 36 SNKTDataPos; 52, 53, 54 alarm codes;
//                           58 uint16 alarm value
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "fileaccess/blocks/nkt/NktRecordArrayBlock.h"

namespace ost {

inline constexpr uint32_t kNktCtrlActSumId = 0x02011100;
inline constexpr uint32_t kNktCtrlActSumInfoId = 0x02011200;
inline constexpr uint32_t kNktCtrlActSumDataId = 0x02011300;
inline constexpr uint32_t kNktCtrlAlarmSumId = 0x02012100;
inline constexpr uint32_t kNktCtrlAlarmSumInfoId = 0x02012200;
inline constexpr uint32_t kNktCtrlAlarmSumDataId = 0x02012300;

inline constexpr uint32_t kCtrlSumEntrySize = 64;

// The information body both summaries share.
class CNKTCtrlSumInfoBlock : public TNktSingleBlock<0x01010100> {
 public:
  using TNktBlock::TNktBlock;
  // The int32 at 8: -1 without a decoded 16-byte body, and (with the count handed out) for a
  // negative count.
  int GetCount(int& count) const;

 protected:
  SRecordSize RecordSizeRule() const override { return RecordOfAtLeast(16); }
  std::span<const SNktField> FixedFields() const override;
};

class CNKTCtrlActSumInfoBlock final : public CNKTCtrlSumInfoBlock {
 public:
  using CNKTCtrlSumInfoBlock::CNKTCtrlSumInfoBlock;
};

class CNKTCtrlAlarmSumInfoBlock final : public CNKTCtrlSumInfoBlock {
 public:
  using CNKTCtrlSumInfoBlock::CNKTCtrlSumInfoBlock;
};

class CNKTCtrlActSumDataBlock final : public TNktRecordArrayBlock<0x01010100, kCtrlSumEntrySize> {
 public:
  using TNktRecordArrayBlock::TNktRecordArrayBlock;

 protected:
  std::span<const SNktField> RecordFields() const override;
};

class CNKTCtrlAlarmSumDataBlock final : public TNktRecordArrayBlock<0x01010100, kCtrlSumEntrySize> {
 public:
  using TNktRecordArrayBlock::TNktRecordArrayBlock;

 protected:
  std::span<const SNktField> RecordFields() const override;
};

using SNKTCtrlSumEntry = std::array<uint8_t, kCtrlSumEntrySize>;

// A summary compound: the count from its information child, the entries from its data child.
template <class Info, uint32_t InfoId, class Entries, uint32_t EntriesId>
class TNktCtrlSumBlock : public TNktCompoundBlock<0x01010100> {
 public:
  using TNktCompoundBlock::TNktCompoundBlock;

  // -1 without the information child.
  int GetSumCount(int& count) const {
    count = 0;
    return this->Forward(InfoId, &Info::GetCount, count);
  }
  // The count first (its failure is the answer), 6 unless 0 <= index < count, then the data
  // child's entry (-1 without it, 6 beyond the entries it holds).
  int GetSum(int index, SNKTCtrlSumEntry& entry) const {
    int count = 0;
    const int r = GetSumCount(count);
    return CountedRecord(r, count, index, this->template Child<Entries>(EntriesId), entry);
  }
};

class CNKTCtrlActSumBlock final : public TNktCtrlSumBlock<CNKTCtrlActSumInfoBlock, kNktCtrlActSumInfoId,
                                                          CNKTCtrlActSumDataBlock, kNktCtrlActSumDataId> {
 public:
  using TNktCtrlSumBlock::TNktCtrlSumBlock;
};

class CNKTCtrlAlarmSumBlock final : public TNktCtrlSumBlock<CNKTCtrlAlarmSumInfoBlock, kNktCtrlAlarmSumInfoId,
                                                            CNKTCtrlAlarmSumDataBlock, kNktCtrlAlarmSumDataId> {
 public:
  using TNktCtrlSumBlock::TNktCtrlSumBlock;
};

}  // namespace ost
