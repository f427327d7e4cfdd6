// The operation log of an NKT file: the start/stop log compound 0x02009100 and its two leaves.
//
// Information block 0x02009200 (16 bytes):
//   0  8  64-bit word, converted, not read
//   8  4  uint32 record count
//   12 4  uint32 record size
//
// Data block 0x02009300: entries of record-size bytes back to back. One entry:
//   0  16 SNKTTime
//   16 8  int64 reference value (-1 in appended entries)
//   24 4  uint32 detail code
//   28 4  uint32, converted, not read
//   32 1  source (1-8, 100 in appended entries)
//   36 2  uint16 entry identifier (from version 0x01030100; 0xFFFF = none)
//   40 24 user name, UTF-8, NUL-terminated
//   64 .. detail area, laid out by the detail code
// Readers see an entry through a 160-byte view: the fixed part and 96 bytes of detail.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <span>
#include <string_view>

#include "fileaccess/blocks/nkt/NktBlockBase.h"

namespace ost {

inline constexpr uint32_t kNktStartStopLogId = 0x02009100;
inline constexpr uint32_t kNktStartStopLogInfoId = 0x02009200;
inline constexpr uint32_t kNktStartStopLogDataId = 0x02009300;

inline constexpr uint32_t kOperationLogFixedSize = 64;
inline constexpr uint32_t kOperationLogViewSize = 160;
using SNKTOperationLogView = std::array<uint8_t, kOperationLogViewSize>;

// Detail codes the blocks themselves write.
inline constexpr uint32_t kOpeLogSignInCode = 0x000D0200;
inline constexpr uint32_t kOpeLogTextCode = 0x012D0301;
inline constexpr uint8_t kOpeLogSourceViewer = 100;
// The longest user name and text an appended entry stores, without the NUL.
inline constexpr size_t kOpeLogUserNameMax = 23;
inline constexpr size_t kOpeLogTextMax = 95;
// The largest entry an append makes; a larger record size read from a file is refused rather
// than grow the body by it.
inline constexpr uint32_t kOpeLogAppendRecordMax = 0x10000;
// The version a data block made for a log that had none carries.
inline constexpr uint32_t kNktStartStopLogDataNewVersion = 0x01030700;

inline int64_t CurrentUnixSeconds() { return static_cast<int64_t>(std::time(nullptr)); }

class CNKTStartStopLogInfoBlock final : public TNktSingleBlock<0x01010100> {
 public:
  using TNktBlock::TNktBlock;

  // 0 when the block has no decoded 16-byte body.
  uint32_t GetRecordCount() const;
  // The stored uint32 as a signed value: a size of 2 GiB or more reads as negative.
  int32_t GetRecordSize() const;
  // Adds 1 to the count and marks the block modified; false without a body or when the count
  // is at its largest value.
  bool IncrementRecordCount();
  bool HasRecordFields() const { return HasView(); }

 protected:
  SRecordSize RecordSizeRule() const override { return RecordOfAtLeast(16); }
  std::span<const SNktField> FixedFields() const override;
};

class CNKTStartStopLogDataBlock final : public TNktSingleBlock<0x01030700> {
 public:
  using TNktBlock::TNktBlock;
  void ToHostOrder() override { ConvertEntries(true); }
  void ToFileOrder() override { ConvertEntries(false); }

  // Set by the parent from the information block before the block is decoded.
  void SetRecordSize(int32_t size) { recordSize_ = size; }
  int32_t GetRecordSize() const { return recordSize_; }
  void SetTimeOffset(int32_t seconds) { timeOffset_ = seconds; }
  int32_t GetTimeOffset() const { return timeOffset_; }
  // The number of whole entries the body holds (0 before decoding).
  uint32_t GetHeldCount() const { return held_; }

  // The 160-byte view of entry `index` with the read fix-ups applied: -1 before a successful
  // decode, 6 for an index outside the entries held.
  int GetRecord(int index, SNKTOperationLogView& view) const;
  // Appends a sign-in entry of user `userNumber` (0-based) named `userName`, or a text entry;
  // the time is `now` in seconds since 1970 UTC. -1 before a successful decode, 4 when an
  // entry of this record size cannot hold the fields or is larger than kOpeLogAppendRecordMax,
  // 1 when memory runs out.
  int AppendUserRecord(int userNumber, std::string_view userName, int64_t now = CurrentUnixSeconds());
  int AppendTextRecord(std::string_view text, int64_t now = CurrentUnixSeconds());

 protected:
  // Its decoding refuses a body without a record size.
  bool DecodeCanWait() const override { return false; }
  int OnDecoded() override;

 private:
  void ConvertEntries(bool toHost);
  // Makes room for one entry after the whole entries held and fills its common fields.
  int AppendEntry(uint32_t detailCode, int64_t now, uint32_t minimumSize, std::span<uint8_t>& entry);
  uint32_t HeldByBody() const;

  int32_t recordSize_ = 0;
  int32_t timeOffset_ = 0;
  uint32_t held_ = 0;
  bool ready_ = false;
};

class CNKTStartStopLogBlock final : public TNktCompoundBlock<0x01010100> {
 public:
  using TNktCompoundBlock::TNktCompoundBlock;
  // Decodes the information child first, hands its record size to the data child, then
  // decodes the data child and any further children.
  int Decode(const uint8_t* key, int keyLength) override;
  // It refuses a data child without the information child's record size.
  bool DecodeCanWait() const override { return false; }

  const CNKTStartStopLogInfoBlock* InfoBlock() const {
    return Child<CNKTStartStopLogInfoBlock>(kNktStartStopLogInfoId);
  }
  const CNKTStartStopLogDataBlock* DataBlock() const {
    return Child<CNKTStartStopLogDataBlock>(kNktStartStopLogDataId);
  }
  CNKTStartStopLogInfoBlock* InfoBlock() { return MutableChild<CNKTStartStopLogInfoBlock>(kNktStartStopLogInfoId); }
  CNKTStartStopLogDataBlock* DataBlock() { return MutableChild<CNKTStartStopLogDataBlock>(kNktStartStopLogDataId); }

  // -1 (count 0) without the information child.
  int GetOperationLogCount(int& count) const;
  // -1 without either child; 6 unless 0 <= index < the information child's count; else the
  // data child's answer.
  int GetOperationLog(int index, SNKTOperationLogView& view) const;
  // Appends the sign-in entry of a user to the data child, counts it in the information child
  // and sets this block's size from its children. -1 without either child; else the data
  // child's answer (a refused entry is not counted).
  int AppendUserAction(int userIndex, std::string_view userName, int64_t now = CurrentUnixSeconds());
  // Appends a text entry; a log without a data child gets a new, empty one first. -1 without
  // the information child.
  int AppendTextAction(std::string_view text, int64_t now = CurrentUnixSeconds());
  void SetTimeOffset(int32_t seconds);

 private:
  // The information child when it can count one more entry, else null.
  CNKTStartStopLogInfoBlock* CountingInfoBlock();
};

}  // namespace ost
