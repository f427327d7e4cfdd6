// The events of an NKT file: alarms, messages and image marks.
//
//   alarm 0x02001100 (compound) > alarm information 0x02001200 (count at 8) and alarm data
//     0x02001300 (records of 56 bytes in version 0x01010100, 64 bytes from 0x01020100)
//   marks 0x02002100 (compound) > mark information 0x02002200, messages 0x02002300 and
//     images 0x02002400; messages 0x02008100 and images 0x02008200 also stand at the top level
//
// Alarm record: 0 SNKTTime; 16 int64; 24 2 x SNKTDataPos; 48 SNKTChannelKey; 52 alarm number;
// 53 state; 54 type; 56 uint16 alarm value (64-byte records only).
// Message (168 bytes): 0 SNKTTime; 16 SNKTTime; 32 int64 value; 40 int64 group mask;
// 48 2 x SNKTDataPos; 72 user name (24); 96 int16 kind; 98-100 bytes; 102 uint16 value 2
// (from version 0x01020100); 104 text (64).
// Image (176 bytes and two payloads at the end of the body): the message's first 104 bytes;
// 104 and 128 2 x SNKTDataPos each; 152 uint32; 156 uint16; 158, 160 2 bytes each; 164 byte;
// 168 uint32 size of payload 1; 172 uint32 size of payload 2.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "fileaccess/blocks/nkt/NktBlockBase.h"

namespace ost {

inline constexpr uint32_t kNktAlarmBlockId = 0x02001100;
inline constexpr uint32_t kNktAlarmInfoBlockId = 0x02001200;
inline constexpr uint32_t kNktAlarmDataBlockId = 0x02001300;
inline constexpr uint32_t kNktMarksBlockId = 0x02002100;
inline constexpr uint32_t kNktMarkInfoBlockId = 0x02002200;
inline constexpr uint32_t kNktMessageBlockId = 0x02002300;
inline constexpr uint32_t kNktImageBlockId = 0x02002400;
inline constexpr uint32_t kNktTopMessageBlockId = 0x02008100;
inline constexpr uint32_t kNktTopImageBlockId = 0x02008200;

inline constexpr uint32_t kNktAlarmRecordSize = 64;  // the buffer an alarm record is copied into
inline constexpr uint32_t kNktMessageSize = 168;
inline constexpr uint32_t kNktImageFixedSize = 176;
// The version from which alarm records have 64 bytes and messages carry value 2.
inline constexpr uint32_t kNktEventVersion2 = 0x01020100;

using NktAlarmRecord = std::array<uint8_t, kNktAlarmRecordSize>;
using NktMessageRecord = std::array<uint8_t, kNktMessageSize>;
using NktImageRecord = std::array<uint8_t, kNktImageFixedSize>;

// 16 bytes: 0 int64; 8 int32 count; 12 four bytes.
class CNKTCountInfoBlock : public TNktSingleBlock<0x01010100> {
 public:
  using TNktBlock::TNktBlock;
  static constexpr uint32_t kSize = 16;
  // kBlockBadArgument without a view or for a negative count.
  int GetCount(int& count) const;

 protected:
  SRecordSize RecordSizeRule() const override { return RecordOfExactly(kSize); }
  std::span<const SNktField> FixedFields() const override;
};

class CNKTAlarmInfoBlock final : public CNKTCountInfoBlock {
 public:
  using CNKTCountInfoBlock::CNKTCountInfoBlock;
};

class CNKTMarkInfoBlock final : public CNKTCountInfoBlock {
 public:
  using CNKTCountInfoBlock::CNKTCountInfoBlock;
};

class CNKTAlarmDataBlock final : public TNktSingleBlock<0x01020400> {
 public:
  using TNktBlock::TNktBlock;

  void ToHostOrder() override;
  void ToFileOrder() override { ToHostOrder(); }

  // 56 for version 0x01010100, 64 from 0x01020100, 0 (no records) for any other version.
  uint32_t RecordSize() const;
  int GetRecordCount() const;
  // The record, zero-filled after its 56 bytes in a 56-byte record.
  int GetRecord(int index, NktAlarmRecord& record) const;
};

class CNKTAlarmBlock final : public TNktCompoundBlock<0x01010100> {
 public:
  using TNktCompoundBlock::TNktCompoundBlock;
  int GetAlarmCount(int& count) const;
  // An index must lie below the information's count, then the data child gives the record.
  int GetAlarm(int index, NktAlarmRecord& record) const;
};

class CNKTMessageBlock final : public TNktSingleBlock<0x01020100> {
 public:
  using TNktBlock::TNktBlock;
  // The body; value 2 (offset 102) reads as 0 before version 0x01020100.
  int GetMessage(NktMessageRecord& message) const;

 protected:
  SRecordSize RecordSizeRule() const override { return RecordOfExactly(kNktMessageSize); }
  std::span<const SNktField> FixedFields() const override;
};

class CNKTImageBlock final : public TNktSingleBlock<0x01020100> {
 public:
  using TNktBlock::TNktBlock;
  // The first 176 bytes; value 2 (offset 102) reads as 0 before version 0x01020100.
  int GetImage(NktImageRecord& image) const;
  // The first data.size() bytes of payload 1 (the image) or payload 2. kBlockBadArgument
  // without a view or when the payloads do not fit the body; kBlockSizeMismatch when more is
  // asked than the payload holds.
  int ReadImageData(std::span<uint8_t> data) const { return ReadPayload(payload1_, size1_, data); }
  int ReadImageDataEx(std::span<uint8_t> data) const { return ReadPayload(payload2_, size2_, data); }

  // The message part, then the image's own fields; the payloads are never converted.
  void ToHostOrder() override;
  void ToFileOrder() override { ToHostOrder(); }

 protected:
  SRecordSize RecordSizeRule() const override { return RecordOfAtLeast(kNktImageFixedSize); }
  void OnView() override;

 private:
  int ReadPayload(size_t offset, uint32_t size, std::span<uint8_t> data) const;
  bool payloadsFit_ = false;
  size_t payload1_ = 0, payload2_ = 0;
  uint32_t size1_ = 0, size2_ = 0;
};

// Its messages and images by index, in file order. Each per-index operation answers
// kBlockIndex outside 0 to count - 1, kBlockBadArgument when the child is not of its class.
class CNKTMarksBlock final : public TNktCompoundBlock<0x01010100> {
 public:
  using TNktCompoundBlock::TNktCompoundBlock;

  // Reads the children, then indexes the messages and images among them.
  int Read(CBlockInput& input, CBlockFactory& factory) override;

  int GetMessageCount() const { return static_cast<int>(messages_.size()); }
  int GetImageCount() const { return static_cast<int>(images_.size()); }
  int GetMessage(int index, NktMessageRecord& message) const;
  int GetImage(int index, NktImageRecord& image) const;
  int ReadImageData(int index, std::span<uint8_t> data) const;
  int ReadImageDataEx(int index, std::span<uint8_t> data) const;

 private:
  template <class C>
  static int At(const std::vector<const CFileBlock*>& list, int index, const C*& out);
  std::vector<const CFileBlock*> messages_;
  std::vector<const CFileBlock*> images_;
};

}  // namespace ost
