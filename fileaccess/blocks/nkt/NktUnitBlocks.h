// The hardware of the recorder that wrote an NKT file: the system architecture compound
// 0x0200B000 holds one system units compound 0x0200B100 per unit, each holding one unit block
// 0x0200B200 and one module block 0x0200B300 per module.
//
//   unit:   0 2 bytes; 2 uint16 (converted, not read); 4 4 bytes; 8 four strings
//   module: 1 value 1; 2 value 2; 4 uint32 (converted); 8 uint16 value 3; 10 uint16 (converted);
//           16 SNKTTime (converted, not read); 32 five strings (texts 0-4)
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "fileaccess/blocks/nkt/NktBlockBase.h"

namespace ost {

inline constexpr uint32_t kNktSysArchitectureId = 0x0200B000;
inline constexpr uint32_t kNktSysUnitsId = 0x0200B100;
inline constexpr uint32_t kNktUnitId = 0x0200B200;
inline constexpr uint32_t kNktModuleId = 0x0200B300;

// What the module query answers: the three values and module texts 1 to 4 (text 0 is not
// handed out).
struct SNKTModuleInfo {
  int value1 = 0;
  int value2 = 0;
  int value3 = 0;
  std::array<std::string_view, 4> texts{};
};

class CNKTUnitBlock final : public TNktStringsBlock<0x01010100, 8, 4> {
 public:
  using TNktStringsBlock::TNktStringsBlock;
  // Unit texts 1 to 4 as i = 0 to 3; 6 for another index.
  int GetUnitText(int i, std::string_view& text) const {
    text = {};
    return i >= 0 && i < 4 ? String(static_cast<size_t>(i), text) : kBlockIndex;
  }

 protected:
  std::span<const SNktField> FixedFields() const override;
};

class CNKTModuleBlock final : public TNktStringsBlock<0x01010100, 32, 5> {
 public:
  using TNktStringsBlock::TNktStringsBlock;
  // A body without its 32-byte fixed part reads as values 0 and empty texts.
  void GetModuleInfo(SNKTModuleInfo& info) const;

 protected:
  std::span<const SNktField> FixedFields() const override;
};

class CNKTSysUnitsBlock final : public TNktCompoundBlock<0x01010100> {
 public:
  using TNktCompoundBlock::TNktCompoundBlock;
  int GetModuleCount() const { return CountChildren(kNktModuleId); }
  // The module-th module block's values; 6 when there is no such block.
  int GetModule(int module, SNKTModuleInfo& info) const;
};

class CNKTSysArchitectureBlock final : public TNktCompoundBlock<0x01010100> {
 public:
  using TNktCompoundBlock::TNktCompoundBlock;
  // The number of system units children; the answer is always 0.
  int GetUnitCount(int& count) const;
  // 6 when there is no such unit.
  int GetModuleCount(int unit, int& count) const;
  // 6 when there is no such unit or the unit has no such module.
  int GetModule(int unit, int module, SNKTModuleInfo& info) const;
};

}  // namespace ost
