// The display groups of an NL file:
//
//   groups 0x02005100 (compound) > group 0x02005200 (compound) > group information 0x02005300
//     (the layout of the NKT group information) and group channels 0x03000400
//
// Group channels: fixed records, one per occupied place of the group; 216 bytes up to version
// 0x01010100, 248 bytes from 0x01010101. The 248-byte record:
//   0 uint16 place number; 2 display byte; 3 byte; 4 uint16 channel number; 6 uint16 code;
//   8 2 bytes taken as stored (little-endian); 10 uint16 flag; 12 uint16 code; 14 uint16 code;
//   16 text (128); 144 double span lower; 152 double span upper; 160 double zone lower;
//   168 double zone upper; 176 + 8 k double trip-line value; 208 + 4 k uint32 trip-line colour;
//   224 + k trip-line on byte; 228 uint32 display settings; 232 7 bytes; 239 byte; 240 double
// The 216-byte record has a 96-byte text, so everything from offset 144 lies 32 bytes earlier.
// Doubles are always stored little-endian.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "fileaccess/blocks/nkt/NktGroupBlocks.h"

namespace ost {

inline constexpr uint32_t kNlGroupsBlockId = 0x02005100;
inline constexpr uint32_t kNlGroupBlockId = 0x02005200;
inline constexpr uint32_t kNlGroupInfoBlockId = 0x02005300;
inline constexpr uint32_t kNlGroupChannelBlockId = 0x03000400;

inline constexpr uint32_t kNlGroupChannelSize = 248;
using NlGroupChannelRecord = std::array<uint8_t, kNlGroupChannelSize>;

// Offsets of the 248-byte group channel record.
namespace nl_group_channel {
inline constexpr uint32_t kPlace = 0, kDisplayByte = 2, kChannel = 4, kCode6 = 6, kValue8 = 8, kFlag10 = 10,
                          kCode12 = 12, kCode14 = 14, kText = 16, kTextSize = 128, kSpanLower = 144, kSpanUpper = 152,
                          kZoneLower = 160, kZoneUpper = 168, kTripValue = 176, kTripColor = 208, kTripOn = 224,
                          kDisplaySettings = 228, kByte239 = 239, kDouble240 = 240;
}  // namespace nl_group_channel

// The NKT group information's layout, with the NL version bound.
class CNLGroupInfoBlock final : public CNKTGroupInfoBlock {
 public:
  using CNKTGroupInfoBlock::CNKTGroupInfoBlock;
  bool Check() const override { return CheckVersion(0x01020100); }
};

class CNLGroupChannelBlock final : public TNktSingleBlock<0x01020100> {
 public:
  using TNktBlock::TNktBlock;

  void ToHostOrder() override;
  void ToFileOrder() override { ToHostOrder(); }

  // 216 or 248 by the version.
  uint32_t RecordSize() const;
  // The whole records the data holds.
  int GetRecordCount(int& count) const;
  // The first record whose place number is `place`, in the 248-byte form with its text's trailing
  // blanks removed; kBlockIndex when no record has that place.
  int GetRecordOfPlace(int place, NlGroupChannelRecord& record) const;
};

// A group: its first group information and group channels children.
class CNLGroupBlock final : public TNktCompoundBlock<0x01010100> {
 public:
  using TNktCompoundBlock::TNktCompoundBlock;

  const CNLGroupInfoBlock* Info() const { return Child<CNLGroupInfoBlock>(kNlGroupInfoBlockId); }
  const CNLGroupChannelBlock* Channels() const { return Child<CNLGroupChannelBlock>(kNlGroupChannelBlockId); }
};

// The groups: the count is the number of children, group i the i-th group child. Every per-group
// operation answers kBlockIndex outside 0 to count - 1 and kBlockBadArgument when the group, its
// child or that child's body is missing.
class CNLGroupsBlock final : public TNktCompoundBlock<0x01010100> {
 public:
  using TNktCompoundBlock::TNktCompoundBlock;

  int GetGroupCount(int& count) const;
  // Always 50.
  int GetPlaceCount(int group, int& count) const;
  int GetGroupChannel(int group, int place, NlGroupChannelRecord& record) const;

  int GetGroupNumber(int g, uint32_t& n) const { return OnInfo(g, &CNKTGroupInfoBlock::GetGroupNumber, n); }
  int GetGroupName(int g, std::string_view& t) const { return OnInfo(g, &CNKTGroupInfoBlock::GetGroupName, t); }
  int GetTripLineOn(int g, std::array<int, kNktTripLines>& v) const {
    return OnInfo(g, &CNKTGroupInfoBlock::GetTripLineOn, v);
  }
  int GetTripLineColors(int g, std::array<uint32_t, kNktTripLines>& v) const {
    return OnInfo(g, &CNKTGroupInfoBlock::GetTripLineColors, v);
  }
  int GetTripLinePositions(int g, std::array<double, kNktTripLines>& v) const {
    return OnInfo(g, &CNKTGroupInfoBlock::GetTripLinePositions, v);
  }

 private:
  int GetGroup(int group, const CNLGroupBlock*& block) const;
  template <class... P, class... A>
  int OnInfo(int group, int (CNKTGroupInfoBlock::*op)(P...) const, A&... args) const {
    const CNLGroupBlock* g = nullptr;
    const int r = GetGroup(group, g);
    if (r != kBlockOk) return r;
    const CNLGroupInfoBlock* info = g->Info();
    return info ? (info->*op)(args...) : kBlockBadArgument;
  }
};

}  // namespace ost
