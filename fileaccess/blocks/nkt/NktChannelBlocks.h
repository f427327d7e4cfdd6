// The channel blocks of an NKT file: the channels compound (one channel block per channel,
// indexed by channel key when decoded), the channel block (information + display information),
// the channel information (key, span form, decimal places, unit, comment, tag) and the channel
// display information (span, colour, flags, display zone and texts).
//
// Channel indexes are positions in the key order of the channels block. The children themselves
// stay in file order, so a block written back gives the bytes it was read from. FindChannelByKey answers 0 with
// the index equal to the channel count when no channel has the key: every caller tests the
// index against the count before it uses it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "fileaccess/blocks/nkt/NktBlockBase.h"

namespace ost {

inline constexpr uint32_t kNktChannelsBlockId = 0x02006100;
inline constexpr uint32_t kNktChannelBlockId = 0x02006200;
inline constexpr uint32_t kNktChannelInfoBlockId = 0x02006300;
inline constexpr uint32_t kNktChannelDispInfoBlockId = 0x02006400;

//   0 SNKTChannelKey   4 2 bytes   6 span form byte   7 decimal places   8 strings: unit, comment, tag
// (The NL channel information has this layout and derives from it.)
class CNKTChannelInfoBlock : public TNktStringsBlock<0x01010100, 8, 3> {
 public:
  using TNktStringsBlock::TNktStringsBlock;

  int GetKey(SNKTChannelKey& key) const;
  int GetLogSpanForm(uint8_t& form) const;
  int GetDecimalPlaces(uint8_t& places) const;
  // Strings 1-3; a view without data when the block has no view or the area lacks the string.
  int GetUnit(std::string_view& text) const { return String(0, text); }
  int GetTagComment(std::string_view& text) const { return String(1, text); }
  int GetTagNumber(std::string_view& text) const { return String(2, text); }

 protected:
  std::span<const SNktField> FixedFields() const override;
};

// Two layouts: version 0x01010100 with 144 bytes, and the version 2 layouts (0x02010100 to
// 0x02010400) with 152 bytes that add the span value type and flags at 144-149. Another
// version has a view only with 152 bytes, and is then not converted.
class CNKTChannelDispInfoBlock final : public TNktSingleBlock<0x02010400> {
 public:
  using TNktBlock::TNktBlock;
  static constexpr uint32_t kVersion1 = 0x01010100, kVersion1Size = 144;
  static constexpr uint32_t kVersion2Size = 152;

  // The colour as a Windows colour value (red in the low byte).
  int GetColor(uint32_t& colorref) const;
  // The span values: integers in version 1 and with value type 0, floats with value type 1.
  // Another value type, or a float that is not finite, answers 0 and leaves the value as it
  // was; a version of neither layout answers kBlockVersion.
  int GetSpanValue1(double& value) const { return SpanValue(0, value); }
  int GetSpanValue2(double& value) const { return SpanValue(4, value); }
  int IsLogDisplay(int& on) const;
  // -1 for version 1, byte 146 for the version 2 layouts; another version leaves it unchanged.
  int GetGroupFlag(int& flag) const;
  int GetChannelByte(uint8_t& value) const;
  int GetDisplayFlag(uint16_t& flag) const;
  int GetZone(uint16_t& start, uint16_t& end) const;
  int GetDisplayText1(std::string_view& text) const;
  int GetDisplayText2(std::string_view& text) const;

 protected:
  SRecordSize RecordSizeRule() const override;
  std::span<const SNktField> FixedFields() const override;

 private:
  bool IsVersion2() const;
  int SpanValue(uint32_t offset, double& value) const;
};

// A channel: forwards to its information child (key, span form, decimal places, strings) or its
// display information child (the rest); kBlockBadArgument when that child is missing.
class CNKTChannelBlock final : public TNktCompoundBlock<0x01010100> {
 public:
  using TNktCompoundBlock::TNktCompoundBlock;

  int GetKey(SNKTChannelKey& key) const;
  // 1 when the span values are the span itself (byte 6 is 0), else 0.
  int GetLogSpanForm(int& spanIsValue) const;
  int GetDecimalPlaces(uint8_t& places) const;
  int GetUnit(std::string_view& text) const;
  int GetTagComment(std::string_view& text) const;
  int GetTagNumber(std::string_view& text) const;
  int GetColor(uint32_t& colorref) const;
  int GetSpanValue1(double& value) const;
  int GetSpanValue2(double& value) const;
  int IsLogDisplay(int& on) const;
  int GetGroupFlag(int& flag) const;
  int GetChannelByte(uint8_t& value) const;
  int GetDisplayFlag(uint16_t& flag) const;
  int GetZone(uint16_t& start, uint16_t& end) const;
  int GetDisplayText1(std::string_view& text) const;
  int GetDisplayText2(std::string_view& text) const;

  const CNKTChannelInfoBlock* Info() const { return Child<CNKTChannelInfoBlock>(kNktChannelInfoBlockId); }
  const CNKTChannelDispInfoBlock* DispInfo() const {
    return Child<CNKTChannelDispInfoBlock>(kNktChannelDispInfoBlockId);
  }
};

// All channels, by channel index. Every per-channel operation answers kBlockBadArgument when
// the block has no child, kBlockIndex for an index outside 0 to count - 1, and otherwise the
// channel block's answer (kBlockBadArgument when that child is not a channel block).
class CNKTChannelsBlock final : public TNktCompoundBlock<0x01010100> {
 public:
  using TNktCompoundBlock::TNktCompoundBlock;

  // Decodes the children, then indexes them by channel key: by kind, then number; of two
  // channels with the same key the later in the file comes first. A child without a key sorts
  // as key 0. The children keep their file order; only the index is sorted.
  int Decode(const uint8_t* key, int keyLength) override;

  int GetChannelCount(int& count) const;
  // The channel block of an index.
  int GetChannel(int index, const CNKTChannelBlock*& channel) const;
  // The first channel index with the key; no match answers 0 with index = the channel count
  // (callers test it). No child: kBlockBadArgument with index 0; a channel whose information
  // block is missing stops the search with kBlockBadArgument and index = the channel count.
  int FindChannelByKey(SNKTChannelKey key, int& index) const;

  int GetKey(int i, SNKTChannelKey& key) const { return On(i, &CNKTChannelBlock::GetKey, key); }
  int GetLogSpanForm(int i, int& v) const { return On(i, &CNKTChannelBlock::GetLogSpanForm, v); }
  int GetDecimalPlaces(int i, uint8_t& v) const { return On(i, &CNKTChannelBlock::GetDecimalPlaces, v); }
  int GetUnit(int i, std::string_view& t) const { return On(i, &CNKTChannelBlock::GetUnit, t); }
  int GetTagComment(int i, std::string_view& t) const { return On(i, &CNKTChannelBlock::GetTagComment, t); }
  int GetTagNumber(int i, std::string_view& t) const { return On(i, &CNKTChannelBlock::GetTagNumber, t); }
  int GetColor(int i, uint32_t& c) const { return On(i, &CNKTChannelBlock::GetColor, c); }
  int GetSpanValue1(int i, double& v) const { return On(i, &CNKTChannelBlock::GetSpanValue1, v); }
  int GetSpanValue2(int i, double& v) const { return On(i, &CNKTChannelBlock::GetSpanValue2, v); }
  int IsLogDisplay(int i, int& v) const { return On(i, &CNKTChannelBlock::IsLogDisplay, v); }
  int GetGroupFlag(int i, int& v) const { return On(i, &CNKTChannelBlock::GetGroupFlag, v); }
  int GetChannelByte(int i, uint8_t& v) const { return On(i, &CNKTChannelBlock::GetChannelByte, v); }
  int GetDisplayFlag(int i, uint16_t& v) const { return On(i, &CNKTChannelBlock::GetDisplayFlag, v); }
  int GetZone(int i, uint16_t& s, uint16_t& e) const { return On(i, &CNKTChannelBlock::GetZone, s, e); }
  int GetDisplayText1(int i, std::string_view& t) const { return On(i, &CNKTChannelBlock::GetDisplayText1, t); }
  int GetDisplayText2(int i, std::string_view& t) const { return On(i, &CNKTChannelBlock::GetDisplayText2, t); }

 private:
  template <class... P, class... A>
  int On(int index, int (CNKTChannelBlock::*op)(P...) const, A&... args) const {
    const CNKTChannelBlock* c = nullptr;
    const int r = GetChannel(index, c);
    return r != kBlockOk ? r : (c->*op)(args...);
  }
  // Child i of the key order; the file order while the block is not indexed (not decoded yet,
  // or children appended since).
  const CFileBlock* At(size_t i) const;

  std::vector<const CFileBlock*> byKey_;
};

}  // namespace ost
