// The display groups of an NKT file and the display information:
//
//   groups 0x02005100 (compound, file order) > group 0x02005200 (compound) >
//     group information 0x02005300: 0 int64; 8 uint32 group number (from 1); 12 uint32;
//       16 four trip-line on bytes; 20 four trip lines of 8 bytes (SNKTColor, uint16
//       position, 2 bytes); 52 12 bytes; 64 the group name
//     group channel 0x02005400: 4-byte channel keys, one per place
//   display information 0x02004100 (compound) > common display 0x02004200: 4 uint16 format code
//
// Also the placing of a trip line on a channel's span through the channel's display zone.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "fileaccess/blocks/nkt/NktBlockBase.h"

namespace ost {

inline constexpr uint32_t kNktGroupsBlockId = 0x02005100;
inline constexpr uint32_t kNktGroupBlockId = 0x02005200;
inline constexpr uint32_t kNktGroupInfoBlockId = 0x02005300;
inline constexpr uint32_t kNktGroupChannelBlockId = 0x02005400;
inline constexpr uint32_t kNktDispInfoBlockId = 0x02004100;
inline constexpr uint32_t kNktCommonDispBlockId = 0x02004200;

inline constexpr int kNktTripLines = 4;
// The channel places a group may address.
inline constexpr int kNktGroupPlaces = 50;

// (The NL group information has this layout and derives from it.)
class CNKTGroupInfoBlock : public TNktSingleBlock<0x01010100> {
 public:
  using TNktBlock::TNktBlock;
  static constexpr uint32_t kFixedSize = 64;

  int GetPlaceCount(int& count) const;  // always 50
  int GetGroupNumber(uint32_t& number) const;
  int GetGroupName(std::string_view& name) const;
  int GetTripLineOn(std::array<int, kNktTripLines>& on) const;
  // Windows colour values (red in the low byte).
  int GetTripLineColors(std::array<uint32_t, kNktTripLines>& colors) const;
  int GetTripLinePositions(std::array<double, kNktTripLines>& positions) const;

 protected:
  SRecordSize RecordSizeRule() const override { return RecordOfAtLeast(kFixedSize); }
  std::span<const SNktField> FixedFields() const override;
};

class CNKTGroupChannelBlock final : public TNktSingleBlock<0x01010100> {
 public:
  using TNktBlock::TNktBlock;

  // The places the body holds: its record data / 4, rounded down.
  int GetPlaceCount(int& count) const;
  int GetPlace(int index, SNKTChannelKey& key) const;
  void ToHostOrder() override;
  void ToFileOrder() override { ToHostOrder(); }
};

// A group: forwards to its information and channel children (kBlockBadArgument when missing).
class CNKTGroupBlock final : public TNktCompoundBlock<0x01010100> {
 public:
  using TNktCompoundBlock::TNktCompoundBlock;

  // The place count of the group information (50).
  int GetPlaceCount(int& count) const;
  int GetGroupNumber(uint32_t& number) const;
  int GetGroupName(std::string_view& name) const;
  int GetTripLineOn(std::array<int, kNktTripLines>& on) const;
  int GetTripLineColors(std::array<uint32_t, kNktTripLines>& colors) const;
  int GetTripLinePositions(std::array<double, kNktTripLines>& positions) const;
  // A place index must lie below the information's place count (50) and below the places the
  // channel child holds.
  int GetPlace(int index, SNKTChannelKey& key) const;
};

// The groups, by position among the children (file order). Every per-group operation answers
// kBlockIndex when there is no child or the index lies outside 0 to count - 1, and
// kBlockBadArgument when that child is not a group block.
class CNKTGroupsBlock final : public TNktCompoundBlock<0x01010100> {
 public:
  using TNktCompoundBlock::TNktCompoundBlock;

  int GetGroupCount(int& count) const;
  int GetGroup(int index, const CNKTGroupBlock*& group) const;

  int GetPlaceCount(int g, int& n) const { return On(g, &CNKTGroupBlock::GetPlaceCount, n); }
  int GetGroupNumber(int g, uint32_t& n) const { return On(g, &CNKTGroupBlock::GetGroupNumber, n); }
  int GetGroupName(int g, std::string_view& t) const { return On(g, &CNKTGroupBlock::GetGroupName, t); }
  int GetTripLineOn(int g, std::array<int, kNktTripLines>& v) const { return On(g, &CNKTGroupBlock::GetTripLineOn, v); }
  int GetTripLineColors(int g, std::array<uint32_t, kNktTripLines>& v) const {
    return On(g, &CNKTGroupBlock::GetTripLineColors, v);
  }
  int GetTripLinePositions(int g, std::array<double, kNktTripLines>& v) const {
    return On(g, &CNKTGroupBlock::GetTripLinePositions, v);
  }
  int GetPlace(int g, int place, SNKTChannelKey& key) const { return On(g, &CNKTGroupBlock::GetPlace, place, key); }

 private:
  template <class... P, class... A>
  int On(int index, int (CNKTGroupBlock::*op)(P...) const, A&&... args) const {
    const CNKTGroupBlock* g = nullptr;
    const int r = GetGroup(index, g);
    return r != kBlockOk ? r : (g->*op)(std::forward<A>(args)...);
  }
};

class CNKTCommonDispBlock final : public TNktSingleBlock<0x01010100> {
 public:
  using TNktBlock::TNktBlock;
  static constexpr uint32_t kSize = 8;

  int GetDisplayValue(int& formatCode) const;

 protected:
  SRecordSize RecordSizeRule() const override { return RecordOfExactly(kSize); }
  std::span<const SNktField> FixedFields() const override;
};

class CNKTDispInfoBlock final : public TNktCompoundBlock<0x01010100> {
 public:
  using TNktCompoundBlock::TNktCompoundBlock;
  int GetDisplayValue(int& formatCode) const;
};

// Places a trip line at position p on a channel whose display zone runs from z1 to z2 and
// whose span runs from r1 to r2: (p - z1) * (r2 - r1) / (z2 - z1) + r1, or on a logarithmic
// scale the same on the base-10 logarithms of r1 and r2, raised to the power of ten. False
// (the line is not shown) when p lies outside [z1, z2] or no finite value results: a NaN or
// infinite span, a logarithmic span that is not above 0. A zone of one position puts a line
// there at r1.
bool PlaceNktTripLine(double p, double z1, double z2, double r1, double r2, bool logarithmic, double& value);

}  // namespace ost
