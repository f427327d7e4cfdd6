// The sign-in blocks of a secured NKT file: signature levels, signatures and the user table.
//
// Sign information 0x0200A000:
//   0 2 uint16 sign-in mode    2 2 uint16 level count N    4 2 uint16 level record size S
//   8 N x S level records: 0 level number (from 1); 8 level name (string area of S - 8 bytes)
// Signature 0x0200A100 (one top-level block per signature):
//   0 16 SNKTTime   16 1 result (0/1)   17 1 level number   18 6 reserved
//   24 .. two strings: the signing user's name, the comment
// User information 0x0200C000:
//   0 2 uint16 user count N    2 2 uint16 user record size S    4 4 not interpreted
//   8 N x S user records: 0 kind, 1 level, 2 value, 3 flag, 4 user check flag; 8 three strings
//
// Counts are bounded by the body: only whole records inside it are used. Strings are handed
// out as views with their trailing blanks removed; a view whose data() is null means the
// string is absent.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "fileaccess/blocks/nkt/NktBlockBase.h"

namespace ost {

inline constexpr uint32_t kNktSignInfoId = 0x0200A000;
inline constexpr uint32_t kNktSignatureId = 0x0200A100;
inline constexpr uint32_t kNktUserInfoId = 0x0200C000;

class CNKTSignInfoBlock final : public TNktStringBlock<0x01010100> {
 public:
  using TNktBlock::TNktBlock;

  // -1 without the 8-byte fixed part.
  int GetSignMode(int& mode) const;
  // The level records held (at most the stored count).
  int GetLevelCount() const { return static_cast<int>(levelCount_); }
  int GetLevelRecordSize() const { return static_cast<int>(levelSize_); }
  // The S bytes of level record `index` in the block's copy; empty unless 0 <= index < count.
  std::span<const uint8_t> GetLevelRecord(int index) const;
  // The name of level number levelIndex + 1; absent when the index is not below the count or
  // no record names that level.
  std::string_view GetLevelName(int levelIndex) const;

 protected:
  SRecordSize RecordSizeRule() const override { return RecordOfAtLeast(8); }
  std::span<const SNktField> FixedFields() const override;
  void OnView() override;

 private:
  std::vector<uint8_t> levels_;
  // Each level named by a record, with its name (in levels_), in the order first met.
  std::vector<std::pair<uint8_t, std::string_view>> names_;
  uint32_t levelCount_ = 0;
  uint32_t levelSize_ = 0;
};

class CNKTSignatureBlock final : public TNktStringBlock<0x01010100> {
 public:
  using TNktBlock::TNktBlock;

  // The longest texts SetSignature stores, in bytes without the NUL.
  static constexpr size_t kUserNameMax = 95;
  static constexpr size_t kCommentMax = 159;

  // -1 without the 24-byte fixed part.
  int GetSignTime(SNKTTime& time) const;
  // Byte 16 and byte 17; -1 without the fixed part.
  int GetResult() const;
  int GetLevel() const;
  std::string_view GetFirstText() const { return first_; }
  std::string_view GetSecondText() const { return second_; }

  // Builds a new body: the time, result, level, and both texts padded with blanks to a
  // multiple of 8 bytes (each cut to its limit at a character boundary). The block counts as
  // decoded and modified afterwards. False when memory runs out.
  bool SetSignature(uint8_t result, uint8_t level, const SNKTTime& time, std::string_view firstText,
                    std::string_view secondText);

 protected:
  SRecordSize RecordSizeRule() const override { return RecordOfAtLeast(kFixedSize); }
  std::span<const SNktField> FixedFields() const override;
  void OnView() override;

 private:
  static constexpr uint32_t kFixedSize = 24;
  std::string_view first_;
  std::string_view second_;
};

// The first bytes of a user record, as the sign-in screens read them.
struct SNKTUserAccountHead {
  uint8_t kind = 0;
  uint8_t level = 0;
  uint8_t value = 0;
  uint8_t flag = 0;
  uint8_t checkFlag = 0;
};

class CNKTUserInfoBlock final : public TNktStringBlock<0x01010100> {
 public:
  using TNktBlock::TNktBlock;

  // The user records held (at most the stored count; 0 without a body).
  int GetUserCount() const { return static_cast<int>(userCount_); }
  int GetUserRecordSize() const { return static_cast<int>(userSize_); }
  // The S bytes of user record `index`; empty unless 0 <= index < count.
  std::span<const uint8_t> GetUserRecord(int index) const;
  // The first five bytes of the record (bytes the record does not hold read as 0); 6 unless
  // 0 <= index < count.
  int GetUserAccount(int index, SNKTUserAccountHead& head) const;
  std::string_view GetUserName(int index) const { return Text(index, 0); }
  std::string_view GetUserText2(int index) const { return Text(index, 1); }
  std::string_view GetUserText3(int index) const { return Text(index, 2); }
  // Sets the flag byte (3) of the record to 0 and marks the block modified; 6 unless
  // 0 <= index < count.
  int ClearUserFlag(int index);

 protected:
  SRecordSize RecordSizeRule() const override { return RecordOfAtLeast(8); }
  std::span<const SNktField> FixedFields() const override;
  void OnView() override;

 private:
  std::string_view Text(int index, int which) const;

  std::vector<std::string_view> texts_;  // three per user
  uint32_t userCount_ = 0;
  uint32_t userSize_ = 0;
};

}  // namespace ost
