// The input correction tables of an NKT file: the compound 0x0200F000 holds one block 0x0200F100
// per corrected channel.
//
//   0 4 SNKTChannelKey    4 1 correction on    6 1 point count n
//   7 1 correction setting (from version 0x01020100; older blocks report -1)
//   8 n points: version 0x01010100 two int32 (8 bytes), version 0x01020100 four int32 (16 bytes)
//
// Blocks of other versions have no defined point layout and are read as holding no points.
#pragma once

#include <array>
#include <cstdint>

#include "fileaccess/blocks/nkt/NktBlockBase.h"

namespace ost {

inline constexpr uint32_t kNktInputCorrectionId = 0x0200F000;
inline constexpr uint32_t kNktIOChInputCorrectionId = 0x0200F100;

using SNKTCorrectionPoint = std::array<int32_t, 4>;

class CNKTIOChInputCorrectionBlock final : public TNktSingleBlock<0x01020100> {
 public:
  using TNktBlock::TNktBlock;
  void ToHostOrder() override;
  void ToFileOrder() override { ToHostOrder(); }

  // The block is decoded and its 8-byte fixed part lies inside the body; without it the block
  // matches no channel.
  bool HasFixedPart() const { return HasView(); }
  SNKTChannelKey GetKey() const;
  int GetOnFlag() const;
  // The points the body holds, at most the stored count.
  int GetPointCount() const;
  int GetSetting() const;
  // The four values of point `index` (the last two 0 for 8-byte points); 6 unless
  // 0 <= index < the point count.
  int GetPoint(int index, SNKTCorrectionPoint& point) const;

  static uint32_t PointSize(uint32_t version);

 protected:
  SRecordSize RecordSizeRule() const override { return RecordOfAtLeast(8); }

 private:
  int PointsHeld() const;
  uint8_t* PointAt(uint32_t index);
};

class CNKTInputCorrectionBlock final : public TNktCompoundBlock<0x01010100> {
 public:
  using TNktCompoundBlock::TNktCompoundBlock;

  // The first child in file order with that channel key, or null.
  const CNKTIOChInputCorrectionBlock* FindCorrection(SNKTChannelKey key) const;
  // Without a matching child: on 0 and answer 0.
  int IsCorrectionOn(SNKTChannelKey key, int& on) const;
  // Without a matching child: count 0 and answer -1.
  int GetPointCount(SNKTChannelKey key, int& count) const;
  // Without a matching child: -1.
  int GetCorrectionSetting(SNKTChannelKey key, int& setting) const;
  int GetCorrectionPoint(SNKTChannelKey key, int index, SNKTCorrectionPoint& point) const;
};

}  // namespace ost
