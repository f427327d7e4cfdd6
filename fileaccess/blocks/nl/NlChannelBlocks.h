// The channels of an NL file:
//
//   channels 0x02006100 (compound) > channel 0x02006200 (compound) > channel information
//     0x02006300 and channel display information 0x03000500
//
// Channel information: the layout of the NKT channel information (0 SNKTChannelKey; 4 byte 4,
// stored from version 0x01020101; 6 logarithmic flag; 7 decimal places; 8 unit, tag comment and
// tag number as NUL-terminated texts).
// Channel display information (doubles always little-endian):
//   0 span lower; 8 span upper; 16 logarithmic span lower; 24 logarithmic span upper;
//   32 two doubles; 48 uint16; 50 uint16 scale kind; 52 4 bytes;
//   56 + 12 k alarm setting of level k + 1 (byte 0 alarm type code, 3 bytes, two uint32);
//   104 first display text (16); 120 second display text to the end
//
// A channel's index is its position among the children of the channels block, in file order.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "fileaccess/blocks/nkt/NktChannelBlocks.h"

namespace ost {

inline constexpr uint32_t kNlChannelsBlockId = 0x02006100;
inline constexpr uint32_t kNlChannelBlockId = 0x02006200;
inline constexpr uint32_t kNlChannelInfoBlockId = 0x02006300;
inline constexpr uint32_t kNlChannelDispInfoBlockId = 0x03000500;

inline constexpr int kNlAlarmLevels = 4;

// The NKT channel information's layout with the NL version bound and byte 4.
class CNLChannelInfoBlock final : public CNKTChannelInfoBlock {
 public:
  using CNKTChannelInfoBlock::CNKTChannelInfoBlock;
  bool Check() const override { return CheckVersion(0x01030100); }

  // Byte 4 from versions 0x01020101 on; 0 before.
  int GetByte4(uint8_t& value) const;
};

// The alarm setting of one level.
struct SNLAlarmSetting {
  uint8_t type = 0;  // alarm type code
  std::array<uint8_t, 3> bytes{};
  uint32_t value1 = 0;
  uint32_t value2 = 0;
};

class CNLChannelDispInfoBlock final : public TNktSingleBlock<0x01010100> {
 public:
  using TNktBlock::TNktBlock;
  static constexpr uint32_t kFixedSize = 120;

  int GetSpan(double& lower, double& upper) const { return Doubles(0, lower, upper); }
  int GetLogSpan(double& lower, double& upper) const { return Doubles(16, lower, upper); }
  int GetExtraDoubles(double& first, double& second) const { return Doubles(32, first, second); }
  int GetValue48(uint16_t& value) const;
  int GetScaleKind(uint16_t& kind) const;
  // Level index 0-3 (kBlockIndex for another).
  int GetAlarmSetting(int level, SNLAlarmSetting& setting) const;
  int GetAlarmSettings(std::array<SNLAlarmSetting, kNlAlarmLevels>& settings) const;
  int GetDisplayText1(std::string_view& text) const;
  int GetDisplayText2(std::string_view& text) const;

 protected:
  SRecordSize RecordSizeRule() const override { return RecordOfAtLeast(kFixedSize); }
  std::span<const SNktField> FixedFields() const override;

 private:
  int Doubles(uint32_t offset, double& first, double& second) const;
};

// A channel: its first information and display information children.
class CNLChannelBlock final : public TNktCompoundBlock<0x01030100> {
 public:
  using TNktCompoundBlock::TNktCompoundBlock;

  const CNLChannelInfoBlock* Info() const { return Child<CNLChannelInfoBlock>(kNlChannelInfoBlockId); }
  const CNLChannelDispInfoBlock* DispInfo() const { return Child<CNLChannelDispInfoBlock>(kNlChannelDispInfoBlockId); }
};

// All channels by index. Every per-channel operation answers kBlockIndex outside 0 to count - 1
// and kBlockBadArgument when the channel, the child that holds the value or its body is missing.
class CNLChannelsBlock final : public TNktCompoundBlock<0x01010100> {
 public:
  using TNktCompoundBlock::TNktCompoundBlock;

  // The index-th child, whatever the id.
  CFileBlock* FindChild(uint32_t id, int index) const override;

  int GetChannelCount(int& count) const;
  int GetChannel(int index, const CNLChannelBlock*& channel) const;
  // The first channel with the key: result 0 with its index, or with the channel count when none
  // has it; kBlockBadArgument without channels or when a channel information is missing before a
  // match.
  int FindChannel(SNKTChannelKey key, int& index) const;

  // From the channel information.
  int GetKey(int c, SNKTChannelKey& key) const { return OnInfo(c, &CNKTChannelInfoBlock::GetKey, key); }
  // 1 when byte 6 is not 0.
  int IsLogarithmic(int c, int& on) const;
  int GetDecimalPlaces(int c, uint8_t& v) const { return OnInfo(c, &CNKTChannelInfoBlock::GetDecimalPlaces, v); }
  int GetByte4(int c, uint8_t& v) const;
  int GetUnit(int c, std::string_view& t) const { return OnInfo(c, &CNKTChannelInfoBlock::GetUnit, t); }
  int GetTagComment(int c, std::string_view& t) const { return OnInfo(c, &CNKTChannelInfoBlock::GetTagComment, t); }
  int GetTagNumber(int c, std::string_view& t) const { return OnInfo(c, &CNKTChannelInfoBlock::GetTagNumber, t); }

  // From the channel display information.
  int GetSpan(int c, double& lo, double& hi) const { return OnDisp(c, &CNLChannelDispInfoBlock::GetSpan, lo, hi); }
  int GetLogSpan(int c, double& lo, double& hi) const {
    return OnDisp(c, &CNLChannelDispInfoBlock::GetLogSpan, lo, hi);
  }
  int GetExtraDoubles(int c, double& a, double& b) const {
    return OnDisp(c, &CNLChannelDispInfoBlock::GetExtraDoubles, a, b);
  }
  int GetValue48(int c, uint16_t& v) const { return OnDisp(c, &CNLChannelDispInfoBlock::GetValue48, v); }
  int GetScaleKind(int c, uint16_t& v) const { return OnDisp(c, &CNLChannelDispInfoBlock::GetScaleKind, v); }
  int GetAlarmSetting(int c, int level, SNLAlarmSetting& s) const {
    return OnDisp(c, &CNLChannelDispInfoBlock::GetAlarmSetting, level, s);
  }
  int GetAlarmSettings(int c, std::array<SNLAlarmSetting, kNlAlarmLevels>& s) const {
    return OnDisp(c, &CNLChannelDispInfoBlock::GetAlarmSettings, s);
  }
  int GetDisplayText1(int c, std::string_view& t) const {
    return OnDisp(c, &CNLChannelDispInfoBlock::GetDisplayText1, t);
  }
  int GetDisplayText2(int c, std::string_view& t) const {
    return OnDisp(c, &CNLChannelDispInfoBlock::GetDisplayText2, t);
  }

 private:
  int GetInfo(int c, const CNLChannelInfoBlock*& info) const;
  template <class... P, class... A>
  int OnInfo(int c, int (CNKTChannelInfoBlock::*op)(P...) const, A&... args) const {
    const CNLChannelInfoBlock* info = nullptr;
    const int r = GetInfo(c, info);
    return r != kBlockOk ? r : (info->*op)(args...);
  }
  template <class... P, class... A>
  int OnDisp(int c, int (CNLChannelDispInfoBlock::*op)(P...) const, A&&... args) const {
    const CNLChannelBlock* channel = nullptr;
    const int r = GetChannel(c, channel);
    if (r != kBlockOk) return r;
    const CNLChannelDispInfoBlock* disp = channel->DispInfo();
    return disp ? (disp->*op)(std::forward<A>(args)...) : kBlockBadArgument;
  }
};

}  // namespace ost
