// The file-level blocks of an NKT file: common file format, file information, time zone, file
// attribute, start/stop information, encryption information and batch information.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "fileaccess/blocks/nkt/NktBlockBase.h"

namespace ost {

inline constexpr uint32_t kNktCommonFileFmtBlockId = 0x01000100;
inline constexpr uint32_t kNktFileInfoBlockId = 0x01000200;
inline constexpr uint32_t kNktTimeZoneInfoBlockId = 0x01000300;
inline constexpr uint32_t kNktFileAttributeBlockId = 0x01000400;
inline constexpr uint32_t kNktStartStopInfoBlockId = 0x02000100;
inline constexpr uint32_t kNktEncryptionInfoBlockId = 0x02000200;
inline constexpr uint32_t kNktBatchInfoBlockId = 0x02003100;

// First block of every file: 8 signature bytes ("QTLMBB", NUL, one more), two format values.
class CNKTCommonFileFmtBlock final : public TNktSingleBlock<0x01010100> {
 public:
  using TNktBlock::TNktBlock;
  static constexpr uint32_t kSize = 16;

  int GetFormatValue1(uint32_t& value) const;
  int GetBody(const uint8_t*& body) const;

 protected:
  SRecordSize RecordSizeRule() const override { return RecordOfExactly(kSize); }
  std::span<const SNktField> FixedFields() const override;
};

// Identifier of the file, 32 bytes kept as read, then three strings: model name, a second
// text and the serial number of the recorder.
class CNKTFileInfoBlock final : public TNktStringsBlock<0x02010100, 48, 3> {
 public:
  using TNktStringsBlock::TNktStringsBlock;

  int GetFileGuid(SNKTGuid& guid) const;
  // Strings 1-3; a view without data when the block was not decoded or the area lacks it.
  int GetModelName(std::string_view& text) const { return String(0, text); }
  int GetText2(std::string_view& text) const { return String(1, text); }
  int GetText3(std::string_view& text) const { return String(2, text); }

 protected:
  std::span<const SNktField> FixedFields() const override;
};

// The recorder's time zone as the block holds it.
struct SNKTTimeZone {
  int32_t bias = 0;                   // minutes; UTC = local time + bias
  std::array<uint8_t, 4> standard{};  // month, week, weekday, hour
  std::array<uint8_t, 4> daylight{};  // month, week, weekday, hour
  uint32_t further = 0;
  // Daylight saving is in use when a month or week of either rule is set.
  bool UsesDaylightSaving() const {
    return standard[0] != 0 || standard[1] != 0 || daylight[0] != 0 || daylight[1] != 0;
  }
};

class CNKTTimeZoneInfoBlock final : public TNktSingleBlock<0x01010100> {
 public:
  using TNktBlock::TNktBlock;
  static constexpr uint32_t kSize = 16;

  int GetTimeZone(SNKTTimeZone& zone) const;

 protected:
  SRecordSize RecordSizeRule() const override { return RecordOfExactly(kSize); }
  std::span<const SNktField> FixedFields() const override;
};

// Attribute bits; bit 0: the file is secured.
class CNKTFileAttributeBlock final : public TNktSingleBlock<0x01010100> {
 public:
  using TNktBlock::TNktBlock;

  // False without a decoded body.
  bool IsSecured() const;

 protected:
  SRecordSize RecordSizeRule() const override { return RecordOfAtLeast(4); }
  std::span<const SNktField> FixedFields() const override;
};

// Identifier and values of the recording, start and stop modes and causes, then five strings:
// two texts, the file message, the user who started and the user who stopped the recording.
class CNKTStartStopInfoBlock final : public TNktStringsBlock<0x01010500, 48, 5> {
 public:
  using TNktStringsBlock::TNktStringsBlock;

  int GetRecordingGuid(SNKTGuid& guid) const;
  int GetTimesValue1(int64_t& value) const { return Field(16, value); }
  int GetTimesValue2(int64_t& value) const { return Field(24, value); }
  int GetRecordingValue(int64_t& value) const { return Field(32, value); }
  int GetStartMode(uint16_t& mode) const { return Field(40, mode); }
  int GetStopMode(uint16_t& mode) const { return Field(42, mode); }
  int GetStartCause(int& cause) const;
  int GetStopCause(int& cause) const;
  // Strings 1-5; a view without data when the block was not decoded or the area lacks it.
  int GetText1(std::string_view& text) const { return String(0, text); }
  int GetText2(std::string_view& text) const { return String(1, text); }
  int GetDeviceText(std::string_view& text) const { return String(2, text); }
  int GetStartUser(std::string_view& text) const { return String(3, text); }
  int GetStopUser(std::string_view& text) const { return String(4, text); }

 protected:
  std::span<const SNktField> FixedFields() const override;
};

// The file's scramble key. Its own body is never scrambled, whatever bit 0 of its id says.
class CNKTEncryptionInfoBlock final : public TNktSingleBlock<0x01010100> {
 public:
  using TNktBlock::TNktBlock;

  int GetKey(uint32_t& key) const;
  // Stores a new key (host order) and marks the block modified.
  int SetKey(uint32_t key);

 protected:
  bool BodyIsScrambled() const override { return false; }
  SRecordSize RecordSizeRule() const override { return RecordOfAtLeast(4); }
  std::span<const SNktField> FixedFields() const override;
};

// One of the 24 text fields of the batch information: a title and a value text.
struct SNKTBatchTextField {
  std::string_view title;  // 32 bytes
  std::string_view text;   // 48 bytes
};

// One of the three batch comments.
struct SNKTBatchComment {
  SNKTTime time;
  std::string_view title;  // 24 bytes
  std::string_view text;   // 80 bytes
};

// Batch kind and lot number, 24 text fields, 3 comments, then the batch name.
class CNKTBatchInfoBlock final : public TNktSingleBlock<0x01010100> {
 public:
  using TNktBlock::TNktBlock;
  static constexpr uint32_t kFixedSize = 2288;
  static constexpr int kTextFields = 24;
  static constexpr int kComments = 3;
  static constexpr uint32_t kTextFieldOffset = 8, kTextFieldSize = 80;
  static constexpr uint32_t kCommentOffset = 1928, kCommentSize = 120;

  int GetBatchKind(uint32_t& kind) const;
  int GetLotNumber(uint32_t& lot) const;
  // A view without data when the block has no view.
  int GetBatchName(std::string_view& name) const;
  // The counts are constants, whether or not the block has a view.
  static int GetTextFieldCount() { return kTextFields; }
  static int GetBatchCommentCount() { return kComments; }
  int GetTextField(int index, SNKTBatchTextField& field) const;
  int GetBatchComment(int index, SNKTBatchComment& comment) const;

 protected:
  SRecordSize RecordSizeRule() const override { return RecordOfAtLeast(kFixedSize); }
  std::span<const SNktField> FixedFields() const override;
};

}  // namespace ost
