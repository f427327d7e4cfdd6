// The control definitions of an NKT file: the control compound 0x02010100 and its leaves.
//
//   0x02010200 manager (exactly 16 bytes): 0 int32 control information count; 4 int32;
//              8 int32 program pattern count; 12 int32 (all converted)
//   0x02010300 control information: 72-byte records: 0 uint16 number; 2 first text (17 bytes);
//              19 second text (53 bytes)
//   0x02010400 program pattern: 40-byte records: 0 uint16 number; 2 text (38 bytes)
//   0x02010500 program pattern data: 0 uint16; 8 .. payload, kept, not read
//
// The counts come from the manager; a record index below a count is then checked against the
// records the leaf really holds.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "fileaccess/blocks/nkt/NktRecordArrayBlock.h"

namespace ost {

inline constexpr uint32_t kNktCtrlId = 0x02010100;
inline constexpr uint32_t kNktCtrlMgrId = 0x02010200;
inline constexpr uint32_t kNktCtrlInfoId = 0x02010300;
inline constexpr uint32_t kNktProgPatternId = 0x02010400;
inline constexpr uint32_t kNktProgPatternDataId = 0x02010500;

inline constexpr uint32_t kCtrlInfoRecordSize = 72;
inline constexpr uint32_t kProgPatternRecordSize = 40;

class CNKTCtrlMgrBlock final : public TNktSingleBlock<0x01010100> {
 public:
  using TNktBlock::TNktBlock;

  enum : int { kCtrlInfoCount = 1, kProgPatternCount = 2 };
  // Selector 1: the count at 0; 2: the count at 8. -1 for another selector, for a body that is
  // not 16 bytes, and (with the count handed out) for a negative count.
  int GetCount(int selector, int& count) const;

 protected:
  SRecordSize RecordSizeRule() const override { return RecordOfExactly(16); }
  std::span<const SNktField> FixedFields() const override;
};

class CNKTCtrlInfoBlock final : public TNktRecordArrayBlock<0x01010100, kCtrlInfoRecordSize> {
 public:
  using TNktRecordArrayBlock::TNktRecordArrayBlock;

 protected:
  std::span<const SNktField> RecordFields() const override;
};

class CNKTProgPatternBlock final : public TNktRecordArrayBlock<0x01010100, kProgPatternRecordSize> {
 public:
  using TNktRecordArrayBlock::TNktRecordArrayBlock;

 protected:
  std::span<const SNktField> RecordFields() const override;
};

class CNKTProgPatternDataBlock final : public TNktSingleBlock<0x01010100> {
 public:
  using TNktBlock::TNktBlock;

  uint16_t GetValue() const;
  // The block's copy of the payload (body offset 8 to the trailer).
  std::span<const uint8_t> GetPayload() const { return payload_; }

 protected:
  std::span<const SNktField> FixedFields() const override;
  void OnView() override;

 private:
  std::vector<uint8_t> payload_;
};

class CNKTCtrlBlock final : public TNktCompoundBlock<0x01010100> {
 public:
  using TNktCompoundBlock::TNktCompoundBlock;

  // The manager's counts; -1 without the manager.
  int GetCtrlInfoCount(int& count) const;
  int GetProgramPatternCount(int& count) const;
  // The manager's count first (its failure is the answer), 6 unless 0 <= index < count, then
  // the leaf's record (-1 without the leaf, 6 beyond the records it holds).
  int GetCtrlInfo(int index, CNKTCtrlInfoBlock::Record& record) const;
  int GetProgramPattern(int index, CNKTProgPatternBlock::Record& record) const;
};

}  // namespace ost
