// Blocks that the factory knows and that are read, decoded and written back with the file but
// not otherwise read by the system:
//
//   ZEP system information 0x02013100 (compound) > ZEP system configuration 0x02013200, one per
//     wireless unit: 0 uint16 channel count; 2 uint16 first channel number; 4 uint16 value 1;
//     6 uint16 value 2; 8 the unit text, up to the trailer
//   reboot information 0x02015100: 0 uint8 count n; 8 n 64-bit values
//   setting information 0x0200E000: a compound of whatever blocks it holds
#pragma once

#include <cstdint>
#include <string_view>

#include "fileaccess/blocks/nkt/NktBlockBase.h"

namespace ost {

inline constexpr uint32_t kNktSettingInfoBlockId = 0x0200E000;
inline constexpr uint32_t kNktZepSystemInfoBlockId = 0x02013100;
inline constexpr uint32_t kNktZepSystemConfigBlockId = 0x02013200;
inline constexpr uint32_t kNktRebootInfoBlockId = 0x02015100;

// The four fields of a wireless unit.
struct SNKTZepUnit {
  uint16_t channelCount = 0;
  uint16_t firstChannel = 0;
  uint16_t value1 = 0;
  uint16_t value2 = 0;

  // The unit covers channel numbers first .. first + count - 1.
  bool HoldsChannel(uint32_t channel) const {
    return channel >= firstChannel && channel < uint32_t{firstChannel} + channelCount;
  }
  // Count in bits 0-15, first channel in 16-31, value 1 in 32-47, value 2 in 48-63.
  uint64_t Packed() const {
    return uint64_t{channelCount} | (uint64_t{firstChannel} << 16) | (uint64_t{value1} << 32) |
           (uint64_t{value2} << 48);
  }
};

class CNKTZEPSystemConfigBlock final : public TNktSingleBlock<0x01010100> {
 public:
  using TNktBlock::TNktBlock;
  static constexpr uint32_t kFixedSize = 8;

  // kBlockBadArgument without a view.
  int GetUnit(SNKTZepUnit& unit) const;
  // Trailing blanks removed.
  int GetUnitText(std::string_view& text) const;

 protected:
  SRecordSize RecordSizeRule() const override { return RecordOfAtLeast(kFixedSize); }
  std::span<const SNktField> FixedFields() const override;
};

class CNKTZEPSystemInfoBlock final : public TNktCompoundBlock<0x01010100> {
 public:
  using TNktCompoundBlock::TNktCompoundBlock;

  // Read as every compound: an empty body holds no units (and reads nothing beyond itself).

  // By channel number: the unit whose range holds it, the last in file order when several do.
  // kBlockBadArgument without units; otherwise kBlockOk, with the output left as it was when no
  // unit holds the channel.
  int GetUnitText(uint32_t channel, std::string_view& text) const;
  int GetUnitFields(uint32_t channel, uint64_t& packed) const;
  // The only unit: kBlockReadFailure unless the block holds exactly one.
  int GetSingleUnitText(std::string_view& text) const;
  int GetSingleUnitFields(uint64_t& packed) const;

 private:
  // The unit that holds the channel (null when none); kBlockBadArgument without units.
  int FindUnit(uint32_t channel, const CNKTZEPSystemConfigBlock*& unit) const;
  int SingleUnit(const CNKTZEPSystemConfigBlock*& unit) const;
};

class CNKTRebootInfoBlock final : public TNktSingleBlock<0x01010100> {
 public:
  using TNktBlock::TNktBlock;
  static constexpr uint32_t kFixedSize = 8;

  void ToHostOrder() override;
  void ToFileOrder() override { ToHostOrder(); }

  // The stored count n; 0 without a view.
  int GetValueCount() const;
  // Value i; kBlockBadArgument for an index outside 0 to n - 1 or one whose value lies beyond
  // the body.
  int GetValue(int index, int64_t& value) const;

 protected:
  SRecordSize RecordSizeRule() const override { return RecordOfAtLeast(1); }

 private:
  // The values that lie inside the body, at most n.
  uint32_t HeldValues() const;
};

class CNKTSettingInfoBlock final : public TNktCompoundBlock<0x01010100> {
 public:
  using TNktCompoundBlock::TNktCompoundBlock;
};

}  // namespace ost
